// The Text To Speech window through its widgets, with the speech control created from its
// registration in the test's own hive, the real conversion window and control, and the lists of
// a main window double that reads and writes real list files.
#include "controls/gui/widgets/cTabControl.h"
#include "controls/gui/widgets/cTreeView.h"
#include "controls/gui/widgets/cValueControls.h"
#include "main/conversion/widgets/frmAudioEditorProc.h"
#include "main/core/CommandRegistry.h"
#include "main/core/RegistryRoutines.h"
#include "main/lists/OutputNames.h"
#include "main/settings/SettingsWindows.h"
#include "main/settings/widgets/SettingsViews.h"
#include "main/settings/widgets/frmAudioProp.h"
#include "main/settings/widgets/frmOptions.h"
#include "main/speech_tools/widgets/frmSayora.h"
#include "platform/com/Registration.h"
#include "platform/registry/Registry.h"
#include "platform/system/System.h"
#include "platform/ui/ScriptedFileDialogs.h"
#include "platform/ui/widgets/CommonDialogs.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "tests/common/DialogDriver.h"
#include "tests/common/Offscreen.h"
#include "tests/common/SettingsDialogs.h"
#include "tests/main/lists/ListsTestSupport.h"
#include "tests/main/speech_tools/BrokenRegistration.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

using namespace platform::ui;
using qvtest::answerNextDialog;
using qvtest::whenModal;

namespace {

// Tests choose a target format by setting cboTargetFormat to one of these texts. The Add test also
// passes the same text to OutputNames::CreateFileName to rebuild the expected file names.
const QString kMp3 = QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)");
const QString kWav = QStringLiteral("WAV - Waveform Audio Format (*.wav)");
const QString kWma = QStringLiteral("WMA - Windows Media Audio files (*.wma)");
// The registry key the window writes its voice and format under when it unloads. It is the
// "Quillvox"/"TTS" section that UserSettingsStore reads and writes below, so the qvreg queries see
// what the window stored.
const QString kTtsKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Quillvox\\TTS");

// The program folder. Added speech files land here, and the fixture creates its list file here.
QString home() { return platform::system::programFolder(); }

// Returns bare file names, not paths, so callers join them with home(). Tests take this list
// before and after an action and diff the two to find the one new file.
QStringList speechFiles() {
    return QDir(home()).entryList({QStringLiteral("TTS_*")}, QDir::Files);
}

