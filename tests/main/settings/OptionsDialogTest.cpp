// The Options dialog's logic over plain models: reading the settings key into the controls and
// the record, OK, Cancel, the colour pickers and the folder link.
#include "main/core/ProgramSettings.h"
#include "main/core/EditionProfile.h"
#include "main/settings/OptionsDialog.h"
#include "platform/registry/Registry.h"
#include "platform/system/Autostart.h"
#include "platform/ui/ScriptedFileDialogs.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "tests/common/LaunchedEntry.h"
#include "tests/common/QvTest.h"
#include "tests/common/RecordingMainWindow.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace reg = platform::registry;
using namespace platform::ui;

namespace {

// The same registry path as the dialog uses. Subkeys here sit directly under it, such as General,
// Events and ID3 Tags.
const QString kKey = QStringLiteral("SOFTWARE\\Brisklane\\Quillvox");

// Creates each subkey with no values, so Load finds the key but reads every setting as absent. The
// result of createKey is not checked.
void makeKeys(const QStringList& subkeys) {
    for (const QString& s : subkeys) reg::createKey(reg::Hive::LocalMachine, kKey + u'\\' + s);
}

// A failed write ends only this helper; the test is marked failed but goes on.
void store(const QString& subkey, const QString& name, const QString& value) {
    ASSERT_TRUE(reg::setValue(reg::Hive::LocalMachine, kKey + u'\\' + subkey, name, reg::Value::string(value)));
}

// What another process reads back: name -> data of each value of a subkey, through qvreg.
QMap<QString, QString> queried(const QString& subkey) {
    // Reads back through the separate qvreg tool, so the values are checked as another process
    // sees them. Each value line starts with four spaces and holds fields split by four spaces:
    // name, a middle field, then the data. For example "    picColor    X    255" gives picColor =
    // 255. A line with only two fields is a value without data, which maps to an empty string.
    const qvtest::RunResult r =
        qvtest::run(QStringLiteral(QV_BINARY_DIR "/tools/qvreg/qvreg"),
                    {QStringLiteral("query"), QStringLiteral("HKEY_LOCAL_MACHINE\\") + kKey + u'\\' + subkey});
    // On a non-zero exit, the tool's error output goes into the failure message.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QMap<QString, QString> values;
    for (const QString& line : QString::fromUtf8(r.out).split(u'\n')) {
        if (!line.startsWith(QLatin1String("    "))) continue;
        const QStringList parts = line.mid(4).split(QStringLiteral("    "));
        if (parts.size() >= 2) values[parts[0]] = parts.size() >= 3 ? parts[2] : QString();
    }
    return values;
}

class OptionsDialogTest : public testing::Test {
protected:
    // Each test starts from the edition's profile and a default-built options record. The
    // install's settings file is not imported here, so tests that need its values import it
    // themselves.
    void SetUp() override {
        mdlModes::LoadEditionProfile(mdlModes::ThisEdition());
        ProgramOptions = tProgramOptions{};
        g_bAppExiting = false;
    }
    controls::gui::TreeModel tree;
    qvtest::RecordingMainWindow main;
};

}  // namespace

