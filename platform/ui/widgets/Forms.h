// The window registry: each form is a single global instance, created on first use
// ("loaded"), shown modal or modeless, hidden, and unloaded (closed and destroyed).
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <type_traits>

class QCloseEvent;

namespace platform::ui {

// VB-style Show modes.
enum FormShowMode : int { vbModeless = 0, vbModal = 1 };

class FormRegistry {
public:
    // The loaded forms, in the order they were loaded.
    static QList<QWidget*> loaded();
    // Unloads every loaded form but `except`, the most recently loaded first. A form that
    // refuses to unload stays loaded. Returns the number of forms still loaded (except included).
    static int UnloadAll(QWidget* except = nullptr);

    static void add(QWidget* form, std::function<bool()> unload);
    static void remove(QWidget* form);
};

// Shows a window modally to the application and returns when it is hidden or destroyed.
// A QDialog runs through exec() and its result is returned; other windows give 0.
int ShowModal(QWidget* window, QWidget* owner = nullptr);

// Closes a window through its close event; true when it accepted and is gone (deleted later).
bool UnloadWindow(QWidget* window);

// For a form that stays loaded while the program runs: its close event accepts when `unload`
// is true, and otherwise only hides the window, keeping it loaded as it is.
void CloseOrHide(QWidget* window, QCloseEvent* event, bool unload);

// The hourglass for as long as it lives: a form shows it while it is built.
class BuildCursor {
public:
    BuildCursor();
    ~BuildCursor();
    BuildCursor(const BuildCursor&) = delete;
    BuildCursor& operator=(const BuildCursor&) = delete;
};

// Deletes a form's child widgets, for its destructor to call first. A view's widgets are bound
// to its logic's models; C++ destroys the form's members (the logic among them) before QWidget
// deletes the children, so the children go first, while what they are bound to is still there.
void DeleteChildViews(QWidget* form);

template <class T>
class Form {
public:
    // How the form is built when its window is given services: set by whoever registers the
    // window (the program's start, or a test). Without one the form is built by its default
    // constructor.
    void setFactory(std::function<T*()> make) { m_make = std::move(make); }

    T* Load() {
        if (!m_form) {
            const BuildCursor hourglass;
            m_form = build();
            FormRegistry::add(m_form, [this] { return Unload(); });
        }
        return m_form;
    }
    T* operator->() { return Load(); }
    T& operator*() { return *Load(); }
    bool IsLoaded() const { return !m_form.isNull(); }
    T* get() const { return m_form; }

    // Returns ShowModal's result for a modal show, 0 otherwise.
    int Show(int mode = vbModeless, QWidget* owner = nullptr) {
        T* f = Load();
        if (mode == vbModal) return ShowModal(f, owner);
        if (owner && f->parentWidget() != owner) f->setParent(owner, f->windowFlags() | Qt::Window);
        f->show();
        return 0;
    }
    void Hide() {
        if (m_form) m_form->hide();
    }
    // False when the form refused to close; it then stays loaded.
    bool Unload() {
        if (!m_form) return true;
        T* f = m_form;
        if (!UnloadWindow(f)) return false;
        m_form = nullptr;
        return true;
    }

private:
    T* build() {
        if (m_make) return m_make();
        if constexpr (std::is_default_constructible_v<T>) {
            return new T();
        } else {
            qFatal("A window that needs services was loaded before it was registered");
            return nullptr;
        }
    }

    QPointer<T> m_form;
    std::function<T*()> m_make;
};

}  // namespace platform::ui
