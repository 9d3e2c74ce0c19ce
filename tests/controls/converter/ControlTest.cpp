// The control's members and events: reading, codec lists, event order, abort and bad input.
#include "tests/controls/converter/ConverterTestUtil.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace cvtest;

// Opens three sources that differ in codec, channel count and sample depth, and checks that each
// OpenFile replaces the previous description. ReadTags is a separate call from OpenFile, and only
// it fills the tag getters. The ffmpeg-style options here write the title, artist, track and date
// tags.
TEST(ConverterReading, OpenFileDescribesTheFileAndReadTagsFillsTheTags) {
    const QString mp3 = tone(QStringLiteral("read.mp3"), 2.0, 22050, 1,
                             {QStringLiteral("-metadata"), QStringLiteral("title=Hello"), QStringLiteral("-metadata"),
                              QStringLiteral("artist=Me"), QStringLiteral("-metadata"), QStringLiteral("track=3"),
                              QStringLiteral("-metadata"), QStringLiteral("date=1999")});
    const QString u8 = tone(QStringLiteral("read8.wav"), 1.0, 8000, 2, {QStringLiteral("-c:a"), QStringLiteral("pcm_u8")});
    const QString flac24 = tone(QStringLiteral("read24.flac"), 1.0, 48000, 2, {QStringLiteral("-sample_fmt"), QStringLiteral("s32")});
    cAudioConverter c;
    ASSERT_EQ(c.OpenFile(mp3), 0);
    // The 80 ms tolerance allows for encoder padding around the requested 2.0 s, so any Duration
    // in 1920–2080 passes.
    EXPECT_NEAR(c.Duration(), 2000, 80);
    EXPECT_EQ(c.SampleRate(), 22050);
    EXPECT_EQ(c.Channels(), 1);
    EXPECT_EQ(c.BitsPerSample(), 16);
    ASSERT_EQ(c.ReadTags(mp3), 0);
    EXPECT_EQ(c.TagTitle(), QStringLiteral("Hello"));
    EXPECT_EQ(c.TagArtist(), QStringLiteral("Me"));
    EXPECT_EQ(c.TagTrack(), QStringLiteral("3"));
    EXPECT_EQ(c.TagYear(), QStringLiteral("1999"));
    EXPECT_EQ(c.TagAlbum(), QString());
    // The unsigned 8-bit stereo WAV must report 8 bits and 2 channels, not the mono layout of the
    // mp3 opened before it.
    ASSERT_EQ(c.OpenFile(u8), 0);
    EXPECT_EQ(c.BitsPerSample(), 8);
    EXPECT_EQ(c.Channels(), 2);
    // FLAC samples requested as s32 must be reported as 24 bits per sample.
    ASSERT_EQ(c.OpenFile(flac24), 0);
    EXPECT_EQ(c.BitsPerSample(), 24);
    // After CloseFile, Duration drops to 0.
    c.CloseFile();
    EXPECT_EQ(c.Duration(), 0);
    // A missing path makes both OpenFile and ReadTags return nonzero. The failed ReadTags also
    // leaves the title empty rather than keeping "Hello" from the earlier read.
    EXPECT_NE(c.OpenFile(qvtest::scratchDir() + QStringLiteral("/missing.mp3")), 0);
    EXPECT_NE(c.ReadTags(qvtest::scratchDir() + QStringLiteral("/missing.mp3")), 0);
    EXPECT_EQ(c.TagTitle(), QString());
    // DeInit does not retire the control: the next OpenFile works and reports the same rate as
    // before.
    c.DeInit();
    ASSERT_EQ(c.OpenFile(mp3), 0);
    EXPECT_EQ(c.SampleRate(), 22050);
    // 3725 s is 1 h, 2 min, 5 s, so the time renders as 01:02:05.
    EXPECT_EQ(cAudioConverter::SecondsToTime(3725).toString(QStringLiteral("HH:mm:ss")), QStringLiteral("01:02:05"));
    EXPECT_EQ(cAudioConverter::SecondsToTime(0).toString(QStringLiteral("HH:mm:ss")), QStringLiteral("00:00:00"));
}

