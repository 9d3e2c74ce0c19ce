// The conversion control: reads an audio file's length, format and tags, and converts one
// file (whole or a time range) into WAV, ACM WAV, MP3, WMA, OGG or APE on a worker thread.
// Its events arrive on the thread that owns it, never from inside the call that started
// the job (the ACM enumerations excepted, which report before they return).
#pragma once

#include "controls/converter/ControlJob.h"
#include "controls/converter/ConversionJob.h"
#include "controls/converter/DestinationOptions.h"
#include "controls/converter/FormatParams.h"
#include "controls/converter/TagFields.h"

#include <QObject>
#include <QString>
#include <QTime>
#include <memory>

namespace converter {
class AudioDecoder;
}

// Its destination format and options come through DestinationOptions (setDestFormat,
// SetWAVOptions ... SetAPEOptions), its tag texts through TagFields.
class cAudioConverter : public QObject, public converter::DestinationOptions, public converter::TagFields {
    Q_OBJECT
public:
    explicit cAudioConverter(QObject* parent = nullptr);
    ~cAudioConverter() override;

    // Reading a file.
    int32_t OpenFile(const QString& fileName);  // 0 when opened
    void CloseFile();
    int32_t Duration() const;  // milliseconds
    int32_t SampleRate() const;
    int32_t Channels() const;
    int32_t BitsPerSample() const;
    int32_t ReadTags(const QString& fileName);  // 0 when the file could be read
    static QTime SecondsToTime(int32_t seconds);

    // A conversion.
    QString SourceFile() const { return m_request.source; }
    void setSourceFile(const QString& path);  // also drops the range: a new file converts whole
    QString DestFile() const { return m_request.dest; }
    void setDestFile(const QString& path) { m_request.dest = path; }
    int32_t RangeStart() const { return m_request.rangeStart; }
    void setRangeStart(int32_t seconds);
    int32_t RangeLength() const { return m_request.rangeLength; }
    void setRangeLength(int32_t seconds);

    // Starts the job and returns at once: 0 when started, -1 while another job still runs.
    int32_t StartConversion();
    void AbortConversion();
    bool IsConverting() const { return m_job.running(); }

    // ACM codecs: raise ACMTagFound / ACMFormatFound for each entry before returning the count.
    int32_t EnumACMTags(int32_t formatTag, int32_t sampleRate, int32_t channels, int32_t bitsPerSample, int32_t flags);
    int32_t EnumACMFormats(const QString& tagName);

    // WMA codecs and their formats; indexes from 0.
    int32_t WMACodecCount() const;
    QString WMACodecName(int32_t codec) const;
    int32_t WMAFormatCount(int32_t codec) const;
    QString WMAFormatName(int32_t codec, int32_t format) const;

    // Stops any job (without its events), closes the file; the control can be used again.
    void DeInit();

signals:
    void Progress(int32_t percent);
    void Done();
    void Aborted();
    void Error(int32_t code, const QString& text);
    void ACMTagFound(const QString& name);
    void ACMFormatFound(const QString& name);

private:

    std::unique_ptr<converter::AudioDecoder> m_open;
    converter::ConversionRequest m_request;
    converter::ControlJob m_job;  // last: stopped before the rest goes
};
