// The Text To Speech window's view: the title strip, the outputs, voices and formats lists, the
// volume and rate sliders, the text, the speak, stop, add and save buttons and the destination
// format, over SayoraWindow.
#pragma once

#include "main/speech_tools/SayoraWindow.h"
#include "platform/ui/widgets/Forms.h"

#include <QDialog>
#include <memory>

class QPlainTextEdit;

namespace controls::gui {
class cSlider;
class cStatusBar;
}  // namespace controls::gui

class frmSayora : public QDialog {
    Q_OBJECT
public:
    frmSayora(CurrentList& list, SettingsWindows& settings);
    ~frmSayora() override;
    SayoraWindow& logic() { return *m_logic; }
    controls::gui::cSlider* sldVolume() const { return m_volume; }
    controls::gui::cSlider* sldRate() const { return m_rate; }
    QPlainTextEdit* txtSpeak() const { return m_text; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    controls::gui::cSlider* m_volume;
    controls::gui::cSlider* m_rate;
    QPlainTextEdit* m_text = nullptr;
    controls::gui::cStatusBar* m_status = nullptr;
    std::unique_ptr<SayoraWindow> m_logic;
};

extern platform::ui::Form<frmSayora> g_frmSayora;

// Registers the window with the main window's commands under "Text To Speech" (loaded, then
// shown modally over `owner`); its "Add to Items List" adds to `list`, its format links open
// `settings`.
void RegisterSayoraWindow(CurrentList& list, OwnerWindow& owner, SettingsWindows& settings);