// The tag and format lists arrive as signals, and the tests expect them to be emitted
// synchronously, before the Enum call returns its count.
TEST(ConverterLists, AcmTagsAndFormatsAreRaisedBeforeTheCallReturns) {
    cAudioConverter c;
    QStringList tags, formats;
    QObject::connect(&c, &cAudioConverter::ACMTagFound, [&](const QString& n) { tags << n; });
    QObject::connect(&c, &cAudioConverter::ACMFormatFound, [&](const QString& n) { formats << n; });
    // With flag 0 all six tags are listed, whatever the layout arguments are.
    EXPECT_EQ(c.EnumACMTags(1, 44100, 2, 16, 0), 6);
    EXPECT_EQ(tags, (QStringList{"PCM", "IMA ADPCM", "Microsoft ADPCM", "CCITT A-Law", "CCITT u-Law", "GSM 6.10"}));
    const int32_t count = c.EnumACMFormats(QStringLiteral("IMA ADPCM"));
    // The count EnumACMFormats returns equals the number of ACMFormatFound signals it emitted.
    EXPECT_EQ(count, formats.size());
    EXPECT_TRUE(formats.contains(QStringLiteral("22.050 kHz, 4 Bit, Mono")));
    formats.clear();
    c.EnumACMFormats(QStringLiteral("PCM"));
    // The PCM list starts at its lowest entry, 8 kHz 8-bit mono.
    EXPECT_EQ(formats.first(), QStringLiteral("8.000 kHz, 8 Bit, Mono"));
    EXPECT_TRUE(formats.contains(QStringLiteral("44.100 kHz, 16 Bit, Stereo")));
    formats.clear();
    c.EnumACMFormats(QStringLiteral("GSM 6.10"));
    EXPECT_TRUE(formats.contains(QStringLiteral("8.000 kHz, Mono")));
    formats.clear();
    // An empty tag name yields 0 and emits nothing.
    EXPECT_EQ(c.EnumACMFormats(QString()), 0);
    EXPECT_TRUE(formats.isEmpty());

    // Convertible only: the tags that can encode a source of that layout.
    struct Case {
        // This is the source layout passed to EnumACMTags, with the tag names expected back in
        // order.
        int rate, channels, bits;
        QStringList expect;
    };
    // Each row is a layout, with the tags that can encode it. In the rows shown, 48 kHz and 8-bit
    // sources leave only PCM, 8 kHz mono adds GSM 6.10, and an all-zero layout gives an empty
    // list.
    const Case cases[] = {
        {44100, 2, 16, {"PCM", "IMA ADPCM", "Microsoft ADPCM", "CCITT A-Law", "CCITT u-Law"}},
        {8000, 1, 16, {"PCM", "IMA ADPCM", "Microsoft ADPCM", "CCITT A-Law", "CCITT u-Law", "GSM 6.10"}},
        {48000, 2, 16, {"PCM"}},
        {44100, 2, 24, {"PCM", "IMA ADPCM", "Microsoft ADPCM", "CCITT A-Law", "CCITT u-Law"}},
        {22050, 1, 8, {"PCM"}},
        {0, 0, 0, {}},
    };
    for (const Case& k : cases) {
        tags.clear();
        // The return value must equal the length of the expected list, and the emitted names must
        // match it exactly.
        EXPECT_EQ(c.EnumACMTags(1, k.rate, k.channels, k.bits, 0x100000), k.expect.size());
        EXPECT_EQ(tags, k.expect) << k.rate << " " << k.channels << " " << k.bits;
    }
}

TEST(ConverterLists, WmaCodecsAndFormats) {
    cAudioConverter c;
    // Index 2 is one past the two codecs, so it returns an empty name.
    ASSERT_EQ(c.WMACodecCount(), 2);
    EXPECT_EQ(c.WMACodecName(0), QStringLiteral("Windows Media Audio 2"));
    EXPECT_EQ(c.WMACodecName(1), QStringLiteral("Windows Media Audio 1"));
    EXPECT_EQ(c.WMACodecName(2), QString());
    for (int codec = 0; codec < 2; ++codec) {
        // Both codecs must offer more than ten formats. The first format is the same for each, and
        // an index equal to the count is out of range and gives an empty name.
        ASSERT_GT(c.WMAFormatCount(codec), 10);
        EXPECT_EQ(c.WMAFormatName(codec, 0), QStringLiteral("128 kbps, 44.100 kHz, Stereo"));
        EXPECT_EQ(c.WMAFormatName(codec, c.WMAFormatCount(codec)), QString());
    }
    // A negative codec index gives a count of 0.
    EXPECT_EQ(c.WMAFormatCount(-1), 0);
}