// ffprobe's view of a file: the first stream and the format's tags.
struct Probe {
    QString codec;
    int rate = 0;
    int channels = 0;
    double duration = 0;
    QJsonObject tags;
};
// Runs ffprobe with JSON output and reads only the first stream and the format section. A non-zero
// exit fails the expectation, but parsing still goes on with whatever was printed.
Probe probe(const QString& path) {
    const qvtest::RunResult r = qvtest::run(QStringLiteral("ffprobe"),
                                            {"-v", "error", "-print_format", "json", "-show_streams", "-show_format", path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    const QJsonObject s = o[QStringLiteral("streams")].toArray().first().toObject();
    Probe p;
    p.codec = s[QStringLiteral("codec_name")].toString();
    // ffprobe prints sample_rate as a JSON string and channels as a number, so the rate needs
    // toString().toInt(). For example "22050" becomes 22050.
    p.rate = s[QStringLiteral("sample_rate")].toString().toInt();
    p.channels = s[QStringLiteral("channels")].toInt();
    // The duration is also a string in seconds, for example "2.612000" becomes 2.612. Tests
    // compare it against a minimum amount of speech or against another file's duration.
    p.duration = o[QStringLiteral("format")].toObject()[QStringLiteral("duration")].toString().toDouble();
    // Tag names in lower case, whichever container wrote them.
    const QJsonObject tags = o[QStringLiteral("format")].toObject()[QStringLiteral("tags")].toObject();
    for (auto it = tags.begin(); it != tags.end(); ++it) p.tags[it.key().toLower()] = it.value();
    return p;
}

// Counts records with the same reader the program uses for list files, so the count matches what
// the list loader sees rather than raw lines.
int records(const QString& list) { return int(ItemsListFile::SplitRecords(ItemsListFile::ReadListText(list)).size()); }

// Every test starts with the same setup: registry settings imported, the speech control
// registered, settings records filled, the conversion and speech windows registered over the
// double, and an empty list open.
class TextToSpeech : public Offscreen {
protected:
    void SetUp() override {
        Offscreen::SetUp();
        // Cleared in case a test ended before TearDown could reset it, since a set flag changes
        // how windows unload.
        g_bAppExiting = false;
        // Imports the source tree's settings.reg, so the window and settings dialogs read their
        // defaults from it.
        platform::registry::importFile(QStringLiteral(QV_SOURCE_DIR "/resources/settings.reg"));
        mdlModes::LoadEditionProfile(mdlModes::ThisEdition());
        QString error;
        // The window's speech control is created from this registration. If registering fails,
        // SetUp stops here and reports the error text.
        ASSERT_TRUE(platform::com::succeeded(
            platform::com::registerServer(QStringLiteral(QV_BINARY_DIR "/speech_control/Sayora.ocx"), false, &error)))
            << error.toStdString();
        // The settings records, as the program fills them at start.
        qvtest::loadSettingsDialogs(main);
        // Bracketed placeholders are expanded when a file is tagged. The Add test expects artist
        // "Quillvox", track "1" and a date starting with the current year. The title "Spoken text"
        // is written as it stands.
        ProgramOptions.g_sTagArtist = QStringLiteral("[PROG_NAME]");
        ProgramOptions.g_sTagTrack = QStringLiteral("[TRACK_NUM]");
        ProgramOptions.g_sTagYear = QStringLiteral("[YEAR]");
        ProgramOptions.g_sTagSong = QStringLiteral("Spoken text");
        // From these MP3 settings the Add test expects a 22050 Hz, one-channel MP3 stream.
        TargetAudioFormat.g_lMP3Bitrate = 64;
        TargetAudioFormat.g_lMP3Samplerate = 22050;
        TargetAudioFormat.g_lMP3Mode = 3;
        TargetAudioFormat.g_bMP3VBRTag = false;
        TargetAudioFormat.g_bMP3ABR = false;
        // The Add test checks this WAV sample rate, 16000, on the produced file.
        TargetAudioFormat.g_lSamplesWAV = 16000;
        TargetAudioFormat.g_lChannelsWAV = 1;
        TargetAudioFormat.g_lBitrateWAV = 16;
        TargetAudioFormat.g_lWMACodec = 1;   // version 1
        TargetAudioFormat.g_lWMAFormat = 18;  // 32 kbps, 22.050 kHz, mono
        // Registered before the speech window because the speech window hands its wave to this
        // tool under commands::kAnalyserConversion. The abort test wraps that entry.
        RegisterAudioEditorProc(main);
        // The window as the program's start registers it, over the double's lists.
        RegisterSayoraWindow(main, main, forwardingSettingsWindows());

        // The list starts empty and open, so the first add gives row 1. A test that adds nothing
        // still sees zero rows.
        list = QDir(home()).filePath(QStringLiteral("Speech.flst"));
        ASSERT_TRUE(qvtest::writeFile(list, ""));
        ASSERT_TRUE(main.openList(list));
    }
    void TearDown() override {
        // Unloading with the exit flag set, then clearing it. Dropping the settings windows and
        // commands means the next test's SetUp registers everything anew.
        g_bAppExiting = true;
        FormRegistry::UnloadAll();
        g_bAppExiting = false;
        setSettingsWindows(nullptr);
        commands::Clear();
    }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void. The window is returned even if it never became exposed.
    frmSayora* open() {
        frmSayora* w = g_frmSayora.Load();
        EXPECT_TRUE(qvtest::showExposed(w));
        return w;
    }
    // Waits until the list that Add re-opened is read.
    bool listRead() { return liststest::waitFor([this] { return !main.lists.IsLoading(); }); }

    // Records the calls made on it in main.calls. Tests filter that record for
    // AddFilesToCurrentList and ReopenCurrentList.
    liststest::MainWindow main;
    QString list;
};

}  // namespace

// Each case opens a new window, because Add closes the window once the item is made.
TEST_F(TextToSpeech, AddMakesOneItemInEachFormatWithTheSettingsAndTheDefaultTags) {
    const struct {
        QString format;
        const char* ext;
        const char* codec;
        int rate;
        int channels;
    } cases[] = {
        {kMp3, "mp3", "mp3", 22050, 1},
        {kWav, "wav", "pcm_s16le", 16000, 2},
        {kWma, "wma", "wmav1", 22050, 1},
    };
    // Counts adds so far. The same list stays open across cases, so each add appends one row to
    // the same grid.
    int rows = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ext);
        frmSayora* w = open();
        SayoraWindow& l = w->logic();
        ASSERT_TRUE(l.cboTargetFormat.setText(c.format));
        ASSERT_TRUE(qvtest::typeInto(w->txtSpeak(), QStringLiteral("Speech saved as an item.")));
        // Snapshots the speech files and records before the click, so the checks below count
        // exactly what this click added.
        const QStringList before = speechFiles();
        const int recordsBefore = records(list);
        // The time span around the click. The new file's name is built from the time it was made.
        const QDateTime started = QDateTime::currentDateTime();
        ASSERT_TRUE(qvtest::clickButton(w, QStringLiteral("Add to Items List")));
        const QDateTime ended = QDateTime::currentDateTime();

        // The window closed; the list was saved, refreshed and opened again.
        EXPECT_FALSE(g_frmSayora.IsLoaded());
        ASSERT_TRUE(listRead());
        ASSERT_EQ(speechFiles().size(), before.size() + 1);
        QString name;
        for (const QString& f : speechFiles())
            if (!before.contains(f)) name = f;
        // "TTS_" and the name of the time it was made, in the pinned locale.
        QStringList expected;
        // Steps one second at a time from a second before the start to a second after the end. For
        // example, a click from 10:00:00.4 to 10:00:02.1 gives four candidates stamped 09:59:59.4
        // through 10:00:02.4, so any second the click spans is covered.
        for (QDateTime t = started.addSecs(-1); t <= ended.addSecs(1); t = t.addSecs(1))
            expected << QStringLiteral("TTS_") + OutputNames::CreateFileName(QString(), c.format, t);
        EXPECT_TRUE(expected.contains(name)) << name.toStdString() << " not among " << expected.join(u' ').toStdString();
        EXPECT_TRUE(name.endsWith(u'.' + QLatin1String(c.ext)));

        const QString file = QDir(home()).filePath(name);
        const Probe p = probe(file);
        EXPECT_EQ(p.codec, QLatin1String(c.codec));
        EXPECT_EQ(p.rate, c.rate);
        EXPECT_EQ(p.channels, c.channels);
        EXPECT_EQ(p.tags[QStringLiteral("artist")].toString(), QStringLiteral("Quillvox"));
        EXPECT_EQ(p.tags[QStringLiteral("track")].toString(), QStringLiteral("1"));
        EXPECT_EQ(p.tags[QStringLiteral("title")].toString(), QStringLiteral("Spoken text"));
        // Compared by prefix, so a date tag that holds more than the year still matches.
        EXPECT_TRUE(p.tags[QStringLiteral("date")].toString().startsWith(QString::number(QDate::currentDate().year())));

        // Exactly one new record and one new row, the produced file.
        ++rows;
        EXPECT_EQ(records(list), recordsBefore + 1);
        ASSERT_EQ(main.grid.Rows(), rows);
        // cell is given the row count as the last row's index, so rows are counted from 1. The new
        // row holds the produced file's full path.
        EXPECT_EQ(liststest::cell(main.grid, rows, QStringLiteral("COL_FILE")), file);
        // The intermediate wave stays beside the program after the add.
        EXPECT_TRUE(QFile::exists(SayoraWindow::TempWave()));
    }
    // Each add goes to the list once, which saves its file itself.
    EXPECT_EQ(main.calls.filter(QRegularExpression(QStringLiteral("^AddFilesToCurrentList:.*\\|save$"))).size(), 3);
    // One reopen per add: the list re-read that listRead waits for.
    EXPECT_EQ(main.calls.filter(QStringLiteral("ReopenCurrentList")).size(), 3);
}