// With an empty General key, every flag but copying the ID3 tags is off, both colours are 0 and
// the audio device is -1. The lists folder falls back to Main under the home folder, with a
// trailing slash, and Load creates that folder on disk.
TEST_F(OptionsDialogTest, AnEmptyGeneralKeyGivesTheDefaults) {
    makeKeys({QStringLiteral("General")});
    OptionsDialog d(tree, main);
    d.Load();
    const tProgramOptions& o = ProgramOptions;
    for (bool flag : {o.g_bClearOnExit, o.g_bAutoFreeDB, o.g_bSelectTheLastItem, o.g_bSaveLogWhenExit,
                      o.g_bDisplayMSGWhenExit, o.g_bDisplayMSGWhenErase, o.g_bDisplayLiveUpdateWindow, o.g_bAutoUpdate,
                      o.g_bGoToNextItem, o.g_bMenuXPStyle, o.g_bDisplayAudioGraph, o.g_bDisplayPlayer,
                      o.g_bDisplayGridLine, o.g_bDisplayGridHotTrack, o.g_bDisplayTitle, o.g_bOpenDestFolder,
                      o.g_bTurnOffComputer, o.g_bPlaySound, o.g_bNoticeApp})
        EXPECT_FALSE(flag);
    EXPECT_TRUE(o.g_bCopyID3FromSource);
    EXPECT_EQ(o.g_lAppColor, 0);
    EXPECT_EQ(o.g_lTextColor, 0);
    EXPECT_EQ(o.g_lAudioDevice, -1);
    const QString home = qvtest::homeDir();
    EXPECT_EQ(o.g_sItemsListMainDir, home + QStringLiteral("/Main/"));
    EXPECT_TRUE(QFileInfo(home + QStringLiteral("/Main")).isDir());
    EXPECT_EQ(o.g_sPlayAtEnd, home + QStringLiteral("/sound/notify.wav"));
    // The box shows only the file name of the sound; the full path stays in the record, and the
    // next test shows it in the tooltip.
    EXPECT_EQ(d.txtPlayAtEnd.Text(), QStringLiteral("notify.wav"));
    EXPECT_EQ(o.g_sDefaultTargetFormat, QString());
    EXPECT_EQ(o.g_sDefaultFileNameFormat, QString());
    // The folder went first into the path history.
    EXPECT_EQ(d.txtToPath.List().value(0), home + QStringLiteral("/Main/"));
    // The General page shows, with its title; the tag boxes start disabled.
    EXPECT_TRUE(d.froGeneral.Visible());
    EXPECT_FALSE(d.froEvents.Visible());
    EXPECT_EQ(d.lblTitle.Caption(), QStringLiteral("General"));
    EXPECT_FALSE(d.txtTagArtist.Enabled());
    EXPECT_FALSE(d.lblTagComment.Enabled());
    // This edition's format list and the six patterns, none chosen.
    EXPECT_EQ(d.cboTargetFormat.List(), (QStringList{QStringLiteral("WAV - Waveform Audio Format (*.wav)"),
                                                     QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)"),
                                                     QStringLiteral("WMA - Windows Media Audio files (*.wma)")}));
    EXPECT_EQ(d.cboFileName.ListCount(), 6);
    // Six patterns are offered, but with nothing stored none is selected, so the index is -1.
    EXPECT_EQ(d.cboFileName.ListIndex(), -1);
    EXPECT_FALSE(d.chkAutoFreeDB.Visible());
}

