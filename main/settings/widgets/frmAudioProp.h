// The Audio Format dialog's view: a title strip, one tab per offered format over its page,
// OK and Exit.
#pragma once

#include "main/settings/AudioFormatDialog.h"
#include "platform/ui/widgets/Forms.h"

#include <QDialog>
#include <memory>

class QLabel;

namespace controls::gui {
class cTabControl;
class cSlider;
}  // namespace controls::gui

class frmAudioProp : public QDialog {
    Q_OBJECT
public:
    frmAudioProp();
    ~frmAudioProp() override;
    AudioFormatDialog& logic() { return *m_logic; }
    controls::gui::cTabControl* cTabControl1() const { return m_tabs; }

    // Opens on the page of a destination format text's first three letters (before showing).
    void SelectFormat(const QString& formatText);

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void buildPages();
    void placeDescription();

    controls::gui::cTabControl* m_tabs;
    controls::gui::cSlider* m_slider;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblFormatDesc = nullptr;
    QList<QWidget*> m_pages;
    std::unique_ptr<AudioFormatDialog> m_logic;
};

extern platform::ui::Form<frmAudioProp> g_frmAudioProp;
