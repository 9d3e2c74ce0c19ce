// The main window's list events that its view forwards to the items lists: caption edits in the
// lists tree, files dropped on the items grid or on the empty-list panel, the items grid's
// clicks, selection and column widths, the information grid's double-click, a click on the list
// title, and the empty-list panel's caption.
#pragma once

class frmMain;

void ConnectListEvents(frmMain& form);