// An abort in the conversion window must leave the list, the grid and the speech files untouched,
// and keep the window open with its text.
TEST_F(TextToSpeech, AnAbortedConversionAddsNothingAndKeepsTheWindowAndItsText) {
    frmSayora* w = open();
    ASSERT_TRUE(w->logic().cboTargetFormat.setText(kMp3));
    QString text;
    // Forty sentences make the conversion run long enough to report progress before it ends,
    // giving the abort handler a chance to fire.
    for (int i = 0; i < 40; ++i) text += QStringLiteral("This sentence makes the speech long enough to stop it part way. ");
    w->logic().txtSpeak.setText(text);
    const QByteArray listBefore = qvtest::readFile(list);
    // The conversion's outcome, as the window's open gives it back.
    const commands::ToolWindow conversion = *commands::FindTool(commands::kAnalyserConversion);
    // Starts as done(), so an Aborted result can only come from the wrapped call.
    commands::ToolOutcome outcome = commands::ToolOutcome::done();
    commands::RegisterTool(commands::kAnalyserConversion,
                           {[&](const commands::ToolJob& job) { return outcome = conversion.open(job); }});
    // Waits up to 60 seconds for the conversion dialog. The single-shot connection clicks Abort
    // only once, though Progress keeps firing.
    auto answered = whenModal<frmAudioEditorProc>([](frmAudioEditorProc* d) {
        // The user aborts as soon as the bar first moves.
        QObject::connect(&d->logic().cAudioConverter1, &cAudioConverter::Progress, d,
                         [d] { qvtest::clickButton(d, QStringLiteral("Abort")); }, Qt::SingleShotConnection);
    }, 60000);
    ASSERT_TRUE(qvtest::clickButton(w, QStringLiteral("Add to Items List")));
    EXPECT_TRUE(answered->answered);
    EXPECT_EQ(outcome.result, commands::ToolResult::Aborted);
    EXPECT_TRUE(speechFiles().isEmpty());
    EXPECT_EQ(qvtest::readFile(list), listBefore);
    EXPECT_EQ(main.grid.Rows(), 0);
    // The list double was never asked to add, not merely left with an unchanged file.
    EXPECT_TRUE(main.calls.filter(QStringLiteral("AddFilesToCurrentList")).isEmpty());
    ASSERT_TRUE(g_frmSayora.IsLoaded());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->logic().txtSpeak.Text(), text);
}

