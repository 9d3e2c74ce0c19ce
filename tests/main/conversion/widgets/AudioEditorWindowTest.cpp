// The Audio Analyser as the user meets it, offscreen: opened on a wave, its labels, a selection
// dragged in the view, the toolbar and its button states, saving the selection, adding it to the
// items list, and leaving the window while a save runs.
#include "main/settings/SettingsWindows.h"
#include "controls/editor/widgets/cAudioEditorView.h"
#include "controls/gui/widgets/cToolbar.h"
#include "controls/gui/widgets/cValueControls.h"
#include "main/conversion/widgets/frmAudioEditor.h"
#include "main/core/CommandRegistry.h"
#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/lists/ItemsGrid.h"
#include "platform/ui/ScriptedFileDialogs.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "tests/common/DialogDriver.h"
#include "tests/common/Offscreen.h"
#include "tests/common/AddingMainWindow.h"
#include "tests/controls/converter/ConverterTestUtil.h"
#include "tests/controls/player/PlayerFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <cerrno>
#include <cstring>

using namespace platform::ui;
using playertest::noise;
using playertest::scratch;
using playertest::writeWave;

namespace {

class AnalyserWindow : public Offscreen {
protected:
    void SetUp() override {
        Offscreen::SetUp();
        mdlModes::LoadEditionProfile();
        ProgramOptions = tProgramOptions{};
        ProgramOptions.g_lAppColor = 0x804020;
        ProgramOptions.g_lTextColor = 0xFFFFFF;
        ItemsGrid::SetupItemsGrid(main.grid);
        RegisterAudioEditor({main, forwardingSettingsWindows()});
        tool = commands::FindTool(QStringLiteral("Audio Analyser"));
        ASSERT_NE(tool, nullptr);
        playertest::captureDevice();
    }
    void TearDown() override {
        commands::Clear();
        FormRegistry::UnloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProgramOptions = tProgramOptions{};
    }

    static commands::ToolJob job(const QString& wave) {
        commands::ToolJob j;
        j.key = QStringLiteral("Audio Analyser");
        j.waveFile = wave;
        j.title = QStringLiteral("Morning take.wav");
        return j;
    }
    // The window loaded and given its wave as the main window hands it over, then shown.
    frmAudioEditor* open(const QString& wave) {
        frmAudioEditor* f = g_frmAudioEditor.Load();
        f->logic().Open(job(wave));
        EXPECT_TRUE(qvtest::showExposed(f));
        return f;
    }
    static QString text(QWidget* f, const char* label) {
        auto* l = f->findChild<QLabel*>(QLatin1String(label));
        return l ? l->text() : QStringLiteral("(no %1)").arg(QLatin1String(label));
    }
    static QStringList selectionTexts(QWidget* f) {
        return {text(f, "lblSamplesStart"), text(f, "lblSamplesEnd"), text(f, "lblTimeStart"), text(f, "lblTimeEnd"),
                text(f, "lblSelectedTime")};
    }
    static void clickTool(frmAudioEditor* f, const QString& key) {
        controls::gui::cToolbar* bar = f->tlbrList();
        QToolButton* face = bar->faceOf(bar->ButtonIndex(key));
        ASSERT_NE(face, nullptr) << key.toStdString();
        ASSERT_TRUE(face->isEnabled()) << key.toStdString();
        QTest::mouseClick(face, Qt::LeftButton);
    }
    // Whether "Play", "Save Selection" and "Add Selection" can be clicked.
    static std::vector<bool> states(frmAudioEditor* f) {
        return {f->tlbrList()->faceOf(f->tlbrList()->ButtonIndex(QStringLiteral("Play")))->isEnabled(),
                f->tlbrList()->faceOf(f->tlbrList()->ButtonIndex(QStringLiteral("Save Selection")))->isEnabled(),
                qvtest::findButton(f, QStringLiteral("Add Selection"))->isEnabled()};
    }
    QStringList prompts() const {
        QStringList out;
        for (const MsgBoxRequest& r : boxes.requests()) out << r.prompt;
        return out;
    }
    static QStringList filesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    qvtest::AddingMainWindow main;
    ScriptedMsgBox boxes;
    ScriptedFileDialogs dialogs;
    const commands::ToolWindow* tool = nullptr;
};

const int kRate = 22050;

}  // namespace

