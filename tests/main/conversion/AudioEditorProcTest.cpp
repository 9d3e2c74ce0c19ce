// The one-file conversion window's logic over the real conversion control: what it hands the
// control for each destination format, its tag placeholders, and how it follows the control's
// events.
#include "controls/converter/cAudioConverter.h"
#include "controls/joiner/cAudioJoin.h"
#include "main/conversion/AudioEditorProcWindow.h"
#include "main/jobs/DestinationFormat.h"
#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cstring>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using Window = AudioEditorProcWindow;

namespace {

// Fixture around one window bound to the `progress` range model. The window's timer switch and
// unload hook are replaced with recorders, so tests can count them without a real form.
class OneFileWindow : public testing::Test {
protected:
    // Loads the edition profile and resets the global option and format settings the window reads.
    // One test's values then cannot leak into the next; the window's timer and unload hooks are
    // then wired to the fixture's counters.
    void SetUp() override {
        mdlModes::LoadEditionProfile();
        TargetAudioFormat = tTargetAudioFormat{};
        ProgramOptions = tProgramOptions{};
        // Each call is appended in order, so the list shows both how often the timer was switched
        // and which way.
        window.setTimer = [this](bool on) { timerCalls << on; };
        window.unloadWindow = [this] { ++unloads; };
    }
    // Resets the globals again so tests in other suites also start from defaults.
    void TearDown() override {
        TargetAudioFormat = tTargetAudioFormat{};
        ProgramOptions = tProgramOptions{};
    }
    // The window converting with a target, as the Text To Speech window sets it up.
    void target(const QString& text) { m_target = text; }
    // Paths in the shared scratch directory; the named file need not exist.
    QString scratch(const QString& name) const { return QDir(qvtest::scratchDir()).filePath(name); }

