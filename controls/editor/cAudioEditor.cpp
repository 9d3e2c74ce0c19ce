/*
 * Implements the wave editor control. It opens a wave with one decoder kept for close-up reads and
 * starts a worker that decodes the whole file again into the shared PeakPyramid, repainting every
 * million frames. The view is a frame range that Zoom and ZoomRestore move through a stack.
 * viewColumns draws from the pyramid or, closer in, from the kept decoder. Playing goes through a
 * lazily made cPlayer. SaveSelection writes the millisecond selection to a WAV file on a second
 * worker while it waits in a nested event loop. That wait makes DeInit defer to the save's end and
 * makes the destructor quit the loop.
 */
#include "controls/editor/cAudioEditor.h"

#include "controls/converter/AudioDecoder.h"
#include "controls/converter/ConversionJob.h"
#include "controls/player/cPlayer.h"
#include "platform/audio/RiffWave.h"
#include "platform/audio/WaveWriter.h"
#include "platform/system/System.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using converter::AudioDecoder;
using converter::ControlJob;
using converter::ConversionResult;
using editor::MinMax;
using editor::PeakPyramid;
using platform::audio::PcmFormat;
using platform::audio::SampleType;

namespace {

// The closest view: a few frames still span the whole width.
constexpr int64_t kMinViewFrames = 16;
// The overview worker tells the view to repaint after this many frames.
constexpr int64_t kRepaintFrames = 1 << 20;

QString nativePath(const QString& path) { return QDir::toNativeSeparators(path); }

// The bits per sample a wave file states in its format, and whether its samples are PCM.
struct StatedFormat {
    // The file's bits per sample, or 0 when the file does not read as a wave.
    int bits = 0;
    bool pcm = false;
    // Plain PCM frames packed as the output writes them: a selection is a byte range of the data
    // chunk, copied as it is.
    bool packed = false;
    qint64 dataOffset = 0, dataBytes = 0;
    // Channels times bits over 8: 6 for stereo 24-bit.
    int frameBytes = 0;
};
// Returns all zeros when the file cannot be opened or read as a wave. For the extensible format,
// the sample type comes from the sub-format and the bits come from the valid bits when these are
// stated. Packed also needs the plain PCM tag and a block align equal to the frame size: stereo
// 16-bit needs 4.
StatedFormat statedFormat(const QString& path) {
    QFile f(path);
    platform::audio::WaveFileFormat w;
    if (!f.open(QIODevice::ReadOnly) || !platform::audio::readWaveFileFormat(f, &w)) return {};
    const uint16_t tag = w.format.wFormatTag == platform::audio::kWaveFormatExtensible ? w.subFormatTag : w.format.wFormatTag;
    const int bits = w.format.wFormatTag == platform::audio::kWaveFormatExtensible && w.validBitsPerSample
                         ? w.validBitsPerSample
                         : w.format.wBitsPerSample;
    StatedFormat s{bits, tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)};
    s.frameBytes = w.format.nChannels * bits / 8;
    s.packed = s.pcm && w.format.wFormatTag == 1 && w.format.nChannels > 0 && w.format.nBlockAlign == s.frameBytes;
    s.dataOffset = w.dataOffset;
    s.dataBytes = w.dataBytes;
    return s;
}

// Copies `frames` frames from `first` on out of a packed PCM data chunk, a few megabytes at a
// time so that an abort acts; false with the cause (empty when `abort` stopped it, and when
// the writer failed: its own error tells).
bool copyFrames(const QString& path, const StatedFormat& s, int64_t first, int64_t frames, platform::audio::WaveWriter& w,
                const std::atomic<bool>& abort, const std::function<void(int64_t)>& progress, QString* why, bool* writeFailed) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        *why = in.errorString();
        return false;
    }
    // Copies 8 MiB per write, and at least one frame: 4-byte frames go 2,097,152 at a time, with
    // the abort flag checked before each write.
    const int64_t blockFrames = std::max<int64_t>(1, (int64_t(8) << 20) / s.frameBytes);
    for (int64_t done = 0; done < frames;) {
        if (abort.load(std::memory_order_relaxed)) return false;
        const int64_t n = std::min(blockFrames, frames - done);
        // Reads straight from the source's data chunk at dataOffset plus the frame offset. A
        // failure here is the writer's, so `why` stays empty.
        if (!w.writeFromFile(in.handle(), s.dataOffset + (first + done) * s.frameBytes, size_t(n * s.frameBytes))) {
            *writeFailed = true;
            return false;
        }
        done += n;
        // Reports the frames copied so far, not the frames of this write.
        progress(done);
    }
    return true;
}