TEST_F(AnalyserWindow, AFiveSecondFileShowsItsValuesAndTheWholeFileAsSelection) {
    const QString wave = writeWave(QStringLiteral("five.wav"), noise(5 * kRate * 2, 16, 7), 2, kRate, 16);
    frmAudioEditor* f = open(wave);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Morning take.wav"));
    EXPECT_EQ(f->logic().txtWavFile.Text(), wave);
    EXPECT_EQ((QStringList{text(f, "lblInfoSamples"), text(f, "lblInfoBits"), text(f, "lblInfoChannels"),
                           text(f, "lblNumOfSamples"), text(f, "lblLength")}),
              (QStringList{"22050", "16", "2", "110250", "0:00:05"}));
    EXPECT_EQ(selectionTexts(f), (QStringList{"0", "110250", "0 ms [0:00:00]", "5000 ms [0:00:05]", "5000 ms [0:00:05]"}));
    EXPECT_EQ(text(f, "lblTitle"), QStringLiteral("Audio Analyzer"));
    EXPECT_TRUE(f->findChild<QLabel*>(QStringLiteral("lblLength"))->font().bold());
    // The view takes the window's colours; the progress bar the application colour.
    EXPECT_EQ(f->logic().cAudioEditor1.WaveColour(), 0x804020);
    EXPECT_EQ(f->logic().cAudioEditor1.BackColour(), 0x804020);
    EXPECT_EQ(f->logic().cAudioEditor1.GridColour(), 0xFFFFFF);
    EXPECT_EQ(f->prgCurrnet()->Colour(), 0x804020);

    // The toolbar: ten buttons in order, each with its caption, tool tip and picture.
    controls::gui::cToolbar* bar = f->tlbrList();
    QStringList keys, captions, tips;
    for (int32_t i = 0; i < bar->ButtonCount(); ++i) {
        keys << bar->ButtonKey(i);
        captions << bar->button(i).caption;
        tips << bar->button(i).toolTip;
        if (!bar->ButtonKey(i).isEmpty()) {
            EXPECT_FALSE(bar->faceOf(i)->icon().isNull()) << i;
        }
    }
    EXPECT_EQ(keys, (QStringList{"Play", "Pause", "Stop", "", "Zoom", "Restore", "", "Save Selection", "", "Abort"}));
    EXPECT_EQ(captions, (QStringList{"Play", "Pause", "Stop", "", "Zoom", "Restore", "", "Save As", "", "Abort"}));
    EXPECT_EQ(tips.value(7), QStringLiteral("Save Selection As..."));
    EXPECT_EQ(tips.value(9), QStringLiteral("Abort Operation"));
    EXPECT_EQ(bar->button(0).image, 55);
    EXPECT_EQ(bar->button(9).image, 27);
}