    controls::gui::RangeModel progress;
    std::optional<QString> m_target;
    // The window holds on to `progress`, so `progress` must stay declared above it: members are
    // built in declaration order.
    Window window{progress};
    // The window's own converter control, reached directly so tests can read what the window
    // handed it and emit its signals.
    cAudioConverter& control = window.cAudioConverter1;
    QList<bool> timerCalls;
    int unloads = 0;
};

// Only an outcome that is present and is Error counts. A window with no outcome yet is not failed.
bool failed(const Window& w) { return w.Outcome() && w.Outcome()->result == commands::ToolResult::Error; }

// ffprobe's view of a file: the first stream and the format's tags.
QJsonObject probe(const QString& path) {
    // Runs ffprobe with JSON output of streams and format. A non-zero exit is recorded as a
    // failure, but the parsed object, possibly empty, is still returned.
    const qvtest::RunResult r = qvtest::run(QStringLiteral("ffprobe"),
                                            {"-v", "error", "-print_format", "json", "-show_streams", "-show_format", path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out).object();
}

}  // namespace

// Each setting gets a distinct value, so a field copied into the wrong slot of a record shows up
// as a wrong number.
TEST_F(OneFileWindow, EachFormatGetsItsRecordFromTheTargetFormatSettings) {
    tTargetAudioFormat& f = TargetAudioFormat;
    f.g_lSamplesWAV = 22050;
    // The channel setting is a list index: 0 is handed on as 1 channel, and 1 as 2.
    f.g_lChannelsWAV = 0;
    f.g_lBitrateWAV = 8;
    f.g_sACMTag = QStringLiteral("IMA ADPCM");
    f.g_sACMFormat = QStringLiteral("22.050 kHz, 4 Bit, Mono");
    f.g_lMP3ABRBitrate = 112;
    f.g_lMP3Bitrate = 160;
    f.g_bMP3Copyright = true;
    f.g_lMP3Mode = 3;
    f.g_lMP3Samplerate = 32000;
    f.g_lMP3Quality = 2;
    f.g_bMP3VBRForceMinBitrate = true;
    f.g_lMP3MinBitrate = 4;
    f.g_lMP3MaxBitrate = 15;
    f.g_lMP3VBRQuality = 7;
    f.g_lWMACodec = 1;
    f.g_lWMAFormat = 18;
    f.g_lOGGQuality = 63;
    f.g_lOGGBitNom = 192;
    f.g_lAPELevel = 3;

    // WAV: the channel setting is a list position, one less than the channels.
    target(QStringLiteral("WAV - Waveform Audio Format (*.wav)"));
    // SetDestination reads TargetAudioFormat at each call. Changing `f` and calling again, as
    // below, picks up the new value without rebuilding anything.
    window.SetDestination(*m_target);
    EXPECT_EQ(control.DestFormat(), 1);
    EXPECT_EQ(control.WAVOptions().lSampleRate, 22050);
    EXPECT_EQ(control.WAVOptions().iChannels, 1);
    EXPECT_EQ(control.WAVOptions().iBits, 8);
    f.g_lChannelsWAV = 1;
    window.SetDestination(*m_target);
    EXPECT_EQ(control.WAVOptions().iChannels, 2);

    target(QStringLiteral("ACM - Waveform ACM Codecs (*.wav)"));
    window.SetDestination(*m_target);
    EXPECT_EQ(control.DestFormat(), 2);
    EXPECT_EQ(control.ACMTag(), QStringLiteral("IMA ADPCM"));
    EXPECT_EQ(control.ACMFormat(), QStringLiteral("22.050 kHz, 4 Bit, Mono"));

    // MP3, the key in lower case: each field from its setting; VBR method 0 with neither flag.
    target(QStringLiteral("mp3 - MPEG-1 Audio Layer 3 (*.mp3)"));
    // The lower-case key still selects format 3, so matching the key ignores case.
    window.SetDestination(*m_target);
    EXPECT_EQ(control.DestFormat(), 3);
    Mp3FormatParams mp3 = control.MP3Options();
    EXPECT_EQ(mp3.lABRBitrate, 112);
    EXPECT_EQ(mp3.lBitrate, 160);
    EXPECT_EQ(mp3.bCopyright, -1);
    EXPECT_EQ(mp3.bErrorProtection, 0);
    EXPECT_EQ(mp3.lMode, 3);
    EXPECT_EQ(mp3.lSampleRate, 32000);
    EXPECT_EQ(mp3.lQuality, 2);
    EXPECT_EQ(mp3.lVBRMethod, 0);
    EXPECT_EQ(mp3.bVBRForceMinBitrate, -1);
    EXPECT_EQ(mp3.lVBRMinBitrate, 4);
    EXPECT_EQ(mp3.lVBRMaxBitrate, 15);
    EXPECT_EQ(mp3.lVBRQuality, 7);
    EXPECT_EQ(mp3.bWriteVBRTag, 0);
    // The VBR tag alone gives method 4; with average bitrate as well, 3, and the tag stays on.
    f.g_bMP3VBRTag = true;
    window.SetDestination(*m_target);
    EXPECT_EQ(control.MP3Options().lVBRMethod, 4);
    EXPECT_EQ(control.MP3Options().bWriteVBRTag, -1);
    // Average bitrate is added on top of the VBR tag, so both flags are on for the next call.
    f.g_bMP3ABR = true;
    window.SetDestination(*m_target);
    EXPECT_EQ(control.MP3Options().lVBRMethod, 3);
    EXPECT_EQ(control.MP3Options().bWriteVBRTag, -1);

    target(QStringLiteral("WMA - Windows Media Audio files (*.wma)"));
    window.SetDestination(*m_target);
    EXPECT_EQ(control.DestFormat(), 4);
    EXPECT_EQ(control.WMAOptions().lCodec, 1);
    EXPECT_EQ(control.WMAOptions().lFormat, 18);

    // OGG: quality mode hands the quality alone, bitrate mode the nominal bitrate alone.
    target(QStringLiteral("OGG - Ogg Media Format (*.ogg)"));
    window.SetDestination(*m_target);
    EXPECT_EQ(control.DestFormat(), 5);
    EXPECT_EQ(control.OGGOptions().lMode, 0);
    EXPECT_EQ(control.OGGOptions().lBitrate, 0);
    EXPECT_EQ(control.OGGOptions().lQuality, 63);
    // Bitrate mode zeroes the quality that quality mode had passed, so only one of the two values
    // is ever non-zero.
    f.g_bOGGBitrate = true;
    window.SetDestination(*m_target);
    EXPECT_EQ(control.OGGOptions().lMode, 2);
    EXPECT_EQ(control.OGGOptions().lBitrate, 192);
    EXPECT_EQ(control.OGGOptions().lQuality, 0);

    // APE gets format 6, with the compression level passed as a plain integer.
    target(QStringLiteral("APE - Monkey 's Audio (*.ape)"));
    window.SetDestination(*m_target);
    EXPECT_EQ(control.DestFormat(), 6);
    EXPECT_EQ(control.APEOptions(), 3);
}

// Texts that name no format leave the control's format and records alone, yet the tags are still
// expanded and set.
TEST_F(OneFileWindow, ATextNamingNoFormatSetsTheTagsButNoFormat) {
    // Tag settings with placeholders show that expansion happens in the window before the control
    // sees them.
    ProgramOptions.g_sTagArtist = QStringLiteral("[PROG_NAME]");
    ProgramOptions.g_sTagTrack = QStringLiteral("[TRACK_NUM]");
    ProgramOptions.g_sTagSong = QStringLiteral("Speech");
    // Snapshot of the WAV record, to prove no WAV options are written for these texts.
    const WavFormatParams before = control.WAVOptions();
    // The cases are an empty text, an unknown key, and a key cut short: "MP" alone does not match
    // MP3.
    for (const QString& text : {QString(), QStringLiteral("XYZ - nothing"), QStringLiteral("MP")}) {
        SCOPED_TRACE(text.toStdString());
        // A non-default format is set before each round, so any write by the window would change
        // it.
        control.setDestFormat(5);
        target(text);
        // The destination ends in .mp3, but the format stays 5: the file name's extension does not
        // pick the format.
        window.ConvertFile(scratch(QStringLiteral("none.wav")), scratch(QStringLiteral("out.mp3")), m_target);
        // ConvertX starts the conversion at once, without waiting for a timer tick.
        window.ConvertX();
        EXPECT_EQ(control.DestFormat(), 5);
        EXPECT_EQ(control.WAVOptions().lSampleRate, before.lSampleRate);
        // [PROG_NAME] becomes the program's name and [TRACK_NUM] becomes "1"; plain text passes
        // through unchanged.
        EXPECT_EQ(control.TagArtist(), QStringLiteral("Quillvox"));
        EXPECT_EQ(control.TagTrack(), QStringLiteral("1"));
        EXPECT_EQ(control.TagTitle(), QStringLiteral("Speech"));
        // The missing source ends in the control's error.
        ASSERT_TRUE(QTest::qWaitFor([&] { return failed(window); }, 10000));
    }
}

TEST_F(OneFileWindow, TagPlaceholders) {
    // A UK English locale gives day/month/year dates and 24-hour times. The injected clock fixes
    // every value a placeholder can take.
    window.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    window.now = [] { return QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4)); };
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"[PROG_NAME] [TRACK_NUM]", "Quillvox 1"},
        {"[DATE] and [DATE]", "07/03/2026 and 07/03/2026"},
        {"[TIME]", "09:05:04"},
        {"[YEAR]-[PROG_VERSION]", "2026-1.2"},
        {"Plain text", "Plain text"},
        {"[prog_name] [ITEM_NAME] [RANGE]", "[prog_name] [ITEM_NAME] [RANGE]"},
    };
    // Each text is expanded on its own. Only upper-case placeholders match, every occurrence is
    // replaced, and unknown or lower-case ones stay as written. For example, 9:05:04 is shown as
    // "09:05:04".
    for (const auto& c : cases) EXPECT_EQ(window.CreateID3TagsString(QLatin1String(c.text)), QLatin1String(c.expected));
}