// Converts frame 66150 at 44100 Hz to 1500 ms; returns 0 while no rate is known.
int32_t msOf(int64_t frame, int rate) { return rate > 0 ? int32_t(frame * 1000 / rate) : 0; }

ConversionResult failed(int32_t code, const QString& text) { return {ConversionResult::Failed, code, text}; }

}  // namespace

cAudioEditor::cAudioEditor(QObject* parent) : QObject(parent) {}

// Stops the save worker, then quits the nested loop so the save's call can see through its guard
// pointer that the control is gone. The peak worker is stopped before the player goes, because it
// writes into m_peaks and posts back to this object.
cAudioEditor::~cAudioEditor() {
    m_saveJob.stop();
    if (m_saveLoop) m_saveLoop->quit();  // the save's call returns once this object is gone
    m_peakJob.stop();
    m_player.reset();
}

// --- Opening ---

void cAudioEditor::closeWave() {
    // Stops the worker first, because it appends into m_peaks, which is reset below. Clearing
    // m_playing makes a late PlayDone from the player do nothing.
    m_peakJob.stop();
    if (m_player) m_player->DeInit();
    m_playing = false;
    m_abortingPlay = false;
    m_reader.reset();
    m_path.clear();
    m_rate = m_channels = 0;
    m_totalFrames = 0;
    m_peaks.reset(0);
    m_viewStart = m_viewFrames = 0;
    m_zoomStack.clear();
    m_selStart = m_selEnd = 0;
}

int32_t cAudioEditor::OpenFile(const QString& path) {
    // Closes the old wave even when the new one fails to open; the view then repaints empty before
    // the error.
    closeWave();
    auto reader = std::make_unique<AudioDecoder>();
    if (!reader->open(path)) {
        emit viewChanged();
        emit Error(converter::ErrorSource, QStringLiteral("Cannot read \"%1\": %2").arg(nativePath(path), reader->errorText()));
        return converter::ErrorSource;
    }
    const PcmFormat source = reader->sourceFormat();
    int64_t total = reader->totalFrames();
    // Estimates the frame count from the duration when the decoder cannot count frames: 90000 ms
    // at 44100 Hz gives 3,969,000 frames.
    if (total < 0) total = reader->durationMs() * source.rate / 1000;
    const StatedFormat stated = statedFormat(path);
    const int bits = stated.bits > 0 ? stated.bits : reader->bitsPerSample();
    const PcmFormat s16{source.rate, source.channels, SampleType::S16};
    // readColumns takes the kept decoder's blocks as interleaved int16, so its output is set to
    // 16-bit here.
    reader->setOutputFormat(s16);

    m_path = path;
    m_rate = source.rate;
    m_channels = source.channels;
    m_totalFrames = total;
    m_reader = std::move(reader);
    m_peaks.reset(source.channels, total);
    m_viewStart = 0;
    m_viewFrames = std::max<int64_t>(total, 1);
    // Reports the seconds as whole seconds and caps the frame count at INT32_MAX.
    emit FileInfo(m_rate, bits, m_channels, int32_t(total / m_rate), int32_t(std::min<int64_t>(total, INT32_MAX)));

    // Decodes the whole file with a decoder of its own, so it never shares m_reader with the view.
    // Returning false from the callback stops the decode on abort. After an abort, the worker
    // hands back nothing to run and leaves the pyramid unfinished.
    m_peakJob.start(this, [this, path, s16](const std::atomic<bool>& abort, const ControlJob::Post& post) -> std::function<void()> {
        AudioDecoder d;
        QString failure;
        int64_t sinceRepaint = 0;
        const bool read = d.open(path) && d.decode(
                                              s16, 0, -1,
                                              [&](const uint8_t* data, int64_t frames) {
                                                  if (abort.load(std::memory_order_relaxed)) return false;
                                                  m_peaks.append(reinterpret_cast<const int16_t*>(data), frames);
                                                  sinceRepaint += frames;
                                                  if (sinceRepaint >= kRepaintFrames) {
                                                      sinceRepaint = 0;
                                                      post([this] { emit viewChanged(); });
                                                  }
                                                  return true;
                                              });
        if (abort.load()) return {};
        // A failed read still finishes the pyramid, so what was read counts as the whole wave, and
        // the error is raised after the repaint.
        if (!read) failure = d.errorText();
        m_peaks.finish();
        return [this, path, failure] {
            emit viewChanged();
            if (!failure.isEmpty())
                emit Error(converter::ErrorSource, QStringLiteral("Cannot read \"%1\": %2").arg(nativePath(path), failure));
        };
    });
    // Repaints at once so the view shows the wave while its overview is still being read.
    emit viewChanged();
    return 0;
}

