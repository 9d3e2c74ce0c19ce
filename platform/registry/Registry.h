// The registry: three hives (local machine, current user, classes root), each kept as one
// registry export text file ("Windows Registry Editor Version 5.00") in $QUILLVOX_REGISTRY,
// else $XDG_CONFIG_HOME/Quillvox/registry.
//
// Key paths use backslashes ("SOFTWARE\\Brisklane\\Quillvox"); key and value names compare
// case-insensitively and keep the case they were created with; empty keys exist. The value
// name "" is the key's default value.
//
// Every change is written atomically (temporary file + rename) under a lock file, after
// re-reading the hive when another process changed it. A hive file that cannot be parsed is
// refused with RegistryError naming the file and line, and is never overwritten: only the
// installer's mend (setAsideBrokenHives) replaces it, keeping it under another name.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace platform::registry {

enum class Hive { LocalMachine, CurrentUser, ClassesRoot };

enum class ValueType : uint32_t {
    String = 1,        // REG_SZ
    ExpandString = 2,  // REG_EXPAND_SZ
    Binary = 3,        // REG_BINARY
    DWord = 4,         // REG_DWORD
    MultiString = 7,   // REG_MULTI_SZ
};

struct Value {
    ValueType type = ValueType::String;
    QString text;         // String, ExpandString
    QStringList strings;  // MultiString
    QByteArray bytes;     // Binary
    uint32_t dword = 0;   // DWord
    // A string value stored without any data, not even its terminating null (an empty text
    // written by a program that stores empty texts that way), as opposed to "".
    bool noData = false;

    static Value string(const QString& s) { Value v; v.type = ValueType::String; v.text = s; return v; }
    static Value expandString(const QString& s) { Value v; v.type = ValueType::ExpandString; v.text = s; return v; }
    static Value fromDWord(uint32_t d) { Value v; v.type = ValueType::DWord; v.dword = d; return v; }
    static Value binary(const QByteArray& b) { Value v; v.type = ValueType::Binary; v.bytes = b; return v; }
    static Value multiString(const QStringList& l) { Value v; v.type = ValueType::MultiString; v.strings = l; return v; }
    bool operator==(const Value&) const = default;
};

// A hive file that cannot be read or parsed, or a write that could not be completed.
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "HKEY_LOCAL_MACHINE" (also "HKLM"), "HKEY_CURRENT_USER" ("HKCU"), "HKEY_CLASSES_ROOT" ("HKCR").
std::optional<Hive> hiveFromName(const QString& name);
QString hiveName(Hive hive);
// Splits "HKEY_CURRENT_USER\\Software\\X" into its hive and key path.
std::optional<std::pair<Hive, QString>> splitFullPath(const QString& fullPath);

// The folder that holds the hive files.
QString registryDir();

// Reads throw RegistryError only for a hive file that is present and corrupt; a missing
// file is an empty hive.
bool keyExists(Hive hive, const QString& path);
std::optional<Value> queryValue(Hive hive, const QString& path, const QString& name);
QStringList subKeys(Hive hive, const QString& path);     // in creation order, with their stored case
QStringList valueNames(Hive hive, const QString& path);  // likewise

// Writes throw RegistryError when the hive is corrupt or cannot be written.
// createKey makes the missing keys along the path and returns true when the key exists after.
bool createKey(Hive hive, const QString& path);
// setValue writes into an existing key only; returns false when the key is missing.
bool setValue(Hive hive, const QString& path, const QString& name, const Value& value);
bool deleteValue(Hive hive, const QString& path, const QString& name);
// Removes the key with all its subkeys and values; false when it did not exist.
bool deleteKey(Hive hive, const QString& path);

// Export and import of the text format, across hives.
QString exportKey(Hive hive, const QString& path);  // the key and everything below it, with header
// Imports a .reg text. keepExisting leaves values that already exist untouched.
// Throws RegistryError (naming `sourceName` and the line) for text that cannot be parsed.
void importText(const QString& text, const QString& sourceName, bool keepExisting = false);
// Imports a .reg file (UTF-8, or UTF-16 with its byte order mark).
void importFile(const QString& fileName, bool keepExisting = false);

// A hive file that could not be parsed, kept under another name.
struct SetAside {
    QString file;    // the hive file, now a fresh empty hive
    QString keptAs;  // the broken file's new name, beside it
    QString why;     // the parse error, with the file and line
};
// Mends a broken store, as an installer does: each hive file that is there but cannot be parsed
// is renamed "<file>.broken-<yyyyMMdd-HHmmss>" (a number added when that name is taken) and an
// empty hive written in its place. Throws RegistryError, leaving the file as it is, for a hive
// file that cannot be read or renamed.
std::vector<SetAside> setAsideBrokenHives();

// A key whose values are kept outside the hive file (the Run key's values are autostart
// entries). While installed, the key exists and its values are read and written through it.
class KeyBacking {
public:
    virtual ~KeyBacking() = default;
    virtual QStringList valueNames() = 0;
    virtual std::optional<Value> queryValue(const QString& name) = 0;
    virtual bool setValue(const QString& name, const Value& value) = 0;
    virtual bool deleteValue(const QString& name) = 0;
};
// Installs (or, with nullptr, removes) the backing of one key.
void setKeyBacking(Hive hive, const QString& path, std::shared_ptr<KeyBacking> backing);

}  // namespace platform::registry