TEST_F(OneFileWindow, EventsMoveTheBarAndTheLabelAndGiveTheOutcome) {
    std::optional<commands::ToolOutcome> reported;
    // Records what the window reports to its caller, so the test can tell when, and how often,
    // that report happens.
    window.finished = [&](const commands::ToolOutcome& o) { reported = o; };
    EXPECT_EQ(window.lblCurrentTrack.Caption(), QStringLiteral("Preparing..."));
    // Without a target, ConvertFile only switches the timer on; nothing is converted here.
    window.ConvertFile(QStringLiteral("a.wav"), QStringLiteral("b.wav"));
    EXPECT_TRUE(window.TimerOn());
    // The control's signals are emitted by hand, so no real conversion runs in this test.
    emit control.Progress(37);
    EXPECT_EQ(progress.Value(), 37);
    // 0 and below leave the bar where it was.
    emit control.Progress(0);
    emit control.Progress(-4);
    EXPECT_EQ(progress.Value(), 37);

    // An error stays on show: its text, then the code in parentheses; the window stays open.
    emit control.Error(5, QStringLiteral("Encoding failed"));
    // The message and the code are joined with no space between them: "Encoding failed" and 5 give
    // "Encoding failed(5)".
    EXPECT_EQ(window.lblCurrentTrack.Caption(), QStringLiteral("Encoding failed(5)"));
    EXPECT_FALSE(window.TimerOn());
    EXPECT_EQ(unloads, 0);
    ASSERT_TRUE(failed(window));
    EXPECT_EQ(window.Outcome()->text, QStringLiteral("Encoding failed(5)"));

    // A later Done replaces the Error outcome and unloads the window. The outcome always follows
    // the last event received.
    emit control.Done();
    EXPECT_EQ(window.lblCurrentTrack.Caption(), QStringLiteral("Done."));
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(window.Outcome()->result, commands::ToolResult::Done);

    // Aborted after Done again replaces the outcome and unloads a second time.
    emit control.Aborted();
    EXPECT_EQ(window.lblCurrentTrack.Caption(), QStringLiteral("Aborted."));
    EXPECT_EQ(unloads, 2);
    EXPECT_EQ(window.Outcome()->result, commands::ToolResult::Aborted);
    // `unloadWindow` only bumps the fixture's counter here, so the real Unload, which reports, has
    // not run yet.
    EXPECT_FALSE(reported);  // told once, when the window unloads

    // A window closed before any end counts as aborted, and says so once.
    window.ConvertFile(QStringLiteral("a.wav"), QStringLiteral("b.wav"));
    EXPECT_FALSE(window.Outcome());
    // Unloading with no outcome reports Aborted.
    window.Unload();
    ASSERT_TRUE(reported);
    EXPECT_EQ(reported->result, commands::ToolResult::Aborted);
    reported.reset();
    // A second Unload reports nothing, so the caller hears only once.
    window.Unload();
    EXPECT_FALSE(reported);
}

