/*
 * Runs an add of files into the items grid and reports progress through the window's models.
 * AddFilesToList raises a counter shared by all StatWindow objects, sets the bar's range, shows
 * the window through its hook and turns grid redraw off. It then hands the files to an
 * ItemsListLoader and waits in a local event loop until the loader's Finished or the cancel hook
 * quits it. Afterwards it turns redraw back on, sets the selection, tells the target, closes the
 * window and records a cancel request through Form_Unload. m_stop is the only path from Cancel to
 * the running loader.
 */
#include "main/lists/StatWindow.h"

#include "controls/gui/GridModel.h"
#include "main/core/ProgramSettings.h"
#include "main/core/mdlFunctions.h"
#include "main/core/mdlSupportedFormats.h"
#include "main/lists/ItemsListLoader.h"
#include "platform/Steps.h"
#include "platform/ui/MsgBox.h"

#include <QEventLoop>

using controls::gui::GridModel;

namespace {
// Number of adds under way across all StatWindow objects. It is a count rather than a flag, so
// overlapping adds keep IsAdding true until the last one ends.
int g_adding = 0;

// Raises the counter for as long as it lives, so the count drops again on every way out of
// AddFilesToList, including an exception.
struct AddingScope {
    AddingScope() { ++g_adding; }
    ~AddingScope() { --g_adding; }
};
}  // namespace

StatWindow::StatWindow(AddFilesTarget* target) : m_target(target) {
    Caption.setCaption(QStringLiteral("Add Files"));
    setStatus(QStringLiteral("Adding"));
}

void StatWindow::setStatus(const QString& text) {
    // The label may be too narrow for a path: its tip holds all of it.
    lblStat.setCaption(text);
    lblStat.setToolTipText(text);
}
StatWindow::~StatWindow() = default;

bool StatWindow::IsAdding() { return g_adding > 0; }

void StatWindow::Form_Load() { m_cancel = false; }

void StatWindow::Form_Unload() { cmdCancel_Click(); }

// m_stop is set only while the loader runs. At any other time a click only leaves m_cancel set,
// and that makes the next AddFilesToList skip the loader until Form_Load clears it.
void StatWindow::cmdCancel_Click() {
    m_cancel = true;
    if (m_stop) m_stop();
}

bool StatWindow::SupportAudioFile(const QString& sFileName) {
    return SupportAudioFile(sFileName, mdlSupportedFormats::GetAudioFilter().toLower());
}

bool StatWindow::SupportAudioFile(const QString& sFileName, const QString& filter) {
    // contains is a substring test, so any extension text found inside the filter matches; for
    // example "p3" matches inside "*.mp3".
    return filter.contains(mdlFunctions::GetLastDotPart(sFileName).toLower());
}

QString StatWindow::getLegaName(const QString& sName) {
    QString name = sName;
    // Each character is searched for once, so only its first occurrence is removed: "a:b:c"
    // becomes "ab:c".
    for (const QChar c : {u':', u'?', u'<', u'>', u'\\', u'/', u'*', u'|'}) {
        const qsizetype i = name.indexOf(c);
        if (i >= 0) name.remove(i, 1);
    }
    return name;
}

void StatWindow::AddFilesToList(const QStringList& colFiles, GridModel& grid, QWidget* frmOwner) {
    AddingScope adding;
    platform::Steps step(QStringLiteral("Add Files"));

    // With 3 files the bar runs from 1 to 4 and starts at its minimum. FileDone then moves it to
    // the position the loader reports.
    Progress.setMin(1);
    Progress.setMax(int32_t(colFiles.size()) + 1);
    Progress.setValue(1);
    if (ShowWindow) {
        m_shown = true;
        ShowWindow(frmOwner);
    }
    // Redraw stays off while rows are appended, and it is turned back on before the selection is
    // set.
    grid.setRedraw(false);

    // A cancel that is still pending from before this call skips the loader entirely, but the
    // ending below still runs.
    if (!colFiles.isEmpty() && !m_cancel) {
        const tProgramOptions& o = ProgramOptions;
        ItemsListLoader::Options options;
        options.copyTagsFromSource = o.g_bCopyID3FromSource;
        options.defaultTags = {o.g_sTagAlbum, o.g_sTagArtist, o.g_sTagComment, o.g_sTagGenre,
                               o.g_sTagYear,  o.g_sTagSong,   o.g_sTagTrack};
        ItemsListLoader loader;
        QEventLoop wait;
        RowsOnShow shown;
        loader.RowsAdded = [&](int32_t) { shown.rowsAdded(grid); };
        loader.FileDone = [&](int32_t position, const QString& path, ItemsListLoader::FileResult result) {
            if (result == ItemsListLoader::FileResult::NotOpened)
                platform::ui::MsgBox(QStringLiteral("Cannot add ") + path, platform::ui::vbInformation);
            else if (result == ItemsListLoader::FileResult::Added) {
                const QString adding = QStringLiteral("Adding ") + path;
                Caption.setCaption(adding);
                setStatus(adding);
            }
            Progress.setValue(position);
            if (m_shown && Refresh) Refresh();
        };
        loader.Finished = [&](const QStringList&) { wait.quit(); };
        // The hook captures the loader and the wait loop by reference, so it is valid only while
        // both exist.
        m_stop = [&] {
            loader.Stop();
            wait.quit();
        };
        loader.StartFiles(colFiles, grid, options);
        // The files are read by the loader's workers; their rows come back through this loop.
        if (loader.IsLoading()) wait.exec();
        // The hook is cleared before the loader and the loop go out of scope. A Cancel after this
        // point only sets m_cancel.
        m_stop = nullptr;
    }

    grid.setRedraw(true);
    if (grid.Rows() > 0) {
        // Selects either the row at the grid's row count (the last row) or row 1, depending on
        // g_bSelectTheLastItem. Each selection step runs as a named step, and column 2 is set
        // after the target refreshes the information grid.
        step([&] { grid.setSelectedRow(ProgramOptions.g_bSelectTheLastItem ? grid.Rows() : 1); });
        if (m_target) step([&] { m_target->ItemInfoChanged(); });
        step([&] { grid.setSelectedCol(2); });
        if (m_target) {
            m_target->ShowEmptyListPanel(false);
            m_target->SetMainPanelText(QStringLiteral("Ready."));
            m_target->ListSummaryChanged();
        }
    } else if (m_target) {
        m_target->ShowEmptyListPanel(true);
    }
    if (m_shown) {
        m_shown = false;
        if (UnloadWindow) UnloadWindow();
    }
    // Form_Unload leaves m_cancel set after every add. The next add on this object therefore needs
    // Form_Load first, or it skips loading the files.
    Form_Unload();
}
