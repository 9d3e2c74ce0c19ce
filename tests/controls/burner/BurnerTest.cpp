// The two data-disc engines on image recorders: what they list, the events of a burn in their
// order, and the discs they write, read back by xorriso; and the burns that must fail before
// anything is written.
#include "controls/burner/cAudioDataBurner.h"
#include "controls/burner/cBurner.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <clocale>
#include <sys/stat.h>

namespace {

class DataBurners : public ::testing::Test {
protected:
    void SetUp() override {
        std::setlocale(LC_ALL, "C.UTF-8");
        qputenv("QUILLVOX_CD_IMAGES", "");
        out = qvtest::scratchDir() + QStringLiteral("/out");
        ASSERT_TRUE(QDir().mkpath(out));
        // Two recorders: D: first.iso, E: disc.iso.
        qputenv("QUILLVOX_RECORDERS", (out + "/first.iso:" + out + "/disc.iso").toUtf8());
        source = qvtest::scratchDir() + QStringLiteral("/source");
        ASSERT_TRUE(QDir().mkpath(source));
        for (int i = 1; i <= 3; ++i) {
            const QString path = source + QStringLiteral("/track %1.wma").arg(i);
            ASSERT_TRUE(qvtest::writeFile(path, QByteArray(70000 * i, char('a' + i))));
            files << path;
        }
        ASSERT_TRUE(burner::StartMastering());
    }

    QString image() const { return out + QStringLiteral("/disc.iso"); }

    // xorriso's answer on the image, or the failure.
    QString xorriso(const QStringList& args, const QStringList& before = {}) const {
        const qvtest::RunResult r = qvtest::run(QStringLiteral("xorriso"), before + QStringList{"-indev", image()} + args);
        return QString::fromUtf8(r.out + r.err) + (r.exitCode == 0 ? QString() : QStringLiteral("\n<exit %1>").arg(r.exitCode));
    }

    // Extracts the disc and compares every file with its source.
    void expectFilesOnDisc() const {
        const QString extracted = qvtest::scratchDir() + QStringLiteral("/extracted");
        QDir(extracted).removeRecursively();
        const QString answer = xorriso({"-osirrox", "on", "-extract", "/", extracted});
        ASSERT_FALSE(answer.contains(QStringLiteral("<exit"))) << answer.toStdString();
        EXPECT_EQ(QDir(extracted).entryList(QDir::Files, QDir::Name),
                  (QStringList{"track 1.wma", "track 2.wma", "track 3.wma"}));
        for (const QString& f : files)
            EXPECT_EQ(qvtest::readFile(extracted + u'/' + QFileInfo(f).fileName()), qvtest::readFile(f)) << f.toStdString();
    }