// Stored texts become flags and fields. "2" counts as on, and the box keeps the value 2. "yes" is
// not a number, so the flag stays off. An OGG format that this edition does not list leaves the
// field empty and nothing selected.
TEST_F(OptionsDialogTest, StoredTextsBecomeFields) {
    makeKeys({QStringLiteral("General"), QStringLiteral("Events"), QStringLiteral("ID3 Tags")});
    store(QStringLiteral("General"), QStringLiteral("chkClearOnExit"), QStringLiteral("2"));
    store(QStringLiteral("General"), QStringLiteral("chkGoToNextItem"), QStringLiteral("yes"));  // no number: as before
    store(QStringLiteral("General"), QStringLiteral("cboTargetFormat"), QStringLiteral("OGG - Ogg Media Format (*.ogg)"));
    store(QStringLiteral("General"), QStringLiteral("cboFileName"), QStringLiteral("[123].[dest_extension]"));
    store(QStringLiteral("General"), QStringLiteral("picColor"), QStringLiteral("255"));
    store(QStringLiteral("General"), QStringLiteral("txtToPath"), QStringLiteral("/srv/lists/"));
    store(QStringLiteral("Events"), QStringLiteral("chkPlaySound"), QStringLiteral("1"));
    store(QStringLiteral("Events"), QStringLiteral("txtPlayAtEnd"), QStringLiteral("/media/ding.wav"));
    store(QStringLiteral("Events"), QStringLiteral("txtAppNotice"), QStringLiteral("notify-send \"[FILE_RECORDED]\""));
    store(QStringLiteral("ID3 Tags"), QStringLiteral("chkCopyID3FromSource"), QStringLiteral("0"));
    store(QStringLiteral("ID3 Tags"), QStringLiteral("txtTagArtist"), QStringLiteral("[PROG_NAME]"));
    OptionsDialog d(tree, main);
    d.Load();
    const tProgramOptions& o = ProgramOptions;
    EXPECT_TRUE(o.g_bClearOnExit);
    EXPECT_EQ(d.chkClearOnExit.Value(), 2);
    EXPECT_FALSE(o.g_bGoToNextItem);
    EXPECT_EQ(o.g_sDefaultTargetFormat, QString());  // the edition offers no OGG
    EXPECT_EQ(d.cboTargetFormat.ListIndex(), -1);
    EXPECT_EQ(o.g_sDefaultFileNameFormat, QStringLiteral("[123].[dest_extension]"));
    EXPECT_EQ(o.g_lAppColor, 255);
    // The app colour 255 also paints the title strip.
    EXPECT_EQ(d.picTitle.BackColor(), 255);
    EXPECT_EQ(o.g_sItemsListMainDir, QStringLiteral("/srv/lists/"));
    EXPECT_TRUE(o.g_bPlaySound);
    EXPECT_TRUE(d.cmdTestSound.Enabled());
    EXPECT_EQ(o.g_sPlayAtEnd, QStringLiteral("/media/ding.wav"));
    EXPECT_EQ(d.txtPlayAtEnd.Text(), QStringLiteral("ding.wav"));
    EXPECT_EQ(d.txtPlayAtEnd.ToolTipText(), QStringLiteral("/media/ding.wav"));
    EXPECT_EQ(o.g_sAppNotice, QStringLiteral("notify-send \"[FILE_RECORDED]\""));
    // Copying the ID3 tags is switched off with "0", so the tag boxes become enabled; the empty
    // key had left them disabled.
    EXPECT_FALSE(o.g_bCopyID3FromSource);
    EXPECT_TRUE(d.txtTagArtist.Enabled());
    EXPECT_EQ(o.g_sTagArtist, QStringLiteral("[PROG_NAME]"));

    // An empty stored format keeps the field as it was; a known one selects its entry.
    store(QStringLiteral("General"), QStringLiteral("cboTargetFormat"), QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)"));
    // GetOptions reads the store again without a new Load, so a later stored value reaches the
    // same dialog.
    d.GetOptions();
    EXPECT_EQ(o.g_sDefaultTargetFormat, QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)"));
    store(QStringLiteral("General"), QStringLiteral("cboTargetFormat"), QString());
    d.GetOptions();
    EXPECT_EQ(o.g_sDefaultTargetFormat, QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)"));
}