// Chains three jobs from event handlers. The first succeeds, the second fails on a missing source,
// and the third is started from the Error handler. The test then checks event order and which
// output files exist.
TEST(ConverterEvents, ProgressThenOneEndAndTheNextStartsFromTheHandler) {
    const QString src = tone(QStringLiteral("events.wav"), 4.0);
    cAudioConverter c;
    // This format number is the one the tests pair with .mp3 destinations.
    c.setDestFormat(3);
    Outcome o;
    record(c, o);
    const QString first = qvtest::scratchDir() + QStringLiteral("/first.mp3");
    const QString second = qvtest::scratchDir() + QStringLiteral("/second.wav");
    const QString third = qvtest::scratchDir() + QStringLiteral("/third.wav");
    int ends = 0;
    // This handler only acts on the first Done. The third job also ends in Done, and it must not
    // start another job.
    QObject::connect(&c, &cAudioConverter::Done, [&] {
        if (++ends == 1) {
            // A modal question inside the handler: events keep flowing meanwhile.
            QEventLoop modal;
            QTimer::singleShot(30, &modal, &QEventLoop::quit);
            // The nested loop runs for 30 ms inside the handler, as a modal dialog would. The
            // control must tolerate events being processed while its own Done handler is still
            // active.
            modal.exec();
            c.setDestFormat(1);
            c.setSourceFile(qvtest::scratchDir() + QStringLiteral("/nothing.wav"));
            c.setDestFile(second);
            EXPECT_EQ(c.StartConversion(), 0);
            // StartConversion must not emit anything synchronously. Even a source that will fail
            // is reported later, so the last recorded event is still the first Done.
            EXPECT_EQ(o.events.last(), QStringLiteral("Done")) << "no event from inside StartConversion";
        }
    });
    // Only the second job raises Error, so this handler runs once and starts the third job.
    QObject::connect(&c, &cAudioConverter::Error, [&] {
        c.setSourceFile(src);
        c.setDestFile(third);
        EXPECT_EQ(c.StartConversion(), 0);
    });
    c.setSourceFile(src);
    c.setDestFile(first);
    ASSERT_EQ(c.StartConversion(), 0);
    // A second start while a job is running returns -1 and does not queue a job.
    EXPECT_EQ(c.StartConversion(), -1) << "one job at a time";
    // No event is delivered until the event loop runs, so nothing has been recorded yet.
    EXPECT_TRUE(o.events.isEmpty());
    // Two Done events mark the end of jobs one and three. The timeout is 60 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return o.events.count(QStringLiteral("Done")) == 2; }, 60000));
    // The 50 ms pause lets any stray event that would follow the last Done be recorded.
    QTest::qWait(50);
    // Job 1: rising progress up to 100, then Done. Job 2: Error. Job 3: progress, Done.
    int last = -1, ended = 0;
    for (const QString& e : o.events) {
        if (e.startsWith(QLatin1String("Progress"))) {
            // mid(9) skips "Progress" and one separator, so an entry like "Progress 42" yields 42.
            const int p = e.mid(9).toInt();
            EXPECT_GE(p, last) << e.toStdString();
            EXPECT_LE(p, 100);
            last = p;
        } else {
            // ended == 1 is the second job, which fails. It is exempt from reaching 100.
            if (ended != 1) {
                EXPECT_EQ(last, 100) << "progress reaches 100 before Done";
            }
            // Resetting to -1 lets the next job's progress start again from any value.
            last = -1;
            ++ended;
        }
    }
    EXPECT_EQ(ended, 3);
    EXPECT_EQ(o.events.filter(QRegularExpression(QStringLiteral("^(Done|Error|Aborted)"))),
              (QStringList{"Done", "Error 1", "Done"}));
    EXPECT_TRUE(QFile::exists(first));
    // The failed job leaves no output file. The other two jobs do produce theirs.
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_TRUE(QFile::exists(third));
}

// Aborts a 60 s conversion once progress reaches 5. It expects exactly one end event, Aborted, and
// no files left in the scratch folder.
TEST(ConverterEvents, AbortMidFileLeavesNothing) {
    const QString src = tone(QStringLiteral("long.wav"), 60.0);
    cAudioConverter c;
    c.setDestFormat(3);
    Outcome o;
    record(c, o);
    QObject::connect(&c, &cAudioConverter::Progress, [&](int32_t p) {
        if (p >= 5) c.AbortConversion();
    });
    const QString dest = qvtest::scratchDir() + QStringLiteral("/aborted.mp3");
    c.setSourceFile(src);
    c.setDestFile(dest);
    ASSERT_EQ(c.StartConversion(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return o.ended(); }, 60000));
    QTest::qWait(50);
    EXPECT_EQ(o.events.last(), QStringLiteral("Aborted"));
    EXPECT_EQ(o.events.filter(QRegularExpression(QStringLiteral("^(Done|Error|Aborted)"))).size(), 1);
    // Neither the destination nor any partial file may remain. The list of names is printed on
    // failure.
    EXPECT_TRUE(filesIn(qvtest::scratchDir()).isEmpty()) << filesIn(qvtest::scratchDir()).join(' ').toStdString();
    c.AbortConversion();  // nothing runs: no event
    QTest::qWait(20);
    EXPECT_EQ(o.events.last(), QStringLiteral("Aborted"));
}

