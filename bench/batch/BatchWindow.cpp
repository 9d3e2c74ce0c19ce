// The Audio Converter window converting a batch offscreen: qv_bench_batch OUT_DIR FILE...
// Builds the window as the program does, hands it the files as job rows, clicks "Convert" and
// waits for "Done.". Prints the wall time, the window's gap between rows (from a row's Done event
// to the next row's StartConversion: mean and largest, in milliseconds) and the resident memory
// after the first and after the last tenth of the rows.
#include "main/jobs/widgets/frmToolFrame.h"
#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/lists/ItemsGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace {

// Returns the resident memory in kB from /proc/self/status, or 0 when the file cannot be opened or
// has no VmRSS line.
long rssKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The real control, with the time of each Done and each start noted.
class Timed : public ConversionControl {
public:
    // Each of the real control's four callbacks is forwarded to the same-named callback on this
    // wrapper, so hooks that the window sets here still fire. Done also stamps the time. The clock
    // starts here, so every stamp shares one origin.
    explicit Timed(std::unique_ptr<ConversionControl> real) : m_real(std::move(real)) {
        m_real->Progress = [this](int32_t p) {
            if (Progress) Progress(p);
        };
        m_real->Done = [this] {
            m_doneAt = clock.nsecsElapsed();
            if (Done) Done();
        };
        m_real->Aborted = [this] {
            if (Aborted) Aborted();
        };
        m_real->Error = [this](int32_t c, const QString& t) {
            if (Error) Error(c, t);
        };
        clock.start();
    }
    void setTagAlbum(const QString& v) override { m_real->setTagAlbum(v); }
    void setTagArtist(const QString& v) override { m_real->setTagArtist(v); }
    void setTagComment(const QString& v) override { m_real->setTagComment(v); }
    void setTagGenre(const QString& v) override { m_real->setTagGenre(v); }
    void setTagTitle(const QString& v) override { m_real->setTagTitle(v); }
    void setTagTrack(const QString& v) override { m_real->setTagTrack(v); }
    void setTagYear(const QString& v) override { m_real->setTagYear(v); }
    void setSourceFile(const QString& p) override { m_real->setSourceFile(p); }
    void setRangeStart(int32_t s) override { m_real->setRangeStart(s); }
    void setRangeLength(int32_t s) override { m_real->setRangeLength(s); }
    void setDestFile(const QString& p) override { m_real->setDestFile(p); }
    void setDestFormat(int32_t f) override { m_real->setDestFormat(f); }
    void SetWAVOptions(const WavFormatParams& p) override { m_real->SetWAVOptions(p); }
    void SetACMOptions(const QString& t, const QString& f) override { m_real->SetACMOptions(t, f); }
    void SetMP3Options(const Mp3FormatParams& p) override { m_real->SetMP3Options(p); }
    void SetWMAOptions(const WmaFormatParams& p) override { m_real->SetWMAOptions(p); }
    void SetOGGOptions(const OggFormatParams& p) override { m_real->SetOGGOptions(p); }
    void SetAPEOptions(const int32_t& l) override { m_real->SetAPEOptions(l); }
    // A gap is the time from the last Done to this start, so the first start adds none. The early
    // memory is taken at start 1 + rows/10: with 50 rows that is the 6th start, after the first
    // five rows.
    int32_t StartConversion() override {
        if (m_doneAt >= 0) gapsNs.push_back(clock.nsecsElapsed() - m_doneAt);
        ++starts;
        if (starts == 1 + rows / 10) rssEarly = rssKb();
        return m_real->StartConversion();
    }
    void AbortConversion() override { m_real->AbortConversion(); }
    void DeInit() override { m_real->DeInit(); }

    // These fields are public so that main can read the results after the run.
    QElapsedTimer clock;
    std::vector<qint64> gapsNs;
    int starts = 0;
    int rows = 0;
    long rssEarly = 0;

private:
    std::unique_ptr<ConversionControl> m_real;
    // Stays at -1 until the first Done.
    qint64 m_doneAt = -1;
};

}  // namespace

