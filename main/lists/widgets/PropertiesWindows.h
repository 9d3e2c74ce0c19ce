// Installs the item and list property dialogs: the Item Properties window that the items grid's
// double-click opens, the list properties opener, and the dispatcher's "Items List Properties"
// and "Open Destination Folder".
#pragma once

void InstallPropertiesWindows();
