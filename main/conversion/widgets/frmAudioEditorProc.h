// The one-file conversion window's view ("Preparing Audio Analyzer"): a status line, a progress
// bar and "Abort", over AudioEditorProcWindow.
#pragma once

#include "main/conversion/AudioEditorProcWindow.h"
#include "platform/ui/widgets/Forms.h"

#include <QDialog>
#include <memory>

class OwnerWindow;
class QLabel;
class QPushButton;
class QTimer;

namespace controls::gui {
class XP_ProgressBar;
}

class frmAudioEditorProc : public QDialog {
    Q_OBJECT
public:
    frmAudioEditorProc();
    ~frmAudioEditorProc() override;
    AudioEditorProcWindow& logic() { return *m_logic; }
    controls::gui::XP_ProgressBar* prgCurrnet() const { return m_progress; }
    QTimer* Timer1() const { return m_timer; }

    // The public members, as callers use them.
    void ConvertFile(const QString& sSource, const QString& sDest, const std::optional<QString>& target = std::nullopt) {
        m_logic->ConvertFile(sSource, sDest, target);
    }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    // The status line shows its whole text: wrapped, and as many rows as it needs, the bar, the
    // button and the window moving down by what the rows after the first take.
    void fitStatusLine();

    controls::gui::XP_ProgressBar* m_progress;
    QLabel* m_status = nullptr;
    QPushButton* m_abort = nullptr;
    QTimer* m_timer;
    std::unique_ptr<AudioEditorProcWindow> m_logic;
};

extern platform::ui::Form<frmAudioEditorProc> g_frmAudioEditorProc;

// Registers the window under commands::kAnalyserConversion: it opens modally on a job's
// selectedFile, destFile and targetFormat (or plainWave), over the modal window that opened it or
// else `main`'s window, and gives how the conversion ended.
void RegisterAudioEditorProc(OwnerWindow& main);
