#include "main/app/ProgramWindows.h"

#include "controls/gui/GridModel.h"
#include "controls/gui/widgets/cGrid.h"
#include "controls/gui/widgets/cToolbar.h"
#include "main/app/InstalledMainWindow.h"
#include "main/app/mdlMain.h"
#include "main/cd/widgets/frmFreeDB.h"
#include "main/conversion/widgets/frmAudioEditorProc.h"
#include "main/conversion/widgets/frmConverter.h"
#include "main/conversion/widgets/frmSplitter.h"
#include "main/conversion/widgets/frmJoiner.h"
#include "main/conversion/widgets/frmACMConverter.h"
#include "main/cd/widgets/frmAudioCDDuplicator.h"
#include "main/cd/widgets/frmCDBurner.h"
#include "main/cd/widgets/frmCDRipper.h"
#include "main/conversion/widgets/frmAudioEditor.h"
#include "main/cd/widgets/frmDataBurner3.h"
#include "controls/gui/TabModel.h"
#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/core/widgets/frmAbout.h"
#include "main/core/widgets/frmNotes.h"
#include "main/core/widgets/frmSplash.h"
#include "main/core/widgets/frmTurnOff.h"
#include "controls/gui/TreeModel.h"
#include "main/core/MainWindowServices.h"
#include "main/lists/ItemsGrid.h"
#include "main/lists/ItemsListFile.h"
#include "main/lists/ItemsListLoader.h"
#include "main/lists/ItemsLists.h"
#include "main/lists/StatWindow.h"
#include "main/lists/widgets/frmDirProperties.h"
#include "main/lists/widgets/frmFileCopy.h"
#include "main/lists/widgets/frmItem.h"
#include "main/lists/widgets/frmStat.h"
#include "main/mainwindow/widgets/frmMain.h"
#include "main/settings/SettingsWindows.h"
#include "main/settings/widgets/SettingsViews.h"
#include "main/settings/widgets/frmAudioProp.h"
#include "main/settings/widgets/frmOptions.h"
#include "main/settings/widgets/frmProgParameters.h"
#include "main/speech_tools/widgets/frmMP3TagsEditor.h"
#include "main/speech_tools/widgets/frmMicRecorder.h"
#include "main/speech_tools/widgets/frmSayora.h"
#include "platform/audio/RiffWave.h"
#include "platform/system/System.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <memory>

#include <QPushButton>

