/*
 * Reads and writes the ID3 version 1.1 tag, the 128-byte block at the end of an MP3 file.
 * setMP3File keeps the path and calls ReadTag, which clears every value first and fills the values
 * only when the last 128 bytes begin with "TAG". The setters change the values in memory alone.
 * Update calls WriteTag, which writes them back to the same path: over the old block when there is
 * one, otherwise as a new block at the end.
 */
#include "main/speech_tools/cMP3ID3v1.h"

#include "main/speech_tools/ID3File.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// Passed to every raised error as its source.
constexpr const char* kClass = "cMP3ID3v1";
constexpr int kBlock = 128;

// Names as the program has always shown them; they differ in places from other lists.
const char* const kGenres[] = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip Hop", "Jazz", "Metal",
    "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro - Techno", "Ambient", "Trip Hop",
    "Vocal", "Jazz - Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game",
    "Sound Clip", "Gospel", "Noise", "Alt.Rock", "Bass", "Soul", "Punk", "Space", "Meditative",
    "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic", "Darkwave", "Techno - Industrial",
    "Electronic", "Pop / Folk", "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta Rap",
    "Top 40", "Christian Rap", "Pop / Funk", "Jungle", "Native American", "Cabaret", "New Wave",
    "Psychedelic", "Rave", "Showtunes", "Trailer", "Lo - fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka",
    "Retro", "Musical", "Rock 'n'Roll", "Hard Rock", "Folk", "Folk / Rock", "National Folk", "Swing",
    "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic", "Blue Grass", "Avant Garde", "Gothic Rock",
    "Progressive Rock", "Psychedelic Rock", "Symphonic Rock", "Slow Rock", "Big Band", "Chorus",
    "Easy Listening", "Acoustic", "Humour", "Speech", "Chanson", "Opera", "Chamber Music", "Sonata",
    "Symphony", "Booty Bass", "Primus", "Pr0n Groove", "Satire", "Slow Jam", "Club", "Tango", "Samba",
    "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock", "Drum Solo",
    "", "Euro - House", "Dance Hall", "Goa", "Drum & Bass", "Club - House", "Hardcore", "Terror", "Indie",
    "Brit Pop", "Negerpunk", "Polsk Punk", "Beat", "Christian Gangsta Rap", "Heavy Metal", "Black Metal",
    "Crossover", "Contemporary Christian", "Christian Rock", "Merengue", "Salsa", "Thrash Metal", "Anime",
    "JPop", "Synth Pop"};
// Codes 0 to 147 have names; GenreName returns an empty text for 148 to 255, 255 included, the
// value ReadTag leaves when there is no tag.
static_assert(std::size(kGenres) == 148);

// A text laid out in its field: cut at the width, padded with blanks.
void putField(char* dst, const QString& value, int width) {
    // For example, a title "Abc" at width 30 gives its 3 bytes and then 27 blanks; a longer text
    // is cut at 30 bytes.
    const QByteArray bytes = id3file::toSingleByte(value);
    const int n = std::min<int>(width, int(bytes.size()));
    std::memcpy(dst, bytes.constData(), size_t(n));
    std::memset(dst + n, ' ', size_t(width - n));
}

}  // namespace

void cMP3ID3v1::setMP3File(const QString& path) {
    id3file::RawFile file;
    // The open is not checked here: the other overload raises with the file's own open error.
    file.open(path, false);
    setMP3File(path, file);
}

void cMP3ID3v1::setMP3File(const QString& path, id3file::RawFile& file) {
    // The path is kept before the read, so it stays set even when ReadTag raises.
    m_sMP3File = path;
    ReadTag(file);
}

void cMP3ID3v1::Update() { WriteTag(); }

QString cMP3ID3v1::GenreName(uint8_t code) {
    return code < std::size(kGenres) ? QString::fromLatin1(kGenres[code]) : QString();
}