TEST_F(AnalyserWindow, TheSelectionLabelsFollowTheViewAndZoomFitsIt) {
    const QString wave = writeWave(QStringLiteral("five.wav"), noise(5 * kRate, 16, 8), 1, kRate, 16);
    frmAudioEditor* f = open(wave);
    cAudioEditor& e = f->logic().cAudioEditor1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.peaksFinished(); }, 5000));

    // A drag across the view selects; the labels show what the control reports.
    cAudioEditorView* view = f->cAudioEditor1();
    const QRect area = view->waveRect();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(area.left() + area.width() / 5, area.center().y()));
    QTest::mouseMove(view, QPoint(area.left() + area.width() / 2, area.center().y()));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(area.left() + area.width() / 2, area.center().y()));
    ASSERT_GT(e.selectionEnd(), e.selectionStart());
    const int64_t msStart = e.selectionStart() * 1000 / kRate, msEnd = e.selectionEnd() * 1000 / kRate;
    EXPECT_EQ(selectionTexts(f), (QStringList{QString::number(e.selectionStart()), QString::number(e.selectionEnd()),
                                              AudioEditorWindow::TimeText(msStart), AudioEditorWindow::TimeText(msEnd),
                                              AudioEditorWindow::TimeText(msEnd - msStart)}));

    // The seconds in brackets: halves go to the even second.
    const struct {
        int64_t from, to;
        QStringList texts;
    } cases[] = {
        {kRate * 3 / 2, kRate * 5 / 2, {"33075", "55125", "1500 ms [0:00:02]", "2500 ms [0:00:02]", "1000 ms [0:00:01]"}},
        {0, kRate / 2, {"0", "11025", "0 ms [0:00:00]", "500 ms [0:00:00]", "500 ms [0:00:00]"}},
        {kRate * 7 / 2, kRate * 5, {"77175", "110250", "3500 ms [0:00:04]", "5000 ms [0:00:05]", "1500 ms [0:00:02]"}},
    };
    for (const auto& c : cases) {
        e.setSelection(c.from, c.to);
        EXPECT_EQ(selectionTexts(f), c.texts);
    }

    // Zoom fits the view to the selection; Restore goes back to the whole wave.
    e.setSelection(kRate * 3 / 2, kRate * 5 / 2);
    clickTool(f, QStringLiteral("Zoom"));
    EXPECT_EQ(e.viewStart(), kRate * 3 / 2);
    EXPECT_EQ(e.viewFrames(), kRate);
    clickTool(f, QStringLiteral("Restore"));
    EXPECT_EQ(e.viewStart(), 0);
    EXPECT_EQ(e.viewFrames(), 5 * kRate);
}

// The button-state table, event by event.
TEST_F(AnalyserWindow, TheButtonsFollowPlayingAndSaving) {
    const QString wave = writeWave(QStringLiteral("one.wav"), noise(kRate, 16, 9), 1, kRate, 16);
    frmAudioEditor* f = open(wave);
    cAudioEditor& e = f->logic().cAudioEditor1;
    using S = std::vector<bool>;
    EXPECT_EQ(states(f), (S{true, true, true}));

    // Play, Pause twice, Stop.
    clickTool(f, QStringLiteral("Play"));
    EXPECT_TRUE(e.IsPlaying());
    EXPECT_EQ(states(f), (S{false, true, true}));
    clickTool(f, QStringLiteral("Pause"));
    EXPECT_TRUE(e.IsPaused());
    clickTool(f, QStringLiteral("Pause"));
    EXPECT_FALSE(e.IsPaused());
    clickTool(f, QStringLiteral("Stop"));
    EXPECT_EQ(states(f), (S{true, true, true}));
    QSignalSpy playDone(&e, &cAudioEditor::PlayDone);
    ASSERT_TRUE(playDone.wait(3000) || playDone.count() == 1);

    // Played to its end: PlayDone enables "Play".
    clickTool(f, QStringLiteral("Play"));
    ASSERT_TRUE(playDone.wait(4000));
    EXPECT_EQ(states(f), (S{true, true, true}));

    // The toolbar's "Abort" stops playing as the Abort button does: Aborted enables "Play".
    QSignalSpy aborted(&e, &cAudioEditor::Aborted);
    clickTool(f, QStringLiteral("Play"));
    clickTool(f, QStringLiteral("Abort"));
    ASSERT_TRUE(aborted.wait(3000) || aborted.count() == 1);
    EXPECT_EQ(states(f), (S{true, true, true}));

    // A save disables both save controls while it runs; SaveDone enables them.
    S during;
    const auto watch = QObject::connect(&e, &cAudioEditor::Progress, f, [&] {
        if (during.empty()) during = states(f);
    });
    dialogs.choose(scratch(QStringLiteral("part.wav")));
    clickTool(f, QStringLiteral("Save Selection"));
    QObject::disconnect(watch);
    EXPECT_EQ(during, (S{true, false, false}));
    EXPECT_EQ(states(f), (S{true, true, true}));
    EXPECT_TRUE(QFile::exists(scratch(QStringLiteral("part.wav"))));

    // An error (the analysed wave as destination, its replacing confirmed) is told, and both
    // save controls are enabled again.
    const QByteArray before = qvtest::readFile(wave);
    dialogs.choose(wave);
    boxes.answer(vbYes);
    clickTool(f, QStringLiteral("Save Selection"));
    EXPECT_EQ(states(f), (S{true, true, true}));
    const QStringList told{"one.wav already exists.\r\nDo you want to replace it?",
                           "Cannot save the selection as \"" + wave + "\": that is the wave being read."};
    EXPECT_EQ(prompts(), told);
    EXPECT_EQ(qvtest::readFile(wave), before);

    // Cancelling the dialog changes nothing.
    dialogs.cancel();
    clickTool(f, QStringLiteral("Save Selection"));
    EXPECT_EQ(states(f), (S{true, true, true}));
    EXPECT_EQ(dialogs.requests().size(), 3);
    EXPECT_EQ(prompts(), told);
}