// 21 General values from the dialog, 6 under Events and 8 under ID3 Tags make the 35. General
// holds 24 values in all, with the three install values taken out first.
TEST_F(OptionsDialogTest, OkWritesExactlyTheThirtyFiveValues) {
    reg::importFile(QStringLiteral(QV_SOURCE_DIR "/resources/settings.reg"));
    OptionsDialog d(tree, main);
    d.Load();
    // Each click flips the loaded box. Index 2 of the format list is WMA, and index 1 of the
    // patterns is the one checked below.
    d.chkClearOnExit.userClicked();
    d.chkPlaySound.userClicked();
    d.cboTargetFormat.userSelected(2);
    d.cboFileName.userSelected(1);
    d.txtAppNotice.userTyped(QStringLiteral("echo [FILE_SIZE]"));
    d.chkCopyID3FromSource.userClicked();
    d.txtTagComment.userTyped(QStringLiteral("line one\r\nline two"));
    ScriptedMsgBox boxes;
    ASSERT_TRUE(d.OK());
    EXPECT_TRUE(boxes.requests().isEmpty());

    QMap<QString, QString> general = queried(QStringLiteral("General"));
    // The CD database server's defaults come with the install and are left as they are.
    EXPECT_EQ(general.take(QStringLiteral("ServerHost")), QStringLiteral("gnudb.gnudb.org"));
    EXPECT_EQ(general.take(QStringLiteral("UserHost")), QStringLiteral("localhost"));
    // So does the data CD maker's update address, empty.
    EXPECT_EQ(general.take(QStringLiteral("Imapi2UpdateAddress")), QString());
    EXPECT_EQ(general.size(), 21) << general.keys().join(u',').toStdString();
    EXPECT_EQ(general.value(QStringLiteral("chkClearOnExit")), QStringLiteral("1"));
    EXPECT_EQ(general.value(QStringLiteral("chkDisplayTitle")), QStringLiteral("1"));
    EXPECT_EQ(general.value(QStringLiteral("chkMenuXPStyle")), QStringLiteral("0"));
    // Neither colour was clicked, so they are written as the settings file loaded them.
    EXPECT_EQ(general.value(QStringLiteral("picColor")), QStringLiteral("12937777"));
    EXPECT_EQ(general.value(QStringLiteral("picTextColor")), QStringLiteral("16777215"));
    EXPECT_EQ(general.value(QStringLiteral("cboDevices")), QStringLiteral("-1"));
    EXPECT_EQ(general.value(QStringLiteral("cboTargetFormat")), QStringLiteral("WMA - Windows Media Audio files (*.wma)"));
    EXPECT_EQ(general.value(QStringLiteral("cboFileName")), QStringLiteral("[file_name].[source_extension].[dest_extension]"));
    EXPECT_EQ(general.value(QStringLiteral("txtToPath")), qvtest::homeDir() + QStringLiteral("/Main/"));
    for (const char* name : {"chkDisplayAudioGraph", "chkSelectTheLastItem", "chkAutoFreeDB", "chkDisplayPlayer",
                             "chkDisplayGridHotTrack", "chkDisplayGridLine", "chkSaveLogWhenExit",
                             "chkDisplayMSGWhenExit", "chkDisplayMSGWhenErase", "chkGoToNextItem",
                             "chkDisplayLiveUpdateWindow", "chkAutoUpdate"})
        EXPECT_TRUE(general.contains(QLatin1String(name))) << name;

    const QMap<QString, QString> events = queried(QStringLiteral("Events"));
    // QMap keeps its keys sorted, so this list is alphabetical and must hold exactly these six
    // names.
    EXPECT_EQ(events.keys(), (QStringList{QStringLiteral("chkNoticeApp"), QStringLiteral("chkOpenDestFolder"),
                                          QStringLiteral("chkPlaySound"), QStringLiteral("chkTurnOffComputer"),
                                          QStringLiteral("txtAppNotice"), QStringLiteral("txtPlayAtEnd")}));
    EXPECT_EQ(events.value(QStringLiteral("chkPlaySound")), QStringLiteral("1"));
    EXPECT_EQ(events.value(QStringLiteral("txtPlayAtEnd")), qvtest::homeDir() + QStringLiteral("/sound/notify.wav"));
    EXPECT_EQ(events.value(QStringLiteral("txtAppNotice")), QStringLiteral("echo [FILE_SIZE]"));

    const QMap<QString, QString> tags = queried(QStringLiteral("ID3 Tags"));
    EXPECT_EQ(tags.size(), 8);
    EXPECT_EQ(tags.value(QStringLiteral("chkCopyID3FromSource")), QStringLiteral("0"));
    // An empty text is stored without data and so reads back as no value.
    EXPECT_EQ(reg::queryValue(reg::Hive::LocalMachine, kKey + QStringLiteral("\\ID3 Tags"), QStringLiteral("txtTagArtist"))->noData, true);
    // The CRLF is kept verbatim. It is read directly because queried() splits the tool's output on
    // newlines and would cut this value apart.
    EXPECT_EQ(reg::queryValue(reg::Hive::LocalMachine, kKey + QStringLiteral("\\ID3 Tags"), QStringLiteral("txtTagComment"))->text,
              QStringLiteral("line one\r\nline two"));

    // The re-read record follows, and the main window was refreshed.
    EXPECT_TRUE(ProgramOptions.g_bClearOnExit);
    EXPECT_EQ(ProgramOptions.g_sDefaultTargetFormat, QStringLiteral("WMA - Windows Media Audio files (*.wma)"));
    // OK refreshes the main window with exactly these two calls, in this order.
    EXPECT_EQ(main.calls, (QStringList{QStringLiteral("Relayout"), QStringLiteral("SetGridLook:on|on")}));
}

