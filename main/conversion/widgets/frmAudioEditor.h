// The Audio Analyser's view ("Audio Editor"): the title strip, the wave view, the toolbar, the
// two frames of values, the save's progress bar, "Add Selection", "Abort" and "Exit", over
// AudioEditorWindow.
#pragma once

#include "main/conversion/AudioEditorWindow.h"
#include "main/jobs/ToolWindowServices.h"
#include "platform/ui/widgets/Forms.h"

#include <QDialog>
#include <functional>
#include <memory>

class cAudioEditorView;

namespace controls::gui {
class XP_ProgressBar;
class cToolbar;
class cImageList;
}  // namespace controls::gui

class frmAudioEditor : public QDialog {
    Q_OBJECT
public:
    // The open list of `services` takes the saved selection.
    explicit frmAudioEditor(const ToolWindowServices& services);
    ~frmAudioEditor() override;
    AudioEditorWindow& logic() { return *m_logic; }
    cAudioEditorView* cAudioEditor1() const { return m_view; }
    controls::gui::cToolbar* tlbrList() const { return m_toolbar; }
    controls::gui::XP_ProgressBar* prgCurrnet() const { return m_progress; }

    // Runs once the window has closed, with how it ended.
    std::function<void(const commands::ToolOutcome&)> closed;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    controls::gui::cImageList* m_images;
    controls::gui::cToolbar* m_toolbar;
    controls::gui::XP_ProgressBar* m_progress;
    cAudioEditorView* m_view = nullptr;
    std::unique_ptr<AudioEditorWindow> m_logic;
};

extern platform::ui::Form<frmAudioEditor> g_frmAudioEditor;

// Registers the window under "Audio Analyser": it opens modally on the job's wave and title.
void RegisterAudioEditor(const ToolWindowServices& services);
