// Tool windows in the running program: the main window's commands open them, and what they
// produce reaches the current list.
#include "controls/gui/GridModel.h"
#include "controls/gui/TreeModel.h"
#include "main/app/mdlMain.h"
#include "main/core/MainWindowServices.h"
#include "main/core/ProgramSettings.h"
#include "main/conversion/widgets/frmConverter.h"
#include "main/conversion/widgets/frmAudioEditor.h"
#include "main/conversion/widgets/frmJoiner.h"
#include "main/conversion/widgets/frmSplitter.h"
#include "main/core/EditionProfile.h"
#include "main/cd/widgets/frmDataBurner3.h"
#include "main/lists/ItemsGrid.h"
#include "main/lists/ItemsListFile.h"
#include "main/lists/ItemsListLoader.h"
#include "main/lists/OutputNames.h"
#include "main/speech_tools/widgets/frmMicRecorder.h"
#include "main/speech_tools/widgets/frmSayora.h"
#include "platform/com/Registration.h"
#include "platform/registry/Registry.h"
#include "platform/system/System.h"
#include "platform/ui/ScriptedFileDialogs.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "platform/ui/widgets/Forms.h"
#include "tests/common/DialogDriver.h"
#include "tests/common/Offscreen.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>

using namespace platform::ui;

namespace {

// Prepares the running program for each tool test. It seeds the settings, stores default tag
// templates and registers the speech control, all before Main starts the main window, so the
// program starts with them in place.
class ToolWindows : public Offscreen {
protected:
    void SetUp() override {
        Offscreen::SetUp();
        g_bAppExiting = false;
        platform::registry::importFile(QStringLiteral(QV_SOURCE_DIR "/resources/settings.reg"));
        // Default tags that the user saved on the Options dialog's tags page.
        for (const auto& [name, text] : {std::pair{"txtTagArtist", "[PROG_NAME]"}, {"txtTagTrack", "[TRACK_NUM]"},
                                         {"txtTagYear", "[YEAR]"}, {"txtTagSong", "Spoken words"}})
            ASSERT_TRUE(platform::registry::setValue(platform::registry::Hive::LocalMachine,
                                                     QStringLiteral("SOFTWARE\\Brisklane\\Quillvox\\ID3 Tags"),
                                                     QLatin1String(name), platform::registry::Value::string(QLatin1String(text))));
        QString error;
        ASSERT_TRUE(platform::com::succeeded(
            platform::com::registerServer(QStringLiteral(QV_BINARY_DIR "/speech_control/Sayora.ocx"), false, &error)))
            << error.toStdString();
        ASSERT_TRUE(mdlMain::Main({}));
    }
    // Flushes deleteLater'd widgets after unloading, so no window of one test survives into the
    // next.
    void TearDown() override {
        mdlMain::Unload();
        FormRegistry::UnloadAll();
        // DeferredDelete events are only delivered when asked for explicitly like this, or by an
        // event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        g_bAppExiting = false;
    }
};

// Writes a marked row for the file into the grid at row i.
void addMarkedRow(controls::gui::GridModel& grid, int i, const QString& file) {
    ItemsListFile::ListRecord record;
    // The record's "inc" field holds the marked state as its number in text.
    record.inc = QString::number(ItemsGrid::kMarked);
    record.type = QStringLiteral("Audio");
    record.itemName = QFileInfo(file).fileName();
    record.file = file;
    record.rangeAll = QStringLiteral("1");
    LoadedItemRow row;
    bool unreadable = false;
    ASSERT_TRUE(ItemsListLoader::LoadRecord(ItemsListFile::BuildRecord(record), false, row, unreadable));
    ItemsListLoader::WriteRow(grid, i, row);
}

}  // namespace

