/*
 * Runs one file copy behind a window. tmrStart's single tick calls FileCopyEx, which locks both
 * buttons, creates a FileCopyClass and runs its Copy on m_worker. Meanwhile Timer1 moves the
 * copy's percentage into Progress each second. The worker then queues copyEnded to m_events, which
 * joins the thread, takes the copy out of m_copy and shows either "Ready" (starting tmrEnd) or the
 * error text. A non-null m_copy means a copy is running.
 */
#include "main/lists/FileCopyWindow.h"

#include "main/core/FileCopyClass.h"
#include "main/core/WindowSkin.h"
#include "platform/Steps.h"

#include <QMetaObject>

FileCopyWindow::FileCopyWindow() {
    lblTitle.setCaption(QStringLiteral("File Copy"));
    lblState.setCaption(QStringLiteral("State"));
    picProgress.setVisible(false);
    tmrStart.setInterval(100);
    Timer1.setInterval(1000);
    tmrEnd.setInterval(100);
    QObject::connect(&tmrStart, &QTimer::timeout, [this] {
        // Once per showing, whatever the copy takes.
        tmrStart.stop();
        FileCopyEx(g_sSourceFile, g_sDestFile);
    });
    QObject::connect(&Timer1, &QTimer::timeout, [this] {
        if (!m_copy) return;
        setProgress(m_copy->PercentREady);
    });
    QObject::connect(&tmrEnd, &QTimer::timeout, [this] {
        tmrEnd.stop();
        if (UnloadWindow) UnloadWindow();
    });
}

FileCopyWindow::~FileCopyWindow() {
    // Destroying a joinable std::thread calls std::terminate, so the window waits here for a copy
    // that is still running.
    if (m_worker.joinable()) m_worker.join();
}

void FileCopyWindow::Form_Load() { platform::RunSteps([&] { WindowSkin::Apply(picTitle, lblTitle, {&Form}); }); }

void FileCopyWindow::setProgress(int32_t percent) {
    Progress.setValue(percent);
    if (ProgressChanged) ProgressChanged();
}

void FileCopyWindow::FileCopyEx(const QString& source, const QString& dest) {
    if (m_copy) return;
    cmdOk.setEnabled(false);
    cmdExit.setEnabled(false);
    setProgress(0);
    picProgress.setVisible(true);
    lblState.setCaption(QStringLiteral("Copying"));
    m_copy = std::make_unique<FileCopyClass>();
    m_copy->CacheSize = 8000;
    Timer1.start();
    FileCopyClass* copy = m_copy.get();
    // The worker gets the raw pointer, and m_copy keeps owning it until copyEnded joins the thread
    // and only then releases it.
    m_worker = std::thread([this, copy, source, dest] {
        platform::RunSteps([&] { copy->Copy(source, dest); });
        // The call is queued to m_events, so copyEnded runs on that object's thread rather than on
        // the worker's.
        QMetaObject::invokeMethod(&m_events, [this] { copyEnded(); }, Qt::QueuedConnection);
    });
}

void FileCopyWindow::WaitForCopy() { copyEnded(); }

void FileCopyWindow::copyEnded() {
    // After WaitForCopy has already ended the copy, the queued call that follows finds m_copy
    // empty and returns here.
    if (!m_copy) return;
    m_worker.join();
    Timer1.stop();
    const std::unique_ptr<FileCopyClass> copy = std::move(m_copy);
    // Only a copy that succeeded says so; a failed one keeps the window open with its reason.
    m_copied = copy->Sucessfull;
    if (m_copied) {
        setProgress(100);
        lblState.setCaption(QStringLiteral("Ready"));
    } else {
        lblState.setCaption(QStringLiteral("Failed: ") + copy->ErrorText);
    }
    cmdOk.setEnabled(true);
    cmdExit.setEnabled(true);
    if (m_copied) tmrEnd.start();
}

void FileCopyWindow::cmdOk_Click() { FileCopyEx(g_sSourceFile, g_sDestFile); }

void FileCopyWindow::cmdExit_Click() {
    if (UnloadWindow) UnloadWindow();
}

void FileCopyWindow::ShowFileCopy(const QString& source, const QString& dest, QWidget* owner) {
    g_sSourceFile = source;
    g_sDestFile = dest;
    if (!ShowWindow) {
        FileCopyEx(source, dest);
        WaitForCopy();
        return;
    }
    lblFrom.setCaption(source);
    lblTo.setCaption(dest);
    // tmrStart starts before the modal ShowWindow call, so its tick runs in the window's event
    // loop once the window shows.
    tmrStart.start();
    ShowWindow(owner);
}
