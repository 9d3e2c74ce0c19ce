// The Audio RecorderWindow: its logic with the clock ticks driven directly, and its window driven
// through the widgets. The wave control records from SDL's disk driver, which reads a known raw
// file in real time (silence after its end), and plays into another file.
#include "controls/gui/GridModel.h"
#include "main/core/CommandRegistry.h"
#include "main/core/EditionProfile.h"
#include "main/lists/ItemsGrid.h"
#include "main/lists/StatWindow.h"
#include "main/speech_tools/MicRecorderWindow.h"
#include "main/speech_tools/widgets/frmMicRecorder.h"
#include "platform/audio/RiffWave.h"
#include "platform/ui/ScriptedFileDialogs.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "tests/common/DialogDriver.h"
#include "tests/common/Offscreen.h"
#include "tests/common/AddingMainWindow.h"
#include "tests/common/StubOpener.h"
#include "tests/controls/recorder/MeterWait.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTimer>
#include <QtEndian>

#include <cmath>

using namespace platform::ui;

namespace {

// Joins a file name to the per-run scratch folder, so every file a test writes or reads sits
// there.
QString scratch(const QString& name) { return QDir(qvtest::scratchDir()).filePath(name); }

// Reads a little-endian header field at byte offset `at`; callers first check that the buffer
// holds at least 44 bytes before reading fields below offset 44.
quint32 le32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 le16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }

// 8-bit mono PCM of a 440 Hz tone at `rate`, `seconds` long.
QByteArray tone8(int rate, double seconds) {
    // The sample count is int(seconds * rate), e.g. 0.2 s at 44100 Hz gives 8820 bytes; each byte
    // is 128 ± 100, so it stays within 28..228 and fits an unsigned 8-bit sample centred on 128.
    QByteArray out;
    for (int i = 0; i < int(seconds * rate); ++i)
        out.append(char(uint8_t(std::lround(128 + 100 * std::sin(2 * M_PI * 440.0 * i / rate)))));
    return out;
}

// Feeds the capture device of the next recording.
void feedCapture(const QByteArray& input) {
    // The input goes to a raw file, and both driver variables are set before the recording opens
    // the device, so that recording reads this file; an ASSERT failure here returns only from this
    // helper, not from the test.
    const QString in = scratch(QStringLiteral("capture-in.raw"));
    ASSERT_TRUE(qvtest::writeFile(in, input));
    qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(in));
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(scratch(QStringLiteral("played.raw"))));
}

// A wave file of `dataBytes` 8-bit mono samples at 8000 Hz.
QString wave(const QString& name, int dataBytes) {
    // The header comes from pcmWaveHeader and is followed by `dataBytes` bytes of 0x80, which is
    // silence in unsigned 8-bit PCM; 8000 bytes therefore last exactly one second.
    const QString path = scratch(name);
    EXPECT_TRUE(qvtest::writeFile(path, platform::audio::pcmWaveHeader(1, 8000, 8, uint64_t(dataBytes)) +
                                            QByteArray(dataBytes, char(0x80))));
    return path;
}

// The log's entries without their times.
QStringList entries(const QString& log) {
    QStringList out;
    // Compiled once; it takes h:mm:ss with an optional AM/PM, and group 2 keeps the rest from ": "
    // on, e.g. "9:05:01 PM: RecordPause." gives ": RecordPause.".
    static const QRegularExpression line(QStringLiteral("^[0-9]{1,2}:[0-9]{2}:[0-9]{2}( [AP]M)?(: .*)$"));
    // Blank log lines stay in the result as empty strings, because the window writes some blank
    // lines and the expected lists contain QString() at those places.
    for (const QString& l : log.split(QStringLiteral("\r\n"))) {
        if (l.isEmpty()) {
            out << QString();
            continue;
        }
        const auto m = line.match(l);
        // A line without a time is kept in a visible "<bad line: …>" form, so a comparison fails
        // and shows that line instead of dropping it.
        out << (m.hasMatch() ? m.captured(2) : QStringLiteral("<bad line: ") + l + u'>');
    }
    // A log ending in CRLF splits into a final empty piece, which is removed; an empty log gives
    // [""] and then an empty list.
    if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
    return out;
}

// Builds the list the device combo is expected to show, "index - name - channels", by asking a
// fresh cWave for each device's caps with the same argument 2 for count and caps.
QStringList deviceEntries() {
    cWave w;
    QStringList out;
    for (int i = 0; i < w.DeviceCount(2); ++i) {
        WaveDeviceInfo info;
        EXPECT_EQ(w.GetDeviceCaps(i, info, 2), 0);
        out << QStringLiteral("%1 - %2 - %3").arg(i).arg(info.Name).arg(info.Channels);
    }
    return out;
}

// Shared fixture: each test gets a main window with an items grid and the recorder registered the
// way the program registers it at start-up.
class RecorderWindow : public Offscreen {
protected:
    void SetUp() override {
        Offscreen::SetUp();
        // The edition profile and grid columns are loaded before registration, so the window and
        // the Add tests find them ready.
        mdlModes::LoadEditionProfile();
        ItemsGrid::SetupItemsGrid(main.grid);
        // The window as the program's start registers it, over the double's list.
        registerMicRecorder(main, main);
    }
    void TearDown() override {
        // Forms are unloaded first, then deferred deletions are flushed so closed windows are
        // destroyed before the commands they registered are cleared.
        FormRegistry::UnloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        commands::Clear();
    }
    // Collects the prompt text of every message box asked for so far, in order.
    QStringList prompts() const {
        QStringList out;
        for (const MsgBoxRequest& r : boxes.requests()) out << r.prompt;
        return out;
    }

