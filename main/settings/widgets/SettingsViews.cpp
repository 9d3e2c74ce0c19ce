/*
 * Implements SettingsWindows by loading each dialog's form on demand and showing it modally over
 * the current owner. Options and AudioFormat answer only for forms already loaded, so asking for
 * them never loads one. installSettingsViews swaps in a new implementation and registers how the
 * Options form is built.
 */
#include "main/settings/widgets/SettingsViews.h"

#include "main/settings/widgets/frmAudioProp.h"
#include "main/settings/widgets/frmOptions.h"
#include "main/settings/widgets/frmProgParameters.h"

#include <QApplication>
#include <memory>

QWidget* SettingsViews::owner() {
    // The active modal widget comes first, so a dialog opened from another dialog stacks over that
    // dialog instead of the main window.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return m_owner.Window();
}

void SettingsViews::ShowOptionsPage(const QString& key) {
    g_frmOptions.Load()->logic().SelectPage(key);
    g_frmOptions.Show(platform::ui::vbModal, owner());
}

bool SettingsViews::ShowAudioFormat(const QString& formatText) {
    frmAudioProp* dialog = g_frmAudioProp.Load();
    // Saved is cleared before showing, so the answer reflects only this showing; the IsLoaded
    // check covers the form being unloaded while it was open.
    dialog->logic().Saved = false;
    dialog->SelectFormat(formatText);
    g_frmAudioProp.Show(platform::ui::vbModal, owner());
    return g_frmAudioProp.IsLoaded() && g_frmAudioProp.get()->logic().Saved;
}

void SettingsViews::ShowParameters(int32_t section) {
    QWidget* parent = owner();
    frmProgParameters* dialog = g_frmProgParameters.Load();
    dialog->logic().cboSections.setListIndex(section);
    if (parent) dialog->move(parent->geometry().center() - dialog->rect().center());
    g_frmProgParameters.Show(platform::ui::vbModal, parent);
}

OptionsDialog* SettingsViews::Options() { return g_frmOptions.IsLoaded() ? &g_frmOptions.get()->logic() : nullptr; }

AudioFormatDialog* SettingsViews::AudioFormat() {
    return g_frmAudioProp.IsLoaded() ? &g_frmAudioProp.get()->logic() : nullptr;
}

void installSettingsViews(OwnerWindow& owner, MainWindowLook& look) {
    static std::unique_ptr<SettingsViews> views;
    auto next = std::make_unique<SettingsViews>(owner);
    // The new object is installed before the move destroys the old one, so the installed pointer
    // never points at a destroyed object.
    setSettingsWindows(next.get());
    views = std::move(next);
    // The factory captures `look` by reference, so `look` must outlive every later load of the
    // Options form.
    g_frmOptions.setFactory([&look] { return new frmOptions(look); });
}
