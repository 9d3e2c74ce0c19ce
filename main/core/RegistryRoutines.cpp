/*
 * Maps the settings-store object onto the platform registry layer. A numeric root handle becomes a
 * hive, and QVariant values are converted to typed registry values and back. Each registry
 * exception is caught, written to the console and turned into the method's failure result: false,
 * empty, the default or an error code. UserSettingsStore keeps per-user string settings under the
 * current user's "VB and VBA Program Settings" key.
 */
#include "main/core/RegistryRoutines.h"

#include "platform/registry/Registry.h"
#include "platform/system/Autostart.h"

#include <QRegularExpression>
#include <cmath>

namespace reg = platform::registry;

namespace {

// Only these three handles map to a hive. With any other root, each method returns its failure
// result: false, empty, the default or ERROR_INVALID_HANDLE.
std::optional<reg::Hive> hiveOf(int32_t handle) {
    switch (handle) {
    case HKEY_CLASSES_ROOT: return reg::Hive::ClassesRoot;
    case HKEY_CURRENT_USER: return reg::Hive::CurrentUser;
    case HKEY_LOCAL_MACHINE: return reg::Hive::LocalMachine;
    default: return std::nullopt;
    }
}

// A hive that cannot be read is a failure like any other here, but worth a line on the console.
void note(const reg::RegistryError& e) { qWarning("%s", e.what()); }

// %NAME% references replaced by the environment's values; unknown names stay as they are.
QString expandEnvironment(const QString& text) {
    // The name needs at least one character, so "%%" and a lone "%" stay as they are. For example,
    // "%NOPE%\x" with NOPE unset is returned unchanged.
    static const QRegularExpression ref(QStringLiteral("%([^%]+)%"));
    QString out;
    qsizetype at = 0;
    for (auto it = ref.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        const QString name = m.captured(1);
        out += qEnvironmentVariableIsSet(name.toLocal8Bit().constData()) ? qEnvironmentVariable(name.toLocal8Bit().constData())
                                                                         : m.captured(0);
        at = m.capturedEnd();
    }
    // The text after the last match is appended, so text with no references comes back unchanged.
    return out + text.mid(at);
}

// The text form of a value, as the store converts values to text.
QString asText(const QVariant& v) {
    // A bool is written as "True" or "False", not as QVariant's lowercase text.
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

std::optional<reg::Value> toValue(const QVariant& value, int32_t type) {
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        const QString text = asText(value);
        reg::Value v = type == REG_SZ ? reg::Value::string(text) : reg::Value::expandString(text);
        v.noData = text.isEmpty();  // an empty text is stored without data
        return v;
    }
    case REG_MULTI_SZ: {
        // The caller supplies the NULs between the strings and at the end; one more ends it.
        QString text = asText(value);
        if (text.isEmpty()) {
            reg::Value v = reg::Value::multiString({});
            v.noData = true;
            return v;
        }
        // The text is NUL-terminated either way. "a\0b\0" becomes "a\0b\0\0", then two chops give
        // "a\0b". "a\0b" becomes "a\0b\0", and one chop gives the same. Both split to ["a","b"].
        text += QChar(0);
        if (text.endsWith(QChar(0))) text.chop(1);
        if (text.endsWith(QChar(0))) text.chop(1);
        return reg::Value::multiString(text.split(QChar(0)));
    }
    case REG_BINARY:
        // Only a real byte array is accepted; a string or number makes SetRegistryValue return
        // false.
        if (value.typeId() != QMetaType::QByteArray) return std::nullopt;
        return reg::Value::binary(value.toByteArray());
    case REG_DWORD: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        // The range check comes before the cast, so the cast cannot overflow. In the default
        // rounding mode 2.5 rounds to 2, and -1 is stored as 0xFFFFFFFF.
        if (!ok || std::nearbyint(d) < -2147483648.0 || std::nearbyint(d) > 2147483647.0) return std::nullopt;
        return reg::Value::fromDWord(uint32_t(int32_t(std::nearbyint(d))));
    }
    // Any other type is not supported, so the write returns false without touching the registry.
    default:
        return std::nullopt;
    }
}

QVariant fromValue(const reg::Value& v, const QVariant& defaultValue) {
    switch (v.type) {
    case reg::ValueType::String:
        // A string stored without data, which is how an empty text is written, reads back as
        // defaultValue rather than "".
        return v.noData ? defaultValue : QVariant(v.text);
    case reg::ValueType::ExpandString:
        // Environment references are expanded on reading; the stored text keeps them.
        return v.noData ? defaultValue : QVariant(expandEnvironment(v.text));
    case reg::ValueType::Binary:
        return QVariant(v.bytes);
    case reg::ValueType::DWord:
        // Read back as signed, so a stored 0xFFFFFFFF returns -1.
        return QVariant(int32_t(v.dword));
    case reg::ValueType::MultiString: {
        QString joined = v.strings.join(QChar(0));
        QString first = joined;
        // TrimNull cuts its argument, hence the copy. An empty first string returns the default
        // even when later strings are not empty.
        if (v.noData || RegistryRoutines::TrimNull(first).isEmpty()) return defaultValue;
        return QVariant(joined);
    }
    }
    return defaultValue;
}

