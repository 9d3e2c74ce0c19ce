/*
 * Tracks the loaded forms in one static list of entries, each holding a guarded pointer to the
 * form and the callback that unloads it. Form<T>::Load adds an entry; a form's destroyed signal,
 * UnloadWindow and UnloadAll remove it. UnloadAll asks the forms to unload, newest first.
 * ShowModal runs a nested event loop for a window that is not a QDialog and returns when the
 * window is hidden or destroyed.
 */
#include "platform/ui/widgets/Forms.h"

#include <QCloseEvent>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>

namespace platform::ui {

namespace {

struct Entry {
    // Becomes null when the widget is destroyed, which is how prune finds entries that are stale.
    QPointer<QWidget> form;
    std::function<bool()> unload;
};

QList<Entry>& entries() {
    static QList<Entry> list;
    return list;
}

void prune() {
    entries().removeIf([](const Entry& e) { return e.form.isNull(); });
}

// Ends a modal loop when its window is hidden.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget* w, QEventLoop* loop) : m_loop(loop) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide) m_loop->quit();
        return false;
    }

private:
    QEventLoop* m_loop;
};

}  // namespace

// Prunes first so the list it returns holds no null pointers.
QList<QWidget*> FormRegistry::loaded() {
    prune();
    QList<QWidget*> out;
    for (const Entry& e : entries()) out << e.form.data();
    return out;
}

void FormRegistry::add(QWidget* form, std::function<bool()> unload) {
    prune();
    entries().push_back(Entry{form, std::move(unload)});
    // The lambda captures the raw pointer only to compare it; remove also drops any null entries.
    QObject::connect(form, &QObject::destroyed, [form] { FormRegistry::remove(form); });
}

void FormRegistry::remove(QWidget* form) {
    entries().removeIf([form](const Entry& e) { return e.form.isNull() || e.form.data() == form; });
}

int FormRegistry::UnloadAll(QWidget* except) {
    prune();
    // Walks a copy in reverse because unload callbacks call remove and change the live list. With
    // A, B and C loaded and B excepted, C is asked first, then A.
    const QList<Entry> snapshot = entries();
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        if (it->form.isNull() || it->form.data() == except) continue;
        if (it->unload()) remove(it->form.data());
    }
    prune();
    int stillLoaded = 0;
    for (const Entry& e : entries())
        if (!e.form.isNull()) ++stillLoaded;
    return stillLoaded;
}

BuildCursor::BuildCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

BuildCursor::~BuildCursor() { QGuiApplication::restoreOverrideCursor(); }

// Only direct children are deleted; each of them deletes its own children.
void DeleteChildViews(QWidget* form) { qDeleteAll(form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)); }

int ShowModal(QWidget* window, QWidget* owner) {
    // Keeping Qt::Window makes the window stay top-level, over its owner, instead of being
    // embedded inside it.
    if (owner && window->parentWidget() != owner) window->setParent(owner, window->windowFlags() | Qt::Window);
    if (auto* dialog = qobject_cast<QDialog*>(window)) return dialog->exec();
    // The window may be destroyed while the loop runs, so it is reached afterwards only through
    // the guard.
    QPointer<QWidget> guard(window);
    const Qt::WindowModality before = window->windowModality();
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(window, &loop);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    loop.exec(QEventLoop::DialogExec);
    if (guard) {
        guard->removeEventFilter(&watcher);
        guard->setWindowModality(before);
    }
    return 0;
}

void CloseOrHide(QWidget* window, QCloseEvent* event, bool unload) {
    if (unload) {
        event->accept();
        return;
    }
    event->ignore();
    window->hide();
}

bool UnloadWindow(QWidget* window) {
    if (!window) return true;
    QPointer<QWidget> guard(window);
    // A form may refuse in its close event; a hidden form is asked as well.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // Fails when the close event is ignored, as CloseOrHide does when `unload` is false, and the
    // form then stays loaded.
    if (!window->close()) return false;
    if (guard) {
        FormRegistry::remove(window);
        window->deleteLater();
    }
    return true;
}

}  // namespace platform::ui