// Saving must keep the event loop running, so the window still paints and Stop still works during
// a long save.
TEST_F(TextToSpeech, SavingTenMinutesOfSpeechKeepsTheWindowDrawingAndStopEndsIt) {
    frmSayora* w = open();
    SayoraWindow& l = w->logic();
    ASSERT_TRUE(l.cboTargetFormat.setText(kMp3));
    // About ten minutes of speech: 1,760 words at 175 words a minute.
    QString text;
    for (int i = 0; i < 160; ++i) text += QStringLiteral("This sentence makes the speech long enough to stop it part way. ");
    l.txtSpeak.setText(text);
    const QByteArray listBefore = qvtest::readFile(list);

    // The window's paints while the file is written; after a few, the user presses Stop.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    w->installEventFilter(&counter);
    int paintsBefore = -1, paintsWhileSaving = 0;
    bool stopped = false;
    QTimer poke;
    poke.setInterval(20);
    // Every 20 ms while saving, it records a baseline on the first tick and then asks for repaints
    // with update(). Once three paints have arrived during the save, it clicks Stop exactly once.
    QObject::connect(&poke, &QTimer::timeout, [&] {
        // Ticks before the save starts, or after Stop was pressed, do nothing. This keeps the
        // baseline and the single Stop click intact.
        if (!l.SavingSpeech() || stopped) return;
        if (paintsBefore < 0) paintsBefore = counter.paints;
        paintsWhileSaving = counter.paints - paintsBefore;
        if (paintsWhileSaving >= 3) {
            stopped = true;
            EXPECT_TRUE(qvtest::clickButton(w, QStringLiteral("Stop")));
        } else {
            w->update();
        }
    });
    poke.start();
    // The timer can only fire during this click if the save runs the event loop. Finding stopped
    // true afterwards shows that it did.
    ASSERT_TRUE(qvtest::clickButton(w, QStringLiteral("Add to Items List")));
    poke.stop();
    EXPECT_TRUE(stopped);
    EXPECT_GE(paintsWhileSaving, 3);
    // Once the click returns, the save has ended.
    EXPECT_FALSE(l.SavingSpeech());
    // The stopped speech becomes no item; the window stays open with its text.
    EXPECT_TRUE(speechFiles().isEmpty());
    EXPECT_EQ(qvtest::readFile(list), listBefore);
    EXPECT_TRUE(main.calls.filter(QStringLiteral("AddFilesToCurrentList")).isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(l.txtSpeak.Text(), text);
}

// Texts as users paste them: signs of comparison, a page break, a control character, markup
// left open. Each is spoken as the text it is, by either button.
TEST_F(TextToSpeech, OrdinaryTextsWithOddCharactersAreSpokenIntoTheFile) {
    // Scripted dialogs answer the Save As cases with a chosen path.
    ScriptedFileDialogs dialogs;
    const struct {
        const char* name;
        QString text;
        // A lower bound on duration. A text cut off at its odd character would give less speech
        // than the whole sentence.
        double seconds;  // at least this much speech
        bool add;        // "Add to Items List", else "Save As..."
    } cases[] = {
        {"comparison signs", QStringLiteral("Five < six and seven > three are both true."), 2.0, true},
        {"form feed", QStringLiteral("The first page ends here.\fThe second page starts here."), 2.5, false},
        {"control character", QStringLiteral("Alpha\x01") + QStringLiteral("Bravo"), 0.6, false},
        {"unclosed tag", QStringLiteral("<speak><prosody rate=\"x\">A tag that is never closed."), 1.5, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmSayora* w = open();
        ASSERT_TRUE(w->logic().cboTargetFormat.setText(kWav));
        // The text is set through the widget, and the next line checks the window's logic sees the
        // same text unchanged, control character included.
        w->txtSpeak()->setPlainText(c.text);
        ASSERT_EQ(w->logic().txtSpeak.Text(), c.text);
        QString file;
        if (!c.add) {
            // n only grows on Save As cases, so those cases write odd1.wav, odd2.wav and odd3.wav
            // in turn.
            file = QDir(qvtest::scratchDir()).filePath(QStringLiteral("odd%1.wav").arg(++n));
            dialogs.choose(file);
            ASSERT_TRUE(qvtest::clickButton(w, QStringLiteral("Save As...")));
            EXPECT_TRUE(g_frmSayora.IsLoaded());
        } else {
            const QStringList before = speechFiles();
            ASSERT_TRUE(qvtest::clickButton(w, QStringLiteral("Add to Items List")));
            EXPECT_FALSE(g_frmSayora.IsLoaded());
            ASSERT_TRUE(listRead());
            for (const QString& f : speechFiles())
                if (!before.contains(f)) file = QDir(home()).filePath(f);
            ASSERT_FALSE(file.isEmpty());
            // The produced file is the last row of the grid.
            EXPECT_EQ(liststest::cell(main.grid, main.grid.Rows(), QStringLiteral("COL_FILE")), file);
        }
        ASSERT_TRUE(QFile::exists(file));
        EXPECT_TRUE(QFile::exists(SayoraWindow::TempWave()));
        EXPECT_GE(probe(file).duration, c.seconds);
        // Unloads so the next case opens a new window. The Add case has already closed its window,
        // and Save As leaves it open.
        FormRegistry::UnloadAll();
    }
}

// A text longer than 524,288 characters is spoken whole: sentences spread over it give as much
// speech as the same sentences without the blanks between them.
TEST_F(TextToSpeech, ALongTextIsSpokenWhole) {
    ScriptedFileDialogs dialogs;
    frmSayora* w = open();
    ASSERT_TRUE(w->logic().cboTargetFormat.setText(kWav));
    const QString sentence = QStringLiteral("This sentence is spoken once more.");
    QString dense, spread;
    // The sentence is 34 characters long. The spread text is 24 × (34 + 22000) = 528,816
    // characters, which is past 524,288. The dense text keeps the same 24 sentences with single
    // spaces.
    for (int i = 0; i < 24; ++i) {
        dense += sentence + u' ';
        spread += sentence + QString(22000, u' ');
    }
    ASSERT_GT(spread.size(), 524288);
    const QString shortFile = QDir(qvtest::scratchDir()).filePath(QStringLiteral("dense.wav"));
    const QString longFile = QDir(qvtest::scratchDir()).filePath(QStringLiteral("spread.wav"));
    w->logic().txtSpeak.setText(dense);
    dialogs.choose(shortFile);
    ASSERT_TRUE(qvtest::clickButton(w, QStringLiteral("Save As...")));
    w->logic().txtSpeak.setText(spread);
    dialogs.choose(longFile);
    ASSERT_TRUE(qvtest::clickButton(w, QStringLiteral("Save As...")));
    const double whole = probe(shortFile).duration;
    // At least 1.2 s a sentence, so the dense file really holds all 24 sentences before it serves
    // as the reference.
    ASSERT_GT(whole, 24 * 1.2);
    // Within 10% of the dense speech, so none of the spread text was dropped.
    EXPECT_NEAR(probe(longFile).duration, whole, whole * 0.1);
}

// With the program folder full the speech cannot be written: the conversion window shows the
// error, and a wave of an earlier speech is never converted in its place.
TEST_F(TextToSpeech, AFullProgramFolderEndsInTheConversionWindowsError) {
    ScriptedFileDialogs dialogs;
    frmSayora* w = open();
    ASSERT_TRUE(w->logic().cboTargetFormat.setText(kMp3));
    const QString full = QDir(qvtest::scratchDir()).filePath(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkpath(full));
    // A 256 KiB tmpfs. The test skips, rather than fails, where mounting is not permitted.
    qvtest::TmpfsMount disk(full, "256k");
    if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    // Points QUILLVOX_HOME at the full folder for this test's scope and restores the previous
    // value when the scope ends.
    struct HomeAt {
        QByteArray previous = qgetenv("QUILLVOX_HOME");
        explicit HomeAt(const QString& folder) { qputenv("QUILLVOX_HOME", QFile::encodeName(folder)); }
        ~HomeAt() { qputenv("QUILLVOX_HOME", previous); }
    } homeOnTheFullDisk(full);
    // An earlier wave written before the disk fills. The test later expects it gone, so that stale
    // speech is never converted as this one.
    ASSERT_TRUE(qvtest::writeFile(SayoraWindow::TempWave(), QByteArray(4096, 'x')));
    QFile filler(QDir(full).filePath(QStringLiteral("filler")));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    // Writes 4 KiB blocks until a write or flush comes up short, leaving no room for the speech.
    while (filler.write(QByteArray(4096, 'f')) == 4096 && filler.flush()) {
    }
    filler.close();

    QString shown;
    auto conversion = whenModal<frmAudioEditorProc>([&](frmAudioEditorProc* d) {
        const QPointer<QLabel> label = d->findChild<QLabel*>(QStringLiteral("lblCurrentTrack"));
        // The error shows as a message ending in a number in parentheses, so the wait ends once
        // the label's text ends with ')'.
        EXPECT_TRUE(QTest::qWaitFor([&] { return label && label->text().endsWith(u')'); }, 10000));
        shown = label ? label->text() : QString();
        if (label) d->close();
    }, 30000);
    const QString saved = QDir(qvtest::scratchDir()).filePath(QStringLiteral("saved.mp3"));
    dialogs.choose(saved);
    ASSERT_TRUE(qvtest::clickButton(w, QStringLiteral("Save As...")));
    EXPECT_TRUE(conversion->answered);
    // Any message followed by a parenthesised, possibly negative number, for example "Disk
    // full(61)".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^.+\\(-?\\d+\\)$")).match(shown).hasMatch()) << shown.toStdString();
    EXPECT_FALSE(QFile::exists(SayoraWindow::TempWave()));
    EXPECT_FALSE(QFile::exists(saved));
    EXPECT_TRUE(g_frmSayora.IsLoaded());
}

// Save As offers a one-entry filter for the chosen format, and the window stays open afterwards.
TEST_F(TextToSpeech, SaveAsOffersTheFormatsFilterAndLeavesTheWindowOpen) {
    ScriptedFileDialogs dialogs;
    frmSayora* w = open();
    ASSERT_TRUE(w->logic().cboTargetFormat.setText(kMp3));
    // A marker wave, so the test can tell whether a cancelled Save As spoke anything.
    ASSERT_TRUE(qvtest::writeFile(SayoraWindow::TempWave(), "earlier speech"));

    // Cancelled: nothing is spoken.
    dialogs.cancel();
    ASSERT_TRUE(qvtest::clickButton(w, QStringLiteral("Save As...")));
    ASSERT_EQ(dialogs.requests().size(), 1);
    const ScriptedFileDialogs::Request& asked = dialogs.requests()[0];
    EXPECT_EQ(asked.kind, ScriptedFileDialogs::Kind::Save);
    EXPECT_EQ(asked.title, QStringLiteral("Save As"));
    // Exactly one filter entry, the chosen format's.
    EXPECT_EQ(ParseFileFilter(asked.filter).size(), 1);
    EXPECT_EQ(ParseFileFilter(asked.filter).value(0).description, QStringLiteral("Audio Files (*.mp3)"));
    EXPECT_EQ(ParseFileFilter(asked.filter).value(0).patterns, QStringLiteral("*.mp3"));
    EXPECT_EQ(asked.defaultExtension, QStringLiteral("mp3"));
    EXPECT_TRUE(asked.defaultName.isEmpty());
    EXPECT_EQ(qvtest::readFile(SayoraWindow::TempWave()), "earlier speech");

    // A name typed without its extension gets it.
    const QString chosen = QDir(qvtest::scratchDir()).filePath(QStringLiteral("greeting"));
    dialogs.choose(chosen);
    ASSERT_TRUE(qvtest::clickButton(w, QStringLiteral("Save As...")));
    // The file is probed under the typed name with ".mp3" appended.
    const Probe p = probe(chosen + QStringLiteral(".mp3"));
    EXPECT_EQ(p.codec, QStringLiteral("mp3"));
    EXPECT_EQ(p.tags[QStringLiteral("artist")].toString(), QStringLiteral("Quillvox"));
    // The temporary wave was rewritten by this speech.
    EXPECT_NE(qvtest::readFile(SayoraWindow::TempWave()), "earlier speech");
    EXPECT_TRUE(g_frmSayora.IsLoaded());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(main.grid.Rows(), 0);
    EXPECT_TRUE(speechFiles().isEmpty());
}

// A name typed with double quotes in it, in a folder of its own, is one name: the file is
// written under it there, and nothing lands in the folder the dialog started in.
TEST_F(TextToSpeech, SaveAsTakesATypedNameWithQuotesWhole) {
    // Real Qt file dialogs for this test. NoDialogsAfter resets the dialog backend when the test's
    // scope ends, even if an assertion returns early.
    platform::ui::installQtFileDialogs();
    struct NoDialogsAfter {
        ~NoDialogsAfter() { setFileDialogBackend(nullptr); }
    } restore;
    const QString start = QDir(qvtest::scratchDir()).filePath(QStringLiteral("start"));
    const QString named = QDir(qvtest::scratchDir()).filePath(QStringLiteral("named"));
    ASSERT_TRUE(QDir().mkpath(start) && QDir().mkpath(named));
    // The last-used folder the dialog opens in, as the check on startedIn confirms.
    UserSettingsStore::SaveSetting(QStringLiteral("Tarnwick"), QStringLiteral("path"), QStringLiteral("last_path"), start);
    frmSayora* w = open();
    ASSERT_TRUE(w->logic().cboTargetFormat.setText(kMp3));
    QString startedIn;
    auto typed = whenModal<QFileDialog>([&](QFileDialog* d) {
        startedIn = d->directory().absolutePath();
        // Quotes and spaces inside one typed name. The assertions expect a single file with
        // exactly this name in the named folder.
        qvtest::acceptFileDialog(d, named + QStringLiteral("/say \"hi\" there.mp3"));
    });
    ASSERT_TRUE(qvtest::clickButton(w, QStringLiteral("Save As...")));
    EXPECT_TRUE(typed->answered);
    EXPECT_EQ(startedIn, start);
    EXPECT_EQ(QDir(named).entryList(QDir::Files), QStringList{QStringLiteral("say \"hi\" there.mp3")});
    EXPECT_EQ(probe(named + QStringLiteral("/say \"hi\" there.mp3")).codec, QStringLiteral("mp3"));
    EXPECT_TRUE(QDir(start).entryList(QDir::Files).isEmpty());
}

TEST_F(TextToSpeech, TheFirstOpeningThenTheSavedFormatAndVoice) {
    frmSayora* w = open();
    SayoraWindow& l = w->logic();
    // At least two voices, so one Down key has a second voice to move to.
    ASSERT_GE(l.cboVoices.ListCount(), 2);
    ASSERT_GE(l.cboAudioOutputs.ListCount(), 1);
    // The format list's first and last entries, and its default, are checked below by text and by
    // item data.
    ASSERT_EQ(l.cboFormats.ListCount(), 36);
    EXPECT_EQ(l.cboFormats.ListItem(0), QStringLiteral("SAFT8kHz8BitMono"));
    EXPECT_EQ(l.FormatItemData(0), 4);
    EXPECT_EQ(l.cboFormats.ListItem(35), QStringLiteral("SAFT48kHz16BitStereo"));
    EXPECT_EQ(l.FormatItemData(35), 39);
    EXPECT_EQ(l.cboFormats.Text(), QStringLiteral("SAFT22kHz16BitMono"));
    EXPECT_EQ(l.FormatItemData(l.cboFormats.ListIndex()), 22);
    EXPECT_EQ(l.cboVoices.ListIndex(), 0);
    // The test runs in the C locale: the first voice speaks English.
    EXPECT_EQ(l.cboVoices.Text(), QStringLiteral("English (Great Britain)"));
    EXPECT_EQ(l.cboAudioOutputs.ListIndex(), 0);
    EXPECT_EQ(w->sldVolume()->Value(), 50);
    EXPECT_EQ(w->sldRate()->Value(), 0);
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblValumeVal"))->text(), QStringLiteral("50"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblRateVal"))->text(), QStringLiteral("0"));
    EXPECT_EQ(w->txtSpeak()->toPlainText(), QStringLiteral("This sample shows you how to use the 'Text To Speech'."));
    EXPECT_EQ(w->windowTitle(), QString());

    // The rate slider's lowest value shows as "-10".
    w->sldRate()->setValue(-20);
    // The slider is set below its range. The label shows -10, the lowest value it accepts.
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblRateVal"))->text(), QStringLiteral("-10"));

    // The user picks the second voice and closes: both choices are stored for the next opening.
    const QString second = l.cboVoices.ListItem(1);
    auto* voices = w->findChild<QComboBox*>(QStringLiteral("cboVoices"));
    voices->setFocus();
    // The Down key changes the box the way a user would, through the box's own change handling,
    // rather than by setting its index directly.
    QTest::keyClick(voices, Qt::Key_Down);
    ASSERT_EQ(l.cboVoices.Text(), second);
    auto* formats = w->findChild<QComboBox*>(QStringLiteral("cboFormats"));
    formats->setFocus();
    QTest::keyClick(formats, Qt::Key_Down);
    ASSERT_EQ(l.cboFormats.Text(), QStringLiteral("SAFT22kHz16BitStereo"));
    // The choices are stored at unload, so the test waits until the window is no longer loaded
    // before querying.
    w->close();
    EXPECT_TRUE(QTest::qWaitFor([] { return !g_frmSayora.IsLoaded(); }, 5000));
    const QString qvreg = QStringLiteral(QV_BINARY_DIR "/tools/qvreg/qvreg");
    auto voice = qvtest::run(qvreg, {QStringLiteral("query"), kTtsKey, QStringLiteral("Voice")});
    // qvreg prints the name, the type and the value separated by four spaces each; the output is
    // trimmed before comparing.
    EXPECT_EQ(QString::fromUtf8(voice.out).trimmed(), QStringLiteral("Voice    REG_SZ    ") + second);
    auto format = qvtest::run(qvreg, {QStringLiteral("query"), kTtsKey, QStringLiteral("Format")});
    EXPECT_EQ(QString::fromUtf8(format.out).trimmed(), QStringLiteral("Format    REG_SZ    SAFT22kHz16BitStereo"));

    // A saved voice that is no longer installed leaves the first voice, which is stored at unload.
    UserSettingsStore::SaveSetting(QStringLiteral("Quillvox"), QStringLiteral("TTS"), QStringLiteral("Voice"),
                                   QStringLiteral("A voice that left"));
    w = open();
    EXPECT_EQ(w->logic().cboVoices.ListIndex(), 0);
    EXPECT_EQ(w->logic().cboFormats.Text(), QStringLiteral("SAFT22kHz16BitStereo"));
    const QString first = w->logic().cboVoices.ListItem(0);
    w->close();
    EXPECT_TRUE(QTest::qWaitFor([] { return !g_frmSayora.IsLoaded(); }, 5000));
    // On unload, the first voice replaces the stale name in the stored setting.
    EXPECT_EQ(UserSettingsStore::GetSetting(QStringLiteral("Quillvox"), QStringLiteral("TTS"), QStringLiteral("Voice")), first);
}

