// The program's control host driving the speech control, with every event it receives kept in
// order for the tests to look at.
#pragma once

#include "platform/com/ControlHost.h"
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
using Call = CallResult;

struct Event {
    DispId id;
    QVariantList args;
};

inline QString ocxPath() { return QStringLiteral(QV_BINARY_DIR "/speech_control/Sayora.ocx"); }

class Host {
public:
    // Registers the library into the (per-test) registry and creates the control by ProgID.
    bool create(QString* error) {
        if (failed(registerServer(ocxPath(), false, error))) return false;
        return control.create(QString::fromLatin1(Sayora::kProgId), Sayora::kIidSayoraEvents,
                           [this](DispId id, std::vector<Variant>& args) { record(id, args); }, error);
    }

    Call call(DispId id, std::vector<Variant> args = {}, InvokeKind kind = InvokeKind::Method) {
        return control.call(id, std::move(args), kind);
    }
    Call get(DispId id) { return control.get(id); }
    Call put(DispId id, int32_t value) { return control.put(id, Variant(value)); }

    std::vector<Event> take() { return std::exchange(events, {}); }
    std::vector<Event> eventsOf(DispId id) const {
        std::vector<Event> r;
        for (const auto& e : events)
            if (e.id == id) r.push_back(e);
        return r;
    }
    int count(DispId id) const { return static_cast<int>(eventsOf(id).size()); }

    ControlHost control;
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