// DeInit and destruction both stop a running job without raising Done, Error or Aborted. Neither
// leaves files behind.
TEST(ConverterEvents, DeInitStopsTheJobSilentlyAndTheControlWorksAgain) {
    const QString src = tone(QStringLiteral("long.wav"), 60.0);
    auto c = std::make_unique<cAudioConverter>();
    c->setDestFormat(3);
    Outcome o;
    record(*c, o);
    c->setSourceFile(src);
    c->setDestFile(qvtest::scratchDir() + QStringLiteral("/x.mp3"));
    ASSERT_EQ(c->StartConversion(), 0);
    // Waiting for the first event ensures the job is actually running before DeInit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !o.events.isEmpty(); }, 20000));
    c->DeInit();
    QTest::qWait(50);
    // DeInit stops the job without a terminal event.
    EXPECT_FALSE(o.ended());
    EXPECT_TRUE(filesIn(qvtest::scratchDir()).isEmpty());
    // The same instance can still open a file after DeInit.
    EXPECT_EQ(c->OpenFile(src), 0);
    // Destroying a control mid-job stops the job too.
    c->setDestFile(qvtest::scratchDir() + QStringLiteral("/y.mp3"));
    // The previous destination was set before DeInit, and the new one replaces it. StartConversion
    // must accept the job again.
    ASSERT_EQ(c->StartConversion(), 0);
    // Destroying the control mid-job must also cancel the job and delete its output.
    c.reset();
    QTest::qWait(20);
    EXPECT_TRUE(filesIn(qvtest::scratchDir()).isEmpty());
}