int main(int argc, char** argv) {
    // The platform must be set before QApplication is constructed, because it is chosen there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        fprintf(stderr, "usage: qv_bench_batch OUT_DIR FILE...\n");
        return 2;
    }
    mdlModes::LoadEditionProfile();
    // lame's defaults at 128 kbps: joint stereo, quality 3, the source's rate.
    TargetAudioFormat = tTargetAudioFormat{};
    TargetAudioFormat.g_lMP3Bitrate = 128;
    TargetAudioFormat.g_lMP3Samplerate = 44100;
    TargetAudioFormat.g_lMP3Mode = 1;
    TargetAudioFormat.g_lMP3Quality = 3;

    Timed* timed = nullptr;
    // No main window: no list for the external program, no tray balloon.
    CurrentList noList;
    TrayBalloon noBalloon;
    // The factory records the wrapper in timed. main dereferences it right after the window is
    // built, so this relies on the window calling the factory while it is constructed.
    frmToolFrame window(ConverterConfig(), [&](const ToolFrameConfig& c, controls::gui::TabModel& t,
                                               controls::gui::StatusBarModel& s, controls::gui::RangeModel& a,
                                               controls::gui::RangeModel& b, QWidget* owner) {
        auto control = std::make_unique<Timed>(MakeConverterControl());
        timed = control.get();
        return std::make_unique<ToolWindowFrame>(c, t, s, a, b, std::move(control), SystemFrameServices(owner, noList, noBalloon));
    });
    ToolWindowFrame& l = window.logic();
    commands::ToolJob job;
    for (const QString& file : args.mid(1)) {
        commands::ItemRecord r;
        // The keys and values are parallel lists. Each row gets a nominal time of 20 s, its whole
        // range, and a title tag of the item-name placeholder.
        r.keys = {ItemsGrid::kItemName, ItemsGrid::kTime, ItemsGrid::kFile, ItemsGrid::kRangeAll, ItemsGrid::kTagTitle};
        r.values = {QFileInfo(file).fileName(), QStringLiteral("00:00:20"), file, QStringLiteral("1"),
                    QStringLiteral("[ITEM_NAME]")};
        job.rows << r;
    }
    // This is set before Open and the click, so StartConversion's tenth-of-rows check sees the
    // real count.
    timed->rows = int(job.rows.size());
    l.Open(job);
    l.txtToPath.setText(args[0]);
    l.cboTargetFormat.setText(QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)"));
    l.cboFileName.setText(QStringLiteral("[file_name].[dest_extension]"));
    l.chkOverWrite.setValue(1);
    window.show();

    QElapsedTimer wall;
    wall.start();
    l.cmdConvert_Click();
    // The run counts as over when Convert is enabled again. After an hour without that, the
    // program exits 1 and prints nothing.
    if (!QTest::qWaitFor([&] { return l.cmdConvert.Enabled(); }, 3600 * 1000)) return 1;
    const double seconds = wall.nsecsElapsed() / 1e9;
    const long rssLate = rssKb();
    double mean = 0, largest = 0;
    // Gaps are turned from ns to ms: gaps of 2, 4 and 9 ms give a mean of 5 and a largest of 9.
    // With a single row there are no gaps, and both print 0.
    for (qint64 g : timed->gapsNs) {
        mean += g / 1e6;
        largest = std::max(largest, g / 1e6);
    }
    if (!timed->gapsNs.empty()) mean /= double(timed->gapsNs.size());
    printf("rows %d seconds %.3f gap_mean_ms %.3f gap_max_ms %.3f rss_early_kb %ld rss_late_kb %ld error %d\n",
           int(job.rows.size()), seconds, mean, largest, timed->rssEarly, rssLate, l.g_bError ? 1 : 0);
    // The exit status follows the window's error flag, the same flag that is printed.
    return l.g_bError ? 1 : 0;
}