    QString out, source;
    QStringList files;
};

// Waits for the burn's one terminal event; a second one must not follow.
template <class Signal1, class Signal2, class Control>
void awaitEnd(Control& control, Signal1 ok, Signal2 error, int* oks, int* errors) {
    QSignalSpy okSpy(&control, ok), errorSpy(&control, error);
    ASSERT_TRUE(QTest::qWaitFor([&] { return okSpy.count() + errorSpy.count() > 0; }, 120000));
    QTest::qWait(50);
    *oks = int(okSpy.count());
    *errors = int(errorSpy.count());
}

ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// A file of `bytes` that is all holes: cheap to make, and as long to burn as any other.
bool writeSparse(const QString& path, qint64 bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.resize(bytes);
}

QStringList folderFiles(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

// Burns `list` on E: with either engine; `onStart` runs in the StartBurning handler. Returns the
// messages of the Error events (empty after a burn that succeeded).
QStringList burnWith(bool firstEngine, const QStringList& list, const std::function<void()>& onStart) {
    QStringList errors;
    int oks = 0, fails = 0;
    if (firstEngine) {
        cAudioDataBurner b;
        for (const QString& f : list) EXPECT_TRUE(b.AddFile(f));
        QObject::connect(&b, &cAudioDataBurner::StartBurning, [&] { if (onStart) onStart(); });
        QObject::connect(&b, &cAudioDataBurner::Error, [&](int32_t, const QString& m) { errors << m; });
        EXPECT_TRUE(b.Burn(QStringLiteral("E"), 65535));
        awaitEnd(b, &cAudioDataBurner::Finished, &cAudioDataBurner::Error, &oks, &fails);
    } else {
        cBurner b;
        b.NewFileList();
        for (const QString& f : list) EXPECT_TRUE(b.AddFile(f));
        QObject::connect(&b, &cBurner::StartBurning, [&] { if (onStart) onStart(); });
        QObject::connect(&b, &cBurner::Error, [&](const QString&, const QString& m) { errors << m; });
        EXPECT_TRUE(b.Burn(1));
        awaitEnd(b, &cBurner::BurnEnd, &cBurner::Error, &oks, &fails);
    }
    EXPECT_EQ(oks + fails, 1);
    EXPECT_EQ(fails, errors.size());
    return errors;
}

// The second engine lists from 0, burns the list on the recorder of its index, and raises its
// events on this thread, after Burn has returned, in the order of a burn.
TEST_F(DataBurners, SecondEngineBurnsInOrderOnTheRecorderOfItsIndex) {
    cBurner b;
    ASSERT_EQ(b.DriveCount(), 2);
    EXPECT_EQ(b.DriveName(0), QStringLiteral("D: first.iso"));
    EXPECT_EQ(b.DriveName(1), QStringLiteral("E: disc.iso"));
    EXPECT_EQ(b.DriveVendor(1), QStringLiteral("ISO image"));
    EXPECT_EQ(b.DriveName(2), QString());

    QStringList events;
    QList<int32_t> percents;
    QObject::connect(&b, &cBurner::AddingFile, [&](const QString& p) { events << "AddingFile " + QFileInfo(p).fileName(); });
    QObject::connect(&b, &cBurner::ListCounted, [&](int32_t f, int32_t d) { events << QStringLiteral("ListCounted %1 %2").arg(f).arg(d); });
    QObject::connect(&b, &cBurner::StartBurning, [&] { events << "StartBurning"; });
    QObject::connect(&b, &cBurner::Initializing, [&] { events << "Initializing"; });
    QObject::connect(&b, &cBurner::Writing, [&](int32_t p) {
        if (percents.isEmpty()) events << "Writing";
        percents << p;
    });
    QObject::connect(&b, &cBurner::Finalization, [&] { events << "Finalization"; });
    QObject::connect(&b, &cBurner::Completed, [&] { events << "Completed"; });
    QObject::connect(&b, &cBurner::DoneBurn, [&] { events << "DoneBurn"; });
    QObject::connect(&b, &cBurner::BurnEnd, [&] { events << "BurnEnd"; });
    QObject::connect(&b, &cBurner::Error, [&](const QString& c, const QString& m) { events << "Error " + c + " " + m; });

    b.NewFileList();
    b.UseISO9660 = true;
    b.UseJoliet = true;
    b.UseUDF = false;
    b.VolumeName = QStringLiteral("My Tones");
    for (const QString& f : files) EXPECT_TRUE(b.AddFile(f));
    ASSERT_TRUE(b.Burn(1));
    EXPECT_TRUE(events.isEmpty()) << "an event came from inside Burn";
    EXPECT_FALSE(b.Burn(1)) << "a second burn while one runs";
    int oks = 0, errors = 0;
    awaitEnd(b, &cBurner::BurnEnd, &cBurner::Error, &oks, &errors);
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(events, (QStringList{"AddingFile track 1.wma", "AddingFile track 2.wma", "AddingFile track 3.wma",
                                   "ListCounted 3 0", "StartBurning", "Initializing", "Writing", "Finalization",
                                   "Completed", "DoneBurn", "BurnEnd"}));
    ASSERT_FALSE(percents.isEmpty());
    EXPECT_EQ(percents.first(), 0);
    EXPECT_EQ(percents.last(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("/first.iso")));

    expectFilesOnDisc();
    EXPECT_TRUE(xorriso({"-pvd_info"}).contains(QStringLiteral("Volume Id    : My Tones\n"))) << xorriso({"-pvd_info"}).toStdString();
    // The Joliet tree holds the files too.
    const QString joliet = xorriso({"-lsl", "/"}, {"-rockridge", "off", "-joliet", "on"});
    EXPECT_TRUE(joliet.contains(QStringLiteral("track 3.wma"))) << joliet.toStdString();
}

// The first engine lists from 1 by drive letter, has no speeds and no tray for an image
// recorder, answers the medium checks, and burns "CDFS" with the disc's ids.
TEST_F(DataBurners, FirstEngineListsChecksAndBurns) {
    cAudioDataBurner b;
    ASSERT_EQ(b.DriveCount(), 2);
    EXPECT_EQ(b.DriveName(1), QStringLiteral("D: first.iso"));
    EXPECT_EQ(b.DriveName(2), QStringLiteral("E: disc.iso"));
    EXPECT_EQ(b.DriveName(0), QString());
    EXPECT_EQ(b.SpeedCount(QStringLiteral("E")), 0);
    EXPECT_FALSE(b.Eject(QStringLiteral("E")));
    EXPECT_FALSE(b.CloseTray(QStringLiteral("E")));
    EXPECT_TRUE(b.IsDriveReady(QStringLiteral("E")));
    EXPECT_TRUE(b.IsDiscBlank(QStringLiteral("E")));
    EXPECT_FALSE(b.IsDriveReady(QStringLiteral("Q")));

    EXPECT_FALSE(b.AddFile(source + QStringLiteral("/missing.wma")));
    EXPECT_FALSE(b.AddFile(source));
    for (const QString& f : files) EXPECT_TRUE(b.AddFile(f));
    b.VolumeName = QStringLiteral("Data Tones");
    b.FileSystem = QStringLiteral("CDFS");
    b.ApplicationName = QStringLiteral("Quillvox");
    b.PublisherName = QStringLiteral("Quillvox");
    b.MultiSession = false;
    QStringList events;
    QList<int16_t> percents;
    QObject::connect(&b, &cAudioDataBurner::StartBurning, [&] { events << "StartBurning"; });
    QObject::connect(&b, &cAudioDataBurner::Progress, [&](int16_t p) { percents << p; });
    QObject::connect(&b, &cAudioDataBurner::ClosingSession, [&] { events << "ClosingSession"; });
    QObject::connect(&b, &cAudioDataBurner::Finished, [&] { events << "Finished"; });
    QObject::connect(&b, &cAudioDataBurner::Error, [&](int32_t, const QString& m) { events << "Error " + m; });
    ASSERT_TRUE(b.Burn(QStringLiteral("E: disc.iso"), 65535));
    EXPECT_TRUE(events.isEmpty());
    int oks = 0, errors = 0;
    awaitEnd(b, &cAudioDataBurner::Finished, &cAudioDataBurner::Error, &oks, &errors);
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(events, (QStringList{"StartBurning", "ClosingSession", "Finished"}));
    ASSERT_FALSE(percents.isEmpty());
    EXPECT_EQ(percents.last(), 100);
    expectFilesOnDisc();
    const QString pvd = xorriso({"-pvd_info"});
    EXPECT_TRUE(pvd.contains(QStringLiteral("Volume Id    : Data Tones\n"))) << pvd.toStdString();
    EXPECT_TRUE(pvd.contains(QStringLiteral("App Id       : QUILLVOX\n"))) << pvd.toStdString();
    EXPECT_TRUE(pvd.contains(QStringLiteral("Publisher Id : QUILLVOX\n"))) << pvd.toStdString();
    // The disc now holds data: no longer blank; the files added were used up by the burn.
    EXPECT_FALSE(b.IsDiscBlank(QStringLiteral("E")));
}

// Burns that end in the one Error event and write nothing, with either engine.
TEST_F(DataBurners, FailedBurnsWriteNothing) {
    const QString udfText = burner::DescribeStatus(platform::mastering::kUdfNotSupported);
    ASSERT_FALSE(udfText.isEmpty());
    const QByteArray held = "an earlier disc";
    struct Case {
        const char* name;
        bool iso, joliet, udf;
        bool unreadableFile;
        bool recorderHoldsData;
        QString expectedText;  // contained in the message
    };
    const QString unreadable = source + QStringLiteral("/gone.wma");
    const std::vector<Case> cases = {
        {"unreadable file", true, true, false, true, false, unreadable},
        {"no file system", false, false, false, false, false, burner::DescribeStatus(platform::mastering::kNoFileSystem)},
        {"UDF", true, true, true, false, false, udfText},
        {"not blank", true, true, false, false, true, QStringLiteral("not blank")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(image());
        if (c.recorderHoldsData) {
            ASSERT_TRUE(qvtest::writeFile(image(), held));
        }
        QStringList list = files;
        if (c.unreadableFile) list.insert(1, unreadable);

        cBurner second;
        second.NewFileList();
        second.UseISO9660 = c.iso;
        second.UseJoliet = c.joliet;
        second.UseUDF = c.udf;
        for (const QString& f : list) second.AddFile(f);
        QStringList messages;
        QObject::connect(&second, &cBurner::Error, [&](const QString& code, const QString& m) { messages << m + " (" + code + ")"; });
        ASSERT_TRUE(second.Burn(1));
        int oks = 0, errors = 0;
        awaitEnd(second, &cBurner::BurnEnd, &cBurner::Error, &oks, &errors);
        EXPECT_EQ(oks, 0);
        ASSERT_EQ(errors, 1);
        EXPECT_TRUE(messages.first().contains(c.expectedText)) << messages.first().toStdString();
        if (c.recorderHoldsData) {
            EXPECT_EQ(qvtest::readFile(image()), held);
        } else {
            EXPECT_FALSE(QFile::exists(image()));
        }

        // The first engine: UDF and "no file system" through its FileSystem text; an unreadable
        // file is refused when added, or fails the burn when it went after it was added.
        QFile::remove(image());
        if (c.recorderHoldsData) {
            ASSERT_TRUE(qvtest::writeFile(image(), held));
        }
        cAudioDataBurner first;
        const QString gone = source + QStringLiteral("/went.wma");
        ASSERT_TRUE(qvtest::writeFile(gone, "x"));
        for (const QString& f : files) ASSERT_TRUE(first.AddFile(f));
        if (c.unreadableFile) {
            ASSERT_TRUE(first.AddFile(gone));
            ASSERT_TRUE(QFile::remove(gone));
        }
        first.FileSystem = c.udf ? QStringLiteral("UDF") : (c.iso ? QStringLiteral("CDFS") : QString());
        QStringList firstMessages;
        QObject::connect(&first, &cAudioDataBurner::Error, [&](int32_t, const QString& m) { firstMessages << m; });
        ASSERT_TRUE(first.Burn(QStringLiteral("E"), 65535));
        awaitEnd(first, &cAudioDataBurner::Finished, &cAudioDataBurner::Error, &oks, &errors);
        EXPECT_EQ(oks, 0);
        ASSERT_EQ(errors, 1);
        const QString expected = c.unreadableFile ? gone : c.expectedText;
        EXPECT_TRUE(firstMessages.first().contains(expected)) << firstMessages.first().toStdString();
        if (c.recorderHoldsData) {
            EXPECT_EQ(qvtest::readFile(image()), held);
        } else {
            EXPECT_FALSE(QFile::exists(image()));
        }
    }
}

// A file that goes or shrinks once the burn has begun fails it, with either engine, in an error
// that names the file; nothing is left under the recorder's file name.
TEST_F(DataBurners, AFileThatGoesOrShrinksWhileBurningFailsTheBurn) {
    const QByteArray content(300000, 'l');
    struct Case {
        const char* name;
        bool firstEngine;
        bool remove;  // else cut to a fifth
    };
    for (const Case& c : {Case{"second engine, file removed", false, true}, Case{"second engine, file cut", false, false},
                          Case{"first engine, file removed", true, true}, Case{"first engine, file cut", true, false}}) {
        SCOPED_TRACE(c.name);
        // Files go on the disc in the order of their inodes: a large one first keeps the image
        // being written when the one behind it changes.
        QString filler = source + QStringLiteral("/a.bin");
        QString late = source + QStringLiteral("/b.wma");
        ASSERT_TRUE(qvtest::writeFile(filler, {}));
        ASSERT_TRUE(qvtest::writeFile(late, {}));
        if (inodeOf(filler) > inodeOf(late)) std::swap(filler, late);
        ASSERT_TRUE(writeSparse(filler, 96 * 1024 * 1024));
        ASSERT_TRUE(qvtest::writeFile(late, content));
        const QStringList errors = burnWith(c.firstEngine, {files.first(), filler, late}, [&] {
            if (c.remove)
                QFile::remove(late);
            else
                QFile::resize(late, content.size() / 5);
        });
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.first().contains(late)) << errors.first().toStdString();
        EXPECT_TRUE(folderFiles(out).isEmpty()) << folderFiles(out).join(' ').toStdString();
        QFile::remove(filler);
        QFile::remove(late);
    }
}

// A disk that fills up while the image is written fails the burn and leaves no image behind, so
// the next burn finds the recorder blank; the images burned take the mode the user's umask gives.
TEST_F(DataBurners, AFullDiskLeavesTheRecorderBlankAndImagesTakeTheUsersMode) {
    qvtest::TmpfsMount disk(out, "160m");
    if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    const QString filler = source + QStringLiteral("/film.bin");
    ASSERT_TRUE(writeSparse(filler, 96 * 1024 * 1024));
    for (const bool firstEngine : {false, true}) {
        SCOPED_TRACE(firstEngine ? "first engine" : "second engine");
        QFile::remove(image());
        // Whatever room is left when the writing starts is taken.
        const QStringList errors =
            burnWith(firstEngine, {filler, files.first()}, [&] { ASSERT_TRUE(qvtest::fillDisk(out, QStringLiteral("hog"))); });
        ASSERT_EQ(errors.size(), 1);
        QFile::remove(out + QStringLiteral("/hog"));
        EXPECT_EQ(folderFiles(out), QStringList()) << errors.first().toStdString();

        for (const mode_t mask : {mode_t(022), mode_t(027)}) {
            QFile::remove(image());
            const mode_t old = ::umask(mask);
            const QStringList again = burnWith(firstEngine, files, {});
            ::umask(old);
            EXPECT_EQ(again, QStringList());
            expectFilesOnDisc();
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(image()).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
        }
    }
}

}  // namespace