TEST_F(OneFileWindow, APlainCallAfterAFailedOneGivesAWaveWithoutTags) {
    // WAV settings of 16 kHz, channel index 1 (2 channels) and 16 bits, which the probe at the end
    // checks.
    TargetAudioFormat.g_lSamplesWAV = 16000;
    TargetAudioFormat.g_lChannelsWAV = 1;
    TargetAudioFormat.g_lBitrateWAV = 16;
    // The artist placeholder is set, so any tag written by the plain call would show.
    ProgramOptions.g_sTagArtist = QStringLiteral("[PROG_NAME]");
    const QString source = scratch(QStringLiteral("source.mp3"));
    // ffmpeg's lavfi sine source is single-channel. This builds a 1-second, 22050 Hz MP3 that the
    // plain call must resample to 16000 Hz and widen to stereo.
    const auto made = qvtest::run(QStringLiteral("ffmpeg"), {"-v", "error", "-f", "lavfi", "-i",
                                                             "sine=frequency=440:sample_rate=22050:duration=1",
                                                             "-c:a", "libmp3lame", "-b:a", "32k", source});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();

    // The speech conversion fails (its source is missing) and its window is closed.
    target(QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)"));
    window.ConvertFile(scratch(QStringLiteral("missing.wav")), scratch(QStringLiteral("speech.mp3")), m_target);
    // Calls the timer's handler by hand. This starts the conversion that ConvertFile only queued.
    window.Timer1_Timer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed(window); }, 10000));
    // The caption must end in a code in parentheses, with something other than "(" before it, so
    // the message is not empty.
    EXPECT_TRUE(window.lblCurrentTrack.Caption().contains(QRegularExpression(QStringLiteral("[^(]\\(\\d+\\)$"))))
        << window.lblCurrentTrack.Caption().toStdString();
    window.Unload();

    // The analyser's call sets no target: a plain wave with the WAV settings, no tags.
    controls::gui::RangeModel bar;
    // A fresh window on its own bar. Its unload hook does nothing, so its end closes nothing here.
    Window next(bar);
    next.unloadWindow = [] {};
    const QString dest = scratch(QStringLiteral("tmpeditor.wav"));
    // No target argument: format 1 and no tags, even though the artist setting still holds a
    // placeholder.
    next.ConvertFile(source, dest);
    next.Timer1_Timer();
    EXPECT_EQ(next.cAudioConverter1.DestFormat(), 1);
    EXPECT_TRUE(next.cAudioConverter1.TagArtist().isEmpty());
    // A real encode runs, so the wait is longer than for the error above.
    ASSERT_TRUE(QTest::qWaitFor([&] { return next.Outcome().has_value(); }, 20000));
    ASSERT_EQ(next.Outcome()->result, commands::ToolResult::Done) << next.lblCurrentTrack.Caption().toStdString();
    const QJsonObject info = probe(dest);
    const QJsonObject stream = info[QStringLiteral("streams")].toArray().first().toObject();
    // The source's 22050 Hz mono becomes 16-bit little-endian PCM at 16000 Hz with 2 channels,
    // taken only from the WAV settings.
    EXPECT_EQ(stream[QStringLiteral("codec_name")].toString(), QStringLiteral("pcm_s16le"));
    EXPECT_EQ(stream[QStringLiteral("sample_rate")].toString(), QStringLiteral("16000"));
    EXPECT_EQ(stream[QStringLiteral("channels")].toInt(), 2);
    EXPECT_TRUE(info[QStringLiteral("format")].toObject()[QStringLiteral("tags")].toObject().isEmpty());
}