namespace mdlMain {

namespace {

// The windows registered as the program's start registers them, with the services of the main
// window installed at the time (none: they work quietly), and the Options dialog loaded hidden, as
// start-up loads it over the main window.
void loadOptions() {
    RegisterWindows(InstalledMainWindow());
    g_frmOptions.Load();
}

// A window loaded as the program loads it: after start-up has read the settings through the
// hidden options dialog, so that the window takes the stored colours. The settings dialogs
// unload only while the program exits. `beforeLoad` may give the form a factory of its own.
template <class T>
ProgramWindow form(const char* name, platform::ui::Form<T>& f, std::function<void(T*)> prepare = {},
                   std::function<void()> beforeLoad = {}) {
    return ProgramWindow{QLatin1String(name),
                         [&f, prepare, beforeLoad] {
                             mdlModes::LoadEditionProfile();
                             loadOptions();
                             if (beforeLoad) beforeLoad();
                             T* w = f.Load();
                             if (prepare) prepare(w);
                             return static_cast<QWidget*>(w);
                         },
                         [&f] {
                             g_bAppExiting = true;
                             f.Unload();
                             g_frmOptions.Unload();
                             g_bAppExiting = false;
                         }};
}

// Lets the event loop run for `ms`, so that timers tick and the window repaints.
void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A three-second chord written for the picture of the player at work, and the folder it lies in.
std::unique_ptr<QTemporaryDir> g_toneFolder;

// `beats`: the chord swells and fades that many times a second (0: steady).
QString writeChord(int seconds = 3, double beats = 0) {
    g_toneFolder = std::make_unique<QTemporaryDir>();
    const QString path = QDir(g_toneFolder->path()).filePath(QStringLiteral("Chord.wav"));
    const int rate = 44100;
    QByteArray pcm;
    for (int i = 0; i < seconds * rate; ++i) {
        double v = 0;
        for (const double hz : {220.0, 277.18, 329.63, 1318.5}) v += 0.18 * std::sin(2 * M_PI * hz * i / rate);
        if (beats > 0) v *= 0.55 - 0.45 * std::cos(2 * M_PI * beats * i / rate);
        platform::audio::appendLe16(pcm, uint16_t(int16_t(std::lround(32767 * v))));
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return QString();
    f.write(platform::audio::pcmWaveHeader(1, rate, 16, uint64_t(pcm.size())) + pcm);
    return path;
}

// The main window a moment into playing an item: the slider, the time labels and both graphs
// following it, the row in bold.
QWidget* mainWindowPlaying() {
    if (!Main()) return nullptr;
    auto* f = static_cast<frmMain*>(MainWindow());
    for (int i = 0; i < 100 && f->logic().itemsLists().IsBusy(); ++i) runFor(50);
    // The item's row made as a list's record makes it, in the grid alone: no list file changes.
    ItemsListFile::ListRecord record;
    record.inc = QString::number(ItemsGrid::kMarked);
    record.type = QStringLiteral("Audio");
    record.itemName = QStringLiteral("Chord");
    record.file = writeChord();
    record.rangeAll = QStringLiteral("1");
    LoadedItemRow row;
    bool unreadable = false;
    if (!ItemsListLoader::LoadRecord(ItemsListFile::BuildRecord(record), false, row, unreadable)) return f;
    controls::gui::GridModel& grid = *f->cGrid1;
    grid.Clear();
    ItemsListLoader::WriteRow(grid, 1, row);
    grid.setRedraw(true);
    grid.setSelectedRow(1);
    f->logic().RefreshListSummary();
    f->logic().RefreshItemInfo();
    f->logic().ShowEmptyListPanel(false);
    f->logic().tlbrRecorder_ButtonClick(f->tlbrRecorder->ButtonIndex(QStringLiteral("Play")));
    runFor(1200);
    return f;
}

// What the screen shows of `area`: the picture as a user sees it, painted or not.
QPixmap screenArea(const QRect& area) {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()) : QPixmap();
}

// A wave of `minutes` of a gliding tone, 22.05 kHz mono, long enough that its conversion into MP3
// is still under way when the picture is taken.
QString writeLongWave(int minutes) {
    if (!g_toneFolder) g_toneFolder = std::make_unique<QTemporaryDir>();
    const QString path = QDir(g_toneFolder->path()).filePath(QStringLiteral("Long.wav"));
    const int rate = 22050;
    const qint64 samples = qint64(minutes) * 60 * rate;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return QString();
    f.write(platform::audio::pcmWaveHeader(1, rate, 16, uint64_t(samples * 2)));
    QByteArray block;
    double phase = 0;
    for (qint64 i = 0; i < samples; ++i) {
        phase += 2 * M_PI * (300.0 + 200.0 * std::sin(i / double(rate))) / rate;
        platform::audio::appendLe16(block, uint16_t(int16_t(std::lround(12000 * std::sin(phase)))));
        if (block.size() >= 1 << 20) {
            f.write(block);
            block.clear();
        }
    }
    f.write(block);
    return path;
}

// The conversion window a moment into a long conversion into MP3, taken from the screen while
// the conversion runs.
QPixmap converting(QWidget* window) {
    auto* f = static_cast<frmAudioEditorProc*>(window);
    QPixmap shot;
    QElapsedTimer shown;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const int percent = f->logic().prgCurrnet.Value();
        if (!f->isVisible()) return;
        if (!shown.isValid()) shown.start();
        // Taken once the bar has moved, and well before the end.
        if (shot.isNull() && shown.elapsed() >= 500 && percent >= 1 && percent <= 90) {
            shot = screenArea(f->frameGeometry());
            fprintf(stderr, "frmAudioEditorProc-converting: taken at %d%%\n", percent);
        }
    });
    poll.start();
    g_frmAudioEditorProc.Show(platform::ui::vbModal);
    return shot;
}

// The main window with its Mode menu popped up, "On Top" on.
QPixmap modeMenu(QWidget* window) {
    auto* f = static_cast<frmMain*>(window);
    f->logic().RunKey(QStringLiteral("On Top"));
    runFor(300);
    QPixmap shot;
    QTimer::singleShot(400, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup) return;
        shot = screenArea(f->frameGeometry().united(popup->frameGeometry()));
        popup->close();
    });
    f->logic().tlbrTop_ButtonDropDown(f->tlbrTop->ButtonIndex(QStringLiteral("Mode")));
    f->logic().RunKey(QStringLiteral("On Top"));
    return shot;
}