// The Clear Text link asks before clearing, and is enabled only while the box holds text.
TEST_F(TextToSpeech, ClearTextAsksFirstAndFollowsTheText) {
    ScriptedMsgBox box;
    frmSayora* w = open();
    auto* link = w->findChild<QLabel*>(QStringLiteral("lblClearText"));
    EXPECT_TRUE(link->isEnabled());
    // A scripted No: the prompt appears but the text stays.
    box.answer(vbNo);
    QTest::mouseClick(link, Qt::LeftButton);
    ASSERT_EQ(box.requests().size(), 1);
    EXPECT_EQ(box.requests()[0].prompt, QStringLiteral("This action will clear the Text-Box, continue?"));
    EXPECT_EQ(box.requests()[0].buttons, vbYesNo | vbInformation);
    EXPECT_FALSE(w->txtSpeak()->toPlainText().isEmpty());
    box.answer(vbYes);
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_TRUE(w->txtSpeak()->toPlainText().isEmpty());
    // Disabled once the box is empty, and enabled again by the next typed character.
    EXPECT_FALSE(link->isEnabled());
    QTest::keyClicks(w->txtSpeak(), QStringLiteral("a"));
    EXPECT_TRUE(link->isEnabled());
}

TEST_F(TextToSpeech, SpokenWordsAreSelectedAndDoneSelectsTheWholeText) {
    // SDL's disk audio driver writes the sound to a file, so speaking runs without an audio
    // device.
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(QDir(qvtest::scratchDir()).filePath(QStringLiteral("device.raw"))));
    frmSayora* w = open();
    // Accented letters and a CRLF line break between the words.
    const QString text = QStringLiteral("Crème brûlée,\r\nnaïve café über Straße.");
    w->logic().txtSpeak.setText(text);
    // What the box shows selected after each word and at the end.
    QStringList selected;
    // Records the box's selection at each Word signal and at Done. The last entry is therefore the
    // selection at the end.
    const auto shown = [&] { selected << w->txtSpeak()->textCursor().selectedText(); };
    QObject::connect(&w->logic().cSayora1, &SayoraHost::Word, w, shown);
    QObject::connect(&w->logic().cSayora1, &SayoraHost::Done, w, shown);
    QSignalSpy done(&w->logic().cSayora1, &SayoraHost::Done);
    ASSERT_TRUE(qvtest::clickButton(w, QStringLiteral("Say It")));
    ASSERT_TRUE(done.wait(20000));
    ASSERT_FALSE(selected.isEmpty());
    // Each word, and at last the whole text (its line break as the widget shows it).
    const QStringList words{"Crème", "brûlée", "naïve", "café", "über", "Straße"};
    const QString whole = selected.takeLast();
    // QTextCursor::selectedText gives a line break as U+2029, so the CRLF is expected as one
    // paragraph separator.
    EXPECT_EQ(whole, QString(text).replace(QStringLiteral("\r\n"), QString(QChar::ParagraphSeparator)));
    // Four of the six words must be seen, and each seen selection must be a whole word from the
    // list.
    EXPECT_GE(selected.size(), 4);
    for (const QString& s : selected) EXPECT_TRUE(words.contains(s)) << s.toStdString();
    EXPECT_TRUE(selected.contains(QStringLiteral("naïve")));
    EXPECT_EQ(w->logic().txtSpeak.SelStart(), 0);
    // The length counts CRLF as two characters, as the text was set.
    EXPECT_EQ(w->logic().txtSpeak.SelLength(), text.size());
}