void cMP3ID3v1::ReadTag(id3file::RawFile& file) {
    // Values are reset first, so a file without a tag shows empty texts, track 0 and genre 255.
    m_bHasTag = false;
    m_sTitle.clear();
    m_sArtist.clear();
    m_sAlbum.clear();
    m_sYear.clear();
    m_sComment.clear();
    m_bytGenre = 255;
    m_bytTrack = 0;

    if (!file.isOpen()) id3file::raiseErrno(file.openError(), kClass);
    const int64_t size = file.size();
    if (size < 0) id3file::raiseErrno(errno, kClass);
    // A file of 128 bytes or fewer is taken as tagless, which matches WriteTag refusing such
    // files.
    if (size <= kBlock) return;
    char block[kBlock];
    if (file.readAt(size - kBlock, block, kBlock) != kBlock) return;
    if (std::memcmp(block, "TAG", 3) != 0) return;
    m_bHasTag = true;
    // Fields sit at fixed offsets: title 3, artist 33, album 63, year 93, comment 97 (28 bytes),
    // track 126, genre 127.
    m_sTitle = StripNulls(block + 3, 30);
    m_sArtist = StripNulls(block + 33, 30);
    m_sAlbum = StripNulls(block + 63, 30);
    m_sYear = StripNulls(block + 93, 4);
    m_sComment = StripNulls(block + 97, 28);
    m_bytTrack = uint8_t(block[126]);
    m_bytGenre = uint8_t(block[127]);
}

QString cMP3ID3v1::StripNulls(const char* field, int len) {
    // The limit keeps the copy within the kept buffer.
    len = std::min(len, kBlock);
    int from = 0, to = len;
    while (from < to && (field[from] == '\0' || field[from] == ' ')) ++from;
    while (to > from && (field[to - 1] == '\0' || field[to - 1] == ' ')) --to;
    // Without an inner NUL the trimmed bytes are returned as they are; for example "AB\0 C\0\0"
    // trims to "AB\0 C", which does hold a NUL and comes out as "AB C".
    if (!std::memchr(field + from, 0, size_t(to - from)))
        return to > from ? QString::fromLatin1(field + from, to - from) : QString();
    // NULs inside the text: the bytes are gathered without them, then cut of blanks at both ends.
    char kept[kBlock];
    int n = 0;
    for (int i = from; i < to; ++i)
        if (field[i] != '\0') kept[n++] = field[i];
    int start = 0;
    while (start < n && kept[start] == ' ') ++start;
    while (n > start && kept[n - 1] == ' ') --n;
    return QString::fromLatin1(kept + start, n - start);
}

void cMP3ID3v1::WriteTag() {
    id3file::RawFile file;
    if (!file.open(m_sMP3File, true)) id3file::raiseErrno(errno, kClass);
    const int64_t size = file.size();
    if (size < 0) id3file::raiseErrno(errno, kClass);
    // A file that cannot hold audio before a tag block is refused rather than left silently untouched.
    if (size <= kBlock) {
        file.close();
        id3file::raiseNotAnMP3File(m_sMP3File, kClass);
    }

    char block[kBlock];
    int64_t at = size;
    // Only the 3 marker bytes are read; for example a tagged 5000-byte file is written at 4872, an
    // untagged one at 5000.
    if (file.readAt(size - kBlock, block, 3) == 3 && std::memcmp(block, "TAG", 3) == 0) at = size - kBlock;
    std::memcpy(block, "TAG", 3);
    putField(block + 3, m_sTitle, 30);
    putField(block + 33, m_sArtist, 30);
    putField(block + 63, m_sAlbum, 30);
    putField(block + 93, m_sYear, 4);
    putField(block + 97, m_sComment, 28);
    // A zero byte here marks byte 126 as a track number.
    block[125] = 0;
    block[126] = char(m_bytTrack);
    block[127] = char(m_bytGenre);
    if (!file.writeAt(at, block, kBlock)) {
        // errno is saved before ftruncate and close can change it.
        const int err = errno;
        // After a failed append the file is cut back to its old size; the result of that cut is
        // ignored.
        if (at == size && ::ftruncate(file.fd(), off_t(size)) != 0) {
            // The partial block stays; the error below still reports the failed write.
        }
        file.close();
        id3file::raiseErrno(err, kClass);
    }
    // A failed close raises as well.
    if (!file.close()) id3file::raiseErrno(errno, kClass);
}
