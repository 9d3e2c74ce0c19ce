/*
 * Table-driven checks of the helper functions: byte and file-size text, path and extension parts,
 * name rules, time strings, folder creation, file-time conversion, the edition profile and its
 * format lists, and KeyedCollection. The fixture sets the default locale to C, so numbers are
 * formatted with a dot and no grouping on any machine. Every table row carries its input and its
 * expected output, and a failing row prints its input.
 */
#include "main/core/EditionProfile.h"
#include "main/core/mdlFileSystem.h"
#include "main/core/mdlFileTime.h"
#include "main/core/mdlFunctions.h"
#include "main/core/mdlSupportedDestination.h"
#include "main/core/mdlSupportedFormats.h"
#include "platform/ui/MsgBox.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLocale>

using namespace mdlFunctions;

namespace {
// One input string and the text the function under test must return for it.
struct TextCase {
    const char* in;
    const char* out;
};
class Helpers : public testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
};
}  // namespace

TEST_F(Helpers, FormatByteCount) {
    // Negative gives empty text and 0 gives "0"; other values keep three significant digits, and
    // from 1000 on the count is divided by 1024 for each unit, so 1000/1024 = 0.977 shows as 0.98
    // KB and 123456789/1048576 = 117.7 shows as 118 MB.
    const std::pair<int64_t, const char*> cases[] = {
        {-1, ""}, {0, "0"}, {5, "5.00"}, {12, "12.0"}, {999, "999"}, {1000, "0.98 KB"}, {1023, "1.00 KB"},
        {1536, "1.50 KB"}, {10240, "10.0 KB"}, {1048576, "1.00 MB"}, {123456789, "118 MB"}, {2147483647, "2.00 GB"},
        {5000000000000LL, "4.55 TB"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(FormatByteCount(n), QString::fromUtf8(text)) << n;
}

// GetExtension keeps at most 12 characters after the last dot, while GetLastDotPart keeps them
// all; RemoveExtension drops the last part and the remaining dots, so "my.song.mp3" becomes
// "mysong", and a name without a dot gives empty text. SanitizeFileName turns each listed
// punctuation mark and each non-ASCII character into "-" but keeps the dot before x.
TEST_F(Helpers, PathAndDotParts) {
    const struct {
        // Each row names its function, so a failure says which one it was.
        QString (*f)(const QString&);
        const char* name;
        TextCase c;
    } cases[] = {
        {GetFileName, "GetFileName", {"/a/b.mp3", "b.mp3"}},
        {GetFileName, "GetFileName", {"/a/", ""}},
        {GetFileName, "GetFileName", {"b.mp3", "b.mp3"}},
        {GetFileName, "GetFileName", {"", ""}},
        {GetFolderPath, "GetFolderPath", {"/a/b.mp3", "/a/"}},
        {GetFolderPath, "GetFolderPath", {"b.mp3", ""}},
        {GetParentPath, "GetParentPath", {"/music/music", "/music/"}},
        {GetParentPath, "GetParentPath", {"song.mp3", ""}},
        {GetParentPath, "GetParentPath", {"/a/", ""}},
        {GetExtension, "GetExtension", {"a.b.MP3", "MP3"}},
        {GetExtension, "GetExtension", {"x.abcdefghijklmnop", "abcdefghijkl"}},
        {GetExtension, "GetExtension", {"noext", ""}},
        {GetExtension, "GetExtension", {"a.", ""}},
        {GetLastDotPart, "GetLastDotPart", {"x.abcdefghijklmnop", "abcdefghijklmnop"}},
        {GetLastDotPart, "GetLastDotPart", {"noext", ""}},
        {RemoveExtension, "RemoveExtension", {"song.mp3", "song"}},
        {RemoveExtension, "RemoveExtension", {"my.song.mp3", "mysong"}},
        {RemoveExtension, "RemoveExtension", {"list.flst", "list"}},
        {RemoveExtension, "RemoveExtension", {"a.b.c", "ab"}},
        {RemoveExtension, "RemoveExtension", {".flst", ""}},
        {RemoveExtension, "RemoveExtension", {"noext", ""}},
        {SanitizeFileName, "SanitizeFileName", {"My list: 1/2", "My-list--1-2"}},
        {SanitizeFileName, "SanitizeFileName", {"Rock & Roll (Live)", "Rock---Roll--Live-"}},
        {SanitizeFileName, "SanitizeFileName", {"", ""}},
        {SanitizeFileName, "SanitizeFileName", {"a!b\\c;d,e$f+g[h]i{j}k?l*m|n<o>p\u05D6q\uF893r\u20AC@\u00A8~\u00B4`=%\u00BD#\u00A3'\"\u05D9.x", "a-b-c-d-e-f-g-h-i-j-k-l-m-n-o-p-q-r--------------.x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.f(QString::fromUtf8(c.c.in)), QString::fromUtf8(c.c.out)) << c.name << "(" << c.c.in << ")";
}

TEST_F(Helpers, NamesTheUserTypes) {
    // "|" is one of the nine characters in IllegalNameMessage; a dot and an empty name are both
    // allowed.
    EXPECT_FALSE(IsLegalName(QStringLiteral("a|b")));
    EXPECT_TRUE(IsLegalName(QStringLiteral("a.b")));
    EXPECT_TRUE(IsLegalName(QString()));
    // Only blanks are taken off the ends of a typed name.
    EXPECT_EQ(TrimBlanks(QStringLiteral("  two words  ")), QStringLiteral("two words"));
    EXPECT_EQ(TrimBlanks(QStringLiteral("   ")), QString());
    // A tab is not a blank here, so it stays.
    EXPECT_EQ(TrimBlanks(QStringLiteral("\tname ")), QStringLiteral("\tname"));
    for (char c : QByteArray("/\\:?*<>\"|")) EXPECT_FALSE(IsLegalName(QStringLiteral("x") + QLatin1Char(c))) << c;
    // FilterNameKey clears a key that would type an illegal character and returns true; a letter
    // and the control code 8 pass through unchanged.
    int16_t key = '*';
    EXPECT_TRUE(FilterNameKey(key));
    EXPECT_EQ(key, 0);
    for (int16_t k : {int16_t('a'), int16_t(8)}) {
        int16_t kk = k;
        EXPECT_FALSE(FilterNameKey(kk));
        EXPECT_EQ(kk, k);
    }
    EXPECT_EQ(IllegalNameMessage(), QStringLiteral("Illegal name.\r\n\r\nThe chars:   /\\:?*<>\"|   are not legal."));
}

TEST_F(Helpers, SecondsAndTimes) {
    // Hours are not capped at 24: 360000 seconds show as 100 hours.
    const std::pair<int32_t, const char*> toTime[] = {{0, "0:00:00"}, {59, "0:00:59"}, {3600, "1:00:00"}, {3725, "1:02:05"}, {360000, "100:00:00"}};
    for (const auto& [s, t] : toTime) {
        EXPECT_EQ(SecondsToTime(s), QLatin1String(t));
        EXPECT_EQ(TimeToSeconds(QLatin1String(t)), s) << t;
    }
    // Unparsable text gives 0; "1:02" reads as hours and minutes, 3720; PM adds 12 hours, so
    // 1:02:05 PM equals 13:02:05, which is 46925, and 12 AM counts as hour 0.
    const std::pair<const char*, int32_t> toSeconds[] = {
        {"0:01:30", 90}, {"100:00:00", 360000}, {"abc", 0}, {"", 0}, {"1:02:05 PM", 46925}, {"12:00:01 AM", 1},
        {"13:02:05", 46925}, {"1:02", 3720}, {"1:x:05", 0},
    };
    for (const auto& [t, s] : toSeconds) EXPECT_EQ(TimeToSeconds(QLatin1String(t)), s) << t;
}

TEST_F(Helpers, FoldersAreMadePartByPart) {
    const QString base = qvtest::scratchDir();
    // A folder that already exists also returns 0.
    EXPECT_EQ(CreatePath(base), 0);
    EXPECT_EQ(CreatePath(base + QStringLiteral("/new1/new2/")), 0);
    EXPECT_TRUE(IsFolder(base + QStringLiteral("/new1/new2")));
    EXPECT_FALSE(IsFolder(base + QStringLiteral("/missing")));
    QFile f(base + QStringLiteral("/file"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(IsFolder(base + QStringLiteral("/file")));
    // A file standing in the path makes CreatePath fail with a nonzero result and create nothing
    // beneath it.
    EXPECT_NE(CreatePath(base + QStringLiteral("/file/sub/deeper")), 0);
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/file/sub")));
}

TEST_F(Helpers, FormatFileSize) {
    // Small sizes are written as "bytes" and the units go up to YB; 1022976 is 999 × 1024 and
    // still shows as KB, while one byte more moves to MB: 1022977/1048576 = 0.976, shown as 0.98
    // MB.
    const std::pair<double, const char*> cases[] = {
        {0, "0 bytes"}, {1, "1 bytes"}, {999, "999 bytes"}, {1000, "0.98 KB"}, {1536, "1.50 KB"}, {10240, "10.0 KB"},
        {512 * 1024, "512 KB"}, {1022976, "999 KB"}, {1022977, "0.98 MB"}, {1048576, "1.00 MB"},
        {1024.0 * 1024 * 1024 * 1024 * 1024 * 1024 * 1024 * 1024 * 2000, "2000 YB"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(mdlFileSystem::FormatFileSize(n), QLatin1String(text)) << n;
}

TEST_F(Helpers, FileTimesToDates) {
    using mdlFileTime::FileTime;
    // Each check goes from FileTime to a double date and then to QDateTime, so both conversions
    // are tested together.
    const auto at = [](const FileTime& t) { return mdlFileTime::DateToDateTime(mdlFileTime::FileTimeToDate(t)); };
    // The zero file time is the start of 1601, in UTC.
    EXPECT_EQ(at(FileTime{0, 0}), QDateTime(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC));
    // 116444736000000000 = 0x019DB1DE_D53E8000, the low half negative as a signed number.
    EXPECT_EQ(at(FileTime{int32_t(0xD53E8000u), 0x019DB1DE}), QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC));
    // The double dates count days from 30 December 1899, so noon on that day is 0.5.
    EXPECT_EQ(mdlFileTime::DateTimeToDate(QDateTime(QDate(1899, 12, 30), QTime(12, 0), Qt::UTC)), 0.5);
}

TEST_F(Helpers, EditionProfileAndFormatLists) {
    // ThisEdition sets the global names and the part flags read below, each flag being 1 or 0.
    mdlModes::LoadEditionProfile(mdlModes::ThisEdition());
    EXPECT_EQ(g_sCompanyKey, QStringLiteral("Brisklane"));
    EXPECT_EQ(g_sAppName, QStringLiteral("Quillvox"));
    EXPECT_EQ(platform::ui::applicationTitle(), QStringLiteral("Quillvox 1.2"));
    EXPECT_EQ(g_sSupportURL, g_sSiteURL + QStringLiteral("/support.html"));
    const int32_t flags[] = {lAppIncConverter, lAppIncJoin, lAppIncSplit, lAppIncMicRec, lAppIncEditor,
                             lAppIncAudioBurner, lAppIncCDRipper, lAppIncTagsEditor, lAppIncMP3Burner, lAppIncWMABurner,
                             lAppIncACMConverter, lAppIncItemsList, lAppShowTree, lAppIncTTS, lAppIncCDDuplicator};
    const int32_t expected[] = {1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0};
    for (size_t i = 0; i < std::size(flags); ++i) EXPECT_EQ(flags[i], expected[i]) << i;
    EXPECT_EQ(g_sAppInc, QStringLiteral("lAppIncTTS"));

    QStringList list{QStringLiteral("old")};
    // The list's old entry is replaced, not appended to.
    mdlSupportedDestination::FillDestinationCombo(list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("WAV - Waveform Audio Format (*.wav)"), QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)"),
                                 QStringLiteral("WMA - Windows Media Audio files (*.wma)")}));
    using mdlSupportedDestination::GetFormatIndex;
    // GetFormatIndex matches the leading letters regardless of case and uses indexes from its own
    // table rather than positions in the list: "mp3 whatever" gives 2, APE gives 5 though it is
    // not listed, and an unknown or empty name gives 0.
    EXPECT_EQ(GetFormatIndex(list[1]), 2);
    EXPECT_EQ(GetFormatIndex(QStringLiteral("mp3 whatever")), 2);
    EXPECT_EQ(GetFormatIndex(QStringLiteral("APE - Monkey 's Audio (*.ape)")), 5);
    EXPECT_EQ(GetFormatIndex(QStringLiteral("og")), 0);
    EXPECT_EQ(GetFormatIndex(QString()), 0);
    const QString filter = mdlSupportedFormats::GetAudioFilter();
    // The filter is made of description and pattern pairs, each part ending in a NUL; 8 NULs make
    // four pairs, the all-supported entry first and then the three formats.
    EXPECT_EQ(filter.count(QChar(0)), 8);
    EXPECT_TRUE(filter.startsWith(QStringLiteral("All supported audio files (*.mp3;*.wav;*.wma;)") + QChar(0) + QStringLiteral("*.mp3;*.wav;*.wma;") + QChar(0)));
    EXPECT_TRUE(filter.endsWith(QStringLiteral("*.wma") + QChar(0)));
}

TEST_F(Helpers, KeyedCollections) {
    KeyedCollection<QString> c;
    // Keys compare regardless of case, so "ONE" is refused as a duplicate of "One".
    EXPECT_TRUE(c.Add(QStringLiteral("one"), QStringLiteral("One")));
    EXPECT_FALSE(c.Add(QStringLiteral("again"), QStringLiteral("ONE")));
    EXPECT_TRUE(c.Add(QStringLiteral("two"), QStringLiteral("Two")));
    EXPECT_EQ(c.Count(), 2);
    // Indexes start at 1, and Item given a string looks the item up by its key.
    EXPECT_EQ(c.Item(2), QStringLiteral("two"));
    EXPECT_EQ(c.Item(QStringLiteral("one")), QStringLiteral("one"));
    // ClearCollection removes every item, leaving the count at 0.
    ClearCollection(c);
    EXPECT_EQ(c.Count(), 0);
}