// Without its speech control the window says so when it loads, naming the reason, and "Say It"
// says it again; a sound registration shows nothing and speaks.
TEST_F(TextToSpeech, WithoutItsSpeechControlTheWindowSaysWhySpeechIsUnavailable) {
    // Speech plays into a file here as well, so the working registration can finish speaking.
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(QDir(qvtest::scratchDir()).filePath(QStringLiteral("device.raw"))));
    const QString unavailable = QStringLiteral("Text To Speech is unavailable");
    {
        ScriptedMsgBox box;
        frmSayora* w = open();
        EXPECT_GT(w->logic().cboVoices.ListCount(), 0);
        QSignalSpy done(&w->logic().cSayora1, &SayoraHost::Done);
        ASSERT_TRUE(qvtest::clickButton(w, QStringLiteral("Say It")));
        EXPECT_TRUE(done.wait(20000));
        EXPECT_TRUE(box.requests().isEmpty()) << box.requests().value(0).prompt.toStdString();
        FormRegistry::UnloadAll();
    }
    // Each broken registration is created in turn. The load message must start with the same
    // sentence and contain that registration's reason words.
    for (const auto& broken : speechtest::brokenRegistrations()) {
        SCOPED_TRACE(broken.name);
        QString error;
        ASSERT_TRUE(broken.make(&error)) << error.toStdString();
        ScriptedMsgBox box;
        frmSayora* w = open();
        ASSERT_EQ(box.requests().size(), 1);
        const MsgBoxRequest said = box.requests()[0];
        EXPECT_TRUE(said.prompt.startsWith(unavailable)) << said.prompt.toStdString();
        for (const QString& words : broken.reason) EXPECT_TRUE(said.prompt.contains(words)) << said.prompt.toStdString();
        EXPECT_EQ(said.buttons, vbExclamation);
        // With no control, both lists stay empty.
        EXPECT_EQ(w->logic().cboVoices.ListCount(), 0);
        EXPECT_EQ(w->logic().cboFormats.ListCount(), 0);
        ASSERT_TRUE(qvtest::clickButton(w, QStringLiteral("Say It")));
        ASSERT_EQ(box.requests().size(), 2);
        // Say It repeats exactly the load message.
        EXPECT_EQ(box.requests()[1].prompt, said.prompt);
        FormRegistry::UnloadAll();
    }
}

