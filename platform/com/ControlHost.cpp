/*
 * Keeps one dispatch control together with its event subscription. create makes the control and
 * connects its events before keeping it, call forwards to invoke, and release disconnects the
 * events before letting the control go.
 */
#include "platform/com/ControlHost.h"

#include "platform/com/Registration.h"

namespace platform::com {

bool ControlHost::create(const QString& progIdOrClsid, const Guid& eventIid, EventHandler handler, QString* error) {
    release();
    Ref<Dispatch> control = createInstance<Dispatch>(progIdOrClsid, error);
    if (!control) return false;
    // On failure the local Ref releases the control when it goes out of scope, so m_control stays
    // empty.
    if (failed(m_events.connect(control.get(), eventIid, std::move(handler)))) {
        if (error) *error = QStringLiteral("%1 offers no events %2").arg(progIdOrClsid, guidText(eventIid));
        return false;
    }
    m_control = control;
    return true;
}

CallResult ControlHost::call(DispId id, std::vector<Variant> args, InvokeKind kind) {
    CallResult c;
    if (!m_control) {
        c.hr = kFail;
        return c;
    }
    // args is this call's own copy, which invoke may write into.
    c.hr = m_control->invoke(id, kind, args, &c.result, &c.exception);
    return c;
}

void ControlHost::release() {
    m_events.disconnect();
    m_control.reset();
}

}  // namespace platform::com