// A list of one item for the property dialogs, as the main window would hold it.
class SampleList : public MainWindowServices {
public:
    SampleList() {
        ItemsGrid::SetupItemsGrid(grid);
        const QString file = platform::system::programFolder() + QStringLiteral("/sound/notify.wav");
        const QList<std::pair<QString, QString>> cells{
            {ItemsGrid::kItemName, QStringLiteral("notify.wav")}, {ItemsGrid::kSize, QStringLiteral("27.5 KB")},
            {ItemsGrid::kTime, QStringLiteral("00:00:01")},      {ItemsGrid::kCreated, QStringLiteral("12/13/2025 10:42:05 AM")},
            {ItemsGrid::kRange, QStringLiteral("All")},          {ItemsGrid::kFile, file},
            {ItemsGrid::kRangeAll, QStringLiteral("1")},         {ItemsGrid::kTagArtist, QStringLiteral("Quillvox")}};
        for (const auto& [key, text] : cells) grid.CellDetails(1, grid.ColumnIndex(key), text);
        grid.setSelectedRow(1);
        controls::gui::cTreeViewNode* root =
            tree.Nodes().Add(nullptr, controls::gui::tvwFirst, QStringLiteral("##MAINITEMS/lists/"), QStringLiteral("Items Lists"));
        list = root->Children().Add(nullptr, controls::gui::tvwChild, platform::system::programFolder() +
                                                                          QStringLiteral("/Main/Interviews, December.flst"),
                                    QStringLiteral("Interviews, December"));
        tree.setSelectedItem(list);
    }
    controls::gui::GridModel* ItemsGrid() override { return &grid; }
    controls::gui::TreeModel* ListsTree() override { return &tree; }
    QString PanelText(const QString&) override { return QStringLiteral("3 Items, 9.8 MB, 00:07:41"); }

    controls::gui::GridModel grid;
    controls::gui::TreeModel tree;
    controls::gui::cTreeViewNode* list = nullptr;
};

SampleList& sampleList() {
    static SampleList list;
    return list;
}

// Opens a property dialog over the sample list: `make` builds it on the list's services.
template <class T>
ProgramWindow overSampleList(const char* name, platform::ui::Form<T>& f, std::function<T*(SampleList&)> make,
                             std::function<void(T*)> prepare) {
    return form<T>(name, f, std::move(prepare), [&f, make = std::move(make)] {
        f.setFactory([make] { return make(sampleList()); });
    });
}

// A window that reads the settings records at load, loaded as the program loads it: after the
// Options and Audio Format dialogs (hidden) have filled them.
template <class T>
ProgramWindow tool(const char* name, platform::ui::Form<T>& f, std::function<void(T*)> prepare = {}) {
    ProgramWindow w = form<T>(name, f, std::move(prepare));
    w.open = [open = w.open] {
        mdlModes::LoadEditionProfile();
        loadOptions();
        g_frmAudioProp.Load();
        return open();
    };
    return w;
}

// Three marked items as the main window hands them to a tool, with its key and hand-over text.
commands::ToolJob sampleJob(const QString& key, const QString& handOver) {
    commands::ToolJob job;
    job.key = key;
    job.handOverText = handOver;
    job.totalTimeText = QStringLiteral("Total Time: 0:07:41");
    job.totalSizeText = QStringLiteral("Total Size: 9.8 MB");
    job.subFolder = QStringLiteral("Interviews- December");
    const char* const names[] = {"Interview, part one.mp3", "Interview, part two.mp3", "Closing words.wav"};
    for (const char* n : names) {
        commands::ItemRecord r;
        r.keys = {ItemsGrid::kItemName, ItemsGrid::kFile, ItemsGrid::kRangeAll};
        r.values = {QLatin1String(n), QStringLiteral("/home/user/Music/") + QLatin1String(n), QStringLiteral("1")};
        job.rows << r;
    }
    return job;
}

// A job window opened on its job, on the page with this key; its log page shows a run's first lines.
void showJob(ToolWindowFrame& l, const commands::ToolJob& job, const QString& pageKey, const QStringList& logLines) {
    l.Open(job);
    l.cTabControl1.SelectTab(pageKey);
    l.TabClick();
    if (pageKey == QLatin1String("Log"))
        for (const QString& line : logLines) l.AddLog(line);
}

