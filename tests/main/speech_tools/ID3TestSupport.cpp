/*
 * Gives the ID3 tests small file helpers, the tagless tone fixture, a way to capture a raised
 * error, a decoder for a version 2 tag's standard size, and wrappers that run the eyeD3 and
 * mutagen Python scripts through qvtest::run and parse their JSON output. Failures are reported
 * through gtest expectations and assertions, so a helper returns an empty or false value and lets
 * the calling test go on.
 */
#include "tests/main/speech_tools/ID3TestSupport.h"

#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>

namespace id3test {

namespace {
// eyeD3 and mutagen are modules of the distribution's own interpreter.
const QString kPython = QStringLiteral("/usr/bin/python3");
// Both script paths are built from QV_SOURCE_DIR, so the scripts are found in the source tree
// whatever folder the tests run from.
QString helper() { return QStringLiteral(QV_SOURCE_DIR "/tests/main/speech_tools/eyed3_tags.py"); }
QString mutagenHelper() { return QStringLiteral(QV_SOURCE_DIR "/tests/main/speech_tools/mutagen_tags.py"); }
}  // namespace

// A file that cannot be opened yields an empty array, so to a caller it looks the same as an empty
// file.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    // An ASSERT inside this void helper returns only from writeAll, not from the calling test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(data), data.size());
}

QByteArray toneBytes() { return readAll(QStringLiteral(QV_FIXTURES_DIR "/id3/tone.mp3")); }

QString copyTone(const QString& name) {
    const QString path = qvtest::scratchDir() + u'/' + name;
    writeAll(path, toneBytes());
    return path;
}

// If f raises nothing, a non-fatal failure is recorded and an error numbered 0 with empty texts is
// returned, so the caller's checks on it fail instead of crashing.
platform::RaisedError raised(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::RaisedError& e) {
        return e;
    }
    ADD_FAILURE() << "no error was raised";
    return platform::RaisedError(0, QString(), QString());
}

// Each of bytes 6 to 9 gives 7 bits of a 28-bit size that excludes the 10-byte header: bytes 00 00
// 0F 76 give 15<<7 | 118 = 2038, and the result is 2048.
qsizetype standardTagEnd(const QByteArray& data) {
    if (!data.startsWith("ID3") || data.size() < 10) return 0;
    const auto b = [&](int i) { return qsizetype(uchar(data[i]) & 0x7F); };
    return 10 + (b(6) << 21 | b(7) << 14 | b(8) << 7 | b(9));
}

QJsonObject eyeD3Read(const QString& path, const QString& which) {
    const auto r = qvtest::run(kPython, {helper(), QStringLiteral("read"), path, which});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Output that is not a JSON object parses to an empty object.
    return QJsonDocument::fromJson(r.out).object();
}

bool eyeD3Write(const QString& path, const QString& version, const QJsonObject& fields) {
    const auto r = qvtest::run(kPython, {helper(), QStringLiteral("write"), path, version,
                                         QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.exitCode == 0;
}

namespace {
bool runMutagen(const QStringList& args) {
    const auto r = qvtest::run(kPython, QStringList{mutagenHelper()} + args);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.exitCode == 0;
}
}  // namespace

// An empty date selects the "write23" command without a date; any other date selects "write24".
bool mutagenWrite(const QString& path, const QString& date) {
    return runMutagen(date.isEmpty() ? QStringList{QStringLiteral("write23"), path}
                                     : QStringList{QStringLiteral("write24"), path, date});
}

bool mutagenChange(const QString& command, const QString& path) { return runMutagen({command, path}); }

QJsonObject mutagenRead(const QString& path) {
    const auto r = qvtest::run(kPython, {mutagenHelper(), QStringLiteral("read"), path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out).object();
}

}  // namespace id3test