    qvtest::AddingMainWindow main;
    // The scripted boxes and dialogs record each request and give the answers a test has set up,
    // so no real dialog blocks a test.
    ScriptedMsgBox boxes;
    ScriptedFileDialogs dialogs;
};

// The window's logic without its view: the clock is ticked by hand.
class RecorderWindowLogic : public RecorderWindow {
protected:
    // Load runs after the base SetUp, because registration and the grid must already exist;
    // TearDown mirrors this by unloading before the base teardown.
    void SetUp() override {
        RecorderWindow::SetUp();
        logic.Load();
    }
    void TearDown() override {
        logic.Unload();
        RecorderWindow::TearDown();
    }
    // The results box's text with the times removed, so expectations do not depend on the clock.
    QStringList log() const { return entries(logic.txtResults.Text()); }

    // These are declared before `logic` so they are constructed first, since `logic` is built over
    // them.
    controls::gui::RangeModel meter, slider;
    MicRecorderWindow logic{meter, slider, main};
};

}  // namespace

// The default format is 16-bit, 44100 Hz, stereo: block align = 2 channels × 16/8 = 4 and byte
// rate = 44100 × 4 = 176400.
TEST_F(RecorderWindowLogic, LoadsTheDevicesTheFormatsAndTheMeter) {
    EXPECT_EQ(logic.cboDevices.List(), deviceEntries());
    EXPECT_EQ(logic.cboDevices.ListIndex(), logic.cboDevices.ListCount() > 0 ? 0 : -1);
    EXPECT_EQ(logic.cboBitPerSample.List(), (QStringList{"8", "16"}));
    EXPECT_EQ(logic.cboBitPerSample.Text(), QStringLiteral("16"));
    EXPECT_EQ(logic.cboSamplesPerSec.List(), (QStringList{"8000", "11025", "22050", "44100"}));
    EXPECT_EQ(logic.cboSamplesPerSec.Text(), QStringLiteral("44100"));
    EXPECT_EQ(logic.cboChannels.List(), (QStringList{"Mono", "Stereo"}));
    EXPECT_EQ(logic.cboChannels.Text(), QStringLiteral("Stereo"));
    const WAVEFORMATEX& f = logic.m_WaveFormat;
    EXPECT_EQ((QList<int>{f.wFormatTag, f.nChannels, int(f.nSamplesPerSec), int(f.nAvgBytesPerSec), f.nBlockAlign,
                          f.wBitsPerSample, f.cbSize}),
              (QList<int>{1, 2, 44100, 176400, 4, 16, 0}));
    EXPECT_TRUE(logic.cWave1.MeterEnabled());
    // The meter's range maximum is set to 120 at load.
    EXPECT_EQ(meter.Max(), 120);
    EXPECT_EQ(log(), QStringList{": MeterIn=True."});
    EXPECT_EQ(logic.txtAudioFile.Text(), QDir::home().filePath(QStringLiteral("wave_file.wav")));
    EXPECT_EQ(logic.lblRecTime.Caption(), QStringLiteral("0:00:00"));
}

// The record is built from the lists at each start.
TEST(RecorderWindowFormat, BuiltFromTheThreeLists) {
    const auto fields = [](const WAVEFORMATEX& f) {
        return QList<int>{f.wFormatTag, f.nChannels, int(f.nSamplesPerSec), int(f.nAvgBytesPerSec), f.nBlockAlign,
                          f.wBitsPerSample, f.cbSize};
    };
    // Byte rate = rate × block align, with block align = channels × bits/8: 8-bit mono at 44100
    // gives 1 and 44100, 16-bit mono at 8000 gives 2 and 16000, and 8-bit stereo at 22050 gives 2
    // and 44100.
    EXPECT_EQ(fields(MicRecorderWindow::BuildWaveFormat(8, 44100, QStringLiteral("Mono"))),
              (QList<int>{1, 1, 44100, 44100, 1, 8, 0}));
    EXPECT_EQ(fields(MicRecorderWindow::BuildWaveFormat(16, 8000, QStringLiteral("Mono"))),
              (QList<int>{1, 1, 8000, 16000, 2, 16, 0}));
    EXPECT_EQ(fields(MicRecorderWindow::BuildWaveFormat(8, 22050, QStringLiteral("Stereo"))),
              (QList<int>{1, 2, 22050, 44100, 2, 8, 0}));
}

