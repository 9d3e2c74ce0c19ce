// Building blocks for objects that hand out the interfaces of Com.h.
#pragma once

#include "platform/com/Com.h"

#include <QStringList>
#include <atomic>
#include <map>

namespace platform::com {

// A reference count for an object; the object is created holding one reference, which its
// creator takes over (Ref::adopt or handing it out).
class RefCounted {
protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;
    uint32_t ref() { return ++m_refs; }
    uint32_t unref() {
        const uint32_t n = --m_refs;
        if (n == 0) delete this;
        return n;
    }

private:
    std::atomic<uint32_t> m_refs{1};
};

// Hands out `self` as interface T when `iid` names T; for queryInterface implementations.
template <class T, class Self>
bool offer(Self* self, const Guid& iid, void** out) {
    if (iid != T::iid()) return false;
    T* p = self;
    p->addRef();
    *out = p;
    return true;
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

}  // namespace platform::com
