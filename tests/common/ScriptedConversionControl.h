// Audio controls that record what a job window gives them; the test raises their events through
// the interfaces' handlers.
#pragma once

#include "main/jobs/ConversionControl.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace qvtest {

// The tags and the destination format, recorded into `calls`.
template <class Interface>
class ScriptedOutput : public Interface {
public:
    // Each setter appends "Name=value" in call order; of() picks the entries out by that prefix.
    QStringList calls;
    // DeInit is counted here instead of being added to calls, so an order check on calls never
    // sees it.
    int deInits = 0;
    void setTagAlbum(const QString& v) override { calls << "TagAlbum=" + v; }
    void setTagArtist(const QString& v) override { calls << "TagArtist=" + v; }
    void setTagComment(const QString& v) override { calls << "TagComment=" + v; }
    void setTagGenre(const QString& v) override { calls << "TagGenre=" + v; }
    void setTagTitle(const QString& v) override { calls << "TagTitle=" + v; }
    void setTagTrack(const QString& v) override { calls << "TagTrack=" + v; }
    void setTagYear(const QString& v) override { calls << "TagYear=" + v; }
    void setDestFile(const QString& p) override { calls << "DestFile=" + p; }
    void setDestFormat(int32_t f) override { calls << "DestFormat=" + QString::number(f); }
    // The format structures are recorded by name only, so a test cannot check their fields through
    // calls.
    void SetWAVOptions(const WavFormatParams&) override { calls << "SetWAVOptions"; }
    // Both strings go into one entry joined by '|', for example "SetACMOptions=PCM|44 kHz".
    void SetACMOptions(const QString& t, const QString& f) override { calls << "SetACMOptions=" + t + u'|' + f; }
    void SetMP3Options(const Mp3FormatParams&) override { calls << "SetMP3Options"; }
    void SetWMAOptions(const WmaFormatParams&) override { calls << "SetWMAOptions"; }
    void SetOGGOptions(const OggFormatParams&) override { calls << "SetOGGOptions"; }
    void SetAPEOptions(const int32_t&) override { calls << "SetAPEOptions"; }
    void DeInit() override { ++deInits; }
    // The escaped prefix is anchored at the start: of("Tag") returns all seven tag entries,
    // of("DestFile") does not match "DestFormat=", and characters such as '.' in the prefix match
    // only themselves.
    QStringList of(const QString& prefix) const {
        return calls.filter(QRegularExpression(u'^' + QRegularExpression::escape(prefix)));
    }
};

// A conversion control. OpenFile reports `durationMs` and the layout below for any file; the
// ACM enumeration reports `tags` (all, or those in `convertible` with the 0x100000 flag) and
// `formats` of a codec name.
class ScriptedControl : public ScriptedOutput<ConversionControl> {
public:
    // Counts StartConversion calls, alongside the entry each call leaves in calls.
    int started = 0;
    int32_t durationMs = 0;
    // Reported as the layout of whatever file was opened. The defaults describe 44100 Hz, two
    // channels, 16 bits.
    int32_t rate = 44100, channels = 2, bits = 16;
    QStringList tags, convertible;
    QHash<QString, QStringList> formats;
    void setSourceFile(const QString& p) override { calls << "SourceFile=" + p; }
    void setRangeStart(int32_t s) override { calls << "RangeStart=" + QString::number(s); }
    void setRangeLength(int32_t s) override { calls << "RangeLength=" + QString::number(s); }
    // Returns 0 without raising any event, so the conversion runs only as far as the test's own
    // handler calls take it.
    int32_t StartConversion() override {
        ++started;
        calls << QStringLiteral("StartConversion");
        return 0;
    }
    void AbortConversion() override { calls << QStringLiteral("AbortConversion"); }
    // Succeeds with 0 for any path, including one that does not exist.
    int32_t OpenFile(const QString& p) override {
        calls << "OpenFile=" + p;
        return 0;
    }
    int32_t Duration() const override { return durationMs; }
    int32_t SampleRate() const override { return rate; }
    int32_t Channels() const override { return channels; }
    int32_t BitsPerSample() const override { return bits; }
    // All five arguments are recorded, the flags in hex: EnumACMTags(1, 44100, 2, 16, 0x100000)
    // records "EnumACMTags=1,44100,2,16,0x100000" and reports convertible instead of tags. Each
    // ACMTagFound is raised before the count returns.
    int32_t EnumACMTags(int32_t tag, int32_t r, int32_t c, int32_t b, int32_t flags) override {
        calls << QStringLiteral("EnumACMTags=%1,%2,%3,%4,0x%5").arg(tag).arg(r).arg(c).arg(b).arg(flags, 0, 16);
        const QStringList found = flags & 0x100000 ? convertible : tags;
        for (const QString& t : found) ACMTagFound(t);
        return int32_t(found.size());
    }
    // A codec name with no entry gets an empty list from QHash::value, so no ACMFormatFound is
    // raised and 0 is returned.
    int32_t EnumACMFormats(const QString& tag) override {
        calls << "EnumACMFormats=" + tag;
        const QStringList found = formats.value(tag);
        for (const QString& f : found) ACMFormatFound(f);
        return int32_t(found.size());
    }
};

}  // namespace qvtest