// "Audio Recorder" shows the recorder modally; a take added there joins the open list.
TEST_F(ToolWindows, ARecordingAddedInTheRecorderJoinsTheCurrentList) {
    ScriptedMsgBox boxes;
    controls::gui::GridModel* grid = mainWindowServices().ItemsGrid();
    ASSERT_TRUE(grid);
    const int32_t rowsBefore = grid->Rows();
    const QString dest = QDir(qvtest::scratchDir()).filePath(QStringLiteral("take.wav"));
    // whenModal runs the callback once the recorder shows modally. RunCommand below blocks in that
    // modal loop until the callback's "Add" closes it, and `answered` records that the callback
    // ran.
    auto answered = qvtest::whenModal<frmMicRecorder>([&](frmMicRecorder* f) {
        MicRecorderWindow& l = f->logic();
        l.txtAudioFile.setText(dest);
        // The spy is made before recording starts, so DoneRecord cannot be emitted before it is
        // watched.
        QSignalSpy done(&l.cWave1, &cWave::DoneRecord);
        QTest::mouseClick(qvtest::findControl<QPushButton>(f, QStringLiteral("cmdRecord")), Qt::LeftButton);
        QTest::qWait(300);
        QTest::mouseClick(qvtest::findControl<QPushButton>(f, QStringLiteral("cmdStopRec")), Qt::LeftButton);
        EXPECT_TRUE(done.wait(3000));
        qvtest::clickButton(f, QStringLiteral("Add"));
    });
    mainWindowServices().RunCommand(QStringLiteral("Audio Recorder"));
    ASSERT_TRUE(answered->answered);
    // The recorder is deleted later, so its deletion is flushed before IsLoaded is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(g_frmMicRecorder.IsLoaded());
    EXPECT_TRUE(boxes.requests().isEmpty());
    ASSERT_EQ(grid->Rows(), rowsBefore + 1);
    // Rows are numbered from 1 here, so Rows() is also the index of the new last row.
    EXPECT_EQ(grid->Cell(grid->Rows(), grid->ColumnIndex(QStringLiteral("COL_FILE"))).Text(), dest);
}

// "Text To Speech": a sentence typed, MP3 chosen and "Add to Items List" pressed makes an MP3
// with the default tags in the program folder, one more item of the open list, and closes.
TEST_F(ToolWindows, SpeechAddedAsMp3BecomesAnItemOfTheCurrentList) {
    ScriptedMsgBox boxes;
    controls::gui::GridModel* grid = mainWindowServices().ItemsGrid();
    ASSERT_TRUE(grid);
    ASSERT_TRUE(mainWindowServices().ListsTree()->SelectedItem());
    // The key of the selected list in the tree is the list file that ReadListText reads.
    const QString list = mainWindowServices().ListsTree()->SelectedItem()->Key();
    // Counts the records in the list file on disk, independent of the grid.
    const auto records = [&] { return ItemsListFile::SplitRecords(ItemsListFile::ReadListText(list)).size(); };
    const int32_t rowsBefore = grid->Rows();
    const auto recordsBefore = records();
    const QString mp3 = QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)");
    QDateTime started;
    auto answered = qvtest::whenModal<frmSayora>([&](frmSayora* f) {
        ASSERT_TRUE(f->logic().cboTargetFormat.setText(mp3));
        f->txtSpeak()->clear();
        ASSERT_TRUE(qvtest::typeInto(f->txtSpeak(), QStringLiteral("A sentence for the list.")));
        // Taken just before the click, since the output name depends on the time it is made.
        started = QDateTime::currentDateTime();
        qvtest::clickButton(f, QStringLiteral("Add to Items List"));
    }, 60000);
    mainWindowServices().RunCommand(QStringLiteral("Text To Speech"));
    const QDateTime ended = QDateTime::currentDateTime();
    ASSERT_TRUE(answered->answered);
    EXPECT_FALSE(g_frmSayora.IsLoaded());
    EXPECT_TRUE(boxes.requests().isEmpty());

    QStringList names;
    // Builds every name the file could have, for each second from one before `started` to one
    // after `ended`. The clock may pass a second boundary while the file is made.
    for (QDateTime t = started.addSecs(-1); t <= ended.addSecs(1); t = t.addSecs(1))
        names << QStringLiteral("TTS_") + OutputNames::CreateFileName(QString(), mp3, t);
    const QStringList made = QDir(platform::system::programFolder()).entryList({QStringLiteral("TTS_*")}, QDir::Files);
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(names.contains(made[0])) << made[0].toStdString();
    const QString file = QDir(platform::system::programFolder()).filePath(made[0]);
    // ffprobe prints the codec and the four tags, one key=value per line.
    const auto probed = qvtest::run(QStringLiteral("ffprobe"),
                                    {"-v", "error", "-show_entries", "stream=codec_name:format_tags=artist,track,date,title",
                                     "-of", "default=nw=1", file});
    const QString year = QString::number(QDate::currentDate().year());
    QStringList shown = QString::fromUtf8(probed.out).split(u'\n', Qt::SkipEmptyParts);
    // Sorted, because ffprobe's output order is not part of what is being tested.
    shown.sort();
    // The stored templates resolve as follows: [PROG_NAME] becomes the program's name, [TRACK_NUM]
    // becomes 1, and [YEAR] becomes the current year; the title is kept as typed on the Options
    // page.
    EXPECT_EQ(shown, (QStringList{"TAG:artist=Quillvox", "TAG:date=" + year, "TAG:title=Spoken words", "TAG:track=1",
                                  "codec_name=mp3"}));

    // One more record in the list file and one more row, the file made.
    EXPECT_EQ(records(), recordsBefore + 1);
    // The list file already has the record, but the grid row appears later, so it is polled for up
    // to 5 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->Rows() == rowsBefore + 1; }, 5000));
    EXPECT_EQ(grid->Cell(grid->Rows(), grid->ColumnIndex(QStringLiteral("COL_FILE"))).Text(), file);
}

