/*
 * Turns a message-box request into a modal QMessageBox and returns the result number of the button
 * that was pressed. buildMessageBox maps each result from msgBoxResults to a standard button and
 * tags the button with that result. show() runs the box, reads the tag back and deletes the box.
 * installQtMsgBox makes one such backend the one every later box goes through.
 */
#include "platform/ui/widgets/QtMsgBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform::ui {

namespace {

// A result outside the seven known ones gets an Ok button, but the button's vbResult tag still
// carries the original number.
QMessageBox::StandardButton standardFor(int32_t result) {
    switch (result) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

QMessageBox::Icon iconFor(int32_t buttons) {
    // Only the bits under 0x70 are compared, so the other bits of the same word do not change the
    // icon; a value that matches no icon constant gives no icon.
    switch (buttons & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

}  // namespace

QMessageBox* buildMessageBox(const MsgBoxRequest& request) {
    auto* box = new QMessageBox(QApplication::activeWindow());
    box->setWindowTitle(request.title);
    box->setTextFormat(Qt::PlainText);
    box->setText(request.prompt);
    box->setIcon(iconFor(request.buttons));
    const QList<int32_t> results = msgBoxResults(request.buttons);
    const int32_t def = defaultMsgBoxResult(request.buttons);
    for (int32_t r : results) {
        QPushButton* b = box->addButton(standardFor(r));
        b->setProperty("vbResult", r);
        if (r == def) box->setDefaultButton(b);
    }
    // Escape answers Cancel, No or the only button, as the platform's boxes do.
    for (int32_t r : {vbCancel, vbNo}) {
        if (results.contains(r)) {
            box->setEscapeButton(box->button(standardFor(r)));
            break;
        }
    }
    // A lone button overrides the Cancel/No choice made above, so on a one-button box Escape
    // always answers with that button.
    if (results.size() == 1) box->setEscapeButton(box->button(standardFor(results.front())));
    return box;
}

int32_t QtMsgBox::show(const MsgBoxRequest& request) {
    QMessageBox* box = buildMessageBox(request);
    box->exec();
    QAbstractButton* clicked = box->clickedButton();
    // If no button was clicked, the request's default result is returned. The tag is read before
    // the box, which owns its buttons, is deleted.
    const int32_t result =
        clicked ? clicked->property("vbResult").toInt() : defaultMsgBoxResult(request.buttons);
    delete box;
    return result;
}

void installQtMsgBox() {
    // The backend is a function-local static, so it outlives every box; calling this again
    // registers the same object again.
    static QtMsgBox backend;
    setMsgBoxBackend(&backend);
}

}  // namespace platform::ui
