// What the job windows compute without a control: output file names, the destination path, tag
// texts, the progress caption and the "Time Left" arithmetic, with the clock and locale pinned.
#include "main/jobs/ToolNames.h"
#include "main/conversion/SplitterWindow.h"
#include "main/core/EditionProfile.h"
#include "main/lists/OutputNames.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

using namespace ToolNames;

namespace {

const QLocale kUS(QLocale::English, QLocale::UnitedStates);
const QLocale kDE(QLocale::German, QLocale::Germany);
const QDateTime kNow(QDate(2024, 12, 13), QTime(14, 5, 9));
const QString kMP3 = QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)");
const QString kWMA = QStringLiteral("WMA - Windows Media Audio files (*.wma)");
const QString kACM = QStringLiteral("ACM - Waveform ACM Codecs (*.wav)");

struct NameCase {
    const char* pattern;
    int32_t row;
    const char* file;
    const char* item;
    QString target;
    QLocale locale;
    const char* expected;
};

}  // namespace

TEST(ToolNames, FileNamesFollowTheTemplateInItsOrder) {
    const NameCase cases[] = {
        {"[file_name]_[123].[dest_extension]", 3, "/Music/song.mp3", "song.mp3", kMP3, kUS, "song_3.mp3"},
        {"[123].[source_extension].[dest_extension]", 12, "/Music/t.wav", "Track.WAV", kWMA, kUS, "12.wav.wma"},
        {"[file_name].[dest_extension]", 1, "/Music/song.wav", "song.wav", kACM, kUS, "song.acm"},
        {"[file_name].[convert_extension]", 1, "/Music/song.wav", "song.wav", kACM, kUS, "song.acm"},
        // A renamed item without a dot: no source extension, two dots in a row.
        {"[file_name].[source_extension].[dest_extension]", 1, "/Music/song.mp3", "Intro", kMP3, kUS, "song..mp3"},
        // The item's name never adds a folder level or a character a name cannot hold.
        {"[item_name].[dest_extension]", 1, "/Music/a.mp3", "Live: Part 1/2?", kMP3, kUS, "Live- Part 1-2-.mp3"},
        // Tag placeholders are not file-name placeholders.
        {"[TIME]-[DATE].[dest_extension]", 1, "/Music/a.mp3", "a.mp3", kMP3, kUS, "[TIME]-[DATE].mp3"},
        {"[date]-[time].[dest_extension]", 1, "/Music/a.mp3", "a.mp3", kMP3, kUS, "12-13-2024-14-05-09.mp3"},
        {"[date]", 1, "/Music/a.mp3", "a.mp3", kMP3, kDE, "13.12.2024"},
        // Mended: the name up to its last dot, and a name without a dot whole.
        {"[file_name].[dest_extension]", 1, "/Music/a.b.mp3", "a.b.mp3", kMP3, kUS, "a.b.mp3"},
        {"[file_name].[dest_extension]", 1, "/Music/noext", "noext", kMP3, kUS, "noext.mp3"},
        // Nothing chosen: the extension placeholders stay as typed.
        {"[file_name].[dest_extension]", 1, "/Music/song.mp3", "song.mp3", QString(), kUS, "song.[dest_extension]"},
        // A value brought in early is expanded by a later step; one brought in late is not.
        {"[source_extension]", 1, "/Music/a.mp3", "clip.[date]", kMP3, kUS, "12-13-2024"},
        {"[item_name]", 1, "/Music/a.mp3", "[123]", kMP3, kUS, "[123]"},
        {"", 1, "/Music/a.mp3", "a.mp3", kMP3, kUS, ""},
    };
    for (const NameCase& c : cases) {
        const NameRow row{c.row, QLatin1String(c.file), QString::fromUtf8(c.item)};
        EXPECT_EQ(BuildDestFileName(QLatin1String(c.pattern), row, DestExtension(c.target), kNow, c.locale),
                  QString::fromUtf8(c.expected))
            << c.pattern << " / " << c.item;
    }
}

TEST(ToolNames, DestinationAndSubFolder) {
    EXPECT_EQ(GetSubFolder(true, QStringLiteral("Talks")), QStringLiteral("Talks/"));
    EXPECT_EQ(GetSubFolder(false, QStringLiteral("Talks")), QString());
    EXPECT_EQ(GetSubFolder(true, QString()), QString());
    EXPECT_EQ(GetSubFolder(true, QStringLiteral("  ")), QStringLiteral("  /"));
    // Mended: a destination without its final "/" still gives a folder, not a longer name.
    EXPECT_EQ(DestinationFolder(QStringLiteral("/home/u/Out"), QString()), QStringLiteral("/home/u/Out/"));
    EXPECT_EQ(DestinationFolder(QStringLiteral("/home/u/Out/"), QString()), QStringLiteral("/home/u/Out/"));
    EXPECT_EQ(DestinationFolder(QStringLiteral("/home/u/Out"), QStringLiteral("Talks/")), QStringLiteral("/home/u/Out/Talks/"));
}

