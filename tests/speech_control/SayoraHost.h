// A host for the speech control, as a container drives it: created by its program
// identifier from the class registration, members called by dispatch number, events
// received on a sink advised on the event interface.
#pragma once

#include "platform/com/Objects.h"
#include "platform/com/Registration.h"
#include "speech_control/SayoraInterface.h"

#include <QString>
#include <gtest/gtest.h>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <vector>

namespace sayoratest {

using namespace platform::com;

struct Event {
    DispId id;
    QVariantList args;
};

struct Call {
    HResult hr = kOk;
    Variant result;
    ExceptionInfo exception;
    long long longValue() const { return result.longValue(); }
};

inline QString ocxPath() { return QStringLiteral(QV_BINARY_DIR "/speech_control/Sayora.ocx"); }

class Host {
public:
    // Registers the library into the (per-test) registry and creates the control by ProgID.
    bool create(QString* error) {
        if (failed(registerServer(ocxPath(), false, error))) return false;
        control = createInstance<Dispatch>(QString::fromLatin1(Sayora::kProgId), error);
        if (!control) return false;
        return succeeded(subscription.connect(control.get(), Sayora::kIidSayoraEvents,
                                              [this](DispId id, std::vector<Variant>& args) { record(id, args); }));
    }

    Call call(DispId id, std::vector<Variant> args = {}, InvokeKind kind = InvokeKind::Method) {
        Call c;
        c.hr = control->invoke(id, kind, args, &c.result, &c.exception);
        return c;
    }
    Call get(DispId id) { return call(id, {}, InvokeKind::PropertyGet); }
    Call put(DispId id, int32_t value) { return call(id, {Variant(value)}, InvokeKind::PropertyPut); }

    std::vector<Event> take() { return std::exchange(events, {}); }
    std::vector<Event> eventsOf(DispId id) const {
        std::vector<Event> r;
        for (const auto& e : events)
            if (e.id == id) r.push_back(e);
        return r;
    }
    int count(DispId id) const { return static_cast<int>(eventsOf(id).size()); }

    Ref<Dispatch> control;
    EventSubscription subscription;
    std::vector<Event> events;
    std::function<void(const Event&)> onEvent;  // a host's handler

private:
    void record(DispId id, std::vector<Variant>& args) {
        Event e{id, {}};
        for (const auto& a : args) {
            EXPECT_TRUE(a.isByRef());  // every event argument passes by reference
            e.args << (a.type() == Variant::Type::String ? QVariant(a.stringValue()) : QVariant(a.longValue()));
        }
        events.push_back(e);
        if (onEvent) onEvent(e);
    }
};

}  // namespace sayoratest