// A recording left running stops at the 30th tick, also when it was paused at the 10th; the
// label keeps "0:00:30" and the file is complete.
TEST_F(RecorderWindowLogic, StopsAtTheThirtiethTick) {
    // Both runs share one window, so each one sets its own destination and clears the results box
    // before recording.
    for (const bool pause : {false, true}) {
        SCOPED_TRACE(pause ? "paused at 10" : "running");
        feedCapture(tone8(44100, 0.2));
        const QString dest = scratch(pause ? QStringLiteral("paused.wav") : QStringLiteral("running.wav"));
        logic.txtAudioFile.setText(dest);
        logic.txtResults.setText(QString());
        // The spy exists before Record, so a DoneRecord that arrives quickly is still counted.
        QSignalSpy done(&logic.cWave1, &cWave::DoneRecord);
        logic.Record();
        ASSERT_TRUE(logic.RecTimerOn());
        EXPECT_FALSE(logic.cmdRecord.Enabled());
        // Ticks 1 to 29 leave the recording running; in the paused run it is paused after the
        // tenth tick, and the clock still keeps counting.
        for (int tick = 1; tick < 30; ++tick) {
            logic.RecTimerTick();
            if (pause && tick == 10) {
                logic.PauseRecording();
                EXPECT_TRUE(logic.cWave1.IsRecordPaused());
            }
        }
        EXPECT_EQ(logic.lblRecTime.Caption(), QStringLiteral("0:00:29"));
        EXPECT_TRUE(logic.RecTimerOn());
        // The destination file does not exist while recording, so its presence later shows the
        // recording was written out at stop.
        EXPECT_FALSE(QFile::exists(dest)) << "still recording";
        // The thirtieth tick stops the recording: the timer turns off, Record is enabled again,
        // and the second counter resets to 0 while the label keeps 0:00:30.
        logic.RecTimerTick();
        EXPECT_FALSE(logic.RecTimerOn());
        EXPECT_TRUE(logic.cmdRecord.Enabled());
        EXPECT_EQ(logic.m_lRecSeconds, 0);
        EXPECT_EQ(logic.lblRecTime.Caption(), QStringLiteral("0:00:30"));
        // DoneRecord comes asynchronously after the stop, so the test waits for it before reading
        // the log and the file.
        ASSERT_TRUE(done.wait(3000));
        QStringList expected{": MeterIn=True.", ": PreScreenClose.", ": RecordStart Success."};
        if (pause) expected << ": RecordPause.";
        expected << ": RecordStop Success." << ": DoneRecord Event.";
        EXPECT_EQ(log(), expected);
        const QByteArray file = qvtest::readFile(dest);
        ASSERT_GE(file.size(), 44);
        EXPECT_EQ(file.left(4), "RIFF");
        // The RIFF size field at offset 4 must equal the file size minus the 8 bytes of the "RIFF"
        // tag and the size field itself.
        EXPECT_EQ(le32(file, 4), quint32(file.size() - 8));
    }
}

// Resuming asks first whether the recording is paused; playing again while playing does nothing.
TEST_F(RecorderWindowLogic, UnpauseWhenNotPausedAndPlayWhilePlaying) {
    feedCapture(tone8(44100, 0.1));
    logic.txtAudioFile.setText(scratch(QStringLiteral("take.wav")));
    logic.Record();
    const QString before = logic.txtResults.Text();
    // The window asks the control whether it is paused and, when it is not, calls nothing and logs
    // nothing.
    logic.ResumeRecording();
    EXPECT_EQ(logic.txtResults.Text(), before) << "no call, no entry";
    EXPECT_FALSE(logic.cWave1.IsRecordPaused());
    logic.PauseRecording();
    logic.ResumeRecording();
    EXPECT_FALSE(logic.cWave1.IsRecordPaused());
    // After a pause and resume, only the last two entries are checked; earlier ones come from the
    // start.
    EXPECT_EQ(log().mid(log().size() - 2), (QStringList{": RecordPause.", ": RecordUnPause."}));
    logic.StopRecording();

    // One second of sound plays in real time.
    logic.txtAudioFile.setText(wave(QStringLiteral("second.wav"), 8000));
    logic.txtResults.setText(QString());
    logic.Play();
    ASSERT_TRUE(logic.cWave1.IsPlaying());
    // Play writes a blank line before its success entry, which is the leading empty entry here;
    // "PlayeStart" is the window's own spelling.
    EXPECT_EQ(log(), (QStringList{QString(), ": PlayeStart Success."}));
    EXPECT_EQ(logic.lbTotalLengthSec.Caption(), QStringLiteral("0:00:01"));
    EXPECT_TRUE(logic.SliderTimerOn());
    const QString playing = logic.txtResults.Text();
    // A second Play during playback must leave the log unchanged and show no message box.
    logic.Play();
    EXPECT_EQ(logic.txtResults.Text(), playing);
    EXPECT_TRUE(boxes.requests().isEmpty());

    // The slider timer is ticked by hand, with polling until playback has moved the slider off 0,
    // for up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            logic.SliderTimerTick();
            return slider.Value() > 0;
        },
        2000));
    // Less than the whole second has played, so the slider is below 100 and the position label
    // still shows whole seconds as 0:00:00.
    EXPECT_LT(slider.Value(), 100);
    EXPECT_EQ(logic.lblCurrentPositionSec.Caption(), QStringLiteral("0:00:00"));
    // Stopping turns off the slider timer and puts the slider back to 0.
    logic.StopPlaying();
    EXPECT_FALSE(logic.SliderTimerOn());
    EXPECT_EQ(slider.Value(), 0);
    EXPECT_EQ(log().last(), QStringLiteral(": PlayStop Success."));
    EXPECT_FALSE(logic.cWave1.IsPlaying());

    // Playing a file that is not there is refused with a message.
    const QString missing = scratch(QStringLiteral("missing.wav"));
    logic.txtAudioFile.setText(missing);
    // A missing file is refused with a message box, not with a log entry; the prompt keeps the
    // window's wording.
    logic.Play();
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("The audio file ") + missing + QStringLiteral(" doesn't exists")});
}