TEST_F(AnalyserWindow, AbortStopsASaveAndEnablesEverything) {
    const QString wave = cvtest::tone(QStringLiteral("five-minutes.wav"), 300.0, 44100, 2);
    frmAudioEditor* f = open(wave);
    cAudioEditor& e = f->logic().cAudioEditor1;
    const QString dest = scratch(QStringLiteral("part.wav"));
    // Abort comes with the save's first progress; a save that a loaded machine let run to its end
    // before that does not show the abort, and is tried again.
    bool aborted = false;
    for (int attempt = 0; attempt < 5 && !aborted; ++attempt) {
        QFile::remove(dest);
        QObject::connect(&e, &cAudioEditor::Progress, f, [&] { qvtest::clickButton(f, QStringLiteral("Abort")); },
                         Qt::SingleShotConnection);
        dialogs.choose(dest);
        clickTool(f, QStringLiteral("Save Selection"));
        aborted = !QFile::exists(dest);
    }
    EXPECT_TRUE(aborted);
    EXPECT_EQ(states(f), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(f->isVisible());
    // The request the dialog got.
    ASSERT_GE(dialogs.requests().size(), 1);
    const ScriptedFileDialogs::Request& r = dialogs.requests().first();
    EXPECT_EQ(r.title, QStringLiteral("Save Selection As"));
    EXPECT_EQ(r.filter, QStringLiteral("Wav Audio Files (*.wav)") + QChar(0) + QStringLiteral("*.wav") + QChar(0));
    EXPECT_EQ(r.defaultName, QString());
    EXPECT_EQ(r.defaultExtension, QStringLiteral("wav"));
    EXPECT_EQ(r.owner, f);
}

// Add Selection stays open, with its message, when there is nothing to add.
TEST_F(AnalyserWindow, AddSelectionAddsNothingWithoutAFinishedSaveOfSound) {
    const QString wave = writeWave(QStringLiteral("two.wav"), noise(2 * kRate, 16, 10), 1, kRate, 16);
    const QByteArray before = qvtest::readFile(wave);
    const QString part = scratch(QStringLiteral("part.wav"));
    const struct {
        const char* name;
        std::function<void(cAudioEditor&)> prepare;
        QString message;
        int32_t icon;
        bool replacing;  // the dialog asks before it replaces the file chosen
    } cases[] = {
        {"cancelled", [this](cAudioEditor&) { dialogs.cancel(); }, "The file: was not found.", vbInformation, false},
        {"a header only",
         [&](cAudioEditor& e) {
             e.setSelection(kRate / 2, kRate / 2);
             dialogs.choose(part);
         },
         "The file:" + part + " is empty.", vbInformation, false},
        {"an error",
         [&](cAudioEditor&) {
             dialogs.choose(wave);
             boxes.answer(vbYes);
         },
         "Cannot save the selection as \"" + wave + "\": that is the wave being read.", vbExclamation, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmAudioEditor* f = open(wave);
        c.prepare(f->logic().cAudioEditor1);
        const qsizetype shown = boxes.requests().size();
        ASSERT_TRUE(qvtest::clickButton(f, QStringLiteral("Add Selection")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(boxes.requests().size(), shown + (c.replacing ? 2 : 1));
        EXPECT_EQ(boxes.requests().last().prompt, c.message);
        EXPECT_EQ(boxes.requests().last().buttons, c.icon);
        EXPECT_TRUE(g_frmAudioEditor.IsLoaded()) << "the window stays open";
        EXPECT_TRUE(qvtest::findButton(f, QStringLiteral("Add Selection"))->isEnabled());
        EXPECT_EQ(main.grid.Rows(), 0);
        EXPECT_TRUE(main.calls.filter(QStringLiteral("AddFilesToCurrentList")).isEmpty());
        g_frmAudioEditor.Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(qvtest::readFile(wave), before);
}

// Through the command, as the main window opens it: the selection saved and added as one row,
// the list file left alone, and the window closed.
TEST_F(AnalyserWindow, AddSelectionAddsTheSavedSelectionAndCloses) {
    const QByteArray samples = noise(3 * kRate * 2, 16, 11);
    const QString wave = writeWave(QStringLiteral("three.wav"), samples, 2, kRate, 16);
    const QString part = scratch(QStringLiteral("part.wav"));
    dialogs.choose(part);
    auto answered = qvtest::whenModal<frmAudioEditor>([&](frmAudioEditor* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Morning take.wav"));
        f->logic().cAudioEditor1.setSelection(kRate * 3 / 2, kRate * 5 / 2 + 7);
        qvtest::clickButton(f, QStringLiteral("Add Selection"));
    });
    const commands::ToolOutcome outcome = tool->open(job(wave));
    ASSERT_TRUE(answered->wait());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(outcome.isDone());
    EXPECT_FALSE(g_frmAudioEditor.IsLoaded());
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(u'|').toStdString();
    ASSERT_EQ(main.grid.Rows(), 1);
    EXPECT_EQ(main.grid.Cell(1, main.grid.ColumnIndex(ItemsGrid::kFile)).Text(), part);
    EXPECT_EQ(main.calls.filter(QStringLiteral("AddFilesToCurrentList")), QStringList{"AddFilesToCurrentList:" + part + "|keep"});
    EXPECT_TRUE(main.calls.filter(QStringLiteral("SaveCurrentList")).isEmpty());
    // From 1500 ms to 2500 ms as the labels read: frames 33075 to 55125, both channels.
    const auto pcm = qvtest::run(QStringLiteral("ffmpeg"), {"-v", "error", "-i", part, "-f", "s16le", "-"});
    EXPECT_EQ(pcm.out, samples.mid(33075 * 4, kRate * 4));
}

// Exit or the close box during a save: the save is aborted, and the window closes once it has
// returned; the control is released only then.
TEST_F(AnalyserWindow, LeavingDuringASaveAbortsItAndThenCloses) {
    const QString wave = cvtest::tone(QStringLiteral("five-minutes.wav"), 300.0, 44100, 2);
    for (const bool exitButton : {true, false}) {
        SCOPED_TRACE(exitButton ? "Exit" : "close box");
        // The leaving comes with the save's first progress; a save that a loaded machine let run
        // to its end before that does not show the abort, and is tried again.
        bool aborted = false;
        for (int attempt = 0; attempt < 5 && !aborted; ++attempt) {
            const QString dest = scratch(QStringLiteral("part.wav"));
            QFile::remove(dest);
            main.grid.Clear();
            dialogs.choose(dest);
            bool stillThere = false;
            auto answered = qvtest::whenModal<frmAudioEditor>([&](frmAudioEditor* f) {
                cAudioEditor& e = f->logic().cAudioEditor1;
                QObject::connect(&e, &cAudioEditor::Progress, f, [&, f] {
                    if (exitButton) qvtest::clickButton(f, QStringLiteral("Exit"));
                    else f->close();
                    // Still loaded, its control still holding the wave, while the save ends.
                    stillThere = g_frmAudioEditor.IsLoaded() && f->isVisible() && e.FileName() == wave && e.IsSaving();
                }, Qt::SingleShotConnection);
                qvtest::clickButton(f, QStringLiteral("Add Selection"));
                // A save that ended before its progress was seen leaves the window open.
                if (g_frmAudioEditor.IsLoaded()) f->close();
            });
            const commands::ToolOutcome outcome = tool->open(job(wave));
            ASSERT_TRUE(answered->wait());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(g_frmAudioEditor.IsLoaded());
            EXPECT_TRUE(prompts().isEmpty()) << prompts().join(u'|').toStdString();
            aborted = !QFile::exists(dest);
            if (!aborted) continue;
            EXPECT_TRUE(stillThere);
            EXPECT_EQ(outcome.result, commands::ToolResult::Aborted);
            EXPECT_EQ(main.grid.Rows(), 0);
        }
        EXPECT_TRUE(aborted) << "no save was left before its end";
    }
}

// Before any selection the toolbar's save takes the whole wave to its last frame, though its
// length shows whole seconds only; a selection is saved from and to the milliseconds its labels
// read.
TEST_F(AnalyserWindow, TheToolbarsSaveTakesTheWholeWaveBeforeASelectionAndTheLabelsMillisecondsAfter) {
    const QString longer = cvtest::tone(QStringLiteral("seven-point-three.wav"), 7.3, 44100, 2);
    ASSERT_EQ(cvtest::soxFrames(longer), 321930);
    const struct {
        const char* name;
        QString wave;
        int64_t frames;       // as soxi counts them in the wave
        int64_t from, to;     // a selection in frames; none when equal
        int64_t savedFrames;  // as soxi counts them in the saved file
        int64_t firstSaved;   // the frame of the wave the saved file starts with
    } cases[] = {
        {"7.3 s", longer, 321930, 0, 0, 321930, 0},
        {"0.1 s", cvtest::tone(QStringLiteral("tenth.wav"), 0.1, 44100, 2), 4410, 0, 0, 4410, 0},
        {"a second and a frame", writeWave(QStringLiteral("odd.wav"), noise(44101 * 2, 16, 12), 2, 44100, 16), 44101, 0, 0,
         44101, 0},
        // 1500 ms to 2500 ms as the labels read them.
        {"a selection", longer, 321930, 66150 + 7, 110250 + 40, 44100, 66150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(cvtest::soxFrames(c.wave), c.frames);
        frmAudioEditor* f = open(c.wave);
        if (c.from != c.to) f->logic().cAudioEditor1.setSelection(c.from, c.to);
        const QString part = scratch(QStringLiteral("part.wav"));
        QFile::remove(part);
        dialogs.choose(part);
        clickTool(f, QStringLiteral("Save Selection"));
        EXPECT_TRUE(prompts().isEmpty()) << prompts().join(u'|').toStdString();
        EXPECT_EQ(cvtest::soxFrames(part), c.savedFrames);
        EXPECT_TRUE(cvtest::decodePcm(part) == cvtest::decodePcm(c.wave).mid(c.firstSaved * 4, c.savedFrames * 4));
        g_frmAudioEditor.Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A save from the toolbar onto a full disk says why, leaves no file there and can be tried again
// at another place.
TEST_F(AnalyserWindow, AFailedSaveFromTheToolbarSaysWhyAndCanBeMadeElsewhere) {
    // 1.3 MB of samples.
    const QString wave = cvtest::tone(QStringLiteral("seven-point-three.wav"), 7.3, 44100, 2);
    const QString disk = scratch(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    qvtest::TmpfsMount mount(disk, "1m");
    if (!mount.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    frmAudioEditor* f = open(wave);

    const QString full = disk + QStringLiteral("/part.wav");
    dialogs.choose(full);
    clickTool(f, QStringLiteral("Save Selection"));
    ASSERT_EQ(boxes.requests().size(), 1);
    const MsgBoxRequest& shown = boxes.requests().first();
    EXPECT_TRUE(shown.prompt.startsWith("Cannot write \"" + full + "\": ")) << shown.prompt.toStdString();
    EXPECT_TRUE(shown.prompt.endsWith(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << shown.prompt.toStdString();
    EXPECT_EQ(shown.buttons, vbExclamation);
    EXPECT_EQ(filesIn(disk), QStringList());
    EXPECT_EQ(states(f), (std::vector<bool>{true, true, true}));

    // Another place, chosen from the same button.
    const QString part = scratch(QStringLiteral("part.wav"));
    dialogs.choose(part);
    clickTool(f, QStringLiteral("Save Selection"));
    EXPECT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(cvtest::soxFrames(part), 321930);
    EXPECT_EQ(states(f), (std::vector<bool>{true, true, true}));
}
