// The notes window: one text box filling a sizable window; modeless.
#pragma once

#include "main/core/NotesWindow.h"
#include "platform/ui/widgets/Forms.h"

#include <QWidget>

class QPlainTextEdit;

class frmNotes : public QWidget {
    Q_OBJECT
public:
    explicit frmNotes(NotesPanel& panel);
    ~frmNotes() override;
    // The logic lives inside the window, so it is gone once the window is deleted on close.
    NotesWindow& logic() { return m_logic; }
    QPlainTextEdit* Text1() const { return m_text; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    NotesWindow m_logic;
    QPlainTextEdit* m_text;
    // Set at the first close so that Unload runs only once.
    bool m_unloaded = false;
};

extern platform::ui::Form<frmNotes> g_frmNotes;