// The player's entries: pause and resume go to the control without asking it first, the end of
// the file is logged and leaves the position timer running, and a file that cannot play is
// logged with the control's text.
TEST_F(RecorderWindowLogic, PlayerEntriesAndTheEndOfTheFile) {
    // An empty capture input, used here only so the disk driver's output file is set for playback.
    feedCapture(QByteArray());
    // 2400 samples at 8000 Hz play for 0.3 s, which ends well within the three-second wait below.
    logic.txtAudioFile.setText(wave(QStringLiteral("short.wav"), 2400));
    QSignalSpy done(&logic.cWave1, &cWave::DonePlay);
    // Before Play, pause and resume are still passed to the control and logged, since the window
    // does not ask the control first.
    logic.PausePlaying();
    logic.ResumePlaying();
    logic.Play();
    logic.PausePlaying();
    logic.ResumePlaying();
    ASSERT_TRUE(done.wait(3000));
    EXPECT_EQ(log(), (QStringList{": MeterIn=True.", ": PlayPause.", ": PlayUnPause.", QString(), ": PlayeStart Success.",
                                  ": PlayPause.", ": PlayUnPause.", ": DonePlay Event."}));
    EXPECT_TRUE(logic.SliderTimerOn()) << "the end of the file leaves the position timer running";
    // After the end of the file, a tick puts the slider at 100, while the position label stays
    // 0:00:00 for a file shorter than one second.
    logic.SliderTimerTick();
    EXPECT_EQ(slider.Value(), 100);
    EXPECT_EQ(logic.lblCurrentPositionSec.Caption(), QStringLiteral("0:00:00"));
    logic.StopPlaying();
    EXPECT_FALSE(logic.SliderTimerOn());
    EXPECT_EQ(slider.Value(), 0);

    // 200 bytes of 'x' have no RIFF header, so the control refuses them with its kErrNotPcmWave
    // text.
    const QString notAWave = scratch(QStringLiteral("notes.wav"));
    ASSERT_TRUE(qvtest::writeFile(notAWave, QByteArray(200, 'x')));
    logic.txtAudioFile.setText(notAWave);
    logic.txtResults.setText(QString());
    logic.Play();
    // The failure is logged as "Error Play Start:" with the control's text, with no blank line
    // before it; the slider timer is not started and the total length stays 0:00:00.
    EXPECT_EQ(log(), QStringList{QStringLiteral(": Error Play Start:") + logic.cWave1.ErrorText(cWave::kErrNotPcmWave)});
    EXPECT_FALSE(logic.SliderTimerOn());
    EXPECT_EQ(logic.lbTotalLengthSec.Caption(), QStringLiteral("0:00:00"));
    EXPECT_TRUE(boxes.requests().isEmpty());
}

// A start that fails is logged with the control's text and changes nothing else.
TEST_F(RecorderWindowLogic, AFailedStartIsLoggedOnly) {
    // The folder does not exist, so the control cannot create the file and the start fails.
    const QString dest = scratch(QStringLiteral("no-such-folder/take.wav"));
    logic.txtAudioFile.setText(dest);
    logic.Record();
    EXPECT_FALSE(logic.RecTimerOn());
    EXPECT_TRUE(logic.cmdRecord.Enabled());
    // The error is the fourth entry; its prefix is checked, and some text must follow the prefix.
    ASSERT_EQ(log().size(), 4);
    EXPECT_TRUE(log()[3].startsWith(QStringLiteral(": Error RecordStart .")));
    EXPECT_GT(log()[3].size(), QStringLiteral(": Error RecordStart .").size()) << "the control's text follows";
    EXPECT_TRUE(boxes.requests().isEmpty());
}

