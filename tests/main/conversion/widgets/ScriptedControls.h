// Stand-ins for the job windows' audio controls and settings dialogs: each records what the window
// gives it, and the test raises the control's events itself.
#pragma once

#include "main/conversion/ConversionControl.h"
#include "main/settings/SettingsWindows.h"

#include <QRegularExpression>
#include <QStringList>

// The tags and the destination format, recorded into `calls`.
template <class Interface>
class ScriptedOutput : public Interface {
public:
    QStringList calls;
    int deInits = 0;
    void setTagAlbum(const QString& v) override { calls << "TagAlbum=" + v; }
    void setTagArtist(const QString& v) override { calls << "TagArtist=" + v; }
    void setTagComment(const QString& v) override { calls << "TagComment=" + v; }
    void setTagGenre(const QString& v) override { calls << "TagGenre=" + v; }
    void setTagTitle(const QString& v) override { calls << "TagTitle=" + v; }
    void setTagTrack(const QString& v) override { calls << "TagTrack=" + v; }
    void setTagYear(const QString& v) override { calls << "TagYear=" + v; }
    void setDestFormat(int32_t f) override { calls << "DestFormat=" + QString::number(f); }
    void SetWAVOptions(const WavFormatParams&) override { calls << "SetWAVOptions"; }
    void SetACMOptions(const QString& t, const QString& f) override { calls << "SetACMOptions=" + t + u'|' + f; }
    void SetMP3Options(const Mp3FormatParams&) override { calls << "SetMP3Options"; }
    void SetWMAOptions(const WmaFormatParams&) override { calls << "SetWMAOptions"; }
    void SetOGGOptions(const OggFormatParams&) override { calls << "SetOGGOptions"; }
    void SetAPEOptions(const int32_t&) override { calls << "SetAPEOptions"; }
    void DeInit() override { ++deInits; }
    void setDestFile(const QString& p) override { calls << "DestFile=" + p; }
    QStringList of(const QString& prefix) const {
        return calls.filter(QRegularExpression(u'^' + QRegularExpression::escape(prefix)));
    }
};

// A conversion control. OpenFile reports `durationMs` and the layout below for any file; the
// ACM enumeration reports `tags` (all, or those in `convertible` with the 0x100000 flag) and
// `formats` of a codec name.
class ScriptedControl : public ScriptedOutput<ConversionControl> {
public:
    int started = 0;
    int32_t durationMs = 0;
    int32_t rate = 44100, channels = 2, bits = 16;
    QStringList tags, convertible;
    QHash<QString, QStringList> formats;
    void setSourceFile(const QString& p) override { calls << "SourceFile=" + p; }
    void setRangeStart(int32_t s) override { calls << "RangeStart=" + QString::number(s); }
    void setRangeLength(int32_t s) override { calls << "RangeLength=" + QString::number(s); }
    int32_t StartConversion() override {
        ++started;
        calls << QStringLiteral("StartConversion");
        return 0;
    }
    void AbortConversion() override { calls << QStringLiteral("AbortConversion"); }
    int32_t OpenFile(const QString& p) override {
        calls << "OpenFile=" + p;
        return 0;
    }
    int32_t Duration() const override { return durationMs; }
    int32_t SampleRate() const override { return rate; }
    int32_t Channels() const override { return channels; }
    int32_t BitsPerSample() const override { return bits; }
    int32_t EnumACMTags(int32_t tag, int32_t r, int32_t c, int32_t b, int32_t flags) override {
        calls << QStringLiteral("EnumACMTags=%1,%2,%3,%4,0x%5").arg(tag).arg(r).arg(c).arg(b).arg(flags, 0, 16);
        const QStringList found = flags & 0x100000 ? convertible : tags;
        for (const QString& t : found) ACMTagFound(t);
        return int32_t(found.size());
    }
    int32_t EnumACMFormats(const QString& tag) override {
        calls << "EnumACMFormats=" + tag;
        const QStringList found = formats.value(tag);
        for (const QString& f : found) ACMFormatFound(f);
        return int32_t(found.size());
    }
};

// A joining control with its join list.
class ScriptedJoin : public ScriptedOutput<JoinControl> {
public:
    struct Entry {
        QString path;
        int32_t start, length;
    };
    QList<Entry> entries;
    int started = 0;
    int32_t FileCount() const override { return int32_t(entries.size()); }
    void RemoveFile(int32_t item) override {
        calls << "RemoveFile=" + QString::number(item);
        if (item >= 1 && item <= entries.size()) entries.removeAt(item - 1);
    }
    void AddFile(const QString& path, const int32_t& start, const int32_t& length) override {
        calls << QStringLiteral("AddFile=%1,%2,%3").arg(path).arg(start).arg(length);
        entries.append({path, start, length});
    }
    QString GetFile(const int32_t& item, int32_t& start, int32_t& length) const override {
        if (item < 1 || item > entries.size()) return {};
        start = entries[item - 1].start;
        length = entries[item - 1].length;
        return entries[item - 1].path;
    }
    int32_t StartJoin() override {
        ++started;
        calls << QStringLiteral("StartJoin");
        return 0;
    }
    void AbortJoin() override { calls << QStringLiteral("AbortJoin"); }
    void ClearAfterAbort() override { calls << QStringLiteral("ClearAfterAbort"); }
};

// Settings dialogs that are not there: showing one does nothing.
class NoDialogs : public SettingsWindows {
public:
    QStringList shown;
    void ShowOptionsPage(const QString& key) override { shown << "Options:" + key; }
    void ShowParameters(int32_t section) override { shown << "Parameters:" + QString::number(section); }
};
