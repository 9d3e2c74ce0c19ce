// The one-file conversion window as its callers use it: opened modally on a job through the
// command registry, and closing itself when the conversion is done or aborted; the outcome it
// gives back tells the caller which.
#include "controls/gui/widgets/cValueControls.h"
#include "main/conversion/widgets/frmAudioEditorProc.h"
#include "main/core/CommandRegistry.h"
#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "tests/common/DialogDriver.h"
#include "tests/common/Offscreen.h"
#include "tests/common/RecordingMainWindow.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QTextLayout>

using Window = AudioEditorProcWindow;

namespace {

// Fixture that registers the window's tool on a recording main window and looks up the analyser
// conversion tool. Tests then open it the way callers do.
class ConversionWindow : public Offscreen {
protected:
    void SetUp() override {
        Offscreen::SetUp();
        mdlModes::LoadEditionProfile();
        ProgramOptions = tProgramOptions{};
        // The progress bar is checked against this colour after the window loads.
        ProgramOptions.g_lAppColor = 0x0000FF;
        TargetAudioFormat = tTargetAudioFormat{};
        // WAV at 22050 Hz and 16 bits, and MP3 at 64 kbit/s, 22050 Hz, mode 3. The probe in the
        // first test finds a mono MP3.
        TargetAudioFormat.g_lSamplesWAV = 22050;
        TargetAudioFormat.g_lBitrateWAV = 16;
        TargetAudioFormat.g_lMP3Bitrate = 64;
        TargetAudioFormat.g_lMP3Samplerate = 22050;
        TargetAudioFormat.g_lMP3Mode = 3;
        TargetAudioFormat.g_lMP3Quality = 5;
        // The tool must be registered before FindTool; a null result fails the setup.
        RegisterAudioEditorProc(main);
        tool = commands::FindTool(commands::kAnalyserConversion);
        ASSERT_NE(tool, nullptr);
    }
    void TearDown() override {
        // Clears the registry and unloads the global window, so the next test loads a fresh one.
        commands::Clear();
        g_frmAudioEditorProc.Unload();
        ProgramOptions = tProgramOptions{};
        TargetAudioFormat = tTargetAudioFormat{};
    }
    QString scratch(const QString& name) const { return QDir(qvtest::scratchDir()).filePath(name); }
    // A wave of a tone, `seconds` long.
    QString tone(const QString& name, int seconds) {
        // ffmpeg's sine source writes a mono 300 Hz tone at 22050 Hz.
        const QString path = scratch(name);
        const auto r = qvtest::run(QStringLiteral("ffmpeg"),
                                   {"-v", "error", "-f", "lavfi", "-i",
                                    QStringLiteral("sine=frequency=300:sample_rate=22050:duration=%1").arg(seconds), path});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return path;
    }
    // Opens the window on a job, as a caller does.
    commands::ToolOutcome convert(const QString& source, const QString& dest, const QString& target = QString()) {
        commands::ToolJob job;
        job.selectedFile = source;
        job.destFile = dest;
        job.targetFormat = target;
        job.plainWave = target.isEmpty();
        // open runs the window modally and returns only once it has closed. An empty target marks
        // the job as a plain wave.
        return tool->open(job);
    }
    const QString kMp3 = QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)");

    const commands::ToolWindow* tool = nullptr;
    qvtest::RecordingMainWindow main;
};

}  // namespace

TEST_F(ConversionWindow, DoneClosesTheWindowAndTellsTheCaller) {
    const QString source = tone(QStringLiteral("tone.wav"), 2);
    const QString dest = scratch(QStringLiteral("tone.mp3"));
    // A window loaded before is taken as it is.
    frmAudioEditorProc* w = g_frmAudioEditorProc.Load();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Preparing Audio Analyzer"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblCurrentTrack"))->text(), QStringLiteral("Preparing..."));
    // The bar takes the title strips' colour at load.
    EXPECT_EQ(w->prgCurrnet()->Colour(), 0x0000FF);
    EXPECT_FALSE(w->logic().cAudioConverter1.IsConverting());

    int32_t percent = 0;
    // Keeps the last percentage reported, to prove progress did move.
    QObject::connect(&w->logic().cAudioConverter1, &cAudioConverter::Progress, [&](int32_t p) { percent = p; });
    EXPECT_EQ(convert(source, dest, kMp3).result, commands::ToolResult::Done);
    EXPECT_FALSE(g_frmAudioEditorProc.IsLoaded());
    EXPECT_GT(percent, 0);
    const auto probed = qvtest::run(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "stream=codec_name,sample_rate,channels",
                                                               "-of", "csv=p=0", dest});
    // Codec, rate and channels come out in csv form: an MP3 at 22050 Hz with 1 channel.
    EXPECT_EQ(QString::fromUtf8(probed.out).trimmed(), QStringLiteral("mp3,22050,1"));
}

TEST_F(ConversionWindow, AbortOrClosingMidWayLeavesNoFileAndTheCallerKnows) {
    // Two minutes of audio, so the conversion is still running when the first progress arrives.
    const QString source = tone(QStringLiteral("long.wav"), 120);
    for (const bool abort : {true, false}) {
        SCOPED_TRACE(abort ? "Abort" : "close box");
        const QString dest = scratch(abort ? QStringLiteral("aborted.mp3") : QStringLiteral("closed.mp3"));
        frmAudioEditorProc* w = g_frmAudioEditorProc.Load();
        // The user acts as soon as the bar first moves.
        QObject::connect(&w->logic().cAudioConverter1, &cAudioConverter::Progress, w, [w, abort] {
            if (abort) qvtest::clickButton(w, QStringLiteral("Abort"));
            else w->close();
        }, Qt::SingleShotConnection);
        EXPECT_EQ(convert(source, dest, kMp3).result, commands::ToolResult::Aborted);
        EXPECT_FALSE(g_frmAudioEditorProc.IsLoaded());
        EXPECT_FALSE(QFile::exists(dest));
        // The "*.mp3*" pattern also catches leftovers with a suffix after .mp3.
        EXPECT_TRUE(QDir(qvtest::scratchDir()).entryList({QStringLiteral("*.mp3*")}, QDir::Files).isEmpty());
    }
}

