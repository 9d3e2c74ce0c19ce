// Component objects: reference-counted objects reached through interfaces, a dispatch
// interface that calls members by number with variant arguments, connection points through
// which an object raises events on its host's sinks, and the class factory that a control
// library hands out.
//
// Interfaces are abstract classes; an object gives out an interface by its identifier from
// queryInterface, adding a reference. Nothing here throws across an interface: every call
// returns an HResult.
#pragma once

#include <QString>
#include <QUuid>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform::com {

using HResult = int32_t;
using Guid = QUuid;
using DispId = int32_t;

constexpr HResult kOk = 0;
constexpr HResult kFalse = 1;
constexpr HResult kNotImplemented = static_cast<HResult>(0x80004001);
constexpr HResult kNoInterface = static_cast<HResult>(0x80004002);
constexpr HResult kPointer = static_cast<HResult>(0x80004003);
constexpr HResult kFail = static_cast<HResult>(0x80004005);
constexpr HResult kInvalidArg = static_cast<HResult>(0x80070057);
constexpr HResult kNoAggregation = static_cast<HResult>(0x80040110);
constexpr HResult kClassNotAvailable = static_cast<HResult>(0x80040111);
constexpr HResult kClassNotRegistered = static_cast<HResult>(0x80040154);
constexpr HResult kModuleNotFound = static_cast<HResult>(0x8007007E);
constexpr HResult kUnknownName = static_cast<HResult>(0x80020006);
constexpr HResult kMemberNotFound = static_cast<HResult>(0x80020003);
constexpr HResult kParamNotFound = static_cast<HResult>(0x80020004);
constexpr HResult kTypeMismatch = static_cast<HResult>(0x80020005);
constexpr HResult kException = static_cast<HResult>(0x80020009);
constexpr HResult kBadParamCount = static_cast<HResult>(0x8002000E);
constexpr HResult kNoConnection = static_cast<HResult>(0x80040200);
constexpr HResult kCannotConnect = static_cast<HResult>(0x80040202);

inline bool succeeded(HResult hr) { return hr >= 0; }
inline bool failed(HResult hr) { return hr < 0; }

constexpr DispId kDispIdValue = 0;     // an object's default member (a collection's Item)
constexpr DispId kDispIdNewEnum = -4;  // a collection's enumerator

class Unknown {
public:
    static Guid iid() { return Guid(0x6c2e3f01, 0x9a4b, 0x4c1e, 0x8d, 0x2a, 0x51, 0xa0, 0xf0, 0xc0, 0xa0, 0x01); }
    virtual HResult queryInterface(const Guid& iid, void** out) = 0;
    virtual uint32_t addRef() = 0;
    virtual uint32_t release() = 0;

protected:
    ~Unknown() = default;
};

