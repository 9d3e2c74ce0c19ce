// The ACM Converter window under the offscreen platform: the three lists against a scripted
// enumeration and against the real control, the job run's differences from the converter's, and
// real ACM wave files checked with ffprobe and sox.
#include "controls/converter/AcmCodecs.h"
#include "main/conversion/widgets/frmACMConverter.h"
#include "tests/controls/converter/ConverterTestUtil.h"
#include "tests/main/conversion/widgets/ToolWindowFixture.h"

#include <QComboBox>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace pu = platform::ui;

namespace {

// Fixture that builds the ACM window over a ScriptedControl, which records each call as a
// "Name=args" line and answers enumerations from its lists.
class ACMWindowTest : public ToolWindowTest {
protected:
    // The window over a scripted control that knows these codecs and formats.
    frmACMConverter* open(const QStringList& tags, const QStringList& convertible, const QString& selected = QString()) {
        // `tags` is what a full enumeration reports, and `convertible` is what an enumeration for
        // a file reports.
        auto control = std::make_unique<ScriptedControl>();
        control->tags = tags;
        control->convertible = convertible;
        // Zeta's formats are out of order, to show that formats keep the order they came in. The
        // empty tag answers with "none".
        control->formats = {{QStringLiteral("PCM"), {"8.000 kHz, 8 Bit, Mono", "44.100 kHz, 16 Bit, Stereo"}},
                            {QStringLiteral("Zeta"), {"z2", "z1"}},
                            {QString(), {"none"}}};
        // The control is moved into build, so this raw pointer is how tests reach it afterwards.
        // It is reassigned on each open.
        scripted = control.get();
        commands::ToolJob job;
        job.handOverText = QStringLiteral("2 items to convert.");
        // Two rows with b before a; the file list also holds b twice.
        job.rows << row(QStringLiteral("/src/b.mp3")) << row(QStringLiteral("/src/a.wav"));
        job.listFiles = {QStringLiteral("/src/b.mp3"), QStringLiteral("/src/a.wav"), QStringLiteral("/src/b.mp3")};
        job.selectedFile = selected;
        frmACMConverter* w = build<frmACMConverter, ACMConverterWindow>(std::move(control), job);
        w->logic().cboFileName.setText(QStringLiteral("[file_name].[source_extension].[dest_extension]"));
        return w;
    }
    ACMConverterWindow& acm() { return static_cast<frmACMConverter*>(window)->acm(); }
    ScriptedControl* scripted = nullptr;
};

}  // namespace

TEST_F(ACMWindowTest, TheListsFollowTheFileTheCodecAndWhatTheControlReports) {
    // All three codecs exist, but only PCM and Alpha take the chosen file.
    const QStringList all = {"Zeta", "PCM", "Alpha"};
    open(all, {"PCM", "Alpha"}, QStringLiteral("/src/a.wav"));
    ACMConverterWindow& l = acm();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ACM Converter"));
    // At 15 twips to a pixel, 8520 x 8235 twips give 568 x 549 pixels.
    EXPECT_EQ(window->size(), QSize(568, 549));  // 8520 x 8235 twips
    EXPECT_EQ(qvtest::findControl<QComboBox>(window, QStringLiteral("cboTargetFormat")), nullptr);
    // The load asked for every codec; the hand-over then for those that take the chosen file.
    EXPECT_EQ(scripted->of("EnumACMTags="), QStringList({"EnumACMTags=1,44100,2,16,0x0", "EnumACMTags=1,44100,2,16,0x100000"}));
    EXPECT_EQ(scripted->of("OpenFile="), QStringList({"OpenFile=/src/a.wav"}));
    // The selected file moves to the front, the other entries keep their order and the duplicate,
    // and "All ACM Codecs" comes last.
    EXPECT_EQ(l.cboBestAccordItem.List(), QStringList({"/src/a.wav", "/src/b.mp3", "/src/b.mp3", "All ACM Codecs"}));
    EXPECT_EQ(l.cboBestAccordItem.Text(), QStringLiteral("/src/a.wav"));
    // Codecs sorted, formats as they came, "PCM" and the first format chosen.
    EXPECT_EQ(l.cboTags.List(), QStringList({"Alpha", "PCM"}));
    EXPECT_EQ(l.cboTags.Text(), QStringLiteral("PCM"));
    EXPECT_EQ(l.cboFormats.List(), QStringList({"8.000 kHz, 8 Bit, Mono", "44.100 kHz, 16 Bit, Stereo"}));
    EXPECT_EQ(l.cboFormats.ListIndex(), 0);

    // "All ACM Codecs": every codec, for the layout of the file opened last.
    scripted->rate = 22050;
    scripted->channels = 1;
    l.cboBestAccordItem.userSelected(l.cboBestAccordItem.indexOf(QStringLiteral("All ACM Codecs")));
    EXPECT_EQ(scripted->of("EnumACMTags=").last(), QStringLiteral("EnumACMTags=1,22050,1,16,0x0"));
    EXPECT_EQ(l.cboTags.List(), QStringList({"Alpha", "PCM", "Zeta"}));

    // A codec's formats in their order; a codec with none leaves the list empty.
    l.cboTags.userSelected(2);
    EXPECT_EQ(l.cboFormats.List(), QStringList({"z2", "z1"}));
    EXPECT_EQ(l.cboFormats.Text(), QStringLiteral("z2"));
    // Alpha has no entry in the scripted formats, so its list stays empty.
    l.cboTags.userSelected(0);
    EXPECT_EQ(l.cboFormats.ListCount(), 0);
}