// --- Colours ---

void cAudioEditor::setGridColour(int32_t colour) {
    // Each colour setter repaints.
    m_gridColour = colour;
    emit viewChanged();
}
void cAudioEditor::setWaveColour(int32_t colour) {
    m_waveColour = colour;
    emit viewChanged();
}
void cAudioEditor::setBackColour(int32_t colour) {
    m_backColour = colour;
    emit viewChanged();
}

// --- The view ---

void cAudioEditor::setView(int64_t start, int64_t frames) {
    // Keeps the view between 16 frames, or the whole wave when it is shorter, and the whole wave.
    // For a 10-frame wave, both bounds are 10.
    frames = std::clamp<int64_t>(frames, std::min<int64_t>(kMinViewFrames, std::max<int64_t>(m_totalFrames, 1)),
                                 std::max<int64_t>(m_totalFrames, 1));
    // Keeps the view inside the wave: with 1000 frames and a view of 300, a start of 900 becomes
    // 700.
    start = std::clamp<int64_t>(start, 0, std::max<int64_t>(0, m_totalFrames - frames));
    m_viewStart = start;
    m_viewFrames = frames;
    emit viewChanged();
}

void cAudioEditor::Zoom() {
    // Zooms only onto a non-empty selection. A selection shorter than 16 frames is widened by
    // setView.
    if (m_totalFrames <= 0 || m_selEnd <= m_selStart) return;
    // Pushes the view being left, which ZoomRestore pops back later.
    m_zoomStack.append({m_viewStart, m_viewFrames});
    setView(m_selStart, m_selEnd - m_selStart);
}

void cAudioEditor::ZoomRestore() {
    if (m_zoomStack.isEmpty()) return;
    const ViewRange v = m_zoomStack.takeLast();
    setView(v.start, v.frames);
}

QVector<MinMax> cAudioEditor::viewColumns(int width) {
    if (width <= 0 || m_channels <= 0 || m_viewFrames <= 0) return {};
    // Uses the overview when each column covers at least one 256-frame block: 800 columns need at
    // least 204,800 frames in view.
    if (m_viewFrames >= int64_t(width) * PeakPyramid::kBaseBlock) return m_peaks.columns(m_viewStart, m_viewFrames, width);
    return readColumns(width);
}

