// A window built over the logic of one run (an add of files, a copy): loaded afresh for it,
// owned by its owner's window and centred on it.
#pragma once

#include "platform/ui/widgets/Forms.h"

#include <QWidget>
#include <functional>

template <class T>
T* LoadRunWindow(platform::ui::Form<T>& form, std::function<T*()> make, QWidget* owner) {
    // A window left from another run is bound to that run's logic.
    form.Unload();
    form.setFactory(std::move(make));
    T* f = form.Load();
    if (owner) {
        f->setParent(owner, f->windowFlags());
        f->move(owner->geometry().center() - f->rect().center());
    }
    return f;
}