// "Audio Converter" on three marked WAV items: the window opens with the hand-over, converts them
// to MP3 under their template names with their tags.
TEST_F(ToolWindows, TheConverterMakesMp3sOfTheMarkedItems) {
    ScriptedMsgBox boxes;
    controls::gui::GridModel* grid = mainWindowServices().ItemsGrid();
    ASSERT_TRUE(grid);
    const QString out = QDir(qvtest::scratchDir()).filePath(QStringLiteral("Out"));
    ASSERT_TRUE(QDir().mkpath(out));
    grid->Clear();
    // Three 2-second tones at 301, 302 and 303 Hz, so the three files differ.
    for (int i = 1; i <= 3; ++i) {
        const QString wav = QDir(qvtest::scratchDir()).filePath(QStringLiteral("take%1.wav").arg(i));
        const auto r = qvtest::run(QStringLiteral("ffmpeg"), {"-v", "error", "-f", "lavfi", "-i",
                                                              QStringLiteral("sine=f=%1:d=2:r=44100").arg(300 + i), wav});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        addMarkedRow(*grid, i, wav);
        // Per-row tag templates that the converter resolves for each item.
        grid->CellDetails(i, grid->ColumnIndex(ItemsGrid::kTagArtist), QStringLiteral("[PROG_NAME]"));
        grid->CellDetails(i, grid->ColumnIndex(ItemsGrid::kTagTitle), QStringLiteral("[ITEM_NAME]"));
    }
    grid->setSelectedRow(1);
    // Fixes the MP3 bitrate, so ffprobe's bit_rate can be checked as 128000.
    TargetAudioFormat.g_lMP3Bitrate = 128;
    auto answered = qvtest::whenModal<frmConverter>([&](frmConverter* f) {
        ToolWindowFrame& l = f->logic();
        EXPECT_EQ(l.lblFilesToConvert.Caption(), QStringLiteral("3 items to convert."));
        ASSERT_TRUE(l.cboTargetFormat.setText(QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)")));
        l.txtToPath.setText(out);
        // [123] is the item's number. For take1.wav this gives take1_1.mp3, as the check below
        // rebuilds it.
        ASSERT_TRUE(l.cboFileName.setText(QStringLiteral("[file_name]_[123].[dest_extension]")));
        qvtest::clickButton(f, QStringLiteral("Convert"));
        // Waits inside the modal window for the conversion to finish, up to 60 s, before pressing
        // Exit.
        EXPECT_TRUE(QTest::qWaitFor([&] { return l.Caption() == QLatin1String("Done."); }, 60000));
        qvtest::clickButton(f, QStringLiteral("Exit"));
    }, 90000);
    mainWindowServices().RunCommand(QStringLiteral("Audio Converter"));
    ASSERT_TRUE(answered->answered);
    for (int i = 1; i <= 3; ++i) {
        // Both %1 markers take i, for example out/take2_2.mp3.
        const QString mp3 = out + QStringLiteral("/take%1_%1.mp3").arg(i);
        const auto probed = qvtest::run(QStringLiteral("ffprobe"),
                                        {"-v", "error", "-show_entries", "stream=codec_name,bit_rate:format_tags=artist,title",
                                         "-of", "default=nw=1", mp3});
        QStringList shown = QString::fromUtf8(probed.out).split(u'\n', Qt::SkipEmptyParts);
        shown.sort();
        // [ITEM_NAME] becomes the item name, which addMarkedRow sets to the file name with its
        // extension.
        EXPECT_EQ(shown, (QStringList{"TAG:artist=Quillvox", QStringLiteral("TAG:title=take%1.wav").arg(i),
                                      "bit_rate=128000", "codec_name=mp3"}));
    }
}

// "Audio Analyser" on an MP3 item: the item is converted into the temporary wave at the WAV
// settings, the window shows that wave, and a selection added from it joins the list.
TEST_F(ToolWindows, TheAnalyserShowsAnMp3ItemAsAWaveAndAddsASelection) {
    ScriptedMsgBox boxes;
    // Scripted file dialogs answer the next file dialog with `part`, set up below, instead of
    // showing one.
    ScriptedFileDialogs dialogs;
    controls::gui::GridModel* grid = mainWindowServices().ItemsGrid();
    ASSERT_TRUE(grid);
    grid->Clear();
    const QString mp3 = QDir(qvtest::scratchDir()).filePath(QStringLiteral("take.mp3"));
    const auto made = qvtest::run(QStringLiteral("ffmpeg"), {"-v", "error", "-f", "lavfi", "-i", "sine=f=440:d=3:r=44100", mp3});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    ItemsListFile::ListRecord record;
    record.inc = QString::number(ItemsGrid::kMarked);
    record.type = QStringLiteral("Audio");
    record.itemName = QStringLiteral("take.mp3");
    record.file = mp3;
    record.rangeAll = QStringLiteral("1");
    LoadedItemRow row;
    bool unreadable = false;
    ASSERT_TRUE(ItemsListLoader::LoadRecord(ItemsListFile::BuildRecord(record), false, row, unreadable));
    ItemsListLoader::WriteRow(*grid, 1, row);
    grid->setSelectedRow(1);
    // The WAV settings that the analyser's temporary wave is expected to be converted at.
    TargetAudioFormat.g_lSamplesWAV = 22050;
    TargetAudioFormat.g_lBitrateWAV = 16;
    TargetAudioFormat.g_lChannelsWAV = 1;
    const QString part = QDir(qvtest::scratchDir()).filePath(QStringLiteral("part.wav"));
    dialogs.choose(part);
    QStringList shown;
    auto answered = qvtest::whenModal<frmAudioEditor>([&](frmAudioEditor* f) {
        AudioEditorWindow& l = f->logic();
        shown << f->windowTitle() << l.txtWavFile.Text() << l.lblInfoSamples.Caption() << l.lblInfoBits.Caption()
              << l.lblInfoChannels.Caption() << l.lblLength.Caption();
        // At 22050 Hz, samples 22050 to 44100 are one second of audio, which is why the saved
        // part's duration_ts is 22050.
        l.cAudioEditor1.setSelection(22050, 44100);
        qvtest::clickButton(f, QStringLiteral("Add Selection"));
    }, 30000);
    mainWindowServices().RunCommand(QStringLiteral("Audio Analyser"));
    ASSERT_TRUE(answered->answered);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The window shows the temporary wave in the program folder with a length of 0:00:03, that of
    // the 3-second tone.
    EXPECT_EQ(shown, (QStringList{"take.mp3", platform::system::programFolder() + "/tmpeditor.wav", "22050", "16", "2",
                                  "0:00:03"}));
    EXPECT_FALSE(g_frmAudioEditor.IsLoaded());
    EXPECT_TRUE(boxes.requests().isEmpty());
    // The selection is added as a second row after the MP3 item.
    ASSERT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->Cell(2, grid->ColumnIndex(QStringLiteral("COL_FILE"))).Text(), part);
    const auto probed = qvtest::run(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "stream=sample_rate,duration_ts",
                                                               "-of", "default=nw=1", part});
    EXPECT_EQ(QString::fromUtf8(probed.out).split(u'\n', Qt::SkipEmptyParts), (QStringList{"sample_rate=22050", "duration_ts=22050"}));
}

