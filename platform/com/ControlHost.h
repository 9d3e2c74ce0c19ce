// A container's side of a control: creates it from its class registration by program identifier
// (or "{CLSID}"), calls its members by dispatch number, and receives its events on a sink advised
// on its event interface, for as long as the host lives or until it releases the control.
#pragma once

#include "platform/com/Objects.h"

#include <QString>
#include <vector>

namespace platform::com {

// What one call of a member gave: its result code, its value, and, for kException, the
// member's own error.
struct CallResult {
    HResult hr = kOk;
    Variant result;
    ExceptionInfo exception;
    bool ok() const { return succeeded(hr); }
    int32_t longValue() const { return result.longValue(); }
};

class ControlHost {
public:
    using EventHandler = EventSubscription::Handler;

    ControlHost() = default;
    ~ControlHost() { release(); }
    ControlHost(const ControlHost&) = delete;
    ControlHost& operator=(const ControlHost&) = delete;

    // Creates the control and advises `handler` on `eventIid`; a control created before is
    // released first. False, with the reason in *error, when the class is not registered, its
    // library does not load, or it offers no such events.
    bool create(const QString& progIdOrClsid, const Guid& eventIid, EventHandler handler, QString* error = nullptr);
    bool isCreated() const { return static_cast<bool>(m_control); }

    // Calls a member. Without a control the call fails with kFail.
    CallResult call(DispId id, std::vector<Variant> args = {}, InvokeKind kind = InvokeKind::Method);
    CallResult get(DispId id) { return call(id, {}, InvokeKind::PropertyGet); }
    CallResult put(DispId id, const Variant& value) { return call(id, {value}, InvokeKind::PropertyPut); }

    // Stops the events and lets the control go.
    void release();
    Dispatch* control() const { return m_control.get(); }

private:
    Ref<Dispatch> m_control;
    EventSubscription m_events;
};

}  // namespace platform::com
