// The settings dialogs through their windows, as the user drives them.
#include "controls/gui/widgets/cTabControl.h"
#include "controls/gui/widgets/cTreeView.h"
#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/settings/SettingsWindows.h"
#include "main/settings/widgets/SettingsViews.h"
#include "main/settings/widgets/frmAudioProp.h"
#include "main/settings/widgets/frmOptions.h"
#include "main/settings/widgets/frmProgParameters.h"
#include "platform/audio/RiffWave.h"
#include "platform/registry/Registry.h"
#include "platform/system/Sound.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "tests/common/DialogDriver.h"
#include "tests/common/Offscreen.h"
#include "tests/common/RecordingMainWindow.h"
#include "tests/common/SettingsDialogs.h"
#include "tests/common/StubOpener.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace reg = platform::registry;
using namespace platform::ui;

namespace {

// Registry key under the local-machine hive that holds the stored settings; each options page
// keeps its values in its own subkey, named by control (for example Events\chkPlaySound).
const QString kKey = QStringLiteral("SOFTWARE\\Brisklane\\Quillvox");

// Reads one stored value as text. A missing value becomes "<absent>", so it compares unequal to
// any real stored text, including an empty one.
QString stored(const QString& subkey, const QString& name) {
    const auto v = reg::queryValue(reg::Hive::LocalMachine, kKey + u'\\' + subkey, name);
    return v ? v->text : QStringLiteral("<absent>");
}

// Searches every descendant label but returns only a visible one with exactly this text. Labels on
// pages that are not shown are skipped, and nullptr comes back when none matches.
QLabel* labelWithText(QWidget* root, const QString& text) {
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->text() == text && l->isVisible()) return l;
    return nullptr;
}

// The placeholders of the visible frame.
QStringList shownPlaceholders(QWidget* dialog) {
    // Collects the text of every visible line edit in findChildren order, so a comparison against
    // a list also checks the order in which the section lists them.
    QStringList out;
    for (QLineEdit* e : dialog->findChildren<QLineEdit*>())
        if (e->isVisible()) out << e->text();
    return out;
}

// Each test starts from the settings imported from resources/settings.reg and from the loaded
// edition profile, with the settings dialogs installed against a recording main window.
class SettingsDialogs : public Offscreen {
protected:
    // Offscreen::SetUp runs first so the dialogs are built offscreen, and the exiting flag is
    // cleared so closing a dialog only hides it.
    void SetUp() override {
        Offscreen::SetUp();
        g_bAppExiting = false;
        reg::importFile(QStringLiteral(QV_SOURCE_DIR "/resources/settings.reg"));
        mdlModes::LoadEditionProfile(mdlModes::ThisEdition());
        qvtest::installSettingsDialogs(main);
    }
    // The exiting flag is raised around UnloadAll so forms really unload rather than hide. The
    // settings windows are then cleared and any test sound is stopped, so no dialog or playback
    // leaks into the next test.
    void TearDown() override {
        g_bAppExiting = true;
        FormRegistry::UnloadAll();
        g_bAppExiting = false;
        setSettingsWindows(nullptr);
        platform::system::StopSound();
    }
    // Records calls made on the main window as names, such as ListsFolderChanged, which tests look
    // up in calls.
    qvtest::RecordingMainWindow main;
};

}  // namespace

// The callback runs while the dialog is modal; answered->answered proves it ran before
// ShowOptionsPage returned.
TEST_F(SettingsDialogs, OptionsOpensOnAPageAndOkStoresWhatWasClicked) {
    auto answered = qvtest::whenModal<frmOptions>([](frmOptions* d) {
        EXPECT_EQ(d->cTreeView1()->SelectedItem()->Key(), QStringLiteral("Events"));
        EXPECT_EQ(d->logic().lblTitle.Caption(), QStringLiteral("Events"));
        EXPECT_TRUE(d->logic().froEvents.Visible());
        qvtest::clickButton(d, QStringLiteral("Play sound"));
        qvtest::clickButton(d, QStringLiteral("Turn off computer"));
        qvtest::clickButton(d, QStringLiteral("OK"));
    });
    settingsWindows().ShowOptionsPage(QStringLiteral("Events"));
    ASSERT_TRUE(answered->answered);
    // The two clicked boxes are stored as "1" under the Events subkey, and the in-memory option
    // follows.
    EXPECT_EQ(stored(QStringLiteral("Events"), QStringLiteral("chkPlaySound")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("Events"), QStringLiteral("chkTurnOffComputer")), QStringLiteral("1"));
    EXPECT_TRUE(ProgramOptions.g_bPlaySound);
    // OK only hid it: it keeps its controls, and opens on another page when asked.
    ASSERT_TRUE(g_frmOptions.IsLoaded());
    EXPECT_FALSE(g_frmOptions.get()->isVisible());
    answered = qvtest::whenModal<frmOptions>([](frmOptions* d) {
        EXPECT_TRUE(d->logic().froView.Visible());
        EXPECT_FALSE(d->logic().froEvents.Visible());
        EXPECT_EQ(d->logic().chkPlaySound.Value(), 1);
        // The close box hides it too, while the program runs.
        d->close();
    });
    settingsWindows().ShowOptionsPage(QStringLiteral("View"));
    ASSERT_TRUE(answered->answered);
    EXPECT_TRUE(g_frmOptions.IsLoaded());
    // With the exiting flag set, Unload is expected to succeed instead of only hiding the form.
    g_bAppExiting = true;
    EXPECT_TRUE(g_frmOptions.Unload());
}

