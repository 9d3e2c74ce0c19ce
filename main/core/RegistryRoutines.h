// The settings store class: one object points at a key (root, key path, subkey) and reads,
// writes, deletes and lists its values. No member throws: failures show in the result.
#pragma once

#include "main/core/VbTypes.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

// Root key handles.
inline constexpr int32_t HKEY_CLASSES_ROOT = int32_t(0x80000000u);
inline constexpr int32_t HKEY_CURRENT_USER = int32_t(0x80000001u);
inline constexpr int32_t HKEY_LOCAL_MACHINE = int32_t(0x80000002u);

// Value type codes.
inline constexpr int32_t REG_SZ = 1;
inline constexpr int32_t REG_EXPAND_SZ = 2;
inline constexpr int32_t REG_BINARY = 3;
inline constexpr int32_t REG_DWORD = 4;
inline constexpr int32_t REG_MULTI_SZ = 7;

// Result codes.
inline constexpr int32_t ERROR_SUCCESS = 0;
inline constexpr int32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr int32_t ERROR_INVALID_HANDLE = 6;
inline constexpr int32_t ERROR_BADDB = 1009;          // the hive file cannot be read
inline constexpr int32_t ERROR_BAD_NETPATH = 53;       // no remote registry here

class RegistryRoutines {
public:
    RegistryRoutines();

    // The key addressed is KeyRoot + "\" + Subkey; an empty Subkey addresses KeyRoot itself.
    int32_t hkey = 0;
    QString KeyRoot;
    QString Subkey;

    bool KeyExists();
    // Creates KeyRoot + "\" + keyName (omitted: Subkey); "0" when done, "" when not.
    QString CreateKey(const std::optional<QString>& keyName = std::nullopt);
    int32_t DeleteKey(const QString& keyName);
    int32_t DeleteValue(const QString& valueName);
    // Names of the subkeys / values of `keyPath` under `root` (empty path: the root itself).
    KeyedCollection<QString> EnumRegistryKeys(int32_t root, const QString& keyPath);
    KeyedCollection<QString> EnumRegistryValues(int32_t root, const QString& keyPath);
    // The value: a QString (REG_SZ, REG_EXPAND_SZ expanded, REG_MULTI_SZ joined by NULs), an
    // int32_t (REG_DWORD) or a QByteArray (REG_BINARY); `defaultValue` when there is none.
    QVariant GetRegistryValue(const QString& valueName, const QVariant& defaultValue = QVariant());
    // Writes into the existing key only; never creates a key.
    bool SetRegistryValue(const QString& valueName, const QVariant& value, int32_t type);
    // Another computer's registry cannot be reached here: reading gives "Error!" and writing
    // false, as for a failed connection.
    QVariant ReadRemoteRegistryValue(const QString& computerName, int32_t root, const QString& valueName,
                                     const std::optional<QString>& keyPath = std::nullopt);
    bool WriteRemoteRegistryValue(const QString& computerName, int32_t root, const QString& valueName,
                                  const QVariant& value, int32_t type,
                                  const std::optional<QString>& keyPath = std::nullopt);
    // The text up to its first NUL; the argument is shortened the same way.
    static QString TrimNull(QString& text);

private:
    QString keyPath() const { return KeyRoot + u'\\' + Subkey; }
};

// The per-user settings store: text values by application, section and key, kept under
// HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<application>\<section>.
namespace UserSettingsStore {
QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
// Creates the application and section keys as needed.
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& setting);
}  // namespace UserSettingsStore
