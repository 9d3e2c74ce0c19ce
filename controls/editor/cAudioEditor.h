// The wave editor control: one wave file in a view that shows its overview, zooms, selects,
// plays and saves the selection to a new wave file. A model without widgets; its view
// (controls/editor/widgets) paints what it gives and hands it the mouse.
//
// OpenFile raises FileInfo before it returns; a worker then reads the file once for the
// overview (PeakPyramid), which the view paints as it fills. The samples are never held whole:
// a view closer than one overview block per pixel reads the frames it shows from the file.
// SaveSelection is synchronous: a worker writes while the call waits in a local event loop, so
// that Abort acts; Progress, then SaveDone, Aborted or Error, all before it returns.
#pragma once

#include "controls/converter/ControlJob.h"
#include "controls/editor/PeakPyramid.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>
#include <memory>

class QEventLoop;
class cPlayer;

namespace converter {
class AudioDecoder;
}

class cAudioEditor : public QObject {
    Q_OBJECT
public:
    explicit cAudioEditor(QObject* parent = nullptr);
    ~cAudioEditor() override;

    // Loads a wave into the view: 0, after FileInfo; else Error has been raised with the cause
    // and the view is empty.
    int32_t OpenFile(const QString& path);
    QString FileName() const { return m_path; }

    // Colours of the view, Long 0x00BBGGRR: the grid and text, the wave, the background.
    int32_t GridColour() const { return m_gridColour; }
    void setGridColour(int32_t colour);
    int32_t WaveColour() const { return m_waveColour; }
    void setWaveColour(int32_t colour);
    int32_t BackColour() const { return m_backColour; }
    void setBackColour(int32_t colour);

    // Playback of the selection, or of the whole wave when nothing is selected: 0 when it has
    // started (PlayDone follows at its end); any other number when it could not start (no
    // sound device, nothing loaded, playing already).
    int32_t Play();
    bool IsPlaying() const;
    bool IsPaused() const;
    void Pause();
    void Resume();
    // Ends playback; PlayDone follows, after the call.
    void Stop();

    // Fits the view to the selection; ZoomRestore goes back to the view before that Zoom.
    void Zoom();
    void ZoomRestore();

    // A save: the wave to cut, the file to write, the part in milliseconds.
    void OpenSource(const QString& path) { m_source = path; }
    QString DestFile() const { return m_dest; }
    void setDestFile(const QString& path) { m_dest = path; }
    int32_t SelStart() const { return m_selStartMs; }
    void setSelStart(int32_t ms) { m_selStartMs = ms; }
    int32_t SelLength() const { return m_selLengthMs; }
    void setSelLength(int32_t ms) { m_selLengthMs = ms; }
    // Writes [SelStart, SelStart + SelLength) ms of the source as PCM WAV: the source's rate and
    // channels, its bits when it is PCM, else 16; a part reaching past the end of the wave ends
    // with its last frame. A start before 0 is an Error. Returns 0 after SaveDone; -1 when a save
    // is already running (no event); else the code of the Error or Aborted that came.
    int32_t SaveSelection();
    bool IsSaving() const { return m_saveLoop != nullptr; }

    // Stops the running save or playback; Aborted follows when something was stopped.
    void Abort();
    // Stops everything without events and empties the view; during a save, once it has ended.
    void DeInit();

    // --- The view's side ---
    int32_t SampleRate() const { return m_rate; }
    int32_t Channels() const { return m_channels; }
    int64_t TotalFrames() const { return m_totalFrames; }
    // The overview being built, for tests and the view.
    const editor::PeakPyramid& peaks() const { return m_peaks; }
    bool peaksFinished() const { return m_peaks.finished(); }

    // The stretch of frames the view shows.
    int64_t viewStart() const { return m_viewStart; }
    int64_t viewFrames() const { return m_viewFrames; }
    // The peaks of `width` columns of the view, channel-major (width entries per channel).
    QVector<editor::MinMax> viewColumns(int width);
    // The frame under column x of a view `width` columns wide, and back.
    int64_t frameAt(int x, int width) const;
    double columnOf(int64_t frame, int width) const;

    // The selection in frames, [start, end); empty when start equals end.
    int64_t selectionStart() const { return m_selStart; }
    int64_t selectionEnd() const { return m_selEnd; }
    // Sets it (in either order, kept inside the wave) and raises SelectionChanged.
    void setSelection(int64_t from, int64_t to);
    // The frame playing; -1 while nothing plays.
    int64_t playheadFrame() const;

signals:
    void FileInfo(int32_t lSampleRate, int32_t lBits, int32_t lChannels, int32_t lSeconds, int32_t lTotalSamples);
    void SelectionChanged(int32_t lSampleStart, int32_t lSampleEnd, int32_t lMsStart, int32_t lMsEnd);
    void Progress(int32_t lPercent);
    void SaveDone();
    void Aborted();
    void Error(int32_t lNumber, const QString& sDescription);
    void PlayDone();
    // For the view: the overview grew, the view moved, the selection or the colours changed.
    void viewChanged();

private:
    struct ViewRange {
        int64_t start = 0, frames = 0;
    };
    void closeWave();
    void setView(int64_t start, int64_t frames);
    QVector<editor::MinMax> readColumns(int width);
    void deInitNow();

    QString m_path;
    int32_t m_rate = 0;
    int32_t m_channels = 0;
    int64_t m_totalFrames = 0;
    editor::PeakPyramid m_peaks;
    converter::ControlJob m_peakJob;
    std::unique_ptr<converter::AudioDecoder> m_reader;  // frames of a close view, on this thread

    int32_t m_gridColour = 0x000000, m_waveColour = 0x00FF00, m_backColour = 0xFFFFFF;
    int64_t m_viewStart = 0, m_viewFrames = 0;
    QVector<ViewRange> m_zoomStack;
    int64_t m_selStart = 0, m_selEnd = 0;

    std::unique_ptr<cPlayer> m_player;
    bool m_playing = false;
    bool m_abortingPlay = false;

    QString m_source, m_dest;
    int32_t m_selStartMs = 0, m_selLengthMs = 0;
    converter::ControlJob m_saveJob;
    QEventLoop* m_saveLoop = nullptr;
    bool m_deInitPending = false;
};