namespace {

// A marked item of the grid for a wave file, at row `row`.
void addWaveItem(controls::gui::GridModel& grid, int32_t row, const QString& wav) {
    ItemsListFile::ListRecord record;
    record.inc = QString::number(ItemsGrid::kMarked);
    record.type = QStringLiteral("Audio");
    record.itemName = QFileInfo(wav).fileName();
    record.file = wav;
    record.rangeAll = QStringLiteral("1");
    LoadedItemRow loaded;
    bool unreadable = false;
    ASSERT_TRUE(ItemsListLoader::LoadRecord(ItemsListFile::BuildRecord(record), false, loaded, unreadable));
    ItemsListLoader::WriteRow(grid, row, loaded);
}

// Decodes a file to raw signed 16-bit samples on stdout, so two files can be compared by their
// sound alone and not their headers.
QByteArray pcmOf(const QString& path) {
    const auto r = qvtest::run(QStringLiteral("ffmpeg"), {"-v", "error", "-i", path, "-f", "s16le", "-"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out;
}

}  // namespace

// The program started under the "full" edition, which offers every tool.
class FullToolWindows : public ToolWindows {
protected:
    // The full profile is loaded before the base SetUp, so Main starts under it.
    void SetUp() override {
        mdlModes::LoadEditionProfile(mdlModes::FullEdition());
        ToolWindows::SetUp();
    }
    void TearDown() override {
        ToolWindows::TearDown();
        // Restores the default profile after the program is unloaded, so later tests start under
        // it again.
        mdlModes::LoadEditionProfile();
    }
};

// On a real display: "Audio Splitter" cuts the selected item into parts, and "Audio Joiner" on
// the parts gives back the item's sound.
TEST_F(FullToolWindows, AnItemSplitIntoPartsJoinsBackToItsSound) {
    // Off an X display, the test reruns itself under Xvfb in a child process filtered to this one
    // test. It passes or fails with that child.
    if (qgetenv("QT_QPA_PLATFORM") != "xcb") {
        const QString self = QCoreApplication::applicationFilePath();
        const qvtest::RunResult r = qvtest::runUnderXvfb(
            self, {QStringLiteral("--gtest_filter=FullToolWindows.AnItemSplitIntoPartsJoinsBackToItsSound")}, 180000);
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        return;
    }
    ScriptedMsgBox boxes;
    controls::gui::GridModel* grid = mainWindowServices().ItemsGrid();
    ASSERT_TRUE(grid);
    const QString out = QDir(qvtest::scratchDir()).filePath(QStringLiteral("Parts"));
    ASSERT_TRUE(QDir().mkpath(out));
    const QString source = QDir(qvtest::scratchDir()).filePath(QStringLiteral("talk.wav"));
    // A 12.4-second stereo tone as the item to split.
    const auto made = qvtest::run(QStringLiteral("ffmpeg"), {"-v", "error", "-f", "lavfi", "-i", "sine=f=330:d=12.4:r=44100",
                                                             "-ac", "2", source});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    grid->Clear();
    addWaveItem(*grid, 1, source);
    grid->setSelectedRow(1);
    const QString wave = QStringLiteral("WAV - Waveform Audio Format (*.wav)");
    TargetAudioFormat.g_lBitrateWAV = 16;
    TargetAudioFormat.g_lSamplesWAV = 44100;
    // Split and joined output is 16-bit, 44.1 kHz, one-channel WAV.
    TargetAudioFormat.g_lChannelsWAV = 1;

    auto split = qvtest::whenModal<frmSplitter>([&](frmSplitter* f) {
        SplitterWindow& l = f->splitter();
        EXPECT_EQ(l.lblFilesToConvert.Caption(), QStringLiteral("Split: talk.wav"));
        ASSERT_TRUE(l.cboTargetFormat.setText(wave));
        l.txtToPath.setText(out);
        l.txtSplitParts.setText(QStringLiteral("3"));
        qvtest::clickButton(f, QStringLiteral("Split"));
        // Waits both for "Done." and for the splitter to stop running, so Exit is not pressed
        // while work is still under way.
        EXPECT_TRUE(QTest::qWaitFor([&] { return l.lblCurrentTrack.Caption() == QLatin1String("Done.") && !l.Running(); }, 60000));
        qvtest::clickButton(f, QStringLiteral("Exit"));
    }, 90000);
    mainWindowServices().RunCommand(QStringLiteral("Audio Splitter"));
    ASSERT_TRUE(split->answered);
    // The parts are named Part_<n>_<item name> with an upper-case WAV extension.
    const QStringList parts = {out + "/Part_1_talk.WAV", out + "/Part_2_talk.WAV", out + "/Part_3_talk.WAV"};
    for (const QString& p : parts) ASSERT_TRUE(QFile::exists(p)) << p.toStdString();
    // Exactly three parts, as asked for in txtSplitParts.
    EXPECT_FALSE(QFile::exists(out + "/Part_4_talk.WAV"));

    grid->Clear();
    for (int i = 0; i < parts.size(); ++i) addWaveItem(*grid, i + 1, parts[i]);
    grid->setSelectedRow(1);
    auto joined = qvtest::whenModal<frmJoiner>([&](frmJoiner* f) {
        JoinerWindow& l = f->joiner();
        EXPECT_EQ(l.lblFilesToConvert.Caption(), QStringLiteral("3 items to join."));
        ASSERT_TRUE(l.cboTargetFormat.setText(wave));
        l.txtToPath.setText(out);
        // [dest_extension] becomes wav, giving whole.wav as read below.
        l.txtJoinedFileName.setText(QStringLiteral("whole.[dest_extension]"));
        qvtest::clickButton(f, QStringLiteral("Join"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return l.lblCurrentTrack.Caption() == QLatin1String("Done."); }, 60000));
        qvtest::clickButton(f, QStringLiteral("Exit"));
    }, 90000);
    mainWindowServices().RunCommand(QStringLiteral("Audio Joiner"));
    ASSERT_TRUE(joined->answered);
    EXPECT_TRUE(pcmOf(out + "/whole.wav") == pcmOf(source));
    EXPECT_TRUE(boxes.requests().isEmpty());
}

// "WMA CD Maker" on three marked WAV items: the data CD maker converts them and burns them on an
// image recorder, from which xorriso extracts the WMA files under the pattern's names.
TEST_F(ToolWindows, TheWmaCdMakerBurnsTheMarkedItemsOnAnImageRecorder) {
    ScriptedMsgBox boxes;
    controls::gui::GridModel* grid = mainWindowServices().ItemsGrid();
    ASSERT_TRUE(grid);
    const QString out = QDir(qvtest::scratchDir()).filePath(QStringLiteral("Out"));
    ASSERT_TRUE(QDir().mkpath(out));
    // The image recorder list is set through these two variables; the drive box below shows the
    // image file as "D: disc.iso".
    qputenv("QUILLVOX_CD_IMAGES", "");
    qputenv("QUILLVOX_RECORDERS", (out + QStringLiteral("/disc.iso")).toUtf8());
    grid->Clear();
    for (int i = 1; i <= 3; ++i) {
        const QString wav = QDir(qvtest::scratchDir()).filePath(QStringLiteral("take%1.wav").arg(i));
        const auto r = qvtest::run(QStringLiteral("ffmpeg"), {"-v", "error", "-f", "lavfi", "-i",
                                                              QStringLiteral("sine=f=%1:d=1:r=44100").arg(300 + i), wav});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        addMarkedRow(*grid, i, wav);
        grid->CellDetails(i, grid->ColumnIndex(ItemsGrid::kTagTitle), QStringLiteral("Take [TRACK_NUM]"));
    }
    grid->setSelectedRow(1);
    // Queues the OK answer for the burn confirmation box before the window opens.
    boxes.answer(vbOK);  // "Burn CD?"
    auto answered = qvtest::whenModal<frmDataBurner3>([&](frmDataBurner3* f) {
        DataBurnerWindow& l = f->burnerLogic();
        EXPECT_EQ(f->windowTitle(), QStringLiteral("WMA CD Maker"));
        EXPECT_EQ(l.lblFilesToConvert.Caption(), QStringLiteral("3 items to burn."));
        EXPECT_EQ(l.cboTargetFormat.Text(), QStringLiteral("WMA - Windows Media Audio files (*.wma)"));
        EXPECT_EQ(l.cboDrv.Text(), QStringLiteral("D: disc.iso"));
        ASSERT_TRUE(l.cboFileName.setText(QStringLiteral("[file_name]_[123].[dest_extension]")));
        qvtest::clickButton(f, QStringLiteral("Burn"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return l.lblCurrentTrack.Caption() == QLatin1String("Done."); }, 90000))
            << l.txtLog.Text().toStdString();
        qvtest::clickButton(f, QStringLiteral("Exit"));
    }, 120000);
    mainWindowServices().RunCommand(QStringLiteral("WMA CD Maker"));
    ASSERT_TRUE(answered->answered);
    const QString extracted = QDir(qvtest::scratchDir()).filePath(QStringLiteral("extracted"));
    // Extracts the whole burnt image into a scratch folder, so its files can be listed and probed.
    const auto x = qvtest::run(QStringLiteral("xorriso"), {"-osirrox", "on", "-indev", out + QStringLiteral("/disc.iso"),
                                                           "-extract", "/", extracted});
    ASSERT_EQ(x.exitCode, 0) << x.err.toStdString();
    EXPECT_EQ(QDir(extracted).entryList(QDir::Files, QDir::Name),
              (QStringList{"take1_1.wma", "take2_2.wma", "take3_3.wma"}));
    const auto probed = qvtest::run(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "stream=codec_name:format_tags=title",
                                                                "-of", "default=nw=1", extracted + QStringLiteral("/take2_2.wma")});
    QStringList shown = QString::fromUtf8(probed.out).split(u'\n', Qt::SkipEmptyParts);
    shown.sort();
    // The title template "Take [TRACK_NUM]" resolves to "Take 2" for the second item.
    EXPECT_EQ(shown, (QStringList{"TAG:title=Take 2", "codec_name=wmav2"}));
    // The maker leaves nothing, hidden files included, in its temporary folder once the burn is
    // done.
    EXPECT_TRUE(QDir(platform::system::programFolder() + QStringLiteral("/datacdtmp"))
                    .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}