// The converter as the main window hands it three marked items, on the page with this key.
ProgramWindow converterOn(const char* name, const QString& pageKey) {
    return tool<frmConverter>(name, g_frmConverter, [pageKey](frmConverter* w) {
        showJob(w->logic(), sampleJob(QStringLiteral("Audio Converter"), QStringLiteral("3 items to convert.")), pageKey,
                {QStringLiteral("Preparing to convert: 3 tracks."), QStringLiteral("Destination format: MP3"),
                 QStringLiteral("Start to convert: Interview, part one.mp3...")});
    });
}

// A job as the main window hands it to the splitter, joiner or ACM converter: the items of a
// list of talks, the first of them selected.
commands::ToolJob sampleToolJob(const char* key, int rows, const QString& handOver) {
    commands::ToolJob job;
    job.key = QLatin1String(key);
    job.handOverText = handOver;
    job.totalTimeText = QStringLiteral("Total Time: 0:07:41");
    job.totalSizeText = QStringLiteral("Total Size: 9.8 MB");
    job.subFolder = QStringLiteral("Interviews- December");
    const char* const names[] = {"Interview, part one.mp3", "Interview, part two.mp3", "Closing words.wav"};
    for (int i = 0; i < rows; ++i) {
        commands::ItemRecord r;
        r.keys = {ItemsGrid::kItemName, ItemsGrid::kFile, ItemsGrid::kRangeAll};
        r.values = {QLatin1String(names[i]), QStringLiteral("/home/user/Music/") + QLatin1String(names[i]), QStringLiteral("1")};
        job.rows << r;
    }
    for (const char* n : names) job.listFiles << QStringLiteral("/home/user/Music/") + QLatin1String(n);
    return job;
}

// The ripper as the main window hands it a disc of eight tracks with two marked, on the page with
// this key. Its drive list is what the machine has.
ProgramWindow ripperOn(const char* name, const QString& pageKey) {
    return tool<frmCDRipper>(name, g_frmCDRipper, [pageKey](frmCDRipper* w) {
        commands::ToolJob job;
        job.key = QStringLiteral("Audio CD Ripper");
        job.handOverText = QStringLiteral("2 items to convert.");
        job.totalTimeText = QStringLiteral("Total Time: 0:07:12");
        job.totalSizeText = QStringLiteral("Total Size: 72.7 MB");
        job.subFolder = QStringLiteral("Audio CD (D-)");
        job.drive = QStringLiteral("D:");
        for (int i = 1; i <= 8; ++i) {
            commands::ItemRecord r;
            const QString track = QStringLiteral("Track%1.cda").arg(i, 2, 10, QLatin1Char('0'));
            r.keys = {ItemsGrid::kItemName, ItemsGrid::kFile, ItemsGrid::kRangeAll};
            r.values = {track, QStringLiteral("D:/") + track, QStringLiteral("1")};
            r.marked = i == 2 || i == 5;
            job.rows << r;
        }
        showJob(w->logic(), job, pageKey,
                {QStringLiteral("Preparing to rip: 8 tracks."), QStringLiteral("Destination format: MP3"),
                 QStringLiteral("Start to rip: Track02.cda...")});
    });
}

// The data CD maker as the main window hands it three marked items for "WMA CD Maker".
ProgramWindow dataBurnerOn(const char* name, const QString& pageKey) {
    return tool<frmDataBurner3>(name, g_frmDataBurner3, [pageKey](frmDataBurner3* w) {
        commands::ToolJob job = sampleJob(QStringLiteral("WMA CD Maker"), QStringLiteral("3 items to burn."));
        showJob(w->logic(), job, pageKey, {});
    });
}