// Index 1 of the target format list is the MP3 entry. Edit opens the audio properties on the MP3
// frame, and choosing the WMA tab there and pressing OK moves the list to the WMA entry.
TEST_F(SettingsDialogs, EditOpensTheAudioFormatOnTheListsFormatAndOkSelectsItsEntry) {
    auto answered = qvtest::whenModal<frmOptions>([](frmOptions* d) {
        auto* list = qvtest::findControl<QComboBox>(d, QStringLiteral("cboTargetFormat"));
        ASSERT_NE(list, nullptr);
        d->logic().cboTargetFormat.userSelected(1);
        EXPECT_EQ(list->currentText(), QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)"));
        auto inner = qvtest::whenModal<frmAudioProp>([](frmAudioProp* a) {
            EXPECT_TRUE(a->logic().froToMP3.Visible());
            EXPECT_EQ(a->logic().lblTitle.Caption(), QStringLiteral("MP3 -"));
            a->cTabControl1()->SelectTab(QStringLiteral("WMA"));
            a->logic().TabClick();
            qvtest::clickButton(a, QStringLiteral("OK"));
        });
        qvtest::clickButton(d, QStringLiteral("Edit"));
        EXPECT_TRUE(inner->answered);
        EXPECT_EQ(list->currentText(), QStringLiteral("WMA - Windows Media Audio files (*.wma)"));
        qvtest::clickButton(d, QStringLiteral("Cancel"));
    });
    // The outer dialog is cancelled, and the MP3 bitrate under Formats\MP3 still reads 128
    // afterwards.
    settingsWindows().ShowOptionsPage(QStringLiteral("General"));
    ASSERT_TRUE(answered->answered);
    EXPECT_EQ(stored(QStringLiteral("Formats\\MP3"), QStringLiteral("cboMP3Bitrate")), QStringLiteral("128"));
}

// StubOpener records the folders that would be opened, and ScriptedMsgBox answers each message box
// with the queued reply while recording its prompt and buttons.
TEST_F(SettingsDialogs, OpenDestinationFolderAsksBeforeItCreatesAndOpensAllTheSame) {
    qvtest::StubOpener opener;
    frmOptions* d = g_frmOptions.Load();
    d->logic().SelectPage(QStringLiteral("Advanced"));
    d->show();
    const auto clickLink = [&] {
        QLabel* link = labelWithText(d, QStringLiteral("Open destination folder"));
        ASSERT_NE(link, nullptr);
        QTest::mouseClick(link, Qt::LeftButton);
    };
    const QString missing = qvtest::scratchDir() + QStringLiteral("/lists/new");
    // This path lies under a regular file, so the folder can never be created.
    const QString blocked = qvtest::scratchDir() + QStringLiteral("/a-file/lists");
    ASSERT_TRUE(qvtest::writeFile(qvtest::scratchDir() + QStringLiteral("/a-file"), "x"));

    // Message box count by step: the No click raises one box; the Yes click raises a second and
    // creates the folder; the click once it exists raises none; the blocked path raises a question
    // and then an error, giving four in all.
    ScriptedMsgBox boxes;
    d->logic().txtToPath.setText(missing);
    boxes.answer(vbNo);
    clickLink();
    ASSERT_EQ(boxes.requests().size(), 1);
    // The shown path gets a trailing slash, followed by 44 spaces of padding before the question.
    EXPECT_EQ(boxes.requests()[0].prompt, QStringLiteral("The folder ") + missing + QStringLiteral("/ does not exist.") +
                                              QString(44, u' ') + QStringLiteral("\r\n\r\nWould you like to create it?"));
    EXPECT_EQ(boxes.requests()[0].buttons, vbInformation | vbYesNo);
    EXPECT_FALSE(QFileInfo::exists(missing));

    boxes.answer(vbYes);
    clickLink();
    EXPECT_TRUE(QFileInfo(missing).isDir());
    // Once created, the folder heads the combo box's list with its trailing slash.
    EXPECT_EQ(d->logic().txtToPath.List().value(0), missing + u'/');
    // Now it exists: opened without a question.
    clickLink();
    EXPECT_EQ(boxes.requests().size(), 2);

    d->logic().txtToPath.setText(blocked);
    boxes.answer(vbYes);
    clickLink();
    ASSERT_EQ(boxes.requests().size(), 4);
    EXPECT_EQ(boxes.requests()[3].prompt, QStringLiteral("The path: ") + blocked + QStringLiteral("/ cannot be created."));
    EXPECT_EQ(boxes.requests()[3].buttons, vbOKOnly);
    // Four clicks yield three opened folders, each with a trailing slash.
    EXPECT_EQ(opener.waitFor(3), (QStringList{missing + u'/', missing + u'/', blocked + u'/'}));
}

