// Command keys that the main window's dispatcher runs for code outside it: each tool window,
// the items-list and item commands and the preview player register a handler under their key.
// A key that awaits its handler shows disabled in the main window's menus and toolbars, and a
// dispatch of it ends after the dispatcher's opening step; registering enables it.
//
// Tool windows register the window itself (ToolWindow): the main window runs the launch (the
// checks, the hand-over, the job-grid copy, the pointer and the CD poll) and sets the members
// the window offers in ToolMembers.
//
// The program's window layer registers at start-up, before the main window loads; a later
// registration takes effect at once.
#pragma once

#include "main/core/ToolJob.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace controls::gui {
class ComboBoxModel;
class ControlModel;
class GridModel;
class LabelModel;
class RangeModel;
class StatusBarModel;
class TextBoxModel;
}  // namespace controls::gui

namespace commands {

// A command: true when it ran to its end (the dispatcher then refreshes the information grid
// from the selected row), false when it ended early (a refusal or a guard).
using Handler = std::function<bool()>;

// Registers (or replaces) the handler of a key; an empty handler removes it.
void Register(const QString& key, Handler handler);
void Unregister(const QString& key);
// The handler of a key; empty while none is registered.
Handler Find(const QString& key);

// The members of a tool window that a launch sets; a member the window lacks stays null
// (or empty) and is skipped. Pointers stay valid while the window is loaded.
struct ToolMembers {
    controls::gui::LabelModel* lblFilesToConvert = nullptr;  // the hand-over text
    int32_t* g_ltmrItemSecsTotal = nullptr;                   // total seconds handed over
    controls::gui::StatusBarModel* cStatusBar1 = nullptr;     // panels "Total Size", "Total Time"
    controls::gui::TextBoxModel* txtUndeForlder = nullptr;    // the sub-folder name
    controls::gui::GridModel* cGrid1 = nullptr;               // the hidden job grid
    controls::gui::ComboBoxModel* cboBestAccordItem = nullptr;  // ACM converter: the files
    QString* g_sFileToSplit = nullptr;                        // splitter: the file it cuts
    controls::gui::LabelModel* lblTitle = nullptr;            // data CD maker: its title
    controls::gui::ComboBoxModel* cboTargetFormat = nullptr;  // data CD maker: the format
    controls::gui::TextBoxModel* txtCDName = nullptr;         // data CD maker: the volume name
    controls::gui::LabelModel* lblDataSize = nullptr;         // audio CD maker: the size text
    controls::gui::RangeModel* prgSize = nullptr;             // audio CD maker: the 80-minute gauge
    controls::gui::ComboBoxModel* cboDevices = nullptr;       // ripper: the CD drives
    controls::gui::ControlModel* cmdOpenCD = nullptr;         // ripper: the eject button
    controls::gui::TextBoxModel* txtWavFile = nullptr;        // analyser: the wave file edited
    std::function<void(const QString&)> setCaption;           // the window's caption
    std::function<void(bool)> setDataSizeBold;                // audio CD maker: lblDataSize.FontBold
    std::function<void(int32_t)> setSizeBarColour;            // audio CD maker: prgSize.BarColour (a Long)
    std::function<int32_t(const QString&)> OpenFile;          // analyser: cAudioEditor1.OpenFile
    // The analyser's conversion window: takes the source and the wave file to write before it
    // shows (g_frmAudioEditorProc.ConvertFile).
    std::function<void(const QString& source, const QString& dest)> ConvertFile;
};

struct ToolWindow {
    // Loads the window, hidden (a loaded window is taken as it is), and gives its members.
    std::function<ToolMembers()> load;
    // Shows the loaded window: modally, returning once it has closed, or modeless, returning at
    // once. The analyser's conversion window returns kConversionDone when its conversion was
    // done; any other result counts as aborted.
    std::function<int32_t(bool modal)> show;
    // Opens the window on a job: it fills its own controls from the job, shows (modally, or
    // modeless returning at once) and gives how its work ended. Empty in a window registered
    // by load and show.
    std::function<ToolOutcome(const ToolJob&)> open = {};
};

inline constexpr int32_t kConversionDone = 1;
// The name under which the analyser's conversion window ("Preparing Audio Analyzer") registers;
// it is no command key.
inline const QString kAnalyserConversion = QStringLiteral("Preparing Audio Analyzer");
// The name under which the Item Properties window (g_frmItem) registers: its load loads the
// window hidden, its show shows it modally on the items grid's selected row. It is no command key.
inline const QString kItemProperties = QStringLiteral("Item Properties");

// Registers (or replaces) the window of a tool key; a window without `load` and `open` removes it.
void RegisterTool(const QString& key, ToolWindow window);
// The window of a key; null while none is registered.
const ToolWindow* FindTool(const QString& key);

// Whether a key has a handler or a window.
bool IsRegistered(const QString& key);

// Runs `observer` after every change of the registrations; returns an id for RemoveObserver.
int32_t AddObserver(std::function<void()> observer);
void RemoveObserver(int32_t id);

// Removes every registration (tests).
void Clear();

}  // namespace commands
