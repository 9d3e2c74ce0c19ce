// The message-box service. The program asks through MsgBox(); the box itself comes from the
// installed backend (the window toolkit's, or a test double). Texts are shown exactly as
// given, trailing blanks included.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>

namespace platform::ui {

// Buttons (the low nibble), icons and the default button, added together.
enum : int32_t {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// The button that closed the box.
enum : int32_t {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

struct MsgBoxRequest {
    QString prompt;
    int32_t buttons = vbOKOnly;
    QString title;  // never empty: the application title stands in for an empty one
};

class MsgBoxBackend {
public:
    virtual ~MsgBoxBackend() = default;
    virtual int32_t show(const MsgBoxRequest& request) = 0;
};

// Shows a box and returns the button that closed it. An empty title is the application title.
int32_t MsgBox(const QString& prompt, int32_t buttons = vbOKOnly, const QString& title = {});

void setApplicationTitle(const QString& title);
QString applicationTitle();

// Installs the backend (nullptr: none). Without one, the box is written to standard error
// and answered with its default button.
void setMsgBoxBackend(MsgBoxBackend* backend);
MsgBoxBackend* msgBoxBackend();

// The button results a box of `buttons` offers, in order, and the one its default picks.
QList<int32_t> msgBoxResults(int32_t buttons);
int32_t defaultMsgBoxResult(int32_t buttons);

}  // namespace platform::ui
