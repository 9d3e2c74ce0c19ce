/*
 * Builds the modeless notes window around one plain-text box bound to NotesWindow's Text1. The
 * text is loaded at construction and written back through Unload at the first close, and closing
 * deletes the window.
 */
#include "main/core/widgets/frmNotes.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "main/core/widgets/mdlSetFormIcon32.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>

using namespace platform::ui;

platform::ui::Form<frmNotes> g_frmNotes;

// m_logic is declared before m_text, so the NotesWindow exists before the text box is made and
// bound to it.
frmNotes::frmNotes(NotesPanel& panel) : m_logic(panel), m_text(new QPlainTextEdit(this)) {
    setWindowTitle(QStringLiteral("Notes"));
    setWindowFlags(Qt::Window);
    // Closing deletes the window, and its NotesWindow goes with it.
    setAttribute(Qt::WA_DeleteOnClose);
    SetFormSize(this, 8115, 5445, FormBorder::Sizable);
    setFont(FormFont(QStringLiteral("Tahoma"), 8.25));
    mdlSetFormIcon32::SetFormIcon(this, QStringLiteral("DOCUMENT_MUSIC"), false);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->move(0, 0);
    controls::gui::bind(m_text, m_logic.Text1);
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    // Load runs after the bind, so the text it sets appears in the box.
    m_logic.Load();
}

frmNotes::~frmNotes() { platform::ui::DeleteChildViews(this); }

void frmNotes::resizeEvent(QResizeEvent*) {
    // The box fills the window.
    if (width() > 0 && height() > 0) m_text->resize(width(), height());
}

void frmNotes::closeEvent(QCloseEvent* e) {
    // Written back once, when the window goes.
    if (!m_unloaded) {
        // A second close event finds the flag set and does not call Unload again.
        m_unloaded = true;
        m_logic.Unload();
    }
    e->accept();
}