// The picker asks once, in the window's own words, before it takes an existing file; the file
// itself is left alone. A name typed into the box is taken without a question: the recording
// replaces that file.
TEST_F(RecorderWindow, AnExistingFileIsTakenOnlyAfterYes) {
    // Driven through the real widgets, which are found by object name.
    frmMicRecorder* f = g_frmMicRecorder.Load();
    ASSERT_TRUE(qvtest::showExposed(f));
    auto* picker = qvtest::findControl<QPushButton>(f, QStringLiteral("cmdPath"));
    auto* text = qvtest::findControl<QLineEdit>(f, QStringLiteral("txtAudioFile"));
    ASSERT_TRUE(picker && text);
    const QString existing = wave(QStringLiteral("old take.wav"), 100);
    const QByteArray bytes = qvtest::readFile(existing);
    const QString before = text->text();
    const QString question = QStringLiteral("The file ") + existing + QStringLiteral(" is already exists, overwrite it?");
    // The No answer runs first and then the Yes answer; message boxes build up, so there is one
    // request after No and two after Yes.
    for (const int answer : {vbNo, vbYes}) {
        dialogs.choose(existing);
        boxes.answer(answer);
        QTest::mouseClick(picker, Qt::LeftButton);
        ASSERT_EQ(boxes.requests().size(), answer == vbNo ? 1 : 2) << prompts().join(u'|').toStdString();
        const MsgBoxRequest& asked = boxes.requests().last();
        EXPECT_EQ(asked.prompt, question);
        EXPECT_EQ(asked.buttons, vbYesNo + vbInformation);
        EXPECT_EQ(asked.title, applicationTitle());
        // On No the path box keeps its old text; on Yes it takes the chosen file.
        EXPECT_EQ(text->text(), answer == vbNo ? before : existing);
    }
    EXPECT_EQ(dialogs.requests().size(), 2) << "the dialog is shown once each time";
    // Picking a file must not touch it: its bytes are unchanged after both answers.
    EXPECT_EQ(qvtest::readFile(existing), bytes);
    const ScriptedFileDialogs::Request& r = dialogs.requests().first();
    EXPECT_EQ(r.kind, ScriptedFileDialogs::Kind::Save);
    EXPECT_EQ(r.title, QStringLiteral("Save as WAV file"));
    // The filter is a description and a pattern separated by a NUL character.
    EXPECT_EQ(r.filter, QStringLiteral("Audio Wav File (*.wav)") + QChar(0) + QStringLiteral("*.wav"));
    EXPECT_EQ(r.defaultName, QString());

    // A new file is taken at once; a cancelled picker changes nothing.
    const QString fresh = scratch(QStringLiteral("new take.wav"));
    dialogs.choose(fresh);
    QTest::mouseClick(picker, Qt::LeftButton);
    EXPECT_EQ(text->text(), fresh);
    dialogs.cancel();
    QTest::mouseClick(picker, Qt::LeftButton);
    EXPECT_EQ(text->text(), fresh);
    // Neither the new file nor the cancelled picker adds a message box to the two already asked.
    EXPECT_EQ(boxes.requests().size(), 2);

    // A typed name of an existing file: no question, and the recording takes its place.
    feedCapture(tone8(44100, 0.1));
    // A typed path skips the picker, so no overwrite question is asked before recording over it.
    ASSERT_TRUE(qvtest::typeInto(text, existing));
    QSignalSpy levels(&f->logic().cWave1, &cWave::MeterLevel);
    QSignalSpy done(&f->logic().cWave1, &cWave::DoneRecord);
    QTest::mouseClick(qvtest::findControl<QPushButton>(f, QStringLiteral("cmdRecord")), Qt::LeftButton);
    // The first meter level shows the capture is running before Stop is pressed.
    ASSERT_TRUE(levels.wait(3000));
    QTest::mouseClick(qvtest::findControl<QPushButton>(f, QStringLiteral("cmdStopRec")), Qt::LeftButton);
    ASSERT_TRUE(done.wait(3000));
    EXPECT_EQ(boxes.requests().size(), 2);
    const QByteArray recorded = qvtest::readFile(existing);
    ASSERT_GT(recorded.size(), 44);
    EXPECT_NE(recorded, bytes);
    // The data length at offset 40 must equal the file size minus the 44-byte header, and the rate
    // at offset 24 is the default 44100.
    EXPECT_EQ(le32(recorded, 40), quint32(recorded.size() - 44));
    EXPECT_EQ(le32(recorded, 24), 44100u);
}