TEST(ToolNames, ANumberGoesBeforeTheExtensionOfTheFileName) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/out/song.mp3", "/out/song (2).mp3"},
        {"/out/12.wav.wma", "/out/12.wav (2).wma"},
        {"/out/.hidden", "/out/.hidden (2)"},
        {"/out.d/Intro", "/out.d/Intro (2)"},
        {"/out/.song.ogg", "/out/.song (2).ogg"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberedFileName(QLatin1String(c.path), 2), QLatin1String(c.expected)) << c.path;
}

TEST(ToolNames, TagTextsExpandInTheirOrder) {
    mdlModes::LoadEditionProfile();
    const OutputNames::TagRow song{QStringLiteral("song.mp3"), QStringLiteral("song.mp3"), QStringLiteral("All")};
    const struct {
        const char* text;
        std::optional<OutputNames::TagRow> row;
        const char* expected;
    } cases[] = {
        {"[ITEM_NAME] ([RANGE])", song, "song.mp3 (All)"},
        {"[SOURCE_NAME]|[TRACK_NUM]|[YEAR]", song, "song.mp3|2|2024"},
        {"[PROG_NAME] [PROG_VERSION]", std::nullopt, "Quillvox 1.2"},
        {"[DATE]", std::nullopt, "12/13/24"},
        // Without a row the row's placeholders stay; case matters.
        {"[ITEM_NAME] [item_name]", std::nullopt, "[ITEM_NAME] [item_name]"},
        // "[YEAR]" comes last, so a row value holding it is filled; "[DATE]" came first and is not.
        {"[ITEM_NAME]", OutputNames::TagRow{QString(), QStringLiteral("[YEAR] [DATE]"), QString()}, "2024 [DATE]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutputNames::ExpandTagText(QLatin1String(c.text), 2, c.row, kNow, kUS), QLatin1String(c.expected)) << c.text;
}

TEST(ToolNames, CaptionAndTimeLeftArithmetic) {
    EXPECT_EQ(ProgressCaption(50, 50, 300, kUS), QStringLiteral("Converting... [ 50% / 16.6666666666667% ]"));
    EXPECT_EQ(ProgressCaption(25, 125, 300, kUS), QStringLiteral("Converting... [ 25% / 41.6666666666667% ]"));
    EXPECT_EQ(ProgressCaption(100, 300, 300, kUS), QStringLiteral("Converting... [ 100% / 100% ]"));
    EXPECT_EQ(ProgressCaption(50, 50, 300, kDE), QStringLiteral("Converting... [ 50% / 16,6666666666667% ]"));

    // Halves go to the even neighbour.
    EXPECT_EQ(ConvertedSeconds(50, 5), 2);
    EXPECT_EQ(ConvertedSeconds(50, 7), 4);
    const struct {
        int64_t elapsed, done, total, left;
    } estimates[] = {
        {2, 10, 100, 18}, {1, 4, 6, 0}, {3, 2, 3, 2}, {5, 2, 3, 2}, {4, 10, 5, 0}, {7, 0, 100, 0},
    };
    for (const auto& e : estimates)
        EXPECT_EQ(TimeLeftSeconds(e.elapsed, e.done, e.total), e.left) << e.elapsed << "/" << e.done << "/" << e.total;
    EXPECT_EQ(TimeLeftText(59, kUS), QStringLiteral("Time Left: 00:00:59"));
    EXPECT_EQ(TimeLeftText(90000, kUS), QStringLiteral("Time Left: 25:00:00"));
}

TEST(ToolNames, PartNamesKeepTheWholeStemAndTakeTheWrittenFormatsKey) {
    // Mended: the name is cut at its last dot rather than three characters from its end, and the
    // extension is the key the format writes.
    const struct {
        int32_t part;
        const char* path;
        const char* format;
        const char* name;
    } cases[] = {
        {1, "/m/song.mp3", "MP3 - MPEG-1 Audio Layer 3 (*.mp3)", "Part_1_song.MP3"},
        {2, "/m/track.flac", "WAV - Waveform Audio Format (*.wav)", "Part_2_track.WAV"},
        {3, "/m/ab", "OGG - Ogg Media Format (*.ogg)", "Part_3_ab.OGG"},
        {1, "/m/a.b.wav", "ACM - Waveform ACM Codecs (*.wav)", "Part_1_a.b.WAV"},
        {12, "/m/x.ape", "", "Part_12_x.WAV"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToolNames::BuildPartFileName(c.part, QLatin1String(c.path), QLatin1String(c.format)), QLatin1String(c.name))
            << c.path;
}

TEST(ToolNames, SplitPlansRefuseAPartUnderASecond) {
    const QLocale german(QLocale::German, QLocale::Germany);
    const std::optional<SplitPlan> comma = PlanSplit(false, QStringLiteral("2,5"), 10000, german);
    ASSERT_TRUE(comma);
    EXPECT_EQ(comma->partSeconds, 2);
    EXPECT_EQ(comma->totalMax, 400);
    EXPECT_FALSE(PlanSplit(false, QStringLiteral("0.4"), 10000, QLocale::c()));
    EXPECT_FALSE(PlanSplit(true, QStringLiteral("11"), 10000, QLocale::c()));
    EXPECT_EQ(PlanSplit(true, QStringLiteral("10"), 10000, QLocale::c())->partSeconds, 1);
    EXPECT_FALSE(PlanSplit(true, QStringLiteral("1e12"), 10000, QLocale::c()));
}