// With the Events key deleted, every Events write fails. OK returns false and shows one box
// listing each failed value. The ticks stay on screen, the record keeps its old values and the
// main window is not relaid out.
TEST_F(OptionsDialogTest, AFailedWriteKeepsTheDialogOpenWithTheEdits) {
    reg::importFile(QStringLiteral(QV_SOURCE_DIR "/resources/settings.reg"));
    OptionsDialog d(tree, main);
    d.Load();
    ASSERT_TRUE(reg::deleteKey(reg::Hive::LocalMachine, kKey + QStringLiteral("\\Events")));
    d.chkTurnOffComputer.userClicked();
    d.chkMenuXPStyle.userClicked();
    ScriptedMsgBox boxes;
    EXPECT_FALSE(d.OK());
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.requests()[0].prompt.contains(QStringLiteral("Events\\chkOpenDestFolder")));
    EXPECT_TRUE(boxes.requests()[0].prompt.contains(QStringLiteral("Events\\txtAppNotice")));
    // The edits stay on show, not read back over.
    EXPECT_EQ(d.chkTurnOffComputer.Value(), 1);
    EXPECT_EQ(d.chkMenuXPStyle.Value(), 1);
    EXPECT_FALSE(ProgramOptions.g_bMenuXPStyle);
    EXPECT_FALSE(main.calls.contains(QStringLiteral("Relayout")));
}

// The scripted colours are handed out in the order they were queued: first the app colour, then
// the text colour. 0x0000FF is 255 and 0x00FF00 is 65280. Each choice is told to the main window
// and written to the Display subkey at once.
TEST_F(OptionsDialogTest, CancelRestoresWhileAColourChoiceIsStoredAtOnce) {
    reg::importFile(QStringLiteral(QV_SOURCE_DIR "/resources/settings.reg"));
    OptionsDialog d(tree, main);
    d.Load();
    ScriptedFileDialogs dialogs;
    dialogs.chooseColour(0x0000FF);
    dialogs.chooseColour(0x00FF00);
    d.picColor.userClicked();
    d.picTextColor.userClicked();
    EXPECT_EQ(d.picColor.BackColor(), 0x0000FF);
    EXPECT_EQ(d.picTitle.BackColor(), 0x0000FF);
    EXPECT_EQ(d.lblTitle.ForeColor(), 0x00FF00);
    EXPECT_EQ(main.calls, (QStringList{QStringLiteral("SetAppColour:255"), QStringLiteral("SetTextColour:65280")}));
    // Reads a Display value as text; the value is assumed to exist, since the picker has just
    // written it.
    const auto display = [](const char* name) {
        return reg::queryValue(reg::Hive::LocalMachine, kKey + QStringLiteral("\\Display"), QLatin1String(name))->text;
    };
    EXPECT_EQ(display("picColor"), QStringLiteral("255"));
    EXPECT_EQ(display("picTextColor"), QStringLiteral("65280"));

    d.chkDisplayTitle.userClicked();
    d.txtTagYear.userTyped(QStringLiteral("1999"));
    // Cancel puts the controls and colours back as Load read them: 12937777 and 16777215. The
    // Display values written by the pickers stay at 255.
    d.Cancel();
    EXPECT_EQ(d.chkDisplayTitle.Value(), 1);
    EXPECT_EQ(d.txtTagYear.Text(), QString());
    EXPECT_EQ(d.picColor.BackColor(), 12937777);
    EXPECT_EQ(d.picTitle.BackColor(), 12937777);
    EXPECT_EQ(d.lblTitle.ForeColor(), 16777215);
    EXPECT_EQ(display("picColor"), QStringLiteral("255"));
    // A cancelled colour dialog changes nothing.
    dialogs.cancel();
    d.picColor.userClicked();
    EXPECT_EQ(d.picColor.BackColor(), 12937777);
}