// Through the window: a recording in 8-bit mono made from the fed input, its header and samples.
TEST_F(RecorderWindow, RecordsTheInputInTheFormatShown) {
    // 0.3 s of tone at 44100 Hz is 13230 bytes.
    const QByteArray input = tone8(44100, 0.3);
    feedCapture(input);
    frmMicRecorder* f = g_frmMicRecorder.Load();
    ASSERT_TRUE(qvtest::showExposed(f));
    MicRecorderWindow& l = f->logic();
    auto* devices = qvtest::findControl<QComboBox>(f, QStringLiteral("cboDevices"));
    ASSERT_TRUE(devices);
    QStringList shown;
    for (int i = 0; i < devices->count(); ++i) shown << devices->itemText(i);
    EXPECT_EQ(shown, deviceEntries());

    const QString dest = scratch(QStringLiteral("mono8.wav"));
    ASSERT_TRUE(qvtest::typeInto(qvtest::findControl(f, QStringLiteral("txtAudioFile")), dest));
    // Index 0 of the bits and channels combos picks 8 and Mono, while the rate stays at 44100;
    // activated is emitted by hand because setCurrentIndex alone does not emit it.
    for (const auto& [name, entry] : {std::pair{"cboBitPerSample", 0}, std::pair{"cboChannels", 0}}) {
        auto* box = qvtest::findControl<QComboBox>(f, QLatin1String(name));
        ASSERT_TRUE(box);
        box->setCurrentIndex(entry);
        emit box->activated(entry);
    }
    QSignalSpy levels(&l.cWave1, &cWave::MeterLevel);
    QSignalSpy done(&l.cWave1, &cWave::DoneRecord);
    auto* record = qvtest::findControl<QPushButton>(f, QStringLiteral("cmdRecord"));
    ASSERT_TRUE(record);
    QTest::mouseClick(record, Qt::LeftButton);
    // The format is rebuilt from the combos at the click, so it is read after the click.
    const WAVEFORMATEX& w = l.m_WaveFormat;
    EXPECT_EQ((QList<int>{w.wFormatTag, w.nChannels, int(w.nSamplesPerSec), int(w.nAvgBytesPerSec), w.nBlockAlign,
                          w.wBitsPerSample, w.cbSize}),
              (QList<int>{1, 1, 44100, 44100, 1, 8, 0}));
    EXPECT_FALSE(record->isEnabled());
    EXPECT_TRUE(f->tmrRec()->isActive());

    // The whole input is in once the meter has gone back to silence after it.
    ASSERT_TRUE(recordertest::waitForSilenceAfterSound(levels));
    QPushButton* stop = qvtest::findControl<QPushButton>(f, QStringLiteral("cmdStopRec"));
    ASSERT_TRUE(stop);
    QTest::mouseClick(stop, Qt::LeftButton);
    ASSERT_TRUE(done.wait(3000));
    EXPECT_TRUE(record->isEnabled());
    EXPECT_FALSE(f->tmrRec()->isActive());
    // The first entry is skipped, and the rest must be exactly the record sequence.
    EXPECT_EQ(entries(l.txtResults.Text()).mid(1),
              (QStringList{": MeterIn=True.", ": PreScreenClose.", ": RecordStart Success.", ": RecordStop Success.",
                           ": DoneRecord Event."}));

    const QByteArray file = qvtest::readFile(dest);
    ASSERT_GE(file.size(), 44);
    // Standard PCM header offsets: 20 format tag, 22 channels, 24 rate, 28 byte rate, 32 block
    // align, 34 bits per sample.
    EXPECT_EQ((QList<int>{le16(file, 20), le16(file, 22), int(le32(file, 24)), int(le32(file, 28)), le16(file, 32),
                          le16(file, 34)}),
              (QList<int>{1, 1, 44100, 44100, 1, 8}));
    // The data is read for the length given at offset 40, not to the end of the file.
    const QByteArray data = file.mid(44, int(le32(file, 40)));
    EXPECT_TRUE(data.startsWith(input)) << "the samples are the input";
    // Everything after the fed input must be 0x80 silence up to the point of the stop.
    EXPECT_EQ(data.mid(input.size()), QByteArray(data.size() - input.size(), char(0x80))) << "then silence";
    // soxi reads the format.
    for (const auto& [option, value] : {std::pair{"-t", "wav"}, std::pair{"-r", "44100"}, std::pair{"-b", "8"},
                                        std::pair{"-c", "1"}}) {
        const auto r = qvtest::run(QStringLiteral("soxi"), {QLatin1String(option), dest});
        EXPECT_EQ(r.out.trimmed(), QByteArray(value)) << option;
    }
}

struct AddCase {
    const char* name;
    // -1 makes the test set an empty path instead of writing a file; any other value is the total
    // file size, header included.
    int bytes;  // -1: no path at all
    const char* message;  // empty: the file is added
};
// Lets gtest print each case by its name.
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class RecorderWindowAdd : public RecorderWindow, public testing::WithParamInterface<AddCase> {};

// Add checks the file, adds it to the current items list without saving the list, and closes.
TEST_P(RecorderWindowAdd, ChecksAndAdds) {
    const AddCase& c = GetParam();
    frmMicRecorder* f = g_frmMicRecorder.Load();
    ASSERT_TRUE(qvtest::showExposed(f));
    // wave() is given c.bytes - 44 data bytes, so with the 44-byte header the file is c.bytes
    // long: 64 bytes means no data and 65 means one byte.
    const QString path = c.bytes < 0 ? QString() : wave(QStringLiteral("take.wav"), c.bytes - 44);
    f->logic().txtAudioFile.setText(path);
    ASSERT_TRUE(qvtest::clickButton(f, QStringLiteral("Add")));
    // Add closes the window through a deferred deletion, which is flushed here so IsLoaded reports
    // the close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A case with a message must be refused with that one information box, leaving the window open
    // and the grid empty.
    if (*c.message) {
        EXPECT_EQ(prompts(), QStringList{QStringLiteral("The file:") + path + QLatin1String(c.message)});
        EXPECT_EQ(boxes.requests().value(0).buttons, vbInformation);
        EXPECT_TRUE(g_frmMicRecorder.IsLoaded());
        EXPECT_EQ(main.grid.Rows(), 0);
        return;
    }
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(u'|').toStdString();
    EXPECT_FALSE(g_frmMicRecorder.IsLoaded()) << "the window closes after adding";
    ASSERT_EQ(main.grid.Rows(), 1);
    EXPECT_EQ(main.grid.Cell(1, main.grid.ColumnIndex(QStringLiteral("COL_FILE"))).Text(), path);
    // The main window logs its calls; "|keep" is how it records that the list was not saved.
    EXPECT_EQ(main.calls.filter(QStringLiteral("AddFilesToCurrentList")), QStringList{"AddFilesToCurrentList:" + path + "|keep"});
}