// Drives every kind of bad source, destination and option through a fresh control. Each must end
// in "Error <code>", with text that names the file, and must leave no output, no .part file and an
// unchanged source.
TEST(ConverterBadInput, EachEndsInErrorNamingTheFileAndLeavesNoOutput) {
    const QString dir = qvtest::scratchDir();
    const QString good = tone(QStringLiteral("good.wav"), 10.0);
    // Writes the given bytes under the scratch folder and returns the path. The QFile closes when
    // the lambda returns, so the data is on disk before use.
    auto write = [&](const QString& name, const QByteArray& data) {
        QFile f(dir + QLatin1Char('/') + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return f.fileName();
    };
    // Copies the first given number of bytes of a file into a new one. It is used to make
    // truncated WAV and mp3 sources.
    auto head = [&](const QString& from, const QString& name, qint64 bytes) {
        QFile f(from);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return write(name, f.read(bytes));
    };
    const QString taggedMp3 = tone(QStringLiteral("xing.mp3"), 10.0, 44100, 2,
                                   {QStringLiteral("-c:a"), QStringLiteral("libmp3lame")});
    const QString png = fixtureDir() + QStringLiteral("/picture.png");
    // A one-frame video image gives a source with no audio stream.
    qvtest::run(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                           QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                           QStringLiteral("testsrc=d=1"), QStringLiteral("-frames:v"),
                                           QStringLiteral("1"), png});
    QDir(dir).mkdir(QStringLiteral("out"));
    const QString outDir = dir + QStringLiteral("/out");
    QString readOnly = dir + QStringLiteral("/ro");
    QDir(dir).mkdir(QStringLiteral("ro"));
    // Only read and execute for the owner, so creating a file inside ro fails for that user.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    if (::access(QFile::encodeName(readOnly).constData(), W_OK) == 0) readOnly = QStringLiteral("/sys");  // root writes anywhere

    struct Case {
        const char* label;
        QString source, dest;
        std::function<void(cAudioConverter&)> setup;
        // This is the expected error number. In the table, 1 goes with unreadable sources, 2 with
        // destination folders, 3 with bad option values, and 4 with destination equal to source.
        int32_t code;
        QString named;  // what the text must name
    };
    auto none = [](cAudioConverter&) {};
    const QString out = outDir + QStringLiteral("/result.wav");
    const QList<Case> cases = {
        {"missing source", dir + "/missing.wav", out, none, 1, "missing.wav"},
        {"empty file", write("empty.wav", {}), out, none, 1, "empty.wav"},
        {"truncated wav", head(good, "cut.wav", 100000), out, none, 1, "cut.wav"},
        {"truncated wav header", head(good, "stub.wav", 30), out, none, 1, "stub.wav"},
        {"truncated mp3", head(taggedMp3, "cut.mp3", 40000), out, none, 1, "cut.mp3"},
        {"text named mp3", write("text.mp3", "Just some words.\nNothing to hear.\n"), out, none, 1, "text.mp3"},
        {"no audio stream", png, out, none, 1, "picture.png"},
        {"no such folder", good, dir + "/nowhere/result.wav", none, 2, "nowhere"},
        {"read-only folder", good, readOnly + "/result.wav", none, 2, "result.wav"},
        {"same file", good, good, none, 4, "good.wav"},
        {"wav bits", good, out, [](cAudioConverter& c) { c.SetWAVOptions(WavFormatParams{44100, 2, 24}); }, 3, "result.wav"},
        {"wav channels", good, out, [](cAudioConverter& c) { c.SetWAVOptions(WavFormatParams{44100, 3, 16}); }, 3, "result.wav"},
        {"mp3 bitrate", good, out,
         [](cAudioConverter& c) {
             Mp3FormatParams p = converter::EncoderSettings::defaultMp3();
             // 130 is not among the bitrates offered, so the options are rejected with code 3.
             p.lBitrate = 130;
             c.setDestFormat(3);
             c.SetMP3Options(p);
         },
         3, "result.wav"},
        {"mp3 bitrate for rate", good, out,
         [](cAudioConverter& c) {
             Mp3FormatParams p = converter::EncoderSettings::defaultMp3();
             // Changing only the sample rate to 8000 leaves the default bitrate paired with a rate
             // it doesn't fit.
             p.lSampleRate = 8000;
             c.setDestFormat(3);
             c.SetMP3Options(p);
         },
         3, "result.wav"},
        {"mp3 vbr limits", good, out,
         [](cAudioConverter& c) {
             Mp3FormatParams p = converter::EncoderSettings::defaultMp3();
             p.lVBRMethod = 4;
             // A VBR maximum of 19 is rejected once a VBR method is selected.
             p.lVBRMaxBitrate = 19;
             c.setDestFormat(3);
             c.SetMP3Options(p);
         },
         3, "result.wav"},
        {"acm format", good, out, [](cAudioConverter& c) { c.setDestFormat(2); c.SetACMOptions("IMA ADPCM", "96 kHz"); }, 3, "result.wav"},
        {"acm empty", good, out, [](cAudioConverter& c) { c.setDestFormat(2); c.SetACMOptions({}, {}); }, 3, "result.wav"},
        {"wma format", good, out, [](cAudioConverter& c) { c.setDestFormat(4); c.SetWMAOptions({0, 99}); }, 3, "result.wav"},
        {"ogg quality", good, out, [](cAudioConverter& c) { c.setDestFormat(5); c.SetOGGOptions({0, 0, 101}); }, 3, "result.wav"},
        {"ogg mode", good, out, [](cAudioConverter& c) { c.setDestFormat(5); c.SetOGGOptions({1, 128, 0}); }, 3, "result.wav"},
        {"ape level", good, out, [](cAudioConverter& c) { c.setDestFormat(6); c.SetAPEOptions(7); }, 3, "result.wav"},
        {"format number", good, out, [](cAudioConverter& c) { c.setDestFormat(9); }, 3, "result.wav"},
        {"range start", good, out, [](cAudioConverter& c) { c.setRangeStart(-1); }, 3, "result.wav"},
        {"range after end", good, out, [](cAudioConverter& c) { c.setRangeStart(60); }, 1, "good.wav"},
    };
    // A snapshot of the source bytes, compared after all cases to prove that no case wrote to it.
    QFile g(good);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QByteArray goodBytes = g.readAll();
    g.close();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        cAudioConverter c;
        c.setSourceFile(k.source);
        k.setup(c);
        const Outcome o = convert(c, k.source, k.dest);
        // ASSERT stops the loop at the first case that ends differently. The full text is printed.
        ASSERT_EQ(o.last(), QStringLiteral("Error %1").arg(k.code)) << o.text.toStdString();
        EXPECT_TRUE(o.text.contains(k.named)) << o.text.toStdString();
        // In the "same file" case the destination is the existing source, so only other
        // destinations must be absent.
        EXPECT_FALSE(QFile::exists(k.dest) && k.dest != good);
        EXPECT_TRUE(filesIn(outDir).isEmpty());
        // No temporary .part file may survive a failed run anywhere in the scratch folder.
        EXPECT_TRUE(filesIn(dir).filter(QStringLiteral(".part")).isEmpty());
    }
    QFile again(good);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_TRUE(again.readAll() == goodBytes) << "the source is untouched";
}

