// The add-files routine and its progress window "Add Files" (g_frmStat). Every audio file that
// becomes an item passes through AddFilesToList: it drops what cannot be an item, and the list
// loader's workers read each remaining file for its length and tags, through the same code that
// reads a list's files; one row per file is appended to the items grid, in order, as the files
// are read.
//
// The window itself is a view installed by the program (setStatWindowView); without one the
// routine runs without a window. The routine returns when the files are added or the add is
// cancelled; meanwhile the event loop runs, so the window repaints and its Cancel button works,
// and IsAdding() is true, so the lists ignore what would change the grid.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QWidget;

namespace controls::gui {
class GridModel;
}

class StatWindow;

// The window that shows a StatWindow: created shown over its owner, brought up to date after
// each file, closed at the end. Its Cancel button and close box call StatWindow::cmdCancel_Click.
class StatWindowView {
public:
    virtual ~StatWindowView() = default;
    virtual void Show(StatWindow& window, QWidget* owner) = 0;
    virtual void Refresh(StatWindow& window) = 0;
    virtual void Close(StatWindow& window) = 0;
};
void setStatWindowView(StatWindowView* view);
StatWindowView* statWindowView();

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

    // What the window shows.
    QString Caption = QStringLiteral("Add Files");
    QString lblStat = QStringLiteral("Adding");
    int32_t ProgressMin = 0;
    int32_t ProgressMax = 100;
    int32_t ProgressValue = 0;

    // Load clears the cancel request; unload and Cancel make one, which ends an add under way
    // after the file being added.
    void Form_Load();
    void Form_Unload();
    void cmdCancel_Click();
    bool CancelRequested() const { return m_cancel; }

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
    AddFilesTarget* m_target;
    bool m_cancel = false;
    bool m_shown = false;
    // Ends the add under way (the loader stopped, the wait over); empty when none runs.
    std::function<void()> m_stop;
};
