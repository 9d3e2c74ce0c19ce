#include "main/settings/widgets/SettingsViews.h"

#include "main/core/MainWindowServices.h"
#include "main/settings/widgets/frmAudioProp.h"
#include "main/settings/widgets/frmOptions.h"
#include "main/settings/widgets/frmProgParameters.h"

#include <QApplication>

namespace {

// A dialog opened from another one belongs to it; otherwise to the main window.
QWidget* owner() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return mainWindowServices().Window();
}

}  // namespace

void SettingsViews::ShowOptionsPage(const QString& key) {
    g_frmOptions.Load()->logic().SelectPage(key);
    g_frmOptions.Show(platform::ui::vbModal, owner());
}

bool SettingsViews::ShowAudioFormat(const QString& formatText) {
    frmAudioProp* dialog = g_frmAudioProp.Load();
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

void installSettingsViews() {
    static SettingsViews views;
    setSettingsWindows(&views);
}
