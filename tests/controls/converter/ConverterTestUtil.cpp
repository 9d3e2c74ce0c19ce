/*
 * Creates and inspects audio fixtures for the converter tests by running the external ffmpeg,
 * ffprobe and soxi tools through qvtest::run, and drives a cAudioConverter through one whole
 * conversion. Generated files go into one temporary folder that every helper shares for the life
 * of the test program. probe turns ffprobe's JSON into a Probe and can also time a full decode
 * through decodePcm. record turns the converter's signals into text events on an Outcome, and
 * convert relies on that: it connects first, then starts the conversion, then spins the event loop
 * until an end event arrives.
 */
#include "tests/controls/converter/ConverterTestUtil.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace cvtest {

QString fixtureDir() {
    // Because it is a static local, the folder is made on the first call and kept until the
    // program exits; QTemporaryDir replaces the XXXXXX and removes the folder at exit.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/qvconv-XXXXXX"));
    return dir.path();
}

QString tone(const QString& name, double seconds, int rate, int channels, const QStringList& extra) {
    const QString path = fixtureDir() + QLatin1Char('/') + name;
    // A file is made only once per name, so a later call with the same name but other arguments
    // returns the first file unchanged.
    if (QFile::exists(path)) return path;
    QStringList args{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                     QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2").arg(rate).arg(seconds)};
    // Stereo joins a 660 Hz sine to the 440 Hz one; any other count stays ffmpeg's mono sine
    // unless `extra` sets the channels.
    if (channels == 2)
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("sine=frequency=660:sample_rate=%1:duration=%2").arg(rate).arg(seconds)
             << QStringLiteral("-filter_complex") << QStringLiteral("amerge=inputs=2");
    args << extra << path;
    const auto r = qvtest::run(QStringLiteral("ffmpeg"), args);
    // EXPECT rather than ASSERT, so a failed generation still returns the path and the caller's
    // checks report the problem.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return path;
}

Probe probe(const QString& path, bool decode) {
    Probe p;
    const auto r = qvtest::run(QStringLiteral("ffprobe"),
                               {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_format"),
                                QStringLiteral("-show_streams"), QStringLiteral("-of"), QStringLiteral("json"), path});
    // If ffprobe fails, the Probe keeps its defaults, with ok false.
    if (r.exitCode != 0) return p;
    const QJsonObject root = QJsonDocument::fromJson(r.out).object();
    const QJsonObject format = root.value(QStringLiteral("format")).toObject();
    QJsonObject stream;
    for (const auto& s : root.value(QStringLiteral("streams")).toArray())
        if (s.toObject().value(QStringLiteral("codec_type")).toString() == QLatin1String("audio")) {
            stream = s.toObject();
            break;
        }
    if (stream.isEmpty()) return p;
    p.ok = true;
    p.codec = stream.value(QStringLiteral("codec_name")).toString();
    // ffprobe writes sample_rate and bit_rate as JSON strings but channels as a number, hence the
    // different conversions.
    p.sampleRate = stream.value(QStringLiteral("sample_rate")).toString().toInt();
    p.channels = stream.value(QStringLiteral("channels")).toInt();
    const QString sd = stream.value(QStringLiteral("duration")).toString();
    p.duration = sd.isEmpty() ? format.value(QStringLiteral("duration")).toString().toDouble() : sd.toDouble();
    if (stream.contains(QStringLiteral("duration_ts"))) p.durationTs = stream.value(QStringLiteral("duration_ts")).toInteger();
    p.bitRate = stream.value(QStringLiteral("bit_rate")).toString().toLongLong();
    // Container tags go in first and stream tags second, so a stream tag replaces a container tag
    // with the same lower-cased key.
    for (const QJsonObject& o : {format.value(QStringLiteral("tags")).toObject(), stream.value(QStringLiteral("tags")).toObject()})
        for (auto it = o.begin(); it != o.end(); ++it) p.tags.insert(it.key().toLower(), it.value());
    if (decode && p.sampleRate > 0 && p.channels > 0)
        p.decoded = double(decodePcm(path).size()) / (2.0 * p.channels * p.sampleRate);
    return p;
}

QByteArray decodePcm(const QString& path) {
    const auto r = qvtest::run(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"),
                                                          QStringLiteral("-i"), path, QStringLiteral("-f"),
                                                          QStringLiteral("s16le"), QStringLiteral("-")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out;
}

int64_t soxFrames(const QString& path) {
    const auto r = qvtest::run(QStringLiteral("soxi"), {QStringLiteral("-s"), path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out.trimmed().toLongLong();
}

void record(cAudioConverter& c, Outcome& o, QObject* context) {
    if (!context) context = &c;
    // The lambdas capture `o` by reference, so `o` has to outlive `context`, because that is what
    // cuts the connections.
    QObject::connect(&c, &cAudioConverter::Progress, context, [&o](int32_t p) { o.events << QStringLiteral("Progress %1").arg(p); });
    QObject::connect(&c, &cAudioConverter::Done, context, [&o] { o.events << QStringLiteral("Done"); });
    QObject::connect(&c, &cAudioConverter::Aborted, context, [&o] { o.events << QStringLiteral("Aborted"); });
    QObject::connect(&c, &cAudioConverter::Error, context, [&o](int32_t code, const QString& text) {
        o.events << QStringLiteral("Error %1").arg(code);
        o.code = code;
        o.text = text;
    });
}

Outcome convert(cAudioConverter& c, const QString& source, const QString& dest, int timeoutMs) {
    Outcome o;
    // `ctx` is destroyed on return, which disconnects the lambdas before the local Outcome they
    // write to goes away.
    QObject ctx;
    record(c, o, &ctx);
    // setSourceFile resets any range set earlier (the range test relies on this), so it is skipped
    // when the source name already matches.
    const bool keepRange = c.SourceFile() == source;
    if (!keepRange) c.setSourceFile(source);
    c.setDestFile(dest);
    EXPECT_EQ(c.StartConversion(), 0);
    // Every event has to arrive later through the event loop; none may be sent synchronously from
    // inside StartConversion.
    EXPECT_TRUE(o.events.isEmpty()) << "an event came from inside StartConversion";
    // qWaitFor runs the event loop until an event other than Progress is the last one recorded.
    EXPECT_TRUE(QTest::qWaitFor([&] { return o.ended(); }, timeoutMs)) << "no end event";
    return o;
}

QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace cvtest