// An owning reference to an interface.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : m_p(p) { if (m_p) m_p->addRef(); }  // NOLINT: adds a reference, like an assignment
    Ref(const Ref& o) : Ref(o.m_p) {}
    Ref(Ref&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    ~Ref() { reset(); }
    Ref& operator=(Ref o) noexcept {
        std::swap(m_p, o.m_p);
        return *this;
    }
    // Takes over a reference that the caller already holds (an interface handed out).
    static Ref adopt(T* p) {
        Ref r;
        r.m_p = p;
        return r;
    }
    void reset() {
        if (m_p) std::exchange(m_p, nullptr)->release();
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    // For calls that hand out an interface: the previous one is released first.
    T** put() {
        reset();
        return &m_p;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }
    template <class U>
    Ref<U> query() const {
        Ref<U> r;
        if (m_p) m_p->queryInterface(U::iid(), r.putVoid());
        return r;
    }

private:
    T* m_p = nullptr;
};

class Variant;

enum class InvokeKind { Method = 1, PropertyGet = 2, PropertyPut = 4 };

// What a member that failed reports: its error number, source and description.
struct ExceptionInfo {
    int32_t number = 0;
    QString source;
    QString description;
};

class Dispatch : public Unknown {
public:
    static Guid iid() { return Guid(0x6c2e3f01, 0x9a4b, 0x4c1e, 0x8d, 0x2a, 0x51, 0xa0, 0xf0, 0xc0, 0xa0, 0x02); }
    virtual HResult idOfName(const QString& name, DispId* id) = 0;
    // Arguments in the member's own order; a left-out optional argument is Variant::missing().
    // A member that fails with an error of its own returns kException and fills *exception.
    virtual HResult invoke(DispId id, InvokeKind kind, std::vector<Variant>& args, Variant* result,
                           ExceptionInfo* exception) = 0;

protected:
    ~Dispatch() = default;
};

// A small automation variant. A by-reference variant points at the caller's variant: reads
// and assignments go through to it.
class Variant {
public:
    enum class Type { Empty, Missing, Bool, Long, String, Object };

    Variant() = default;
    Variant(bool b) : m_type(Type::Bool), m_long(b ? -1 : 0) {}   // NOLINT
    Variant(int32_t l) : m_type(Type::Long), m_long(l) {}          // NOLINT
    Variant(const QString& s) : m_type(Type::String), m_string(s) {}  // NOLINT
    Variant(const char*) = delete;
    Variant(Dispatch* object);                                     // NOLINT: may be null ("Nothing")
    Variant(const Ref<Dispatch>& object);                          // NOLINT
    static Variant missing() {
        Variant v;
        v.m_type = Type::Missing;
        return v;
    }
    static Variant byRef(Variant* target) {
        Variant v;
        v.m_ref = target;
        return v;
    }

    bool isByRef() const { return m_ref != nullptr; }
    const Variant& value() const { return m_ref ? m_ref->value() : *this; }
    Type type() const { return value().m_type; }
    bool isMissing() const { return type() == Type::Missing; }
    // Writes through a reference; replaces the value otherwise.
    void assign(const Variant& v);

    // Conversions as automation does them; false when the value cannot be converted.
    bool toLong(int32_t* out) const;
    bool toBool(bool* out) const;
    bool toString(QString* out) const;
    Ref<Dispatch> toObject() const;  // null unless Object

    bool boolValue() const { bool b = false; toBool(&b); return b; }
    int32_t longValue() const { int32_t l = 0; toLong(&l); return l; }
    QString stringValue() const { QString s; toString(&s); return s; }

private:
    Type m_type = Type::Empty;
    int32_t m_long = 0;
    QString m_string;
    Ref<Dispatch> m_object;
    Variant* m_ref = nullptr;
};

// Walks a collection: the object that a collection's kDispIdNewEnum member returns.
class EnumVariant : public Unknown {
public:
    static Guid iid() { return Guid(0x6c2e3f01, 0x9a4b, 0x4c1e, 0x8d, 0x2a, 0x51, 0xa0, 0xf0, 0xc0, 0xa0, 0x03); }
    // Fetches the next item; kFalse at the end.
    virtual HResult next(Variant* item) = 0;
    virtual HResult reset() = 0;

protected:
    ~EnumVariant() = default;
};

class ConnectionPoint : public Unknown {
public:
    static Guid iid() { return Guid(0x6c2e3f01, 0x9a4b, 0x4c1e, 0x8d, 0x2a, 0x51, 0xa0, 0xf0, 0xc0, 0xa0, 0x04); }
    virtual HResult connectionInterface(Guid* iid) = 0;
    // The sink is asked for the event interface (a Dispatch); events reach it through invoke.
    virtual HResult advise(Unknown* sink, uint32_t* cookie) = 0;
    virtual HResult unadvise(uint32_t cookie) = 0;

protected:
    ~ConnectionPoint() = default;
};

class ConnectionPointContainer : public Unknown {
public:
    static Guid iid() { return Guid(0x6c2e3f01, 0x9a4b, 0x4c1e, 0x8d, 0x2a, 0x51, 0xa0, 0xf0, 0xc0, 0xa0, 0x05); }
    virtual HResult findConnectionPoint(const Guid& eventIid, ConnectionPoint** out) = 0;

protected:
    ~ConnectionPointContainer() = default;
};

// What a control offers its container beyond automation: its extent in twips.
class Control : public Unknown {
public:
    static Guid iid() { return Guid(0x6c2e3f01, 0x9a4b, 0x4c1e, 0x8d, 0x2a, 0x51, 0xa0, 0xf0, 0xc0, 0xa0, 0x06); }
    virtual HResult setExtent(int32_t widthTwips, int32_t heightTwips) = 0;
    virtual HResult extent(int32_t* widthTwips, int32_t* heightTwips) = 0;

protected:
    ~Control() = default;
};

class ClassFactory : public Unknown {
public:
    static Guid iid() { return Guid(0x6c2e3f01, 0x9a4b, 0x4c1e, 0x8d, 0x2a, 0x51, 0xa0, 0xf0, 0xc0, 0xa0, 0x07); }
    virtual HResult createInstance(Unknown* outer, const Guid& iid, void** out) = 0;
    virtual HResult lockServer(bool lock) = 0;

protected:
    ~ClassFactory() = default;
};

// The entry points of a control library, exported with C linkage under these names.
using DllGetClassObjectFn = HResult (*)(const Guid* clsid, const Guid* iid, void** out);
using DllCanUnloadNowFn = HResult (*)();
using DllRegisterServerFn = HResult (*)();
using DllUnregisterServerFn = HResult (*)();

// Braced upper-case text of a GUID, as the registry keeps it: "{12345678-...}".
QString guidText(const Guid& guid);

}  // namespace platform::com
