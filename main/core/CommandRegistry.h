// Command keys that the main window's dispatcher runs for code outside it: each tool window,
// the items-list and item commands and the preview player register a handler under their key.
// A key that awaits its handler shows disabled in the main window's menus and toolbars, and a
// dispatch of it ends after the dispatcher's opening step; registering enables it.
//
// Tool windows register the window itself (ToolWindow): the main window runs the launch (the
// checks, the pointer and the CD poll), builds the ToolJob and opens the window on it once; the
// window fills its own controls from the job.
//
// The program's window layer registers at start-up, before the main window loads; a later
// registration takes effect at once.
#pragma once

#include "main/core/ToolJob.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace commands {

// A command: true when it ran to its end (the dispatcher then refreshes the information grid
// from the selected row), false when it ended early (a refusal or a guard).
using Handler = std::function<bool()>;

// Registers (or replaces) the handler of a key; an empty handler removes it.
void Register(const QString& key, Handler handler);
void Unregister(const QString& key);
// The handler of a key; empty while none is registered.
Handler Find(const QString& key);

struct ToolWindow {
    // Opens the window on a job: it loads (a loaded window is taken as it is), fills its own
    // controls from the job, shows (modally, returning once it has closed, or modeless,
    // returning at once) and gives how its work ended.
    std::function<ToolOutcome(const ToolJob&)> open;
};

// The name under which the one-file conversion window ("Preparing Audio Analyzer") registers;
// it is no command key. Its job: selectedFile, converted into destFile, in the format that
// targetFormat names (or a plain wave with plainWave); only a Done outcome means destFile was
// written.
inline const QString kAnalyserConversion = QStringLiteral("Preparing Audio Analyzer");
// The name under which the Item Properties window (g_frmItem) registers: it opens modally on the
// items grid's selected row. It is no command key.
inline const QString kItemProperties = QStringLiteral("Item Properties");
// The name under which the CD database lookup window (g_frmFreeDB) registers: the "FreeDB"
// command opens it on the selected audio-CD node. It is no command key.
inline const QString kFreeDBLookup = QStringLiteral("FreeDB lookup");

// Registers (or replaces) the window of a tool key; a window without `open` removes it.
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