// Pressing Say It while speaking restarts the speech from the beginning with the rate and volume
// of the first press.
TEST_F(TextToSpeech, SayItWhileSpeakingStartsAgainWithTheChoicesItBeganWith) {
    frmSayora* w = open();
    SayoraWindow& l = w->logic();
    QString text;
    for (int i = 0; i < 10; ++i) text += QStringLiteral("Speaking goes on for a while here. ");
    l.txtSpeak.setText(text);
    w->sldRate()->setValue(-3);
    w->sldVolume()->setValue(30);
    ASSERT_TRUE(qvtest::clickButton(w, QStringLiteral("Say It")));
    // Waits until the selection has passed character 40, so speech is well under way before the
    // sliders change.
    ASSERT_TRUE(QTest::qWaitFor([&] { return l.txtSpeak.SelStart() > 40; }, 20000));
    ASSERT_TRUE(l.cSayora1.IsTTSSpeaking());
    // New rate and volume, changed while speaking.
    w->sldRate()->setValue(7);
    w->sldVolume()->setValue(90);
    ASSERT_TRUE(qvtest::clickButton(w, QStringLiteral("Say It")));
    // From the beginning again, with the rate and volume of the first press.
    ASSERT_TRUE(QTest::qWaitFor([&] { return l.txtSpeak.SelStart() < 40 && l.txtSpeak.SelLength() > 0; }, 10000));
    EXPECT_EQ(l.cSayora1.Voice_Rate(), -3);
    EXPECT_EQ(l.cSayora1.Voice_Volume(), 30);
    ASSERT_TRUE(qvtest::clickButton(w, QStringLiteral("Stop")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !l.cSayora1.IsTTSSpeaking(); }, 5000));
}