TEST_F(ACMWindowTest, NoCodecLeavesBothListsEmptyAndNoPCMChoosesNone) {
    open({}, {}, QStringLiteral("/src/a.wav"));
    EXPECT_EQ(acm().cboTags.ListCount(), 0);
    EXPECT_EQ(acm().cboFormats.ListCount(), 0);
    // With no codec, the formats are never enumerated.
    EXPECT_TRUE(scripted->of("EnumACMFormats=").isEmpty());
    // Convert still starts, with empty names.
    click(QStringLiteral("Convert"));
    // The tag and the format are joined by "|"; both are empty here.
    EXPECT_EQ(scripted->of("SetACMOptions="), QStringList({"SetACMOptions=|"}));
    EXPECT_EQ(scripted->started, 1);
    delete window;
    window = nullptr;

    // Only Zeta takes the file, so PCM cannot be chosen.
    open({"Zeta", "Alpha"}, {"Zeta"}, QStringLiteral("/src/a.wav"));
    EXPECT_EQ(acm().cboTags.List(), QStringList({"Zeta"}));
    EXPECT_EQ(acm().cboTags.ListIndex(), -1);
    // With no codec chosen, formats are enumerated for an empty tag, which the script answers with
    // "none".
    EXPECT_EQ(scripted->of("EnumACMFormats=").last(), QStringLiteral("EnumACMFormats="));
    EXPECT_EQ(acm().cboFormats.Text(), QStringLiteral("none"));
}