// A lists folder where no list can be written, root's lists neither, is refused with its name
// and the reason, and nothing is stored; a folder that takes lists is then taken.
TEST_F(SettingsDialogs, OkRefusesAListsFolderThatTakesNoList) {
    // A 64k tmpfs remounted read-only gives a real write failure. Mounting needs root, so without
    // root the test is skipped.
    const QString disk = qvtest::scratchDir() + QStringLiteral("/read-only");
    ASSERT_TRUE(QDir().mkpath(disk));
    qvtest::TmpfsMount mount(disk, "64k");
    if (!mount.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    ASSERT_TRUE(mount.makeReadOnly());
    // A failed probe write confirms that the mount really refuses writes before the dialog is
    // tested.
    ASSERT_FALSE(qvtest::writeFile(disk + QStringLiteral("/probe"), "x"));

    frmOptions* d = g_frmOptions.Load();
    d->logic().SelectPage(QStringLiteral("Advanced"));
    d->show();
    auto* folderBox = qvtest::findControl<QComboBox>(d, QStringLiteral("txtToPath"));
    ASSERT_NE(folderBox, nullptr);
    const QString before = ProgramOptions.g_sItemsListMainDir;
    const QString storedBefore = stored(QStringLiteral("General"), QStringLiteral("txtToPath"));
    ScriptedMsgBox boxes;
    // Both the read-only folder and a not-yet-existing folder beneath it must be refused. The box
    // count after each is its index plus one, so 1 and then 2.
    const QStringList refused{disk + u'/', disk + QStringLiteral("/lists/new/")};
    for (const QString& folder : refused) {
        SCOPED_TRACE(folder.toStdString());
        // Clearing the recorded calls each round makes the ListsFolderChanged check cover only
        // this OK.
        main.calls.clear();
        ASSERT_TRUE(qvtest::typeInto(folderBox, folder));
        ASSERT_TRUE(qvtest::clickButton(d, QStringLiteral("OK")));
        ASSERT_EQ(boxes.requests().size(), refused.indexOf(folder) + 1);
        EXPECT_EQ(boxes.requests().last().prompt, QStringLiteral("The Items Lists cannot be kept in the folder ") + folder +
                                                      QStringLiteral(": Read-only file system. Please select a different folder."));
        // On refusal the dialog stays open with the typed text, and neither the in-memory folder
        // nor the stored value changes.
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->logic().txtToPath.Text(), folder);
        EXPECT_EQ(ProgramOptions.g_sItemsListMainDir, before);
        EXPECT_FALSE(main.calls.contains(QStringLiteral("ListsFolderChanged")));
        EXPECT_EQ(stored(QStringLiteral("General"), QStringLiteral("txtToPath")), storedBefore);
    }

    // A writable folder is accepted without a new box, so the count stays at 2, the dialog hides
    // and the main window is told.
    const QString lists = qvtest::scratchDir() + QStringLiteral("/lists/");
    ASSERT_TRUE(qvtest::typeInto(folderBox, lists));
    ASSERT_TRUE(qvtest::clickButton(d, QStringLiteral("OK")));
    EXPECT_EQ(boxes.requests().size(), 2);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(ProgramOptions.g_sItemsListMainDir, lists);
    EXPECT_TRUE(main.calls.contains(QStringLiteral("ListsFolderChanged")));
    EXPECT_EQ(stored(QStringLiteral("General"), QStringLiteral("txtToPath")), lists);
}

