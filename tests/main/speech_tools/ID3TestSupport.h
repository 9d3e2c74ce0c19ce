// Helpers shared by the ID3 tag tests.
#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <functional>

namespace id3test {

QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& data);
// The small tagless MP3 fixture, copied into the test's scratch folder under `name`.
QString copyTone(const QString& name);
QByteArray toneBytes();

// Runs f and returns the error it raised; fails the test when it raised none.
platform::RaisedError raised(const std::function<void()>& f);

// The extent of the version 2 tag at the start of data, read from its standard size field.
qsizetype standardTagEnd(const QByteArray& data);

// eyeD3's view of a file's tag ("v1" or "v2"); an empty object when it finds none.
QJsonObject eyeD3Read(const QString& path, const QString& which = QStringLiteral("v2"));
// Has eyeD3 write a tag of version "1.1", "2.3" or "2.4" with the given fields.
bool eyeD3Write(const QString& path, const QString& version, const QJsonObject& fields);

// Has mutagen write a version 2.4 tag in the encodings only 2.4 defines, with two pictures and
// the recording time `date`; without a date, a version 2.3 tag of a title and an artist
// without padding (see mutagen_tags.py).
bool mutagenWrite(const QString& path, const QString& date = {});
// Has mutagen_tags.py change a file by `command`: "stack", "ape" or "lyrics3" (see the script).
bool mutagenChange(const QString& command, const QString& path);
// mutagen's view of a file's tag: "version", "frames" (each "id", "encoding", "values"),
// "tdrc" and "audio", the MD5 digest of the bytes after the tag.
QJsonObject mutagenRead(const QString& path);

}  // namespace id3test
