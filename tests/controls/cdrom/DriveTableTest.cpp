// The drive letters: optical devices by device name, then the CUE images, then the image recorders.
#include "controls/cdrom/DriveTable.h"
#include "tests/common/QvTest.h"

#include <QDir>
#include <gtest/gtest.h>

using cdrom::DriveEntry;

// Letters start at D and run without gaps over the three groups: the four optical devices take D
// to G, the two images H and I, and the one recorder J.
TEST(DriveTable, DevicesImagesAndRecordersAreLetteredInThatOrder) {
    const QString dev = qvtest::scratchDir() + QStringLiteral("/dev");
    ASSERT_TRUE(QDir().mkpath(dev));
    // Of these six empty files only sr0, sr1, sr2 and sr10 are expected as optical devices. sda
    // and sr1x are left out.
    for (const char* name : {"sr10", "sr2", "sda", "sr0", "sr1x", "sr1"}) ASSERT_TRUE(qvtest::writeFile(dev + QLatin1Char('/') + QLatin1String(name), ""));
    // The empty item between the two colons gives no drive: only two images appear in the table.
    qputenv("QUILLVOX_CD_IMAGES", "/discs/a.cue::/discs/b.cue");
    qputenv("QUILLVOX_RECORDERS", "/out/out.iso");

    // The devices come in numeric order, so sr10 follows sr2 rather than sorting before it as text
    // would.
    EXPECT_EQ(cdrom::opticalDevices(dev), (QStringList{dev + "/sr0", dev + "/sr1", dev + "/sr2", dev + "/sr10"}));
    const std::vector<DriveEntry> table = cdrom::driveTable(dev);
    struct Row {
        char letter;
        DriveEntry::Kind kind;
        QString path;
    };
    const std::vector<Row> expected = {{'D', DriveEntry::Optical, dev + "/sr0"},       {'E', DriveEntry::Optical, dev + "/sr1"},
                                       {'F', DriveEntry::Optical, dev + "/sr2"},       {'G', DriveEntry::Optical, dev + "/sr10"},
                                       {'H', DriveEntry::CdImage, "/discs/a.cue"},     {'I', DriveEntry::CdImage, "/discs/b.cue"},
                                       {'J', DriveEntry::ImageRecorder, "/out/out.iso"}};
    ASSERT_EQ(table.size(), expected.size());
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table[i].letter, QLatin1Char(expected[i].letter));
        EXPECT_EQ(table[i].kind, expected[i].kind);
        EXPECT_EQ(table[i].path, expected[i].path);
    }
    // text() puts the letter, a colon and a blank before the name it is given.
    EXPECT_EQ(table.back().text(QStringLiteral("out.iso")), QStringLiteral("J: out.iso"));
    // cdDrives counts the four optical devices and the two images, 4 + 2 = 6. The image recorder
    // is not a CD drive.
    EXPECT_EQ(cdrom::cdDrives(dev).size(), 6u);

    // A real drive has one letter as CD drive and as recorder; an image recorder has its own.
    DriveEntry e;
    // A real device given as a recorder maps to its optical entry. sr2 is the third device, so F.
    ASSERT_TRUE(cdrom::recorderEntry((dev + "/sr2").toStdString(), &e, dev));
    EXPECT_EQ(e.drive(), QStringLiteral("F:"));
    // The stdio: prefix names an image file, and /out/out.iso is the recorder lettered J.
    ASSERT_TRUE(cdrom::recorderEntry("stdio:/out/out.iso", &e, dev));
    EXPECT_EQ(e.drive(), QStringLiteral("J:"));
    // Paths that are no recorder give false: a CUE image is only a reading drive, and sr7 is not
    // among the devices.
    EXPECT_FALSE(cdrom::recorderEntry("stdio:/discs/a.cue", &e, dev));
    EXPECT_FALSE(cdrom::recorderEntry("/dev/sr7", &e, dev));
    // The letter matches without regard to case, and text after the colon is ignored, so a string
    // made by text() reads back.
    ASSERT_TRUE(cdrom::entryForLetter(QStringLiteral("h: a.cue"), &e, dev));
    EXPECT_EQ(e.path, QStringLiteral("/discs/a.cue"));
    // K lies past the last entry J, and an empty string has no letter at all.
    EXPECT_FALSE(cdrom::entryForLetter(QStringLiteral("K:"), &e, dev));
    EXPECT_FALSE(cdrom::entryForLetter(QString(), &e, dev));
}

// D to Z is 23 letters, so of the 30 images numbered 0 to 29 the first 23 get a drive and 23 to 29
// are dropped. With no device files in the scratch folder, the images start at D.
TEST(DriveTable, NoLettersPastZ) {
    QStringList images;
    for (int i = 0; i < 30; ++i) images << QStringLiteral("/discs/%1.cue").arg(i);
    qputenv("QUILLVOX_CD_IMAGES", images.join(QLatin1Char(':')).toUtf8());
    qputenv("QUILLVOX_RECORDERS", "");
    const std::vector<DriveEntry> table = cdrom::driveTable(qvtest::scratchDir());
    ASSERT_EQ(table.size(), 23u);
    EXPECT_EQ(table.front().drive(), QStringLiteral("D:"));
    EXPECT_EQ(table.back().drive(), QStringLiteral("Z:"));
    EXPECT_EQ(table.back().path, QStringLiteral("/discs/22.cue"));
}

// The drive root: a real drive's mount point while its disc is mounted (the mount table's
// escaped blanks read back), else nothing; an image recorder's folder.
TEST(DriveTable, DriveRootIsTheMountPointOrTheImageFolder) {
    const QString dev = qvtest::scratchDir() + QStringLiteral("/dev");
    ASSERT_TRUE(QDir().mkpath(dev));
    for (const char* name : {"sr0", "sr1"}) ASSERT_TRUE(qvtest::writeFile(dev + QLatin1Char('/') + QLatin1String(name), ""));
    const QString mounts = qvtest::scratchDir() + QStringLiteral("/mounts");
    // The proc line matches no device. The blank in sr1's mount point is written as \040, as the
    // mount table escapes it.
    ASSERT_TRUE(qvtest::writeFile(mounts, ("proc /proc proc rw 0 0\n" + dev + "/sr1 /media/user/My\\040Disc iso9660 ro 0 0\n").toUtf8()));
    const QString out = qvtest::scratchDir() + QStringLiteral("/out");
    qputenv("QUILLVOX_CD_IMAGES", "");
    qputenv("QUILLVOX_RECORDERS", (out + "/disc.iso").toUtf8());

    const std::vector<DriveEntry> table = cdrom::driveTable(dev);
    ASSERT_EQ(table.size(), 3u);
    // sr0 appears in no mount line, so it has no root.
    EXPECT_EQ(cdrom::driveRoot(table[0], mounts), QString());
    EXPECT_EQ(cdrom::driveRoot(table[1], mounts), QStringLiteral("/media/user/My Disc"));
    // The recorder's root is the folder holding its image file, out.
    EXPECT_EQ(cdrom::driveRoot(table[2], mounts), out);
    // A mount table that cannot be read gives no root, even for the mounted sr1.
    EXPECT_EQ(cdrom::driveRoot(table[1], qvtest::scratchDir() + QStringLiteral("/no-mounts")), QString());
}