// The three cases put the Add check's limit between a 64-byte file, which counts as empty, and a
// 65-byte file, which is added.
INSTANTIATE_TEST_SUITE_P(Files, RecorderWindowAdd,
                         testing::Values(AddCase{"EmptyPath", -1, " was not found."},
                                         AddCase{"SixtyFourBytes", 64, " is empty."},
                                         AddCase{"SixtyFiveBytes", 65, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FullDiskCase {
    const char* name;
    const char* diskSize;
    // Worked out below so that exactly this many bytes are free when recording starts.
    int freeBytes;  // left free on the disk before the recording
    bool eightBitMono8000;  // else the format shown at load: 16 bits, 44100, stereo
    bool stopByHand;  // else the recording ends by itself when the disk is full
    bool kept;
};
void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }

class RecorderWindowFullDisk : public RecorderWindow, public testing::WithParamInterface<FullDiskCase> {};

// A recording the disk cannot hold keeps what fitted as a whole wave file whose header tells its
// true length, and the user is told which file and why; when nothing fits the old file stays.
TEST_P(RecorderWindowFullDisk, KeepsWhatFitsAndSaysSo) {
    const FullDiskCase& c = GetParam();
    const QString folder = scratch(QStringLiteral("small disk"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // A tmpfs of `diskSize` is mounted over the folder; where mounting is not possible the case is
    // skipped, not failed.
    qvtest::TmpfsMount disk(folder, c.diskSize);
    if (!disk.mounted()) GTEST_SKIP() << "no tmpfs mount here";
    // Spaces and quotes in the name check that the path is handled as given.
    const QString dest = folder + QStringLiteral("/take 'one'.wav");
    const QByteArray old("an older take");
    ASSERT_TRUE(qvtest::writeFile(dest, old));
    // The old take holds one page of the disk.
    const qint64 filler = QStorageInfo(folder).bytesTotal() - c.freeBytes - 4096;
    ASSERT_TRUE(qvtest::writeFile(folder + QStringLiteral("/filler"), QByteArray(int(filler), 'f')));
    // The exact free space is asserted, so each case starts from the amount its name describes.
    ASSERT_EQ(QStorageInfo(folder).bytesFree(), c.freeBytes);
    // More than the disk holds.
    const QByteArray input = tone8(c.eightBitMono8000 ? 8000 : 44100, c.eightBitMono8000 ? 1.0 : 4.0);
    feedCapture(input);

    frmMicRecorder* f = g_frmMicRecorder.Load();
    ASSERT_TRUE(qvtest::showExposed(f));
    ASSERT_TRUE(qvtest::typeInto(qvtest::findControl(f, QStringLiteral("txtAudioFile")), dest));
    // Index 0 in all three combos picks 8 bits, 8000 Hz and mono.
    if (c.eightBitMono8000) {
        for (const char* name : {"cboBitPerSample", "cboSamplesPerSec", "cboChannels"}) {
            auto* box = qvtest::findControl<QComboBox>(f, QLatin1String(name));
            ASSERT_TRUE(box);
            box->setCurrentIndex(0);
            emit box->activated(0);
        }
    }
    QSignalSpy levels(&f->logic().cWave1, &cWave::MeterLevel);
    QSignalSpy done(&f->logic().cWave1, &cWave::DoneRecord);
    auto* record = qvtest::findControl<QPushButton>(f, QStringLiteral("cmdRecord"));
    ASSERT_TRUE(record);
    QTest::mouseClick(record, Qt::LeftButton);
    ASSERT_TRUE(f->tmrRec()->isActive());
    // In the stop-by-hand cases the whole input is captured before Stop, so the last part fails to
    // fit when it is written at the stop.
    if (c.stopByHand) {
        ASSERT_TRUE(recordertest::waitForSilenceAfterSound(levels));
        QTest::mouseClick(qvtest::findControl<QPushButton>(f, QStringLiteral("cmdStopRec")), Qt::LeftButton);
    }
    // In the other case the recording must end by itself when the disk fills, with no click.
    ASSERT_TRUE(done.wait(5000));
    EXPECT_TRUE(record->isEnabled());
    EXPECT_FALSE(f->tmrRec()->isActive()) << "the clock stops with the recording";
    // The message box may come after DoneRecord, so the test polls for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.requests().isEmpty(); }, 2000)) << "the user is told";
    const QString said = QStringLiteral("The file ") + dest + QStringLiteral(" could not be written: No space left on device.");
    EXPECT_EQ(prompts(), QStringList{said + (c.kept ? QStringLiteral(" The recording stopped there; what was recorded until "
                                                                     "then has been kept.")
                                                    : QStringLiteral(" The recording was not saved."))});
    EXPECT_EQ(boxes.requests().value(0).buttons, vbExclamation);
    // Only the filler and the destination may remain, including hidden files, so no partial or
    // temporary file is left behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{"filler", "take 'one'.wav"}))
        << "nothing left over beside it";

    const QByteArray file = qvtest::readFile(dest);
    // When nothing fits, the old take's bytes must stay exactly as they were.
    if (!c.kept) {
        EXPECT_EQ(file, old);
        return;
    }
    ASSERT_GT(file.size(), 44);
    const int blockAlign = c.eightBitMono8000 ? 1 : 4;
    // Both the RIFF size and the data length must describe the shortened file, not the intended
    // recording.
    EXPECT_EQ(le32(file, 4), quint32(file.size() - 8));
    EXPECT_EQ(le32(file, 40), quint32(file.size() - 44)) << "the header tells what was kept";
    EXPECT_EQ(le16(file, 32), blockAlign);
    const QByteArray data = file.mid(44);
    EXPECT_EQ(data.size() % 2, 0);
    // The kept data must be a prefix of the input, with nothing dropped or reordered.
    EXPECT_EQ(data, input.left(data.size())) << "the beginning of the recording";
    // ffprobe and soxi read the same length from the file.
    const auto probe = qvtest::run(QStringLiteral("ffprobe"),
                                   {"-v", "error", "-show_entries", "stream=duration_ts", "-of", "csv=p=0", dest});
    EXPECT_EQ(probe.exitCode, 0);
    EXPECT_EQ(probe.err, QByteArray());
    // Both tools must report the kept frame count, data bytes divided by block align, e.g. 4000
    // bytes of 8-bit mono give 4000 frames.
    EXPECT_EQ(probe.out.trimmed().toLongLong(), data.size() / blockAlign);
    EXPECT_EQ(qvtest::run(QStringLiteral("soxi"), {QStringLiteral("-s"), dest}).out.trimmed().toLongLong(),
              data.size() / blockAlign);
}

// The cases are: a default-format recording that fills 128 KiB by itself, an 8-bit recording whose
// final write fails at Stop, and one with no free space at all where the old file stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecorderWindowFullDisk,
    testing::Values(FullDiskCase{"FillsWhileRecording", "192k", 128 * 1024, false, false, true},
                    FullDiskCase{"LastPartDoesNotFitAtStop", "64k", 4096, true, true, true},
                    FullDiskCase{"NothingFits", "64k", 0, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Exit in mid-recording leaves the recording as a whole wave file; the notice link opens the
// home page.
TEST_F(RecorderWindow, ExitInMidRecordingAndTheNoticeLink) {
    // The stub records the URLs the program asks to open, so the link click can be checked without
    // opening a browser.
    qvtest::StubOpener opener;
    feedCapture(QByteArray(88200, 0x20));
    frmMicRecorder* f = g_frmMicRecorder.Load();
    ASSERT_TRUE(qvtest::showExposed(f));
    auto* link = qvtest::findControl<QLabel>(f, QStringLiteral("lblNoticParameters"));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->text(), g_sHomePageURL);
    EXPECT_EQ(link->toolTip(),
              QStringLiteral("Record sound without any limitation to: MP3, WMA, ACM, PCM, OGG and APE audio files. Full featured!"));
    QTest::mouseClick(link, Qt::LeftButton);
    // Waits until one URL has been opened and checks that it is the home page.
    EXPECT_EQ(opener.waitFor(1), QStringList{g_sHomePageURL});

    const QString dest = scratch(QStringLiteral("exit.wav"));
    // The old content must be replaced by the recording, which soxi below can read as a wave file.
    ASSERT_TRUE(qvtest::writeFile(dest, "an older take"));
    f->logic().txtAudioFile.setText(dest);
    QSignalSpy levels(&f->logic().cWave1, &cWave::MeterLevel);
    f->logic().Record();
    // A meter level shows the capture is running before Exit is clicked in mid-recording.
    ASSERT_TRUE(levels.wait(3000));
    ASSERT_TRUE(qvtest::clickButton(f, QStringLiteral("Exit")));
    // Exit closes the window through a deferred deletion, which is flushed here before IsLoaded is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(g_frmMicRecorder.IsLoaded());
    // In the format shown at load: 16 bits, 44100, stereo.
    const auto soxi = qvtest::run(QStringLiteral("soxi"), {QStringLiteral("-r"), dest});
    EXPECT_EQ(soxi.exitCode, 0) << soxi.err.toStdString();
    EXPECT_EQ(soxi.out.trimmed(), "44100");
    EXPECT_EQ(qvtest::run(QStringLiteral("soxi"), {QStringLiteral("-c"), dest}).out.trimmed(), "2");
}

// The command shows the window modally over its owner; Exit ends the show.
TEST_F(RecorderWindow, RegisteredAsAModalTool) {
    // Registration is cleared and done again with `owner` set as the main window, so the tool's
    // dialog gets that parent.
    commands::Clear();
    QWidget owner;
    main.window = &owner;
    registerMicRecorder(main, main);
    const commands::ToolWindow* tool = commands::FindTool(QStringLiteral("Audio Recorder"));
    ASSERT_TRUE(tool);
    bool loaded = false;
    QWidget* shownOver = nullptr;
    // Runs once the recorder is shown modally: it records whether it is loaded and its parent,
    // then clicks Exit to end the modal show.
    auto answered = qvtest::whenModal<frmMicRecorder>([&](frmMicRecorder* d) {
        loaded = g_frmMicRecorder.IsLoaded();
        shownOver = d->parentWidget();
        qvtest::clickButton(d, QStringLiteral("Exit"));
    });
    // open blocks in the modal show until Exit is clicked inside the handler above.
    tool->open({});
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(answered->answered);
    EXPECT_EQ(shownOver, &owner);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(g_frmMicRecorder.IsLoaded());
    commands::Clear();
}