// Closer than one overview block per column: the frames shown, read from the file (a few
// hundred per column at most).
QVector<MinMax> cAudioEditor::readColumns(int width) {
    QVector<MinMax> out(qsizetype(m_channels) * width);
    // Leaves every column invalid when there is no wave or the seek fails.
    if (!m_reader || !m_reader->seek(m_viewStart, m_viewFrames)) return out;
    std::vector<int16_t> samples;
    samples.reserve(size_t(m_viewFrames) * size_t(m_channels));
    AudioDecoder::Block block;
    while (m_reader->read(block) && block.frames > 0) {
        const auto* s = reinterpret_cast<const int16_t*>(block.data);
        samples.insert(samples.end(), s, s + block.frames * m_channels);
    }
    const int64_t frames = int64_t(samples.size()) / m_channels;
    for (int x = 0; x < width; ++x) {
        const int64_t a = int64_t(x) * m_viewFrames / width;
        // Gives each column at least one frame and stops at the frames actually read, so columns
        // past them stay invalid. With 100 columns over 50 frames, columns 0 and 1 both show frame
        // 0.
        const int64_t b = std::min(frames, std::max(int64_t(x + 1) * m_viewFrames / width, a + 1));
        for (int c = 0; c < m_channels; ++c) {
            MinMax& m = out[qsizetype(c) * width + x];
            for (int64_t f = a; f < b; ++f) m.add(samples[f * m_channels + c], samples[f * m_channels + c]);
        }
    }
    return out;
}

int64_t cAudioEditor::frameAt(int x, int width) const {
    if (width <= 0) return 0;
    // Maps a view from 1000 to 3000 drawn 400 wide so that x = 100 gives frame 1500; x outside the
    // width is clamped to the wave.
    return std::clamp<int64_t>(m_viewStart + int64_t(x) * m_viewFrames / width, 0, m_totalFrames);
}

double cAudioEditor::columnOf(int64_t frame, int width) const {
    if (m_viewFrames <= 0) return 0;
    // Inverts frameAt without clamping: frames before the view give negative columns.
    return double(frame - m_viewStart) * width / double(m_viewFrames);
}

void cAudioEditor::setSelection(int64_t from, int64_t to) {
    // Accepts a selection in either order and clamps it to the wave. An unchanged selection raises
    // no signal.
    if (from > to) std::swap(from, to);
    from = std::clamp<int64_t>(from, 0, m_totalFrames);
    to = std::clamp<int64_t>(to, 0, m_totalFrames);
    if (from == m_selStart && to == m_selEnd) return;
    m_selStart = from;
    m_selEnd = to;
    emit SelectionChanged(int32_t(from), int32_t(to), msOf(from, m_rate), msOf(to, m_rate));
    emit viewChanged();
}

// --- Playing ---

int32_t cAudioEditor::Play() {
    // Returns the player's own codes. Playing always uses the opened wave, not the source set for
    // saving.
    if (m_path.isEmpty()) return cPlayer::kErrFileOpen;
    if (m_playing) return cPlayer::kErrPlaying;
    // Makes the player on the first play only, so its PlayDone is connected once.
    if (!m_player) {
        m_player = std::make_unique<cPlayer>();
        connect(m_player.get(), &cPlayer::PlayDone, this, [this] {
            // Ignores a PlayDone after closeWave has cleared m_playing. The m_abortingPlay flag
            // set by Abort turns the PlayDone into Aborted.
            if (!m_playing) return;
            m_playing = false;
            emit viewChanged();
            if (m_abortingPlay) {
                m_abortingPlay = false;
                emit Aborted();
            } else {
                emit PlayDone();
            }
        });
    }
    // Plays the whole wave, from 0 with length -1, when the selection is empty; otherwise plays
    // the selected frames.
    const bool whole = m_selEnd <= m_selStart;
    const int32_t r = m_player->PlayRange(m_path, -1, whole ? 0 : m_selStart, whole ? -1 : m_selEnd - m_selStart);
    if (r != 0) return r;
    m_playing = true;
    m_abortingPlay = false;
    emit viewChanged();
    return 0;
}

bool cAudioEditor::IsPlaying() const { return m_playing; }
// Dereferences m_player only while m_playing is set, which Play sets only after making the player.
bool cAudioEditor::IsPaused() const { return m_playing && m_player->IsPaused(); }

void cAudioEditor::Pause() {
    if (m_playing) m_player->Pause();
}

void cAudioEditor::Resume() {
    if (m_playing) m_player->Resume();
}

