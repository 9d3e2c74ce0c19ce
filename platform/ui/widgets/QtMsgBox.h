// The message-box backend of the windowed program: a QMessageBox per box.
#pragma once

#include "platform/ui/MsgBox.h"

class QMessageBox;

namespace platform::ui {

class QtMsgBox : public MsgBoxBackend {
public:
    int32_t show(const MsgBoxRequest& request) override;
};

// Builds the box that show() runs: buttons, icon and default as the request asks; the text is
// set as given, trailing blanks included. Each button carries its result in property "vbResult".
QMessageBox* buildMessageBox(const MsgBoxRequest& request);

// Installs one QtMsgBox for the rest of the run.
void installQtMsgBox();

}  // namespace platform::ui
