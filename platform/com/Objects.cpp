/*
 * Implements the reference count, a read-only string collection with its enumerator, an event
 * connection point, and the host-side sink that turns events into handler calls. Objects start
 * with one reference that their creator adopts and are deleted when unref reaches zero. Events
 * flow from EventConnection::fire to each advised sink's invoke. EventSubscription::connect finds
 * the source's connection point, advises a HandlerSink on it and keeps the point for disconnect.
 */
#include "platform/com/Objects.h"

namespace platform::com {

// The decrement is atomic. Nothing may touch the object after unref returns 0, since it has
// deleted itself.
uint32_t RefCounted::unref() {
    const uint32_t n = --m_refs;
    if (n == 0) delete this;
    return n;
}

namespace {

// Answers EnumVariant; reached as the object that _NewEnum returns.
class StringEnum final : public Dispatch, public EnumVariant, public RefCounted {
public:
    explicit StringEnum(const QStringList& items) : m_items(items) {}
    // Unknown is answered as Dispatch, the first interface listed.
    HResult queryInterface(const Guid& iid, void** out) override {
        return answerQuery<Dispatch, EnumVariant>(this, iid, out);
    }
    uint32_t addRef() override { return ref(); }
    uint32_t release() override { return unref(); }
    HResult idOfName(const QString&, DispId*) override { return kUnknownName; }
    HResult invoke(DispId, InvokeKind, std::vector<Variant>&, Variant*, ExceptionInfo*) override {
        return kMemberNotFound;
    }
    // Each call returns the next text and moves on; after the last one it gives kFalse until reset
    // sets the position back to 0.
    HResult next(Variant* item) override {
        if (m_pos >= m_items.size()) return kFalse;
        *item = Variant(m_items.at(m_pos++));
        return kOk;
    }
    HResult reset() override {
        m_pos = 0;
        return kOk;
    }

private:
    QStringList m_items;
    qsizetype m_pos = 0;
};

constexpr DispId kCountId = 1;

class StringCollection final : public Dispatch, public RefCounted {
public:
    explicit StringCollection(const QStringList& items) : m_items(items) {}
    HResult queryInterface(const Guid& iid, void** out) override { return answerQuery<Dispatch>(this, iid, out); }
    uint32_t addRef() override { return ref(); }
    uint32_t release() override { return unref(); }
    HResult idOfName(const QString& name, DispId* id) override {
        if (name.compare(QStringLiteral("Item"), Qt::CaseInsensitive) == 0) *id = kDispIdValue;
        else if (name.compare(QStringLiteral("Count"), Qt::CaseInsensitive) == 0) *id = kCountId;
        else if (name.compare(QStringLiteral("_NewEnum"), Qt::CaseInsensitive) == 0) *id = kDispIdNewEnum;
        else return kUnknownName;
        return kOk;
    }
    HResult invoke(DispId id, InvokeKind kind, std::vector<Variant>& args, Variant* result,
                   ExceptionInfo* exception) override {
        // Method and PropertyGet are treated alike; only PropertyPut is refused.
        if (kind == InvokeKind::PropertyPut) return kMemberNotFound;
        Variant ignored;
        // A caller may pass no result; the value is then computed and dropped.
        if (!result) result = &ignored;
        switch (id) {
        case kCountId:
            if (!args.empty()) return kBadParamCount;
            *result = Variant(static_cast<int32_t>(m_items.size()));
            return kOk;
        case kDispIdValue: {
            if (args.size() != 1) return kBadParamCount;
            int32_t index = 0;
            if (!args[0].toLong(&index)) return kTypeMismatch;
            // Indexes are 1-based: Item(1) is m_items.at(0). An index of 0 or Count+1 raises the
            // collection's own error through *exception.
            if (index < 1 || index > m_items.size()) {
                if (exception) *exception = {9, QStringLiteral("Collection"), QStringLiteral("Subscript out of range")};
                return kException;
            }
            *result = Variant(m_items.at(index - 1));
            return kOk;
        }
        case kDispIdNewEnum:
            *result = Variant(Ref<Dispatch>::adopt(new StringEnum(m_items)));
            return kOk;
        default:
            return kMemberNotFound;
        }
    }

private:
    QStringList m_items;
};

}  // namespace

Ref<Dispatch> makeStringCollection(const QStringList& items) {
    return Ref<Dispatch>::adopt(new StringCollection(items));
}

// Relies on this file's numbering (Count is 1, Item is kDispIdValue). When a call fails it returns
// false and leaves the texts read so far in *items.
bool readStringCollection(Dispatch* collection, QStringList* items) {
    items->clear();
    if (!collection) return false;
    std::vector<Variant> none;
    Variant count;
    if (failed(collection->invoke(kCountId, InvokeKind::PropertyGet, none, &count, nullptr))) return false;
    // longValue() gives 0 when Count does not convert, so such a collection reads as empty.
    for (int32_t i = 1; i <= count.longValue(); ++i) {
        std::vector<Variant> index{Variant(i)};
        Variant item;
        if (failed(collection->invoke(kDispIdValue, InvokeKind::Method, index, &item, nullptr))) return false;
        items->append(item.stringValue());
    }
    return true;
}

Ref<EventConnection> EventConnection::create(const Guid& eventIid) {
    return Ref<EventConnection>::adopt(new EventConnection(eventIid));
}

HResult EventConnection::queryInterface(const Guid& iid, void** out) {
    return answerQuery<ConnectionPoint>(this, iid, out);
}

HResult EventConnection::connectionInterface(Guid* iid) {
    if (!iid) return kPointer;
    *iid = m_eventIid;
    return kOk;
}

HResult EventConnection::advise(Unknown* sink, uint32_t* cookie) {
    if (!sink || !cookie) return kPointer;
    Ref<Dispatch> events;
    // The sink must answer the event interface. The Dispatch it hands out is what fire calls, and
    // it is held until unadvise.
    if (failed(sink->queryInterface(m_eventIid, events.putVoid())) || !events) return kCannotConnect;
    *cookie = m_nextCookie++;
    m_sinks.emplace(*cookie, events);
    return kOk;
}

HResult EventConnection::unadvise(uint32_t cookie) { return m_sinks.erase(cookie) ? kOk : kNoConnection; }

void EventConnection::fire(DispId id, std::vector<Variant>& args) {
    // A sink may unadvise, or advise another, from inside its handler.
    const auto sinks = m_sinks;
    for (const auto& [cookie, sink] : sinks) {
        if (!m_sinks.count(cookie)) continue;
        Variant ignored;
        sink->invoke(id, InvokeKind::Method, args, &ignored, nullptr);
    }
}

void EventConnection::disconnectAll() { m_sinks.clear(); }

namespace {

class HandlerSink final : public Dispatch, public RefCounted {
public:
    HandlerSink(const Guid& eventIid, EventSubscription::Handler handler)
        : m_eventIid(eventIid), m_handler(std::move(handler)) {}
    // The event interface is a dispatch interface under an identifier of its own.
    HResult queryInterface(const Guid& iid, void** out) override {
        // The event identifier, Unknown and Dispatch::iid all reach the Dispatch interface.
        return answerQuery<Dispatch>(this, iid == m_eventIid ? Dispatch::iid() : iid, out);
    }
    uint32_t addRef() override { return ref(); }
    uint32_t release() override { return unref(); }
    HResult idOfName(const QString&, DispId*) override { return kUnknownName; }
    HResult invoke(DispId id, InvokeKind, std::vector<Variant>& args, Variant*, ExceptionInfo*) override {
        // Always returns kOk. args is passed by reference, so the handler can change it, and
        // through assign on by-reference variants it can change the firing code's own variants.
        if (m_handler) m_handler(id, args);
        return kOk;
    }

private:
    Guid m_eventIid;
    EventSubscription::Handler m_handler;
};

}  // namespace

HResult EventSubscription::connect(Unknown* source, const Guid& eventIid, Handler handler) {
    // Any earlier subscription ends first, even when this connect then fails.
    disconnect();
    if (!source) return kPointer;
    Ref<ConnectionPointContainer> container;
    HResult hr = source->queryInterface(ConnectionPointContainer::iid(), container.putVoid());
    if (failed(hr)) return hr;
    Ref<ConnectionPoint> point;
    hr = container->findConnectionPoint(eventIid, point.put());
    if (failed(hr)) return hr;
    // The local Ref drops its reference on return, so the sink lives on only through the reference
    // the point took in advise.
    auto sink = Ref<Dispatch>::adopt(new HandlerSink(eventIid, std::move(handler)));
    hr = point->advise(sink.get(), &m_cookie);
    if (failed(hr)) return hr;
    // Kept only on success, so a failed connect leaves isConnected false and gives disconnect
    // nothing to do.
    m_point = point;
    return kOk;
}

void EventSubscription::disconnect() {
    if (!m_point) return;
    // The unadvise result is ignored; the point is released either way.
    m_point->unadvise(m_cookie);
    m_point.reset();
}

}  // namespace platform::com