// ShowParameters(1) opens on the nine-placeholder section, and index 2 of cboSections shows seven
// file placeholders. Every field is read-only.
TEST_F(SettingsDialogs, ParametersShowOneSectionAtATime) {
    auto answered = qvtest::whenModal<frmProgParameters>([](frmProgParameters* d) {
        EXPECT_EQ(shownPlaceholders(d), (QStringList{"[PROG_NAME]", "[PROG_VERSION]", "[DATE]", "[TIME]", "[TRACK_NUM]",
                                                     "[YEAR]", "[SOURCE_NAME]", "[ITEM_NAME]", "[RANGE]"}));
        auto* sections = qvtest::findControl<QComboBox>(d, QStringLiteral("cboSections"));
        sections->setCurrentIndex(2);
        emit sections->activated(2);
        EXPECT_EQ(shownPlaceholders(d), (QStringList{"[file_name]", "[date]", "[time]", "[123]", "[source_extension]",
                                                     "[dest_extension]", "[item_name]"}));
        for (QLineEdit* e : d->findChildren<QLineEdit*>()) EXPECT_TRUE(e->isReadOnly());
        qvtest::clickButton(d, QStringLiteral("OK"));
    });
    settingsWindows().ShowParameters(1);
    ASSERT_TRUE(answered->answered);
    // Unlike the Options dialog, this one is unloaded after OK rather than kept hidden.
    EXPECT_FALSE(g_frmProgParameters.IsLoaded());
    // Each link of the Options dialog opens its own section.
    const struct {
        const char* page;
        const char* first;
    } links[] = {{"Events", "[PROG_NAME]"}, {"ID3 Tags", "[PROG_NAME]"}, {"General", "[file_name]"}};
    frmOptions* options = g_frmOptions.Load();
    for (const auto& l : links) {
        options->logic().SelectPage(QLatin1String(l.page));
        QStringList seen;
        answered = qvtest::whenModal<frmProgParameters>([&](frmProgParameters* d) {
            seen = shownPlaceholders(d);
            d->close();
        });
        options->show();
        QTest::mouseClick(labelWithText(options, QStringLiteral("Parameters")), Qt::LeftButton);
        ASSERT_TRUE(answered->answered) << l.page;
        EXPECT_EQ(seen.value(0), QLatin1String(l.first)) << l.page;
        EXPECT_EQ(seen.size(), QByteArray(l.page) == "ID3 Tags" ? 9 : QByteArray(l.page) == "Events" ? 6 : 7);
    }
}

TEST_F(SettingsDialogs, ClosingTheOptionsStopsTheTestSound) {
    QByteArray pcm;
    // Builds 44100 16-bit mono samples, i*37 truncated to 16 bits. At 22050 Hz that is two
    // seconds, or 88200 bytes, so the sound is still playing when the dialog closes.
    for (int i = 0; i < 22050 * 2; ++i) platform::audio::appendLe16(pcm, uint16_t(i * 37));
    const QString wav = qvtest::scratchDir() + QStringLiteral("/long.wav");
    ASSERT_TRUE(qvtest::writeFile(wav, platform::audio::pcmWaveHeader(1, 22050, 16, uint64_t(pcm.size())) + pcm));
    frmOptions* d = g_frmOptions.Load();
    d->logic().SelectPage(QStringLiteral("Events"));
    d->show();
    // The Tag holds the file to play. Ticking Play sound makes two Test buttons visible, and the
    // first one plays it.
    d->logic().txtPlayAtEnd.Tag = wav;
    qvtest::clickButton(d, QStringLiteral("Play sound"));
    const QList<QAbstractButton*> tests = [&] {
        QList<QAbstractButton*> out;
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
            if (b->text() == QLatin1String("Test") && b->isVisible()) out << b;
        return out;
    }();
    ASSERT_EQ(tests.size(), 2);
    QTest::mouseClick(tests[0], Qt::LeftButton);
    EXPECT_TRUE(platform::system::SoundPlaying());
    // Closing only hides the dialog, yet it must stop the playback.
    d->close();
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(platform::system::SoundPlaying());
}

TEST_F(SettingsDialogs, TheTestApplicationRunsTheTextAsTyped) {
    const QString script = qvtest::scratchDir() + QStringLiteral("/record-args");
    const QString log = qvtest::scratchDir() + QStringLiteral("/args.log");
    // The script writes each argument it receives as <arg> into the log, so the log shows how the
    // command text was split.
    ASSERT_TRUE(qvtest::writeFile(script, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '<%s>' \"$a\"; done > '%1'\n")
                                              .arg(log)
                                              .toUtf8()));
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    frmOptions* d = g_frmOptions.Load();
    // The expected log shows the text is split into words without a shell. Double quotes only
    // group, single quotes stay literal, and the semicolon, rm and $HOME arrive as plain
    // arguments. The placeholder is passed as typed.
    d->logic().txtAppNotice.setText(script + QStringLiteral(" \"[FILE_RECORDED]\" 'x'; rm -rf \"$HOME\""));
    d->logic().TestApp();
    // The program is started asynchronously, so the test waits up to 10 seconds for the log to
    // appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(log); }, 10000));
    // The redirection creates the log before printf finishes writing, so a short wait lets the
    // content complete.
    QTest::qWait(50);
    EXPECT_EQ(qvtest::readFile(log), QByteArray("<[FILE_RECORDED]><'x';><rm><-rf><$HOME>"));
}