// The audio CD maker as the main window hands it three marked items of 12 minutes, over an image
// recorder in the temporary folder.
ProgramWindow cdBurner() {
    ProgramWindow w = tool<frmCDBurner>("frmCDBurner", g_frmCDBurner, [](frmCDBurner* f) {
        commands::ToolJob job;
        job.key = QStringLiteral("Audio CD Maker");
        job.markedCount = 3;
        job.totalSeconds = 12 * 60;
        const char* const names[] = {"Interview, part one.mp3", "Interview, part two.mp3", "Closing words.wav"};
        for (const char* n : names) {
            commands::ItemRecord r;
            r.keys = {ItemsGrid::kItemName, ItemsGrid::kFile};
            r.values = {QLatin1String(n), QStringLiteral("/home/user/Music/") + QLatin1String(n)};
            job.rows << r;
        }
        f->logic().Open(job);
    });
    w.open = [open = w.open] {
        if (qEnvironmentVariableIsEmpty("QUILLVOX_RECORDERS"))
            qputenv("QUILLVOX_RECORDERS", QDir(QDir::tempPath()).filePath(QStringLiteral("Audio CD.iso")).toUtf8());
        return open();
    };
    return w;
}

// The duplicator as the main window opens it, over an image recorder in the temporary folder.
ProgramWindow cdDuplicator() {
    ProgramWindow w = tool<frmAudioCDDuplicator>("frmAudioCDDuplicator", g_frmAudioCDDuplicator);
    w.open = [open = w.open] {
        if (qEnvironmentVariableIsEmpty("QUILLVOX_RECORDERS"))
            qputenv("QUILLVOX_RECORDERS", QDir(QDir::tempPath()).filePath(QStringLiteral("Audio CD.iso")).toUtf8());
        return open();
    };
    return w;
}

}  // namespace

