// The registry export text format: parsing into sections and writing keys back.
#pragma once

#include "platform/registry/Registry.h"

#include <memory>
#include <vector>

namespace platform::registry::text {

struct ValueOp {
    QString name;                // "" is the default value (@)
    std::optional<Value> value;  // empty: delete the value ("name"=-)
};

struct Section {
    Hive hive = Hive::LocalMachine;
    QString path;             // below the hive, without leading or trailing backslash
    bool deleteKey = false;  // [-HKEY_...\path]
    std::vector<ValueOp> values;
};

// Parses a whole .reg text; throws RegistryError "<sourceName>, line N: <reason>".
std::vector<Section> parse(const QString& text, const QString& sourceName);

// Decodes file bytes: UTF-16 with BOM, else UTF-8 (BOM optional).
QString decode(const QByteArray& bytes);

// A key of the in-memory tree; names keep their case and compare case-insensitively.
struct Key {
    QString name;
    std::vector<std::pair<QString, Value>> values;  // in creation order
    std::vector<std::unique_ptr<Key>> children;

    Key* child(const QString& n) const;
    Key* addChild(const QString& n);  // returns the existing child when there is one
    bool removeChild(const QString& n);
    Value* value(const QString& n);
    void setValue(const QString& n, const Value& v);
    bool removeValue(const QString& n);
};

bool sameName(const QString& a, const QString& b);
QStringList splitPath(const QString& path);

// The lines "[<prefix>]" and its values, then every key below, depth first.
// `prefix` is the full path of `key` ("HKEY_CURRENT_USER\Software").
// `valuesOf`, when set, may give a key's values in place of the stored ones.
using ValueList = std::vector<std::pair<QString, Value>>;
using ValuesOverride = std::function<std::optional<ValueList>(const QString& fullPath)>;
void write(QString& out, const Key& key, const QString& prefix, const ValuesOverride& valuesOf = {});
void writeValue(QString& out, const QString& name, const Value& value);

inline const char* kHeader = "Windows Registry Editor Version 5.00";
inline const char* kEol = "\r\n";

}  // namespace platform::registry::text
