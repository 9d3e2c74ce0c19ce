// The add-files routine and its progress window "Add Files" (g_frmStat). Every audio file that
// becomes an item passes through AddFilesToList: it drops what cannot be an item, and the list
// loader's workers read each remaining file for its length and tags, through the same code that
// reads a list's files; one row per file is appended to the items grid, in order, as the files
// are read.
//
// The routine holds what its window shows as control models; a view binds them and sets the
// hooks below. With no ShowWindow hook the routine runs without a window. The routine returns
// when the files are added or the add is cancelled; meanwhile the event loop runs, so the window
// repaints and its Cancel button works, and IsAdding() is true, so the lists ignore what would
// change the grid.
#pragma once

#include "controls/gui/FormControls.h"
#include "controls/gui/ValueModels.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QWidget;

namespace controls::gui {
class GridModel;
}

// What the add tells the list it adds to once the files are in.
class AddFilesTarget {
public:
    virtual ~AddFilesTarget() = default;
    // The information grid for the selected row (GetFileInfoToGridInfo).
    virtual void ItemInfoChanged() {}
    // The empty-list panel over the items grid (picEmptyMsg).
    virtual void ShowEmptyListPanel(bool /*visible*/) {}
    // The status bar's "Main" panel.
    virtual void SetMainPanelText(const QString& /*text*/) {}
    // The list summary (DisplayGridInfoStatusBar).
    virtual void ListSummaryChanged() {}
};

class StatWindow {
public:
    // `target` hears of the end of the add; null: nobody does.
    explicit StatWindow(AddFilesTarget* target = nullptr);
    ~StatWindow();
    StatWindow(const StatWindow&) = delete;
    StatWindow& operator=(const StatWindow&) = delete;

    // What the window shows: its title, the file being added and the bar (cProgressBar1).
    controls::gui::LabelModel Caption;
    controls::gui::LabelModel lblStat;
    controls::gui::RangeModel Progress;

    // What the view does beyond its widgets; it sets them. ShowWindow shows the window over its
    // owner as the add starts, Refresh draws it after each file (the bar follows Progress
    // there), UnloadWindow closes it at the end.
    std::function<void(QWidget* owner)> ShowWindow;
    std::function<void()> Refresh;
    std::function<void()> UnloadWindow;

    // Load clears the cancel request; unload and Cancel make one, which ends an add under way
    // after the file being added.
    void Form_Load();
    void Form_Unload();
    void cmdCancel_Click();
    bool CancelRequested() const { return m_cancel; }
    // True from the window's show to the end of the add: the close box then cancels instead.
    bool Adding() const { return m_shown; }

    // Adds the files, in order, as rows after the grid's last row, and shows and closes the
    // window itself. Ends with the selection, the information grid, the empty-list panel and the
    // "Main" panel; the list summary is refreshed as well.
    void AddFilesToList(const QStringList& colFiles, controls::gui::GridModel& cGridTarget, QWidget* frmOwner);

    // True when the text after the last "." (empty without one), in lower case, occurs anywhere
    // in the supported-source filter (`filter`, in lower case, when given).
    static bool SupportAudioFile(const QString& sFileName);
    static bool SupportAudioFile(const QString& sFileName, const QString& filter);
    // Removes the first ":", "?", "<", ">", "\", "/", "*" and "|", in this order.
    static QString getLegaName(const QString& sName);

    // True while a StatWindow adds files.
    static bool IsAdding();

private:
    void setStatus(const QString& text);

    AddFilesTarget* m_target;
    bool m_cancel = false;
    bool m_shown = false;
    // Ends the add under way (the loader stopped, the wait over); empty when none runs.
    std::function<void()> m_stop;
};