const QList<ProgramWindow>& ProgramWindows() {
    static const QList<ProgramWindow> windows = {
        {QStringLiteral("frmMain"), [] { return Main() ? MainWindow() : nullptr; }, [] { Unload(); }},
        // The main window on screen with its Mode menu down.
        {QStringLiteral("frmMain-Mode"), [] { return Main() ? MainWindow() : nullptr; }, [] { Unload(); }, modeMenu},
        {QStringLiteral("frmMain-playing"), mainWindowPlaying,
         [] {
             Unload();
             g_toneFolder.reset();
         }},
        {QStringLiteral("frmStat"),
         [] {
             // The window as it shows the second of three files being added.
             static StatWindow adding;
             adding.Caption.setCaption(QStringLiteral("Adding /home/user/Music/Recordings/2025-12-13 Interview, part two.mp3"));
             adding.lblStat.setCaption(adding.Caption.Caption());
             adding.Progress.setMin(1);
             adding.Progress.setMax(4);
             adding.Progress.setValue(2);
             g_frmStat.setFactory([] { return new frmStat(adding); });
             return static_cast<QWidget*>(g_frmStat.Load());
         },
         [] { g_frmStat.Unload(); }},
        // The copy as it shows a second into a long one, without a copy running.
        form<frmFileCopy>(
            "frmFileCopy", g_frmFileCopy,
            [](frmFileCopy* w) {
                FileCopyWindow& l = w->logic();
                l.lblFrom.setCaption(QStringLiteral("/home/user/Music/Recordings/2025-12-13 Interview, part two.mp3"));
                l.lblTo.setCaption(QStringLiteral("/home/user/Backup/Interview, part two.mp3"));
                l.lblState.setCaption(QStringLiteral("Copying"));
                l.picProgress.setVisible(true);
                l.Progress.setValue(40);
                l.ProgressChanged();
                // The buttons as a copy disables them; the logic still lets the window unload.
                w->cmdOk->setEnabled(false);
                w->cmdExit->setEnabled(false);
            },
            [] {
                static FileCopyWindow copying;
                g_frmFileCopy.setFactory([] { return new frmFileCopy(copying); });
            }),
        form<frmSplash>("frmSplash", g_frmSplash, [](frmSplash* w) { w->setWindowOpacity(1.0); }),
        form<frmOptions>("frmOptions", g_frmOptions),
        form<frmAudioProp>("frmAudioProp", g_frmAudioProp),
        form<frmProgParameters>("frmProgParameters", g_frmProgParameters,
                                [](frmProgParameters* w) { w->logic().cboSections.setListIndex(1); }),
        tool<frmSayora>("frmSayora", g_frmSayora),
        // The conversion window as it shows part way through, without converting anything.
        tool<frmAudioEditorProc>("frmAudioEditorProc", g_frmAudioEditorProc, [](frmAudioEditorProc* w) {
            w->logic().prgCurrnet.setValue(40);
        }),
        // The conversion window on screen while it converts twenty minutes of sound into MP3.
        [] {
            ProgramWindow w = tool<frmAudioEditorProc>("frmAudioEditorProc-converting", g_frmAudioEditorProc,
                                                       [](frmAudioEditorProc* f) {
                                                           const QString wave = writeLongWave(20);
                                                           f->ConvertFile(wave, QFileInfo(wave).dir().filePath(QStringLiteral("Long.mp3")),
                                                                          QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)"));
                                                       });
            w.close = [close = w.close] {
                close();
                g_toneFolder.reset();
            };
            w.picture = converting;
            return w;
        }(),
        // The analyser on ten seconds of a swelling chord, its overview finished and a stretch
        // of it selected.
        [] {
            ProgramWindow w = tool<frmAudioEditor>("frmAudioEditor", g_frmAudioEditor, [](frmAudioEditor* f) {
                commands::ToolJob job;
                job.key = QStringLiteral("Audio Analyser");
                job.waveFile = writeChord(10, 0.4);
                job.title = QStringLiteral("Chord.wav");
                AudioEditorWindow& l = f->logic();
                l.Open(job);
                for (int i = 0; i < 100 && !l.cAudioEditor1.peaksFinished(); ++i) runFor(50);
                l.cAudioEditor1.setSelection(2 * 44100, 4 * 44100 + 22050);
            });
            w.close = [close = w.close] {
                close();
                g_toneFolder.reset();
            };
            return w;
        }(),
        converterOn("frmConverter", QStringLiteral("Settings")),
        dataBurnerOn("frmDataBurner3", QStringLiteral("Settings")),
        dataBurnerOn("frmDataBurner3-events", QStringLiteral("Events")),
        converterOn("frmConverter-events", QStringLiteral("Events")),
        converterOn("frmConverter-log", QStringLiteral("Log")),
        ripperOn("frmCDRipper", QStringLiteral("Settings")),
        ripperOn("frmCDRipper-events", QStringLiteral("Events")),
        ripperOn("frmCDRipper-log", QStringLiteral("Log")),
        // The notes window as the main window opens it, here over no main window.
        form<frmNotes>("frmNotes", g_frmNotes, {},
                       [] { g_frmNotes.setFactory([] { return new frmNotes(InstalledMainWindow()); }); }),
        tool<frmSplitter>("frmSplitter", g_frmSplitter, [](frmSplitter* w) {
            w->logic().Open(sampleToolJob("Audio Splitter", 1, QStringLiteral("Split: Interview, part one.mp3")));
        }),
        tool<frmJoiner>("frmJoiner", g_frmJoiner, [](frmJoiner* w) {
            w->logic().Open(sampleToolJob("Audio Joiner", 3, QStringLiteral("3 items to join.")));
        }),
        tool<frmACMConverter>("frmACMConverter", g_frmACMConverter, [](frmACMConverter* w) {
            w->logic().Open(sampleToolJob("ACM Converter", 3, QStringLiteral("3 items to convert.")));
            w->acm().cboBestAccordItem.setText(QStringLiteral("All ACM Codecs"));
        }),
        form<frmAbout>("frmAbout", g_frmAbout),
        // The countdown as it first shows, without a timer running: a picture never shuts anything down.
        form<frmTurnOff>("frmTurnOff", g_frmTurnOff,
                         [](frmTurnOff* w) {
                             w->logic().lNumOfSecToShutDown = 30;
                             w->logic().lblSecToShutDown.setCaption(QStringLiteral("30"));
                         }),
        form<frmMicRecorder>("frmMicRecorder", g_frmMicRecorder),
        form<frmMP3TagsEditor>("frmMP3TagsEditor", g_frmMP3TagsEditor),
        overSampleList<frmItem>("frmItem", g_frmItem, [](SampleList& list) { return new frmItem(list, forwardingSettingsWindows()); }, {}),
        overSampleList<frmDirProperties>(
            "frmDirProperties", g_frmDirProperties, [](SampleList& list) { return new frmDirProperties(list, list); },
            [](frmDirProperties* w) { w->logic().ShowNode(sampleList().list); }),
        cdBurner(),
        cdDuplicator(),
        // The lookup as it shows while it connects, without connecting anywhere.
        form<frmFreeDB>("frmFreeDB", g_frmFreeDB, [](frmFreeDB* w) {
            w->logic().lblCurrentTrack.setCaption(QStringLiteral("Connecting to gnudb.gnudb.org..."));
        }),
    };
    return windows;
}

}  // namespace mdlMain
