// A message-box backend for tests: records every box and answers from a script.
#pragma once

#include "platform/ui/MsgBox.h"

#include <QList>
#include <deque>

namespace platform::ui {

class ScriptedMsgBox : public MsgBoxBackend {
public:
    // Installs itself; the destructor puts back the backend that was installed before.
    ScriptedMsgBox();
    ~ScriptedMsgBox() override;
    ScriptedMsgBox(const ScriptedMsgBox&) = delete;
    ScriptedMsgBox& operator=(const ScriptedMsgBox&) = delete;

    // Queues the answer for the next box. A box with no queued answer gets its default
    // button and counts as unanswered.
    void answer(int32_t result) { m_answers.push_back(result); }

    const QList<MsgBoxRequest>& requests() const { return m_requests; }
    // How many boxes shown so far began with `prompt`.
    int shown(const QString& prompt) const {
        int n = 0;
        for (const MsgBoxRequest& r : m_requests)
            if (r.prompt.startsWith(prompt)) ++n;
        return n;
    }
    int unanswered() const { return m_unanswered; }
    int pendingAnswers() const { return int(m_answers.size()); }

    int32_t show(const MsgBoxRequest& request) override;

private:
    MsgBoxBackend* m_previous = nullptr;
    std::deque<int32_t> m_answers;
    QList<MsgBoxRequest> m_requests;
    int m_unanswered = 0;
};

}  // namespace platform::ui
