/*
 * Exposes audio conversion as calls that return an int code. It opens a source with AudioDecoder
 * to report its length and format, gathers the request fields through setters, and runs
 * runConversion() as a background job whose progress and end come back through posted calls. It
 * also lists the ACM tags and formats and the WMA codecs to choose from.
 */
#include "controls/converter/cAudioConverter.h"

#include "controls/converter/AcmCodecs.h"
#include "controls/converter/AudioDecoder.h"
#include "controls/converter/FfmpegEncoder.h"

#include <QMetaObject>

using namespace converter;

namespace {
constexpr int32_t kAcmConvertibleOnly = 0x100000;
}

cAudioConverter::cAudioConverter(QObject* parent) : QObject(parent) {}

cAudioConverter::~cAudioConverter() { m_job.stop(); }

// A failed open also drops whatever file was open before; the result is 0 or ErrorSource.
int32_t cAudioConverter::OpenFile(const QString& fileName) {
    auto dec = std::make_unique<AudioDecoder>();
    if (!dec->open(fileName)) {
        m_open.reset();
        return ErrorSource;
    }
    m_open = std::move(dec);
    return 0;
}

void cAudioConverter::CloseFile() { m_open.reset(); }

// These report 0 while no file is open.
int32_t cAudioConverter::Duration() const { return m_open ? int32_t(m_open->durationMs()) : 0; }
int32_t cAudioConverter::SampleRate() const { return m_open ? m_open->sourceFormat().rate : 0; }
int32_t cAudioConverter::Channels() const { return m_open ? m_open->sourceFormat().channels : 0; }
int32_t cAudioConverter::BitsPerSample() const { return m_open ? m_open->bitsPerSample() : 0; }

int32_t cAudioConverter::ReadTags(const QString& fileName) {
    bool ok = false;
    // The tags are set from readTags() even when reading fails; only the return code shows the
    // failure.
    setTags(readTags(fileName, &ok));
    return ok ? 0 : ErrorSource;
}

QTime cAudioConverter::SecondsToTime(int32_t seconds) {
    // Negative input counts as 0, and 3725 gives 01:02:05; QTime wraps at one day.
    return QTime(0, 0).addSecs(std::max(0, seconds));
}

// A new source clears any range set for the previous one.
void cAudioConverter::setSourceFile(const QString& path) {
    m_request.source = path;
    m_request.ranged = false;
    m_request.rangeStart = 0;
    m_request.rangeLength = 0;
}

// Setting either bound marks the request as ranged; the other bound keeps its value.
void cAudioConverter::setRangeStart(int32_t seconds) {
    m_request.rangeStart = seconds;
    m_request.ranged = true;
}

void cAudioConverter::setRangeLength(int32_t seconds) {
    m_request.rangeLength = seconds;
    m_request.ranged = true;
}

int32_t cAudioConverter::StartConversion() {
    // The request is copied together with the current settings and tags, so setter calls made
    // while the job runs do not change it.
    ConversionRequest request = m_request;
    request.settings = encoderSettings();
    request.tags = tags();
    // Progress is wrapped in calls handed to `post`, and the callable returned at the end raises
    // the end event with the result; the return is -1 when the job does not start.
    const bool started = m_job.start(this, [this, request](const std::atomic<bool>& abort, const ControlJob::Post& post) {
        const ConversionResult result =
            runConversion(request, abort, [this, &post](int percent) { post([this, percent] { emit Progress(percent); }); });
        return [this, result] { converter::raiseEnd(this, result); };
    });
    return started ? 0 : -1;
}

void cAudioConverter::AbortConversion() { m_job.abort(); }

void cAudioConverter::DeInit() {
    m_job.stop();
    CloseFile();
}

// The first argument is ignored; with kAcmConvertibleOnly set, only tags that accept the given
// rate, channels and bits are counted and emitted.
int32_t cAudioConverter::EnumACMTags(int32_t, int32_t sampleRate, int32_t channels, int32_t bitsPerSample,
                                     int32_t flags) {
    int32_t count = 0;
    for (const AcmTag& tag : acmTags()) {
        if ((flags & kAcmConvertibleOnly) && !acmTagAccepts(tag, sampleRate, channels, bitsPerSample)) continue;
        ++count;
        emit ACMTagFound(tag.name);
    }
    return count;
}

int32_t cAudioConverter::EnumACMFormats(const QString& tagName) {
    // An unknown tag name gives 0 and emits nothing.
    const AcmTag* tag = findAcmTag(tagName);
    if (!tag) return 0;
    for (const AcmFormat& f : tag->formats) emit ACMFormatFound(f.name);
    return int32_t(tag->formats.size());
}

int32_t cAudioConverter::WMACodecCount() const { return int32_t(wmaCodecs().size()); }

QString cAudioConverter::WMACodecName(int32_t codec) const {
    const auto& codecs = wmaCodecs();
    // An index outside the list gives an empty name, and the count functions below give 0.
    return codec >= 0 && codec < codecs.size() ? codecs[codec].name : QString();
}

int32_t cAudioConverter::WMAFormatCount(int32_t codec) const {
    const auto& codecs = wmaCodecs();
    return codec >= 0 && codec < codecs.size() ? int32_t(codecs[codec].formats.size()) : 0;
}

QString cAudioConverter::WMAFormatName(int32_t codec, int32_t format) const {
    const auto& codecs = wmaCodecs();
    if (codec < 0 || codec >= codecs.size()) return {};
    const auto& formats = codecs[codec].formats;
    return format >= 0 && format < formats.size() ? formats[format].name : QString();
}
