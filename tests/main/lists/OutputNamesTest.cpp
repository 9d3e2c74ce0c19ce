// Names of produced files and the placeholder templates, with a pinned locale and clock, and the
// external program started with its arguments intact.
#include "tests/main/lists/ListsTestSupport.h"

#include "main/core/EditionProfile.h"
#include "main/lists/OutputNames.h"

#include <QFile>

using namespace liststest;
using controls::gui::GridModel;

namespace {

// A fixed time, 2025-12-13 at 14:05:33, so every name and tag below comes out the same on each
// run.
const QDateTime kNow(QDate(2025, 12, 13), QTime(14, 5, 33));

// Rows are numbered from 1, and writing into row Rows() + 1 adds a row, which the later tests rely
// on when they count on the last row.
void addRow(GridModel& g, const QString& name, const QString& size, const QString& time, const QVariant& created) {
    const int32_t row = g.Rows() + 1;
    g.CellDetails(row, g.ColumnIndex("Item Name"), name);
    g.CellDetails(row, g.ColumnIndex("Size"), size);
    g.CellDetails(row, g.ColumnIndex("Time"), time);
    g.CellDetails(row, g.ColumnIndex("Created"), created);
}

}  // namespace

// Only the first three letters pick the extension, with case ignored: "mp3 in lower case" gives
// mp3, ACM gives wav, and FLAC or an empty text gives none.
TEST(OutputNames, ExtensionsByTheFirstThreeLetters) {
    struct Case {
        const char* format;
        const char* ext;
    } cases[] = {
        {"WAV - Waveform Audio Format (*.wav)", "wav"}, {"ACM - Waveform ACM Codecs (*.wav)", "wav"},
        {"MP3 - MPEG-1 Audio Layer 3 (*.mp3)", "mp3"},  {"mp3 in lower case", "mp3"},
        {"WMA - Windows Media Audio files (*.wma)", "wma"}, {"OGG - Ogg Media Format (*.ogg)", "ogg"},
        {"APE - Monkey 's Audio (*.ape)", "ape"},     {"FLAC", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(OutputNames::GetExt(c.format), c.ext) << c.format;
}

// The name is the time with the locale's time separator, then "_", then the locale's short date;
// the US date 12/13/25 shows as 12-13-25, and an unknown format leaves the name ending in a bare
// dot.
TEST(OutputNames, FileNamesFollowTheLocalesTimeSeparatorAndShortDate) {
    struct Case {
        QLocale locale;
        const char* format;
        const char* name;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "MP3 - MPEG-1 Audio Layer 3 (*.mp3)", "14-05-33_12-13-25.mp3"},
        {QLocale(QLocale::German, QLocale::Germany), "MP3 - MPEG-1 Audio Layer 3 (*.mp3)", "14-05-33_13.12.25.mp3"},
        {QLocale(QLocale::Finnish, QLocale::Finland), "WAV - Waveform Audio Format (*.wav)", "14.05.33_13.12.2025.wav"},
        {QLocale::c(), "nothing known", "14-05-33_13-Dec-2025."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OutputNames::CreateFileName("[file_name]", c.format, kNow, c.locale), c.name)
            << c.locale.name().toStdString();
        // The pattern never changes the name.
        EXPECT_EQ(OutputNames::CreateFileName("", c.format, kNow, c.locale), c.name);
    }
}

// [TRACK_NUM] gets the passed number plus one, so 4 gives 5; the lowercase [date] stays because
// placeholders are matched with case.
TEST(OutputNames, TagPlaceholdersInTheirOrder) {
    loadEdition();
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QString filled =
        OutputNames::CreateID3TagsString("[DATE]|[TIME]|[TRACK_NUM]|[PROG_NAME]|[PROG_VERSION]|[YEAR]|[date]", 4, kNow, us);
    EXPECT_EQ(filled, "12/13/25|2:05:33 PM|5|" + g_sAppName + "|" + g_sAppVersion + "|2025|[date]");

    // A value holding a later placeholder is filled again; an earlier one stays.
    const QString name = g_sAppName, version = g_sAppVersion;
    g_sAppName = "Q[YEAR]";
    g_sAppVersion = "[DATE]";
    EXPECT_EQ(OutputNames::CreateID3TagsString("[PROG_NAME] [PROG_VERSION]", 0, kNow, us), "Q2025 [DATE]");
    // Restores the globals so later tests see the real name and version.
    g_sAppName = name;
    g_sAppVersion = version;
}

// File placeholders take their values from the last row, not the selected one; each copy of a
// placeholder is filled, and lowercase or unknown ones stay.
TEST(OutputNames, NoticeTemplateTakesTheLastRow) {
    loadEdition();
    GridModel g;
    ItemsGrid::SetupItemsGrid(g);
    const QString tpl = "run [PROG_NAME] [PROG_VERSION] [FILE_RECORDED] [FILE_SIZE] [FILE_TIME_LENGTH] "
                        "[FILE_CREATED] [FILE_RECORDED] [file_recorded] [OTHER]";
    // Without rows the file placeholders stay.
    EXPECT_EQ(OutputNames::GetNoticAppParameters(tpl, &g),
              "run " + g_sAppName + " " + g_sAppVersion +
                  " [FILE_RECORDED] [FILE_SIZE] [FILE_TIME_LENGTH] [FILE_CREATED] [FILE_RECORDED] [file_recorded] [OTHER]");
    EXPECT_EQ(OutputNames::GetNoticAppParameters("", &g), "");

    addRow(g, "one.mp3", "1 KB", "00:00:01", "created 1");
    addRow(g, "two.mp3", "2 KB", "00:00:02", "created 2");
    addRow(g, "three.mp3", "3 KB", "00:00:03", "created 3");
    // Selecting row 1 does not change the result; "three.mp3", the last row, still fills the
    // template.
    g.setSelectedRow(1);
    const QString filled = "run " + g_sAppName + " " + g_sAppVersion +
                           " three.mp3 3 KB 00:00:03 created 3 three.mp3 [file_recorded] [OTHER]";
    EXPECT_EQ(OutputNames::GetNoticAppParameters(tpl, &g), filled);

    // The setting's command line over the open list's grid, which without a main window (no
    // grid) fills only the program's name and version.
    ProgramOptions.g_sAppNotice = tpl;
    CurrentList none;
    EXPECT_EQ(OutputNames::GetNoticAppParameters(ProgramOptions.g_sAppNotice, none.ItemsGrid()),
              "run " + g_sAppName + " " + g_sAppVersion +
                  " [FILE_RECORDED] [FILE_SIZE] [FILE_TIME_LENGTH] [FILE_CREATED] [FILE_RECORDED] [file_recorded] [OTHER]");
    {
        qvtest::RecordingMainWindow main;
        ItemsGrid::SetupItemsGrid(main.grid);
        addRow(main.grid, "one.mp3", "1 KB", "00:00:01", "created 1");
        addRow(main.grid, "three.mp3", "3 KB", "00:00:03", "created 3");
        // The main window's last row is again three.mp3, so the output equals the earlier filled
        // text.
        EXPECT_EQ(OutputNames::GetNoticAppParameters(ProgramOptions.g_sAppNotice, main.ItemsGrid()), filled);
    }
    // Resets all options so the notice setting does not carry into other tests.
    ProgramOptions = tProgramOptions{};
}

TEST(OutputNames, TheNoticeProgramGetsEachArgumentIntact) {
    loadEdition();
    const QString out = scratch("args.out");
    const QString stub = scratch("stub program.sh");
    // The stub writes each argument followed by a "--" line into a .part file and then renames it,
    // so the wait below never reads a half-written file.
    ASSERT_TRUE(qvtest::writeFile(stub, ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n--\\n' \"$a\"; done > '" +
                                         out + ".part'\nmv '" + out + ".part' '" + out + "'\n")
                                            .toUtf8()));
    // The owner must be able to run the stub, whose path contains a blank and is therefore quoted
    // in the template.
    ASSERT_TRUE(QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // As a tool window starts it: the setting's command line over the main window's grid.
    qvtest::RecordingMainWindow main;
    GridModel& g = main.grid;
    ItemsGrid::SetupItemsGrid(g);
    const QString marker = scratch("ran");
    // The name holds quotes, a semicolon, $() and backticks; if any shell ran it, the marker file
    // would appear.
    const QString evil = "My \"best\" take; touch " + marker + " $(touch " + marker + ") `touch " + marker + "`.mp3";
    addRow(g, evil, "1.5 MB", "00:03:25", "12/13/25 2:05 PM");
    // The quoted "size [FILE_SIZE]" must arrive as one argument, even though the filled value
    // contains a blank.
    ProgramOptions.g_sAppNotice =
        "\"" + stub + "\" [FILE_RECORDED] \"size [FILE_SIZE]\" --len=[FILE_TIME_LENGTH] [PROG_NAME]";
    const bool started = OutputNames::StartNoticeApp(ProgramOptions.g_sAppNotice, main.ItemsGrid());
    // Options are reset before the assert, so a failure does not leave the setting in place.
    ProgramOptions = tProgramOptions{};
    ASSERT_TRUE(started);
    ASSERT_TRUE(waitFor([&] { return QFile::exists(out); }, 10000));
    // Splitting on the stub's separator lines gives one entry per argument, even when an argument
    // contains newlines.
    const QStringList args = QString::fromUtf8(qvtest::readFile(out)).split("\n--\n", Qt::SkipEmptyParts);
    EXPECT_EQ(args, (QStringList{evil, "size 1.5 MB", "--len=00:03:25", g_sAppName}));
    // The missing marker shows the shell syntax in the name was passed as plain text.
    EXPECT_FALSE(QFile::exists(marker));
}