// The hook runs only when the folder text differs from the stored one. The comparison is case
// sensitive, so "Main/" turned into "MAIN/" (the last 5 characters replaced) counts as a change.
// Typing "/tmp/other/" a second time does not, because the first OK stored it.
TEST_F(OptionsDialogTest, TheFolderHookRunsExactlyWhenTheTextDiffers) {
    reg::importFile(QStringLiteral(QV_SOURCE_DIR "/resources/settings.reg"));
    OptionsDialog d(tree, main);
    d.Load();
    const QString folder = ProgramOptions.g_sItemsListMainDir;
    const struct {
        QString text;
        bool hook;
    } cases[] = {
        {folder, false},
        {folder.left(folder.size() - 5) + QStringLiteral("MAIN/"), true},
        {QStringLiteral("/tmp/other/"), true},
        {QStringLiteral("/tmp/other/"), false},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so only this OK's calls are checked.
        main.calls.clear();
        d.txtToPath.userTyped(c.text);
        ASSERT_TRUE(d.OK());
        EXPECT_EQ(main.calls.contains(QStringLiteral("ListsFolderChanged")), c.hook) << c.text.toStdString();
        EXPECT_EQ(ProgramOptions.g_sItemsListMainDir, c.text);
    }
}

// The box is unticked after Load. Ticking it and pressing OK writes an autostart entry, and
// unticking it then removes that entry again.
TEST_F(OptionsDialogTest, StartWithTheDesktopFollowsItsBoxAndAFailureIsSaid) {
    reg::importFile(QStringLiteral(QV_SOURCE_DIR "/resources/settings.reg"));
    OptionsDialog d(tree, main);
    d.Load();
    EXPECT_EQ(d.chkRunWhenWinStarts.Value(), 0);
    d.chkRunWhenWinStarts.userClicked();

    // A file where the autostart folder belongs: the entry cannot be written, the box keeps its
    // edit and the user hears of it.
    const QString folder = platform::system::autostartFolder();
    // Removes the autostart folder if it is empty and puts a plain file in its place, so the entry
    // cannot be created in it. The result of rmdir is not checked; the writeFile assertion is what
    // matters.
    QDir().rmdir(folder);
    ASSERT_TRUE(qvtest::writeFile(folder, "not a folder"));
    ScriptedMsgBox boxes;
    EXPECT_FALSE(d.OK());
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.requests()[0].prompt.contains(QStringLiteral("CurrentVersion\\Run\\Quillvox")))
        << boxes.requests()[0].prompt.toStdString();
    EXPECT_EQ(d.chkRunWhenWinStarts.Value(), 1);

    // With the file gone, the same OK succeeds and the entry exists.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(d.OK());
    EXPECT_TRUE(platform::system::autostartCommand(QStringLiteral("Quillvox")).has_value());
    EXPECT_EQ(d.chkRunWhenWinStarts.Value(), 1);
    d.chkRunWhenWinStarts.userClicked();
    ASSERT_TRUE(d.OK());
    EXPECT_FALSE(platform::system::autostartCommand(QStringLiteral("Quillvox")).has_value());
}