TEST_F(ACMWindowTest, TheJobRunsWithoutTagsOrHourglassAndShowsTheProductName) {
    open({"PCM"}, {"PCM"});
    ACMConverterWindow& l = acm();
    // Two rows: the first done, the second fails, the job ends done, saying so.
    l.chkTurnOffComputer.setValue(1);
    click(QStringLiteral("Convert"));
    // Convert returns at once, with the window not busy and no wait cursor shown.
    EXPECT_FALSE(l.Busy());
    EXPECT_NE(window->cursor().shape(), Qt::WaitCursor);
    EXPECT_TRUE(scripted->of("Tag").isEmpty());
    EXPECT_EQ(scripted->of("DestFormat="), QStringList({"DestFormat=2"}));
    EXPECT_EQ(scripted->of("SetACMOptions="), QStringList({"SetACMOptions=PCM|8.000 kHz, 8 Bit, Mono"}));
    // A single DestFile so far: only the first row has started.
    EXPECT_EQ(scripted->of("DestFile="), QStringList({"DestFile=" + out + QStringLiteral("/b.mp3.wav")}));
    // A change of the lists after Convert does not reach the job.
    l.cboFormats.userSelected(1);
    scripted->Progress(30);
    // Progress does not write into the window title.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillvox 1.2"));
    scripted->Done();
    // The second row reuses the options taken at Convert, so they were set only once.
    EXPECT_EQ(scripted->of("SetACMOptions=").size(), 1);
    scripted->Error(4, QStringLiteral("Cannot encode"));
    // The log opens with the row count and then the format line.
    EXPECT_EQ(logMessages().mid(0, 2), QStringList({"Preparing to convert: 2 tracks.", "Destination format: ACM WAV"}));
    EXPECT_TRUE(logMessages().contains(QStringLiteral("Error: Cannot encode(4)")));
    // Mended: the end says that a row failed.
    const QString end = QStringLiteral("Done. 1 of 2 items failed: see the Log.");
    EXPECT_EQ(l.lblCurrentTrack.Caption(), end);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillvox 1.2"));
    EXPECT_EQ(l.lblTimeLeft.Caption(), QStringLiteral("Time Left: 00:00:00"));
    EXPECT_EQ(balloons, QStringList({end}));
    EXPECT_FALSE(actions.contains(QStringLiteral("shutdown:30")));

    // Cancel at the question: "Aborted." in the label and the caption.
    ASSERT_TRUE(qvtest::writeFile(out + QStringLiteral("/b.mp3.wav"), "x"));
    l.lblTimeLeft.setCaption(QStringLiteral("Time Left: 00:00:09"));
    boxes.answer(pu::vbCancel);
    click(QStringLiteral("Convert"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Aborted."));
    EXPECT_EQ(l.lblCurrentTrack.Caption(), QStringLiteral("Aborted."));
    EXPECT_EQ(l.lblTimeLeft.Caption(), QStringLiteral("Time Left: 00:00:00"));
}

// ---- The real control -------------------------------------------------------------------------

namespace {

// Fixture that builds the window over the real converter control and a single-row job.
class RealACMTest : public ToolWindowTest {
protected:
    frmACMConverter* openReal(const QString& file) {
        commands::ToolJob job;
        job.rows << row(file);
        job.listFiles = {file};
        job.selectedFile = file;
        frmACMConverter* w = build<frmACMConverter, ACMConverterWindow>(MakeConverterControl(), job);
        // This pattern keeps the source's base name, so acm-mono.wav is written into `out`.
        w->logic().cboFileName.setText(QStringLiteral("[file_name].[dest_extension]"));
        return w;
    }
    ACMConverterWindow& acm() { return static_cast<frmACMConverter*>(window)->acm(); }
};

// ffprobe's view of a file's first stream. A non-zero exit is recorded as a failure.
QJsonObject streamOf(const QString& path) {
    const auto r = qvtest::run(QStringLiteral("ffprobe"), {"-v", "error", "-show_streams", "-of", "json", path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out).object()[QStringLiteral("streams")].toArray().at(0).toObject();
}

}  // namespace

TEST_F(RealACMTest, AMonoFileListsTheCodecsThatTakeItAndImaAdpcmWritesTag0x0011) {
    // A 3-second mono tone at 22050 Hz.
    const QString source = cvtest::tone(QStringLiteral("acm-mono.wav"), 3, 22050, 1);
    openReal(source);
    ACMConverterWindow& l = acm();
    QStringList accepted;
    // The expected list comes from the codec table, using the same check for 22050 Hz, 1 channel
    // and 16 bits.
    for (const converter::AcmTag& t : converter::acmTags())
        if (converter::acmTagAccepts(t, 22050, 1, 16)) accepted << t.name;
    // The window sorts case-insensitively, so the expected list does the same.
    accepted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(l.cboTags.List(), accepted);
    EXPECT_TRUE(accepted.contains(QStringLiteral("IMA ADPCM")));
    EXPECT_EQ(l.cboTags.Text(), QStringLiteral("PCM"));

    l.cboTags.userSelected(l.cboTags.indexOf(QStringLiteral("IMA ADPCM")));
    ASSERT_TRUE(l.cboFormats.setText(QStringLiteral("22.050 kHz, 4 Bit, Mono")));
    click(QStringLiteral("Convert"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return l.lblCurrentTrack.Caption() == QLatin1String("Done."); }, 30000));
    EXPECT_FALSE(l.g_bError) << log().toStdString();
    const QString dest = out + QStringLiteral("/acm-mono.wav");
    const QJsonObject s = streamOf(dest);
    // 0x0011 is the WAVE format code for IMA ADPCM.
    EXPECT_EQ(s[QStringLiteral("codec_tag")].toString(), QStringLiteral("0x0011"));
    EXPECT_EQ(s[QStringLiteral("sample_rate")].toString(), QStringLiteral("22050"));
    // sox decodes the ADPCM file to raw signed 16-bit samples on stdout.
    const auto sox = qvtest::run(QStringLiteral("sox"), {dest, "-t", "raw", "-e", "signed", "-b", "16", "-"});
    EXPECT_EQ(sox.exitCode, 0) << sox.err.toStdString();
    // Up to one ADPCM block of padding at the end.
    EXPECT_NEAR(double(sox.out.size()) / 2 / 22050, 3.0, 0.1);
}

TEST_F(RealACMTest, ChoosingAnotherFileDuringAJobLeavesTheJobUndisturbed) {
    // A 60-second stereo tone at 44100 Hz, long enough that the job is still running when another
    // file is chosen.
    const QString source = cvtest::tone(QStringLiteral("acm-long.wav"), 60, 44100, 2);
    const QString other = cvtest::tone(QStringLiteral("acm-other.wav"), 1, 8000, 1);
    openReal(source);
    ACMConverterWindow& l = acm();
    l.cboBestAccordItem.AddItem(other);
    ASSERT_EQ(l.cboTags.Text(), QStringLiteral("PCM"));
    ASSERT_TRUE(l.cboFormats.setText(QStringLiteral("44.100 kHz, 16 Bit, Stereo")));
    click(QStringLiteral("Convert"));
    ASSERT_TRUE(l.Running());
    // Choosing a file during the job keeps PCM as the codec; the output below shows the job was
    // not disturbed.
    l.cboBestAccordItem.userSelected(l.cboBestAccordItem.indexOf(other));
    EXPECT_EQ(l.cboTags.Text(), QStringLiteral("PCM"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return l.lblCurrentTrack.Caption() == QLatin1String("Done."); }, 60000));
    EXPECT_FALSE(l.g_bError) << log().toStdString();
    // PCM to PCM at the same layout, so the decoded samples must match the source exactly.
    EXPECT_TRUE(cvtest::decodePcm(out + QStringLiteral("/acm-long.wav")) == cvtest::decodePcm(source));
}
