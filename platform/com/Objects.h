// Building blocks for objects that hand out the interfaces of Com.h.
#pragma once

#include "platform/com/Com.h"

#include <QStringList>
#include <atomic>
#include <functional>
#include <map>

namespace platform::com {

// A reference count for an object; the object is created holding one reference, which its
// creator takes over (Ref::adopt or handing it out).
class RefCounted {
protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;
    uint32_t ref() { return ++m_refs; }
    uint32_t unref();  // deletes the object with its last reference

private:
    std::atomic<uint32_t> m_refs{1};
};

// Hands out `self` as interface T when `iid` names T.
template <class T, class Self>
bool offer(Self* self, const Guid& iid, void** out) {
    if (iid != T::iid()) return false;
    T* p = self;
    p->addRef();
    *out = p;
    return true;
}

// The whole of a queryInterface for an object that is each of the interfaces First, Rest...:
// hands out `self` as the one `iid` names, adding a reference. First also stands for Unknown.
template <class First, class... Rest, class Self>
HResult answerQuery(Self* self, const Guid& iid, void** out) {
    if (!out) return kPointer;
    if (offer<First>(self, iid == Unknown::iid() ? First::iid() : iid, out) || (offer<Rest>(self, iid, out) || ...))
        return kOk;
    *out = nullptr;
    return kNoInterface;
}

// A read-only collection of texts: Item (kDispIdValue, 1-based), Count (1), _NewEnum.
Ref<Dispatch> makeStringCollection(const QStringList& items);
// The texts of a collection object, read through its dispatch members.
bool readStringCollection(Dispatch* collection, QStringList* items);

// One outgoing event interface of an object: the sinks that hosts advised.
class EventConnection final : public ConnectionPoint, public RefCounted {
public:
    static Ref<EventConnection> create(const Guid& eventIid);

    HResult queryInterface(const Guid& iid, void** out) override;
    uint32_t addRef() override { return ref(); }
    uint32_t release() override { return unref(); }
    HResult connectionInterface(Guid* iid) override;
    HResult advise(Unknown* sink, uint32_t* cookie) override;
    HResult unadvise(uint32_t cookie) override;

    // Calls the event on every sink, in the order they were advised.
    void fire(DispId id, std::vector<Variant>& args);
    void disconnectAll();

private:
    explicit EventConnection(const Guid& eventIid) : m_eventIid(eventIid) {}
    Guid m_eventIid;
    uint32_t m_nextCookie = 1;
    std::map<uint32_t, Ref<Dispatch>> m_sinks;
};

// A host's side of an object's events: advises a sink on the object's connection point for
// `eventIid` and calls `handler` with each event's number and arguments (by reference) until
// it is destroyed or disconnected.
class EventSubscription {
public:
    using Handler = std::function<void(DispId id, std::vector<Variant>& args)>;
    EventSubscription() = default;
    ~EventSubscription() { disconnect(); }
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;

    HResult connect(Unknown* source, const Guid& eventIid, Handler handler);
    void disconnect();
    bool isConnected() const { return static_cast<bool>(m_point); }

private:
    Ref<ConnectionPoint> m_point;
    uint32_t m_cookie = 0;
};

}  // namespace platform::com
