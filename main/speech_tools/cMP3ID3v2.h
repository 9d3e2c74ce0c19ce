// The ID3 version 2 tag at the start of an MP3 file: frames held in memory, one property per
// edited frame, written back as a version 2.3 tag.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace id3file {
class RawFile;
}

namespace id3v2 {

// Where an existing tag at the start of a file ends. The size field is read in the standard
// form (seven bits per byte, header not counted) and in the plain 32-bit form that counts the
// header; the form whose end meets the audio is taken, the shorter one when in doubt.
struct TagHeader {
    bool found = false;
    uint8_t version = 0;
    uint8_t revision = 0;
    uint8_t flags = 0;
    int64_t end = 0;  // the tag's extent from the file's first byte, never past the file's end
};
// readAt(offset, buffer, len) returns the bytes read (fewer at the end of the file).
using ReadAt = std::function<int64_t(int64_t, char*, int64_t)>;
TagHeader locateTag(const ReadAt& readAt, int64_t fileSize);
// Whether MPEG audio frames follow the tags at the start of a file (or start the file): a frame
// header that the next frames bear out, within the first megabyte after the last of those tags.
bool holdsAudio(const ReadAt& readAt, int64_t fileSize);

}  // namespace id3v2

class cMP3ID3v2 {
public:
    bool HasID3v2Tag() const { return m_lTagPos > 0; }
    uint8_t ID3v2TagVersion() const { return m_bytVersion; }
    int32_t FrameCount() const { return int32_t(m_colFrames.size()); }
    QString Frame(int32_t position) const;  // 1-based
    void RemoveFrame(const QString& frameId);
    int32_t TagsInFrame(const QString& frameId) const;
    void AddTag(const QString& frameId, const QString& value);

    QString ArtistURL() const { return m_sArtistURL; }
    void setArtistURL(const QString& v);
    QString BuyURL() const { return m_sBuyURL; }
    void setBuyURL(const QString& v);
    QString AudioURL() const { return m_sAudioURL; }
    void setAudioURL(const QString& v);
    QString Copyright() const { return m_sCopyright; }
    void setCopyright(const QString& v);
    QString Composer() const { return m_sComposer; }
    void setComposer(const QString& v);
    QString OriginalArtist() const { return m_sOriginalArtist; }
    void setOriginalArtist(const QString& v);
    QString LinkTo() const { return m_sLinkTo; }
    void setLinkTo(const QString& v);
    QString PlayCounter() const { return m_sPlayCounter; }
    void setPlayCounter(const QString& v);
    QString EncodedBy() const { return m_sEncodedBy; }
    void setEncodedBy(const QString& v);
    QString Title() const { return m_sTitle; }
    void setTitle(const QString& v);
    QString Artist() const { return m_sArtist; }
    void setArtist(const QString& v);
    QString Album() const { return m_sAlbum; }
    void setAlbum(const QString& v);
    QString Year() const { return m_sYear; }
    void setYear(const QString& v);
    QString Comment() const { return m_sComment; }
    void setComment(const QString& v);
    QString Lyrics() const { return m_sLyrics; }
    void setLyrics(const QString& v);
    uint8_t Genre() const { return m_bytGenre; }
    void setGenre(uint8_t v);
    QString OtherGenreName() const { return m_sOtherGenreName; }
    void setOtherGenreName(const QString& v);
    QString Track() const { return m_sTrack; }
    void setTrack(const QString& v);

    static QString GenreName(uint8_t code);

    // Setting the path resets everything and reads the file's tag; raises platform::RaisedError.
    QString MP3File() const { return m_sMP3File; }
    void setMP3File(const QString& path);
    // The same, from `file` already opened on `path` (its failed open raises here), so that the
    // readers of both tag versions share one open and one read of a file.
    void setMP3File(const QString& path, id3file::RawFile& file);
    uint8_t TagVersion() const { return m_bytVersion; }

    // Writes the frames as a version 2.3 tag at the start of the file.
    void Update();

private:
    // A frame body as it was read, so that frames no setter replaced are written back unchanged.
    // A body read as it stands is a part of the tag's bytes, shared rather than copied.
    struct RawFrame {
        QByteArray source;
        qsizetype offset = 0, length = 0;
        uint8_t flags[2] = {0, 0};
        QByteArrayView body() const { return QByteArrayView(source.constData() + offset, length); }
        void setBody(const QByteArray& bytes) {
            source = bytes;
            offset = 0;
            length = bytes.size();
        }
    };
    struct Value {
        QString text;
        std::optional<RawFrame> raw;
    };

    void ReadTag(id3file::RawFile& file);
    void ParseFrames(const QByteArray& tag, const id3v2::TagHeader& header);
    void StoreFrame(const QString& frameId, const QString& value, std::optional<RawFrame> raw);
    void addValue(const QString& frameId, Value value);
    void setFrame(const QString& frameId, const QString& value);
    void storeGenre(const QString& value);
    QByteArray buildTag() const;
    void WriteTag();

    QString m_sMP3File;
    int32_t m_lTagPos = 0;
    uint8_t m_bytVersion = 0;
    // Each frame id once, in the order its first value came, with its values numbered from 1.
    // The first value is held in place: most frames have only one.
    struct FrameValues {
        QString id;
        Value first;
        QList<Value> more;
        qsizetype count() const { return 1 + more.size(); }
        const Value& at(qsizetype i) const { return i == 0 ? first : more.at(i - 1); }
    };
    FrameValues* findFrame(const QString& frameId);
    QList<FrameValues> m_colFrames;

    QString m_sTitle, m_sArtist, m_sAlbum, m_sYear, m_sComment, m_sTrack, m_sPlayCounter, m_sEncodedBy,
        m_sOtherGenreName, m_sLinkTo, m_sOriginalArtist, m_sComposer, m_sCopyright, m_sAudioURL, m_sBuyURL,
        m_sArtistURL, m_sLyrics;
    uint8_t m_bytGenre = 255;
};
