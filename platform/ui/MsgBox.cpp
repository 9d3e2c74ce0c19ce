/*
 * Shows message boxes through one atomically held backend; with none installed, it writes the box
 * to standard error and returns the default button. ScriptedMsgBox stands in as that backend for
 * its lifetime and replays queued answers.
 */
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptedMsgBox.h"

#include <QCoreApplication>
#include <QList>
#include <atomic>
#include <cstdio>

namespace platform::ui {

namespace {
std::atomic<MsgBoxBackend*> g_backend{nullptr};
QString g_title;
}  // namespace

void setApplicationTitle(const QString& title) { g_title = title; }

QString applicationTitle() {
    if (!g_title.isEmpty()) return g_title;
    return QCoreApplication::applicationName();
}

void setMsgBoxBackend(MsgBoxBackend* backend) { g_backend = backend; }
MsgBoxBackend* msgBoxBackend() { return g_backend; }

QList<int32_t> msgBoxResults(int32_t buttons) {
    // Only the low nibble picks the buttons, and values 6 to 15 fall back to a single OK.
    switch (buttons & 0xf) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

int32_t defaultMsgBoxResult(int32_t buttons) {
    const QList<int32_t> results = msgBoxResults(buttons);
    // The third-button bit is tested first, and an index past the offered buttons falls back to
    // the first: vbYesNo + vbDefaultButton3 gives vbYes, and vbYesNo + vbDefaultButton2 gives
    // vbNo.
    const int index = (buttons & vbDefaultButton3) ? 2 : (buttons & vbDefaultButton2) ? 1 : 0;
    return results.value(index, results.front());
}

int32_t MsgBox(const QString& prompt, int32_t buttons, const QString& title) {
    const MsgBoxRequest request{prompt, buttons, title.isEmpty() ? applicationTitle() : title};
    if (MsgBoxBackend* b = g_backend) return b->show(request);
    fprintf(stderr, "%s: %s\n", request.title.toUtf8().constData(), request.prompt.toUtf8().constData());
    return defaultMsgBoxResult(buttons);
}

ScriptedMsgBox::ScriptedMsgBox() : m_previous(msgBoxBackend()) { setMsgBoxBackend(this); }

ScriptedMsgBox::~ScriptedMsgBox() { setMsgBoxBackend(m_previous); }

int32_t ScriptedMsgBox::show(const MsgBoxRequest& request) {
    m_requests << request;
    // Once the queued answers run out, each further box is counted and closed with its default
    // button.
    if (m_answers.empty()) {
        ++m_unanswered;
        return defaultMsgBoxResult(request.buttons);
    }
    const int32_t r = m_answers.front();
    m_answers.pop_front();
    return r;
}

}  // namespace platform::ui
