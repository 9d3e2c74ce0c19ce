// Installs the item and list property dialogs: the Item Properties window that the items grid's
// double-click opens, the list properties opener, and the dispatcher's "Items List Properties"
// and "Open Destination Folder".
#pragma once

class CurrentList;
class ListsHost;
class SettingsWindows;

// The dialogs work on `list`'s items grid and lists tree; they show over `host`'s window and read
// the list summary from its status bar. The Item Properties window's links open `settings`.
void InstallPropertiesWindows(ListsHost& host, CurrentList& list, SettingsWindows& settings);