// Edit opens the audio format settings, and the ID3Tags link opens Options on its tags page.
TEST_F(TextToSpeech, TheLinksAndEditOpenTheSettingsDialogs) {
    frmSayora* w = open();
    SayoraWindow& l = w->logic();
    ASSERT_TRUE(l.cboTargetFormat.setText(kMp3));
    // "Edit" opens the format's page; after OK on another tab the list shows that tab's format.
    auto ok = whenModal<frmAudioProp>([](frmAudioProp* d) {
        // The page for the chosen MP3 format is open. The handler then picks WMA and confirms with
        // OK.
        EXPECT_EQ(d->cTabControl1()->SelectedTab(), 2);
        d->SelectFormat(QStringLiteral("WMA"));
        qvtest::clickButton(d, QStringLiteral("OK"));
    });
    ASSERT_TRUE(qvtest::clickButton(w, QStringLiteral("Edit")));
    EXPECT_TRUE(ok->answered);
    EXPECT_EQ(l.cboTargetFormat.Text(), kWma);
    // After Exit, the Options dialog's default again, whatever was chosen here.
    ASSERT_TRUE(l.cboTargetFormat.setText(kWav));
    // OK above made WMA the default, so after Exit the box shows WMA rather than the WAV set here.
    auto exit = answerNextDialog(QStringLiteral("Exit"));
    ASSERT_TRUE(qvtest::clickButton(w, QStringLiteral("Edit")));
    EXPECT_TRUE(exit->answered);
    EXPECT_EQ(l.cboTargetFormat.Text(), kWma);

    // "ID3Tags" opens the Options dialog on its tags page.
    QString page;
    auto options = whenModal<frmOptions>([&](frmOptions* d) {
        // The key of the tree item selected when Options opens.
        page = d->cTreeView1()->SelectedItem()->Key();
        qvtest::clickButton(d, QStringLiteral("Cancel"));
    });
    QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("lblID3Tags")), Qt::LeftButton);
    EXPECT_TRUE(options->answered);
    EXPECT_EQ(page, QStringLiteral("ID3 Tags"));
}

TEST_F(TextToSpeech, TheTextToSpeechCommandLoadsAndShowsTheWindowModallyOverItsOwner) {
    QWidget owner;
    main.window = &owner;
    const commands::ToolWindow* tool = commands::FindTool(QStringLiteral("Text To Speech"));
    ASSERT_NE(tool, nullptr);
    bool modal = false;
    QWidget* shownOver = nullptr;
    auto shown = whenModal<frmSayora>([&](frmSayora* d) {
        // Counts as modal whether it came from exec() or from a window modality setting.
        modal = d->isModal() || d->windowModality() != Qt::NonModal;
        shownOver = d->parentWidget();
        d->close();
    });
    // Returns only after the modal window is closed.
    tool->open({});
    EXPECT_TRUE(shown->answered);
    EXPECT_TRUE(modal);
    EXPECT_EQ(shownOver, &owner);
    // Closing the window unloads it.
    EXPECT_FALSE(g_frmSayora.IsLoaded());
}