// The program in a folder whose name holds characters that a command line or a desktop entry
// reserve: the ticked box makes an entry that the session starts the program from, in the tray.
// This test program plays the program: a copy of it in each folder ticks the box.
TEST_F(OptionsDialogTest, TheTickedBoxStartsTheProgramFromAFolderOfAnyName) {
    // Two roles in one test. When QV_ENTRY_OUT is set, this run is the copied program: it ticks
    // the box, checks that a fresh dialog reads the tick back, and copies the autostart entry to
    // that path for the parent run to inspect.
    const QString copyOut = qEnvironmentVariable("QV_ENTRY_OUT");
    if (!copyOut.isEmpty()) {
        reg::importFile(QStringLiteral(QV_SOURCE_DIR "/resources/settings.reg"));
        OptionsDialog d(tree, main);
        d.Load();
        ASSERT_EQ(d.chkRunWhenWinStarts.Value(), 0);
        d.chkRunWhenWinStarts.userClicked();
        ASSERT_TRUE(d.OK());
        OptionsDialog again(tree, main);
        again.Load();
        EXPECT_EQ(again.chkRunWhenWinStarts.Value(), 1);
        ASSERT_TRUE(QFile::copy(platform::system::autostartFile(QStringLiteral("Quillvox")), copyOut));
        return;
    }
    const QString self = QCoreApplication::applicationFilePath();
    // Folder names with a double quote, spaces, $, single quotes, % and backslashes, and
    // backticks, which a command line or a desktop entry treats as special.
    for (const char* name : {"quo\"te", "all \"of\" $them 'at' 100% \\once\\ `x`"}) {
        SCOPED_TRACE(name);
        const QString folder = qvtest::scratchDir() + u'/' + QString::fromUtf8(name);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString program = folder + u'/' + QFileInfo(self).fileName();
        ASSERT_TRUE(QFile::copy(self, program));
        const QString entry = qvtest::scratchDir() + QStringLiteral("/Quillvox.desktop");
        // An entry left by the previous name is removed, so a stale file cannot pass the check.
        QFile::remove(entry);
        // Started through env so that QV_ENTRY_OUT is set for the copy only, and filtered to this
        // one test. launchedArguments then parses the entry and expects the program's own path
        // followed by -st.
        const qvtest::RunResult r = qvtest::run(
            QStringLiteral("env"), {QStringLiteral("QV_ENTRY_OUT=") + entry, program,
                                    QStringLiteral("--gtest_filter=OptionsDialogTest.TheTickedBoxStartsTheProgramFromAFolderOfAnyName")});
        ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        EXPECT_EQ(qvtest::launchedArguments(entry, program), (QStringList{program, QStringLiteral("-st")}))
            << qvtest::readFile(entry).toStdString();
    }
}

// Each setter stores its value, selects it in the dialog and fills the record. The stored target
// format is checked through another process. With the General key deleted the store fails, and the
// setter returns false.
TEST_F(OptionsDialogTest, SetAsDefaultStoresSelectsAndFillsTheRecord) {
    reg::importFile(QStringLiteral(QV_SOURCE_DIR "/resources/settings.reg"));
    OptionsDialog d(tree, main);
    d.Load();
    const QString mp3 = QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)");
    EXPECT_TRUE(d.SetDefaultTargetFormat(mp3));
    EXPECT_TRUE(d.SetDefaultFileNameFormat(QStringLiteral("[123].[dest_extension]")));
    EXPECT_EQ(d.cboTargetFormat.Text(), mp3);
    EXPECT_EQ(ProgramOptions.g_sDefaultTargetFormat, mp3);
    EXPECT_EQ(d.cboFileName.Text(), QStringLiteral("[123].[dest_extension]"));
    EXPECT_EQ(ProgramOptions.g_sDefaultFileNameFormat, QStringLiteral("[123].[dest_extension]"));
    EXPECT_EQ(queried(QStringLiteral("General")).value(QStringLiteral("cboTargetFormat")), mp3);
    // Without its key the value cannot be stored, and the caller hears so.
    ASSERT_TRUE(reg::deleteKey(reg::Hive::LocalMachine, kKey + QStringLiteral("\\General")));
    EXPECT_FALSE(d.SetDefaultTargetFormat(QStringLiteral("WAV - Waveform Audio Format (*.wav)")));
}
