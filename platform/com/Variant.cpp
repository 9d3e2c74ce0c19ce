/*
 * Converts Variant values that may refer to another variant through m_ref; every conversion reads
 * v.value() and reports success through its bool result with an output parameter. guidText gives
 * the braced upper-case form used in registry key names.
 */
#include "platform/com/Com.h"

namespace platform::com {

Variant::Variant(Dispatch* object) : m_type(Type::Object), m_object(object) {}
Variant::Variant(const Ref<Dispatch>& object) : m_type(Type::Object), m_object(object) {}

void Variant::assign(const Variant& v) {
    // A variant holding m_ref passes the assignment on to the variant it refers to and is not
    // changed itself.
    if (m_ref) {
        m_ref->assign(v);
        return;
    }
    // The fields are copied from v.value(), not from v itself.
    const Variant& src = v.value();
    m_type = src.m_type;
    m_long = src.m_long;
    m_string = src.m_string;
    m_object = src.m_object;
}

// Empty gives 0, and Bool and Long give m_long. Text is parsed as a double and rounded half away
// from zero: "2.5" gives 3 and "-2.5" gives -3. Text that does not parse, falls outside the
// checked bounds, or is of any other type gives false.
bool Variant::toLong(int32_t* out) const {
    const Variant& v = value();
    switch (v.m_type) {
    case Type::Empty:
        *out = 0;
        return true;
    case Type::Bool:
    case Type::Long:
        *out = v.m_long;
        return true;
    case Type::String: {
        bool ok = false;
        const double d = v.m_string.trimmed().toDouble(&ok);
        if (!ok || d < -2147483648.5 || d > 2147483647.5) return false;
        *out = static_cast<int32_t>(d < 0 ? d - 0.5 : d + 0.5);
        return true;
    }
    default:
        return false;
    }
}

// "True" and "False" match in any case after trimming; other values go through toLong, so "0.4"
// rounds to 0 and gives false, while "2" gives true.
bool Variant::toBool(bool* out) const {
    const Variant& v = value();
    if (v.m_type == Type::String) {
        const QString s = v.m_string.trimmed();
        if (s.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return *out = true, true;
        if (s.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return *out = false, true;
    }
    int32_t l = 0;
    if (!toLong(&l)) return false;
    *out = l != 0;
    return true;
}

bool Variant::toString(QString* out) const {
    const Variant& v = value();
    switch (v.m_type) {
    case Type::Empty:
        out->clear();
        return true;
    // Gives the same words that toBool accepts back.
    case Type::Bool:
        *out = v.m_long ? QStringLiteral("True") : QStringLiteral("False");
        return true;
    case Type::Long:
        *out = QString::number(v.m_long);
        return true;
    case Type::String:
        *out = v.m_string;
        return true;
    default:
        return false;
    }
}

Ref<Dispatch> Variant::toObject() const {
    const Variant& v = value();
    return v.m_type == Type::Object ? v.m_object : Ref<Dispatch>();
}

QString guidText(const Guid& guid) { return guid.toString(QUuid::WithBraces).toUpper(); }

}  // namespace platform::com
