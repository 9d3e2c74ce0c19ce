// The logic of the "File Copy" window (g_frmFileCopy): copies one file to another path with the
// program's chunked copy, shows the percentage once a second, cannot be closed while it copies,
// and closes itself a moment after a copy that succeeded. A copy that failed leaves the window
// open with the reason in its state line and Exit enabled.
//
// The logic holds what the window shows as control models; a view binds them and sets the hooks
// below. ShowFileCopy runs the caller's sequence, on the window when ShowWindow is set.
#pragma once

#include "controls/gui/FormControls.h"
#include "controls/gui/ValueModels.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

class FileCopyClass;
class QWidget;

class FileCopyWindow {
public:
    FileCopyWindow();
    ~FileCopyWindow();
    FileCopyWindow(const FileCopyWindow&) = delete;
    FileCopyWindow& operator=(const FileCopyWindow&) = delete;

    // Set by the caller before the window shows.
    QString g_sSourceFile;
    QString g_sDestFile;

    // The window, its title strip and title, in the program's skin once loaded.
    controls::gui::PictureBoxModel Form;
    controls::gui::PictureBoxModel picTitle;
    controls::gui::LabelModel lblTitle;
    // Form_Load: the skin.
    void Form_Load();

    // What the window shows.
    controls::gui::LabelModel lblFrom;
    controls::gui::LabelModel lblTo;
    controls::gui::LabelModel lblState;
    controls::gui::PictureBoxModel picProgress;  // the bar's frame, hidden until a copy starts
    controls::gui::ControlModel cmdOk;
    controls::gui::ControlModel cmdExit;
    // The bar (ProgressBar1), 0 to 100.
    controls::gui::RangeModel Progress{0, 100};
    // What the view does beyond its widgets. ShowWindow (set by whoever gives the logic its
    // window) shows it modally over its owner and returns once it has unloaded; UnloadWindow
    // (set by the view) unloads it, for Exit and tmrEnd; ProgressChanged (set by the view) draws
    // the bar again from Progress.
    std::function<void(QWidget* owner)> ShowWindow;
    std::function<void()> UnloadWindow;
    std::function<void()> ProgressChanged;

    // "Save As"'s sequence: gives the window both paths (members and labels), starts tmrStart
    // and shows the window modally over `owner`; returns once the window has unloaded. Without
    // ShowWindow the copy runs at once, with no window.
    void ShowFileCopy(const QString& source, const QString& dest, QWidget* owner);

    // Started by the caller; its one tick runs the copy of the two paths.
    QTimer tmrStart;
    // Every second while copying: the bar takes the copy's percentage.
    QTimer Timer1;
    // A moment after a copy that succeeded: unloads the window.
    QTimer tmrEnd;

    // Copies `source` to `dest` (an existing destination is replaced) on a worker thread; the
    // window's state follows on the UI thread, and the end comes back queued.
    void FileCopyEx(const QString& source, const QString& dest);
    // Waits for the copy that runs, and ends it as the window would.
    void WaitForCopy();
    // OK copies again; Exit unloads.
    void cmdOk_Click();
    void cmdExit_Click();
    // Form_Unload: true (the unload is cancelled) while a copy runs.
    bool CancelUnload() const { return !cmdExit.Enabled(); }
    // Whether the last copy succeeded.
    bool Copied() const { return m_copied; }
    bool Copying() const { return m_copy != nullptr; }

private:
    void setProgress(int32_t percent);
    void copyEnded();

    std::unique_ptr<FileCopyClass> m_copy;
    std::thread m_worker;
    QObject m_events;  // the queued end of a copy is delivered to it
    bool m_copied = false;
};