void cAudioEditor::Stop() {
    // Leaves m_playing set: the PlayDone handler clears it.
    if (m_playing && m_player->IsPlaying()) m_player->Stop();
}

int64_t cAudioEditor::playheadFrame() const {
    // Returns -1 while nothing plays.
    return m_playing && m_player->IsPlaying() ? m_player->PositionFrame() : -1;
}

// --- Saving ---

int32_t cAudioEditor::SaveSelection() {
    // Returns -1 when called again while a save waits in its loop. The call blocks until the save
    // ends, while events, Progress among them, keep being delivered.
    if (m_saveLoop) return -1;
    const QString source = m_source.isEmpty() ? m_path : m_source;
    const QString dest = m_dest;
    auto refuse = [this](int32_t code, const QString& text) {
        emit Error(code, text);
        return code;
    };
    if (source.isEmpty())
        return refuse(converter::ErrorSource, QStringLiteral("Cannot save the selection: no wave was opened."));
    if (dest.isEmpty())
        return refuse(converter::ErrorDestination, QStringLiteral("Cannot save the selection: no destination file was given."));
    // Writing over the wave being read would replace it under the reader.
    if (platform::system::sameFile(source, dest) || (!m_path.isEmpty() && platform::system::sameFile(m_path, dest)))
        return refuse(converter::ErrorSameFile,
                      QStringLiteral("Cannot save the selection as \"%1\": that is the wave being read.").arg(nativePath(dest)));

    // Saves the millisecond range set for saving, not the frame selection of the view.
    if (m_selStartMs < 0)
        return refuse(converter::ErrorOptions,
                      QStringLiteral("Cannot save the selection of \"%1\": it starts at %2 ms, before the start of the wave.")
                          .arg(nativePath(source))
                          .arg(m_selStartMs));
    const int64_t startMs = m_selStartMs;
    // Treats a negative length as an empty range.
    const int64_t endMs = startMs + std::max(0, m_selLengthMs);
    ConversionResult result;
    QEventLoop loop;
    m_saveLoop = &loop;
    const QPointer<cAudioEditor> self(this);
    // Captures result and loop by reference because both live on this call's stack. The closure
    // the worker returns sets the result and quits the loop.
    m_saveJob.start(this, [this, source, dest, startMs, endMs, &result, &loop](const std::atomic<bool>& abort,
                                                                                const ControlJob::Post& post) {
        auto work = [&]() -> ConversionResult {
            auto readError = [&](const QString& why) {
                return failed(converter::ErrorSource, QStringLiteral("Cannot read \"%1\": %2").arg(nativePath(source), why));
            };
            AudioDecoder d;
            if (!d.open(source)) return readError(d.errorText());
            const PcmFormat in = d.sourceFormat();
            const StatedFormat stated = statedFormat(source);
            // Keeps the bits of a stated PCM source, so a 24-bit PCM wave saves as 24-bit; any
            // other source saves as 16-bit.
            const PcmFormat out = PcmFormat::integer(in.rate, in.channels, stated.pcm ? stated.bits : 16);
            const int64_t total = d.totalFrames();
            // Converts milliseconds to frames: 1500 ms at 44100 Hz is frame 66150.
            const int64_t first = startMs * in.rate / 1000;
            int64_t end = endMs * in.rate / 1000;
            if (total >= 0) {
                // Refuses a start past the end, and a non-empty range that starts exactly at the
                // end. An empty range there passes. With an unknown total, the decode decides.
                if (first > total || (first == total && end > first))
                    return failed(converter::ErrorSource,
                                  QStringLiteral("Cannot save the selection of \"%1\": it starts at %2 ms, after the end of the wave.")
                                      .arg(nativePath(source))
                                      .arg(startMs));
                end = std::min(end, total);
            }
            const int64_t count = std::max<int64_t>(0, end - first);
            // Plain frames are copied as they lie in the file, without decoding them; a wave cut
            // short is refused as decoding it is.
            const bool copy = count > 0 && stated.packed && total == stated.dataBytes / stated.frameBytes;
            if (copy && !d.checkComplete()) return readError(d.errorText());
            auto writeError = [&](const QString& why) {
                return failed(converter::ErrorDestination, QStringLiteral("Cannot write \"%1\": %2").arg(nativePath(dest), why));
            };
            platform::audio::WaveWriter w;  // discards an unfinished file when it goes
            if (!w.open(dest, out)) return writeError(w.errorString());
            bool writeFailed = false;
            int lastPercent = -1;
            auto progress = [&](int64_t done) {
                // Caps the percentage at 99, so 100 comes only after the commit, and posts only
                // when the percentage changes. It is called only when count is above 0.
                const int percent = int(std::min<int64_t>(99, done * 100 / count));
                if (percent != lastPercent) {
                    lastPercent = percent;
                    post([this, percent] { emit Progress(percent); });
                }
            };
            if (copy) {
                QString why;
                const bool copied = copyFrames(source, stated, first, count, w, abort, progress, &why, &writeFailed);
                // Checks abort first, then the writer's error, and only then the reader's error.
                if (abort.load()) return {ConversionResult::Aborted, 0, {}};
                if (writeFailed) return writeError(w.errorString());
                if (!copied) return readError(why);
            } else if (count > 0) {
                const bool decoded = d.decode(
                    out, first, count,
                    [&](const uint8_t* data, int64_t frames) {
                        if (abort.load(std::memory_order_relaxed)) return false;
                        if (!w.write(data, size_t(frames) * size_t(out.frameBytes()))) {
                            writeFailed = true;
                            return false;
                        }
                        return true;
                    },
                    progress);
                if (abort.load()) return {ConversionResult::Aborted, 0, {}};
                if (writeFailed) return writeError(w.errorString());
                if (!decoded) return readError(d.errorText());
            }
            // Checks abort once more before the commit; an aborted file is discarded when w goes.
            if (abort.load()) return {ConversionResult::Aborted, 0, {}};
            if (!w.commit()) return writeError(w.errorString());
            post([this] { emit Progress(100); });
            return {};
        };
        const ConversionResult r = work();
        return std::function<void()>([r, &result, &loop] {
            result = r;
            loop.quit();
        });
    });
    // Runs until the result closure quits the loop, or until the destructor does.
    loop.exec();
    if (!self) return -1;  // the control was destroyed during the save
    // Clears the marker so another save can start and Abort and DeInit act at once.
    m_saveLoop = nullptr;
    switch (result.outcome) {
    case ConversionResult::Done: emit SaveDone(); break;
    case ConversionResult::Aborted: emit Aborted(); break;
    case ConversionResult::Failed: emit Error(result.code, result.text); break;
    }
    // Runs a DeInit that arrived during the save only after the save's own event.
    if (m_deInitPending) {
        m_deInitPending = false;
        deInitNow();
    }
    // Returns 0 when done, -2 when aborted, otherwise the error's code.
    return result.outcome == ConversionResult::Done ? 0 : result.outcome == ConversionResult::Aborted ? -2 : result.code;
}

// --- Ending ---

void cAudioEditor::Abort() {
    // Aborts the save only while one runs; its call then returns -2.
    if (m_saveLoop) m_saveJob.abort();
    // The flag keeps a second Abort from stopping the player again before its PlayDone arrives.
    if (m_playing && m_player->IsPlaying() && !m_abortingPlay) {
        m_abortingPlay = true;  // its PlayDone comes as Aborted
        m_player->Stop();
    }
}

void cAudioEditor::DeInit() {
    if (m_saveLoop) {
        // The save's call still runs below: it ends the save first.
        m_deInitPending = true;
        m_saveJob.abort();
        return;
    }
    deInitNow();
}

void cAudioEditor::deInitNow() {
    // Clears the source, destination and millisecond range as well, which OpenFile's closeWave
    // keeps.
    closeWave();
    m_source.clear();
    m_dest.clear();
    m_selStartMs = m_selLengthMs = 0;
    emit viewChanged();
}