TEST(ConverterDestination, NamesAsLongAsTheFolderTakesStillConvert) {
    const QString src = tone(QStringLiteral("longname.wav"), 0.5);
    // 255 bytes each: plain letters, and two-byte characters that count double on disk.
    for (const QString& name : {QString(251, QLatin1Char('x')) + QStringLiteral(".wav"),
                                QString(125, QChar(0xE9)) + QStringLiteral("a.wav")}) {
        // This guards the premise: both names must encode to exactly 255 bytes.
        ASSERT_EQ(QFile::encodeName(name).size(), 255);
        cAudioConverter c;
        const QString dest = qvtest::scratchDir() + QLatin1Char('/') + name;
        const Outcome o = convert(c, src, dest);
        ASSERT_EQ(o.last(), QStringLiteral("Done")) << o.text.toStdString();
        // The output must be readable, not just present, and the temporary name must be gone.
        EXPECT_TRUE(probe(dest).ok);
        EXPECT_EQ(filesIn(qvtest::scratchDir()).filter(QStringLiteral(".part")), QStringList());
    }
}

// Lossless APE: whatever the level, the file decodes (with its CRC checks on) to the source's
// samples, at the source's depth.
TEST(ConverterApe, WavToApeDecodesBitExactAtEveryLevel) {
    struct Source {
        QString file;
        const char* pcm;
        int bits;
    };
    // Each source comes with the raw PCM format ffmpeg should decode it to and its bit depth.
    const Source sources[] = {
        {tone(QStringLiteral("ape16.wav"), 1.5), "s16le", 16},
        {tone(QStringLiteral("ape8.wav"), 1.0, 22050, 1, {QStringLiteral("-c:a"), QStringLiteral("pcm_u8")}), "u8", 8},
        {tone(QStringLiteral("ape24.flac"), 1.0, 48000, 2, {QStringLiteral("-sample_fmt"), QStringLiteral("s32")}), "s32le", 24},
    };
    // Decodes to raw PCM on stdout with CRC checking and "explode", so any stream error fails the
    // decode. Any stderr text also fails the expectation.
    auto decode = [](const QString& path, const char* pcm) {
        const auto r = qvtest::run(QStringLiteral("ffmpeg"),
                                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-err_detect"),
                                    QStringLiteral("crccheck+explode"), QStringLiteral("-i"), path, QStringLiteral("-f"),
                                    QString::fromLatin1(pcm), QStringLiteral("-")});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        return r.out;
    };
    for (const Source& s : sources) {
        const QByteArray want = decode(s.file, s.pcm);
        ASSERT_FALSE(want.isEmpty());
        // 16-bit sources try all five levels, 0 to 4. The 8- and 24-bit sources try only the
        // lowest and highest.
        const QList<int> levels = s.bits == 16 ? QList<int>{0, 1, 2, 3, 4} : QList<int>{0, 4};
        for (int level : levels) {
            cAudioConverter c;
            c.setDestFormat(6);
            c.SetAPEOptions(level);
            // The name depends only on the level, so each source overwrites the files of the one
            // before.
            const QString dest = qvtest::scratchDir() + QStringLiteral("/out%1.ape").arg(level);
            const Outcome o = convert(c, s.file, dest);
            ASSERT_EQ(o.last(), QStringLiteral("Done")) << o.text.toStdString();
            const Probe p = probe(dest);
            EXPECT_EQ(p.codec, QStringLiteral("ape"));
            // The encoded file must decode to the same bytes as the source, which shows the round
            // trip kept every sample.
            EXPECT_TRUE(decode(dest, s.pcm) == want) << s.file.toStdString() << " at level " << level;
        }
    }
    // No .part file may be left after the successful runs.
    EXPECT_EQ(filesIn(qvtest::scratchDir()).filter(QStringLiteral(".part")), QStringList());
}