KeyedCollection<QString> enumerate(int32_t root, const QString& keyPath, bool keys) {
    KeyedCollection<QString> names;
    const auto hive = hiveOf(root);
    if (!hive) return names;
    try {
        // A missing key gives an empty collection, the same result as a failure.
        if (!reg::keyExists(*hive, keyPath)) return names;
        for (const QString& n : keys ? reg::subKeys(*hive, keyPath) : reg::valueNames(*hive, keyPath)) names.Add(n, n);
    } catch (const reg::RegistryError& e) {
        note(e);
    }
    return names;
}

}  // namespace

// Runs for every object, including each one that SettingsKey::Open builds.
RegistryRoutines::RegistryRoutines() {
    // The Run key's values are autostart entries wherever the store reaches them.
    platform::system::installRunKeyBacking();
}

bool RegistryRoutines::KeyExists() {
    const auto hive = hiveOf(hkey);
    try {
        return hive && reg::keyExists(*hive, keyPath());
    } catch (const reg::RegistryError& e) {
        note(e);
        return false;
    }
}

QString RegistryRoutines::CreateKey(const std::optional<QString>& keyName) {
    const auto hive = hiveOf(hkey);
    try {
        // Returns "0" on success and "" otherwise. Without a name, the object's Subkey is created
        // under KeyRoot.
        if (hive && reg::createKey(*hive, KeyRoot + u'\\' + keyName.value_or(Subkey))) return QStringLiteral("0");
    } catch (const reg::RegistryError& e) {
        note(e);
    }
    return QString();
}

int32_t RegistryRoutines::DeleteKey(const QString& keyName) {
    const auto hive = hiveOf(hkey);
    if (!hive) return ERROR_INVALID_HANDLE;
    try {
        // The path is KeyRoot plus the given name, not the object's own key. A false from
        // deleteKey is reported as ERROR_FILE_NOT_FOUND.
        return reg::deleteKey(*hive, KeyRoot + u'\\' + keyName) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    } catch (const reg::RegistryError& e) {
        note(e);
        return ERROR_BADDB;
    }
}

int32_t RegistryRoutines::DeleteValue(const QString& valueName) {
    const auto hive = hiveOf(hkey);
    if (!hive) return ERROR_INVALID_HANDLE;
    try {
        return reg::deleteValue(*hive, keyPath(), valueName) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    } catch (const reg::RegistryError& e) {
        note(e);
        return ERROR_BADDB;
    }
}

KeyedCollection<QString> RegistryRoutines::EnumRegistryKeys(int32_t root, const QString& keyPath) {
    return enumerate(root, keyPath, true);
}

KeyedCollection<QString> RegistryRoutines::EnumRegistryValues(int32_t root, const QString& keyPath) {
    return enumerate(root, keyPath, false);
}

QVariant RegistryRoutines::GetRegistryValue(const QString& valueName, const QVariant& defaultValue) {
    const auto hive = hiveOf(hkey);
    if (!hive) return defaultValue;
    try {
        const auto v = reg::queryValue(*hive, keyPath(), valueName);
        // A missing value gives the default.
        return v ? fromValue(*v, defaultValue) : defaultValue;
    } catch (const reg::RegistryError& e) {
        note(e);
        return defaultValue;
    }
}

bool RegistryRoutines::SetRegistryValue(const QString& valueName, const QVariant& value, int32_t type) {
    const auto hive = hiveOf(hkey);
    // The value is converted before the hive is checked. An unconvertible value fails the same way
    // a bad root does.
    const auto v = toValue(value, type);
    if (!hive || !v) return false;
    try {
        return reg::setValue(*hive, keyPath(), valueName, *v);
    } catch (const reg::RegistryError& e) {
        note(e);
        return false;
    }
}

QVariant RegistryRoutines::ReadRemoteRegistryValue(const QString&, int32_t, const QString&, const std::optional<QString>&) {
    return QVariant(QStringLiteral("Error!"));
}

bool RegistryRoutines::WriteRemoteRegistryValue(const QString&, int32_t, const QString&, const QVariant&, int32_t,
                                                const std::optional<QString>&) {
    return false;
}

// Cuts the argument in place at its first NUL and returns the result, so "ab\0c" becomes "ab".
// Text without a NUL is left as it is.
QString RegistryRoutines::TrimNull(QString& text) {
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0) text.truncate(nul);
    return text;
}

namespace UserSettingsStore {

namespace {
QString sectionKey(const QString& appName, const QString& section) {
    return QStringLiteral("Software\\VB and VBA Program Settings\\") + appName + u'\\' + section;
}
}  // namespace

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue) {
    try {
        const auto v = reg::queryValue(reg::Hive::CurrentUser, sectionKey(appName, section), key);
        // Only string kinds count; a DWORD stored under the key returns the default.
        if (v && (v->type == reg::ValueType::String || v->type == reg::ValueType::ExpandString)) return v->text;
    } catch (const reg::RegistryError& e) {
        note(e);
    }
    return defaultValue;
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& setting) {
    // An empty application or section name writes nothing. The key name itself is not checked.
    if (appName.isEmpty() || section.isEmpty()) return;
    try {
        const QString path = sectionKey(appName, section);
        // The value is written only when key creation reports success.
        if (reg::createKey(reg::Hive::CurrentUser, path)) reg::setValue(reg::Hive::CurrentUser, path, key, reg::Value::string(setting));
    } catch (const reg::RegistryError& e) {
        note(e);
    }
}

}  // namespace UserSettingsStore
