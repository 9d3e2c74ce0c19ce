// Drives modal dialogs from inside a test: waits for the next one to come up and acts on it.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace qvtest {

// Runs `act` on the next modal window of type D, once it is shown.
template <class D>
void whenModal(std::function<void(D*)> act) {
    auto timer = std::make_shared<QTimer>();
    timer->setInterval(5);
    QObject::connect(timer.get(), &QTimer::timeout, [timer, act] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        timer->stop();
        act(d);
    });
    timer->start();
}

// Types the whole text into a file dialog's name field at once and presses Return.
inline void acceptFileDialog(QFileDialog* d, const QString& text) {
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit) return d->reject();
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

}  // namespace qvtest
