// The ID3 version 1.1 tag: the 128-byte block at the end of an MP3 file.
#pragma once

#include <QString>
#include <cstdint>

namespace id3file {
class RawFile;
}

class cMP3ID3v1 {
public:
    // Setting the path reads the file's tag at once; raises platform::RaisedError.
    QString MP3File() const { return m_sMP3File; }
    void setMP3File(const QString& path);
    // The same, from `file` already opened on `path` (its failed open raises here), so that the
    // readers of both tag versions share one open and one read of a file.
    void setMP3File(const QString& path, id3file::RawFile& file);

    // Writes the values into the file, replacing its tag block or adding one.
    void Update();

    bool HasID3v1Tag() const { return m_bHasTag; }

    QString Title() const { return m_sTitle; }
    void setTitle(const QString& v) { m_sTitle = v; }
    QString Artist() const { return m_sArtist; }
    void setArtist(const QString& v) { m_sArtist = v; }
    QString Album() const { return m_sAlbum; }
    void setAlbum(const QString& v) { m_sAlbum = v; }
    QString Year() const { return m_sYear; }
    void setYear(const QString& v) { m_sYear = v; }
    uint8_t Track() const { return m_bytTrack; }
    void setTrack(uint8_t v) { m_bytTrack = v; }
    QString Comment() const { return m_sComment; }
    void setComment(const QString& v) { m_sComment = v; }
    uint8_t Genre() const { return m_bytGenre; }
    void setGenre(uint8_t v) { m_bytGenre = v; }

    // The genre table: the name of a code, empty for codes without one.
    static QString GenreName(uint8_t code);

private:
    void ReadTag(id3file::RawFile& file);
    static QString StripNulls(const char* field, int len);
    void WriteTag();

    QString m_sMP3File;
    bool m_bHasTag = false;
    QString m_sTitle, m_sArtist, m_sAlbum, m_sYear, m_sComment;
    uint8_t m_bytTrack = 0;
    uint8_t m_bytGenre = 255;
};