TEST(DestinationFormatMapping, ToolWindowsCountAnyOtherTextAsWaveAndLogTheFormat) {
    // SetToolDestination is called with this recorder as well as with cAudioConverter and
    // cAudioJoin, so it takes any object with these setters. Each call is logged as a line of
    // text.
    struct Recorder {
        QStringList calls;
        void setDestFormat(int32_t f) { calls << QStringLiteral("format %1").arg(f); }
        void SetWAVOptions(const WavFormatParams& p) { calls << QStringLiteral("wav %1").arg(p.lSampleRate); }
        void SetACMOptions(QString& tag, QString& format) { calls << QStringLiteral("acm ") + tag + u'/' + format; }
        void SetMP3Options(const Mp3FormatParams& p) { calls << QStringLiteral("mp3 %1").arg(p.lBitrate); }
        void SetWMAOptions(const WmaFormatParams& p) { calls << QStringLiteral("wma %1").arg(p.lFormat); }
        void SetOGGOptions(const OggFormatParams& p) { calls << QStringLiteral("ogg %1").arg(p.lQuality); }
        void SetAPEOptions(const int32_t& level) { calls << QStringLiteral("ape %1").arg(level); }
    };
    TargetAudioFormat = tTargetAudioFormat{};
    TargetAudioFormat.g_lSamplesWAV = 44100;
    // An empty or unknown text falls back to format 1 and logs as WAV; the six known texts map to
    // 1 through 6.
    const struct {
        const char* text;
        int32_t format;
        const char* log;
    } cases[] = {
        {"WAV - Waveform Audio Format (*.wav)", 1, "Destination format: WAV"},
        {"ACM - Waveform ACM Codecs (*.wav)", 2, "Destination format: ACM WAV"},
        {"MP3 - MPEG-1 Audio Layer 3 (*.mp3)", 3, "Destination format: MP3"},
        {"WMA - Windows Media Audio files (*.wma)", 4, "Destination format: WMA"},
        {"OGG - Ogg Media Format (*.ogg)", 5, "Destination format: OGG"},
        {"APE - Monkey 's Audio (*.ape)", 6, "Destination format: APE"},
        {"", 1, "Destination format: WAV"},
        {"FLAC", 1, "Destination format: WAV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Recorder r;
        QStringList log;
        // Returns the format number. The lambda collects every log line the call writes.
        EXPECT_EQ(DestinationFormat::SetToolDestination(r, QLatin1String(c.text), [&](const QString& l) { log << l; }), c.format);
        // Exactly two calls each time: the format first, then the one matching options setter.
        ASSERT_EQ(r.calls.size(), 2);
        EXPECT_EQ(r.calls[0], QStringLiteral("format %1").arg(c.format));
        EXPECT_EQ(log, QStringList{QLatin1String(c.log)});
    }
    // The one-file window's form leaves the control alone for such a text.
    Recorder r;
    // SetDestination returns 0 and calls nothing for an unknown text, where SetToolDestination
    // would fall back to WAV.
    EXPECT_EQ(DestinationFormat::SetDestination(r, QStringLiteral("FLAC")), 0);
    EXPECT_TRUE(r.calls.isEmpty());
    // Resets the global so later tests see defaults.
    TargetAudioFormat = tTargetAudioFormat{};
}

TEST(DestinationFormatMapping, TheConverterAndTheJoinerAreFilledAlike) {
    TargetAudioFormat = tTargetAudioFormat{};
    TargetAudioFormat.g_lSamplesWAV = 22050;
    TargetAudioFormat.g_lChannelsWAV = 0;
    TargetAudioFormat.g_lBitrateWAV = 8;
    TargetAudioFormat.g_lMP3Bitrate = 192;
    TargetAudioFormat.g_sACMTag = QStringLiteral("IMA ADPCM");
    TargetAudioFormat.g_sACMFormat = QStringLiteral("22.050 kHz, 4 Bit, Mono");
    TargetAudioFormat.g_lOGGQuality = 70;
    TargetAudioFormat.g_lAPELevel = 3;
    // Three-letter keys alone are enough to select a format; "other" takes the WAV fallback.
    for (const char* text : {"WAV", "ACM", "MP3", "WMA", "OGG", "APE", "other"}) {
        SCOPED_TRACE(text);
        cAudioConverter converter;
        cAudioJoin joiner;
        const auto noLog = [](const QString&) {};
        const int32_t format = DestinationFormat::SetToolDestination(converter, QLatin1String(text), noLog);
        EXPECT_EQ(DestinationFormat::SetToolDestination(joiner, QLatin1String(text), noLog), format);
        const converter::EncoderSettings& a = converter.encoderSettings();
        const converter::EncoderSettings& b = joiner.encoderSettings();
        EXPECT_EQ(a.destFormat, format);
        EXPECT_EQ(b.destFormat, format);
        // Every options record is compared byte for byte, including those of formats not chosen.
        // The two controls must therefore start from the same contents and be filled the same way.
        EXPECT_EQ(std::memcmp(&a.wav, &b.wav, sizeof a.wav), 0);
        EXPECT_EQ(std::memcmp(&a.mp3, &b.mp3, sizeof a.mp3), 0);
        EXPECT_EQ(std::memcmp(&a.wma, &b.wma, sizeof a.wma), 0);
        EXPECT_EQ(std::memcmp(&a.ogg, &b.ogg, sizeof a.ogg), 0);
        EXPECT_EQ(a.acmTag, b.acmTag);
        EXPECT_EQ(a.acmFormat, b.acmFormat);
        EXPECT_EQ(a.apeLevel, b.apeLevel);
    }
    cAudioJoin joiner;
    DestinationFormat::SetToolDestination(joiner, QStringLiteral("WAV - Waveform Audio Format (*.wav)"), {});
    // A joiner on its own: channel index 0 becomes 1 channel, and the rate and bits are passed as
    // set.
    EXPECT_EQ(joiner.WAVOptions().lSampleRate, 22050);
    EXPECT_EQ(joiner.WAVOptions().iChannels, 1);
    EXPECT_EQ(joiner.WAVOptions().iBits, 8);
    // The bare "ACM" key selects format 2 and copies the tag into the joiner.
    DestinationFormat::SetToolDestination(joiner, QStringLiteral("ACM"), {});
    EXPECT_EQ(joiner.ACMTag(), QStringLiteral("IMA ADPCM"));
    EXPECT_EQ(joiner.DestFormat(), 2);
    TargetAudioFormat = tTargetAudioFormat{};
}