TEST_F(ConversionWindow, AnErrorStaysOnShowUntilTheUserClosesTheWindow) {
    QString shown;
    bool stillOpen = false;
    // The lambda runs while the window is shown modally, and closes it as the user would.
    auto answered = qvtest::whenModal<frmAudioEditorProc>([&](frmAudioEditorProc* w) {
        auto* label = w->findChild<QLabel*>(QStringLiteral("lblCurrentTrack"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return label->text().endsWith(QStringLiteral("(1)")); }, 10000)) << label->text().toStdString();
        shown = label->text();
        // Waits a moment to show the window does not close itself after an error.
        QTest::qWait(100);
        stillOpen = w->isVisible() && !w->Timer1()->isActive();
        w->close();
    });
    // A missing source with no target: a plain-wave job that fails.
    const commands::ToolOutcome outcome = convert(scratch(QStringLiteral("missing.mp3")), scratch(QStringLiteral("tmpeditor.wav")));
    EXPECT_TRUE(answered->answered);
    EXPECT_TRUE(stillOpen);
    // The message precedes the code, so the text does not begin with "(".
    EXPECT_FALSE(shown.startsWith(u'('));
    EXPECT_EQ(outcome.result, commands::ToolResult::Error);
    EXPECT_EQ(outcome.text, shown);
    EXPECT_FALSE(g_frmAudioEditorProc.IsLoaded());
}

// The system's reason for a failed write ends the error text, after a long path: the status line
// shows the whole text, wrapped, and the bar and the button stay below it inside the window.
TEST_F(ConversionWindow, AnErrorIsShownWholeAndTheWindowKeepsItsLayout) {
    // About 22050 × 2 × 20 = 882000 bytes of output, far more than a 64 KiB tmpfs holds.
    const QString source = tone(QStringLiteral("long enough.wav"), 20);
    const struct {
        const char* name;
        const char* options;  // of the small file system the destination is on
        const char* reason;
    } cases[] = {{"read-only", "ro,size=64k", "(Read-only file system)"},
                 {"full disk", "size=64k", "(No space left on device)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A long directory name makes the error text long enough to wrap.
        const QString disk = scratch(QStringLiteral("Recordings of a long summer evening on the ") + QLatin1String(c.name) +
                                     QStringLiteral(" disk"));
        ASSERT_TRUE(QDir().mkpath(disk));
        const auto m = qvtest::run(QStringLiteral("mount"), {"-t", "tmpfs", "-o", QLatin1String(c.options), "tmpfs", disk});
        // Mounting tmpfs needs privileges, so the test is skipped where it fails.
        if (m.exitCode != 0) GTEST_SKIP() << "no tmpfs mount here: " << m.err.toStdString();
        QString shown;
        auto answered = qvtest::whenModal<frmAudioEditorProc>([&](frmAudioEditorProc* w) {
            auto* label = w->findChild<QLabel*>(QStringLiteral("lblCurrentTrack"));
            auto* bar = w->findChild<QWidget*>(QStringLiteral("prgCurrnet"));
            auto* abort = w->findChild<QWidget*>(QStringLiteral("cmdAbort"));
            // Waits until the text ends with the reason in parentheses and the timer has stopped.
            EXPECT_TRUE(QTest::qWaitFor([&] { return label->text().endsWith(u')') && !w->Timer1()->isActive(); }, 20000))
                << label->text().toStdString();
            QTest::qWait(20);
            shown = label->text();
            // The text in lines of the label's width, broken between words where it can be.
            QTextLayout lines(shown, label->font(), label);
            QTextOption wrap;
            wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            lines.setTextOption(wrap);
            lines.beginLayout();
            qreal height = 0;
            for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine()) {
                line.setLineWidth(label->width());
                EXPECT_LE(line.naturalTextWidth(), label->width());
                height += line.height();
            }
            lines.endLayout();
            // More than two lines are needed, yet all of them fit inside the label's height.
            EXPECT_GT(height, label->fontMetrics().height() * 2);
            EXPECT_LE(height, label->height()) << shown.toStdString();
            EXPECT_LE(label->geometry().bottom(), bar->geometry().top());
            EXPECT_LT(bar->geometry().bottom(), abort->geometry().top());
            EXPECT_TRUE(w->rect().contains(abort->geometry()));
            // Equal minimum and maximum sizes mean the window cannot be resized.
            EXPECT_EQ(w->minimumSize(), w->maximumSize());
            w->close();
        });
        const commands::ToolOutcome outcome = convert(source, disk + QStringLiteral("/Speech_of_the_evening_recorded_on_the_fifteenth_of_December_at_the_studio.wav"));
        // Unmounted after the modal run ends, before the next case mounts again.
        qvtest::run(QStringLiteral("umount"), {disk});
        EXPECT_TRUE(answered->answered);
        EXPECT_EQ(outcome.result, commands::ToolResult::Error);
        EXPECT_EQ(outcome.text, shown);
        EXPECT_TRUE(shown.contains(QLatin1String(c.reason))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(disk)) << shown.toStdString();
    }
}
