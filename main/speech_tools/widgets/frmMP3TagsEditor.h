// The MP3 Tags Editor's view: the source file and its picker, the version list, the tab strip
// over the "General", "Advanced" and "Lyrics" pages, Apply and Close. Modeless.
#pragma once

#include "main/core/ListsHost.h"
#include "main/speech_tools/MP3TagsEditorWindow.h"
#include "platform/ui/widgets/Forms.h"

#include <QDialog>
#include <memory>

namespace controls::gui {
class cTabControl;
}

class frmMP3TagsEditor : public QDialog {
    Q_OBJECT
public:
    frmMP3TagsEditor();
    ~frmMP3TagsEditor() override;
    MP3TagsEditorWindow& logic() { return *m_logic; }
    controls::gui::cTabControl* cTabControl1() const { return m_tabs; }

protected:
    void reject() override;

private:
    QWidget* buildPage(controls::gui::PictureBoxModel& model, const char* name);

    controls::gui::cTabControl* m_tabs;
    QList<QWidget*> m_pages;
    std::unique_ptr<MP3TagsEditorWindow> m_logic;
};

extern platform::ui::Form<frmMP3TagsEditor> g_frmMP3TagsEditor;

// Registers the window under the command key "MP3 Tags Editor": loaded on demand, shown modeless
// over `owner`; a loaded window comes forward as it is.
void registerMP3TagsEditor(OwnerWindow& owner);
