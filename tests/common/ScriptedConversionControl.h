// A conversion control that records what a job window gives it; the test raises its events
// through the interface's handlers.
#pragma once

#include "main/conversion/ConversionControl.h"

#include <QRegularExpression>
#include <QStringList>

namespace qvtest {

class ScriptedControl : public ConversionControl {
public:
    QStringList calls;
    int started = 0;
    int deInits = 0;
    void setTagAlbum(const QString& v) override { calls << "TagAlbum=" + v; }
    void setTagArtist(const QString& v) override { calls << "TagArtist=" + v; }
    void setTagComment(const QString& v) override { calls << "TagComment=" + v; }
    void setTagGenre(const QString& v) override { calls << "TagGenre=" + v; }
    void setTagTitle(const QString& v) override { calls << "TagTitle=" + v; }
    void setTagTrack(const QString& v) override { calls << "TagTrack=" + v; }
    void setTagYear(const QString& v) override { calls << "TagYear=" + v; }
    void setSourceFile(const QString& p) override { calls << "SourceFile=" + p; }
    void setRangeStart(int32_t s) override { calls << "RangeStart=" + QString::number(s); }
    void setRangeLength(int32_t s) override { calls << "RangeLength=" + QString::number(s); }
    void setDestFile(const QString& p) override { calls << "DestFile=" + p; }
    void setDestFormat(int32_t f) override { calls << "DestFormat=" + QString::number(f); }
    void SetWAVOptions(const WavFormatParams&) override { calls << "SetWAVOptions"; }
    void SetACMOptions(const QString&, const QString&) override { calls << "SetACMOptions"; }
    void SetMP3Options(const Mp3FormatParams&) override { calls << "SetMP3Options"; }
    void SetWMAOptions(const WmaFormatParams&) override { calls << "SetWMAOptions"; }
    void SetOGGOptions(const OggFormatParams&) override { calls << "SetOGGOptions"; }
    void SetAPEOptions(const int32_t&) override { calls << "SetAPEOptions"; }
    int32_t StartConversion() override {
        ++started;
        calls << QStringLiteral("StartConversion");
        return 0;
    }
    void AbortConversion() override { calls << QStringLiteral("AbortConversion"); }
    void DeInit() override { ++deInits; }
    QStringList of(const QString& prefix) const { return calls.filter(QRegularExpression(u'^' + QRegularExpression::escape(prefix))); }
};

}  // namespace qvtest
