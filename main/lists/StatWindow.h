// The add-files routine and its progress window "Add Files" (g_frmStat). Every audio file that
// becomes an item passes through AddFilesToList: it drops what cannot be an item, opens each
// remaining file for its length and tags, and appends one row per file to the items grid.
//
// The window itself is a view installed by the program (setStatWindowView); without one the
// routine runs without a window. Between files the routine lets the event loop run, so the
// window repaints and its Cancel button works; meanwhile IsAdding() is true and the lists ignore
// what would change the grid.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QWidget;
class cAudioConverter;

namespace controls::gui {
class GridModel;
}

// Set by the window's Cancel button and by its unload, cleared by its load; read before each file.
extern bool g_bCancelAdding;

class StatWindow;

// The window that shows a StatWindow: created shown over its owner, repainted after each file,
// closed at the end. Its Cancel button and close box call StatWindow::cmdCancel_Click.
class StatWindowView {
public:
    virtual ~StatWindowView() = default;
    virtual void Show(StatWindow& window, QWidget* owner) = 0;
    virtual void Refresh(StatWindow& window) = 0;
    virtual void Close(StatWindow& window) = 0;
};
void setStatWindowView(StatWindowView* view);
StatWindowView* statWindowView();

class StatWindow {
public:
    StatWindow();
    ~StatWindow();
    StatWindow(const StatWindow&) = delete;
    StatWindow& operator=(const StatWindow&) = delete;

    // What the window shows.
    QString Caption = QStringLiteral("Add Files");
    QString lblStat = QStringLiteral("Adding");
    int32_t ProgressMin = 0;
    int32_t ProgressMax = 100;
    int32_t ProgressValue = 0;

    // Load clears the cancel flag; unload sets it and releases the conversion control.
    void Form_Load();
    void Form_Unload();
    void cmdCancel_Click();

    // Adds the files, in order, as rows after the grid's last row, and shows and closes the
    // window itself. Ends with the selection, the information grid, the empty-list panel and the
    // "Main" panel; the list summary is refreshed as well.
    void AddFilesToList(const QStringList& colFiles, controls::gui::GridModel& cGridTarget, QWidget* frmOwner);

    // True when the text after the last "." (empty without one), in lower case, occurs anywhere
    // in the supported-source filter.
    static bool SupportAudioFile(const QString& sFileName);
    // Removes the first ":", "?", "<", ">", "\", "/", "*" and "|", in this order.
    static QString getLegaName(const QString& sName);

    // True while a StatWindow adds files.
    static bool IsAdding();

private:
    void refresh();
    std::unique_ptr<cAudioConverter> m_converter;
    bool m_shown = false;
};

// The list side of adding (frmMain.AddFiles and drops): the add routine on the main window's
// items grid, then the list file saved and the list summary refreshed.
void AddFilesToCurrentList(const QStringList& files);
