// Drives real windows from inside a test, as a user would: clicks a button by its caption, types
// into a box, and answers the next modal window (a dialog, a message box, a form shown modally)
// once it is up. Views give each control its program name as objectName ("txtLog", "cmdOK"), so
// tests find controls by name or by caption.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStringList>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <memory>

namespace qvtest {

// A caption as the user reads it: mnemonic marks taken out ("&Yes" -> "Yes", "&&" -> "&") and the
// blanks around it dropped.
inline QString plainCaption(const QString& caption) {
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out.trimmed();
}

// The visible button under `root` (root included) whose caption reads `caption`; null if none.
inline QAbstractButton* findButton(QWidget* root, const QString& caption) {
    if (!root) return nullptr;
    QList<QAbstractButton*> buttons = root->findChildren<QAbstractButton*>();
    if (auto* self = qobject_cast<QAbstractButton*>(root)) buttons.prepend(self);
    const QString wanted = plainCaption(caption);
    for (QAbstractButton* b : buttons)
        if (b->isVisible() && plainCaption(b->text()) == wanted) return b;
    return nullptr;
}

// The captions of the visible buttons under `root`, for a failure message.
inline QStringList buttonCaptions(QWidget* root) {
    QStringList out;
    if (!root) return out;
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (b->isVisible()) out << plainCaption(b->text());
    return out;
}

// The control named `name` under `root`, of type W; null if none.
template <class W = QWidget>
W* findControl(QWidget* root, const QString& name) {
    return root ? root->findChild<W*>(name) : nullptr;
}

// Clicks the button with that caption with the mouse; false (and a test failure naming the
// buttons there are) when there is none, or it is disabled.
inline bool clickButton(QWidget* root, const QString& caption) {
    QAbstractButton* b = findButton(root, caption);
    if (!b) {
        ADD_FAILURE() << "no button \"" << caption.toStdString() << "\" among ["
                      << buttonCaptions(root).join(QStringLiteral(", ")).toStdString() << "]";
        return false;
    }
    if (!b->isEnabled()) {
        ADD_FAILURE() << "the button \"" << caption.toStdString() << "\" is disabled";
        return false;
    }
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    return true;
}

// Types the text into a box key by key, replacing what it held: a line edit, a text box, an
// editable combo box or a spin box. False (and a test failure) for any other widget.
inline bool typeInto(QWidget* box, const QString& text) {
    QWidget* target = box;
    if (auto* combo = qobject_cast<QComboBox*>(box)) target = combo->lineEdit();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(box)) target = spin->findChild<QLineEdit*>();
    if (auto* edit = qobject_cast<QLineEdit*>(target)) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        return true;
    }
    if (qobject_cast<QPlainTextEdit*>(box) || qobject_cast<QTextEdit*>(box)) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        return true;
    }
    ADD_FAILURE() << "cannot type into " << (box ? box->metaObject()->className() : "nothing");
    return false;
}

// Whether a pending answer found its window.
struct ModalAnswer {
    bool answered = false;
    // Waits for the window to come up and be answered.
    bool wait(int ms = 10000) const {
        return QTest::qWaitFor([this] { return answered; }, ms);
    }
};

// Runs `act` on the next modal window of type D once it is shown (any modal window for QWidget).
// Gives up after timeoutMs, so that an answer never meant for it reaches a later window.
template <class D>
std::shared_ptr<ModalAnswer> whenModal(std::function<void(D*)> act, int timeoutMs = 10000) {
    auto answer = std::make_shared<ModalAnswer>();
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto left = std::make_shared<int>(timeoutMs / 5);
    QObject::connect(timer, &QTimer::timeout, [timer, act, answer, left] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) {
            if (--*left <= 0) timer->deleteLater();
            return;
        }
        timer->stop();
        timer->deleteLater();
        answer->answered = true;
        act(d);
    });
    timer->start();
    return answer;
}

// Clicks the button with that caption on the next modal window: a dialog, a message box or a
// form shown modally.
inline std::shared_ptr<ModalAnswer> answerNextDialog(const QString& caption, int timeoutMs = 10000) {
    return whenModal<QWidget>([caption](QWidget* w) { clickButton(w, caption); }, timeoutMs);
}

// Types the whole text into a file dialog's name field at once and presses Return (typing a
// path key by key into Qt's file dialog is unreliable: its completer steps in).
inline void acceptFileDialog(QFileDialog* d, const QString& text) {
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit) return d->reject();
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

}  // namespace qvtest
