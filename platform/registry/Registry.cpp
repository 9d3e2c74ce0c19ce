/*
 * Keeps each hive as a registry text file in the registry folder and serves reads and changes from
 * a parsed Key tree cached per file. load compares the file's device, inode, size and modification
 * time with the cached stamp and reparses only when they differ, so changes by other processes are
 * seen. Every change runs through modify: process mutex, exclusive lock on the hive's lock file,
 * fresh load, the change, and a rewrite only when the change reports one. Keys registered with
 * setKeyBacking take their values from a KeyBacking instead, and they and the keys above them
 * count as existing.
 */
#include "platform/registry/Registry.h"

#include "platform/files/SafeSave.h"
#include "platform/registry/RegText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::registry {

using text::Key;

namespace {

[[noreturn]] void raise(const QString& message) { throw RegistryError(message.toStdString()); }

// Identifies one version of a hive file: a replaced file has a new inode.
struct Stamp {
    // exists false with all fields zero stands for a missing file, so it never equals the stamp of
    // a file that exists.
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    bool operator==(const Stamp& o) const {
        return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

Stamp stampOf(const struct stat& st) {
    Stamp s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
    return s;
}

struct CachedHive {
    Stamp stamp;
    std::unique_ptr<Key> root;
};

struct Backed {
    Hive hive;
    QStringList path;
    std::shared_ptr<KeyBacking> backing;
};

// Recursive, so code run while it is held, such as a backing's methods, can call back into these
// functions on the same thread without blocking.
std::recursive_mutex g_mutex;  // guards the cache and the backings within this process
// Keyed by the hive file's path. An entry is erased when a change fails, and the next load then
// reads the file again.
std::map<QString, CachedHive> g_cache;
// Searched linearly. It holds at most one entry per hive and path, because setKeyBacking removes
// the old entry first.
std::vector<Backed> g_backings;

// For example, registryDir() followed by /HKEY_CURRENT_USER.reg.
QString hiveFile(Hive hive) { return registryDir() + u'/' + hiveName(hive) + QStringLiteral(".reg"); }

// Holds the hive's lock file for the lifetime of the object; the kernel drops it when a
// writer dies, so a killed writer never leaves the hive locked.
class HiveLock {
public:
    explicit HiveLock(Hive hive) {
        const QString dir = registryDir();
        if (!QDir().mkpath(dir)) raise(QStringLiteral("cannot create the registry folder %1").arg(dir));
        // The lock sits on a separate .lock file because saving replaces the hive file, and a lock
        // on the hive file would stay with the old inode.
        const QByteArray path = QFile::encodeName(hiveFile(hive) + QStringLiteral(".lock"));
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd < 0) raise(QStringLiteral("cannot open the lock file %1: %2").arg(QFile::decodeName(path), QString::fromLocal8Bit(strerror(errno))));
        // flock blocks until other holders release the lock. An interrupted wait is retried; any
        // other error closes the descriptor and throws.
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                const int e = errno;
                ::close(m_fd);
                raise(QStringLiteral("cannot lock %1: %2").arg(QFile::decodeName(path), QString::fromLocal8Bit(strerror(e))));
            }
        }
    }
    // Closing the descriptor releases the flock.
    ~HiveLock() { ::close(m_fd); }
    HiveLock(const HiveLock&) = delete;
    HiveLock& operator=(const HiveLock&) = delete;

private:
    int m_fd = -1;
};

// keepExisting leaves values that already exist unchanged, for imports that only add.
void applySection(Key& root, const text::Section& s, bool keepExisting) {
    const QStringList parts = text::splitPath(s.path);
    // A deletion walks only existing keys. A missing ancestor, or an empty path (the hive root),
    // leaves the tree as it is.
    if (s.deleteKey) {
        Key* parent = &root;
        for (qsizetype i = 0; parent && i + 1 < parts.size(); ++i) parent = parent->child(parts[i]);
        if (parent && !parts.isEmpty()) parent->removeChild(parts.back());
        return;
    }
    Key* k = &root;
    // Other sections create every missing key along the path; an empty path applies its values to
    // the hive root.
    for (const QString& p : parts) k = k->addChild(p);
    for (const auto& op : s.values) {
        if (!op.value)
            k->removeValue(op.name);
        else if (!keepExisting || !k->value(op.name))
            k->setValue(op.name, *op.value);
    }
}

// The keys of a hive file's text; throws RegistryError naming the file (and line) when the text
// is not a hive of `hive`.
std::unique_ptr<Key> parseHive(Hive hive, const QByteArray& bytes, const QString& path) {
    auto root = std::make_unique<Key>();
    // Sections apply in file order, so a later section overrides an earlier one for the same
    // value.
    for (const auto& s : text::parse(text::decode(bytes), path)) {
        if (s.hive != hive) raise(QStringLiteral("%1: holds a key of %2").arg(path, hiveName(s.hive)));
        applySection(*root, s, false);
    }
    return root;
}

// The hive as it is on disk now: re-read when the file changed since it was cached.
Key& load(Hive hive) {
    const QString path = hiveFile(hive);
    CachedHive& c = g_cache[path];
    QFile f(path);
    // A missing file reads as an empty hive with the missing-file stamp. A file that exists but
    // cannot be opened is an error.
    if (!f.open(QIODevice::ReadOnly)) {
        if (f.exists()) raise(QStringLiteral("%1: cannot be read: %2").arg(path, f.errorString()));
        c.stamp = Stamp{};
        c.root = std::make_unique<Key>();
        return *c.root;
    }
    struct stat st{};
    // The stamp comes from the open descriptor, so it describes the very bytes read below even if
    // the file is replaced in the meantime.
    if (::fstat(f.handle(), &st) != 0) raise(QStringLiteral("%1: cannot be read").arg(path));
    const Stamp now = stampOf(st);
    // An unchanged stamp returns the cached tree. A file replaced by another process has a new
    // inode and is parsed again.
    if (c.root && c.stamp == now) return *c.root;
    c.root = parseHive(hive, f.readAll(), path);
    c.stamp = now;
    return *c.root;
}

QString serialize(Hive hive, const Key& root) {
    // Root values get their own hive section only when there are some. Each child is written with
    // its whole subtree and no values override.
    QString out = QLatin1String(text::kHeader) + QLatin1String(text::kEol) + QLatin1String(text::kEol);
    const QString prefix = hiveName(hive);
    if (!root.values.empty()) {
        out += u'[' + prefix + u']' + QLatin1String(text::kEol);
        for (const auto& [name, v] : root.values) text::writeValue(out, name, v);
        out += QLatin1String(text::kEol);
    }
    for (const auto& c : root.children) text::write(out, *c, prefix + u'\\' + c->name);
    return out;
}

void save(Hive hive, const Key& root) {
    const QString path = hiveFile(hive);
    QString why;
    if (!platform::replaceFile(path, serialize(hive, root).toUtf8(), &why))
        raise(QStringLiteral("%1: cannot be written: %2").arg(path, why));
    // The stamp is taken from the written file so the next load does not reparse the hive just
    // saved. If stat fails, the missing-file stamp forces a reread.
    struct stat st{};
    CachedHive& c = g_cache[path];
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        c.stamp = stampOf(st);
    else
        c.stamp = Stamp{};
}

// Runs `change` on the current hive under its lock and writes the hive when it reports a change.
template <typename F>
auto modify(Hive hive, F change) {
    // The process mutex is always taken before the file lock. The hive is loaded under both locks,
    // so a change made by another process is not lost.
    std::lock_guard guard(g_mutex);
    HiveLock lock(hive);
    Key& root = load(hive);
    try {
        // change returns a pair (result, changed), and the file is written only when changed is
        // true.
        auto result = change(root);
        if (result.second) save(hive, root);
        return result.first;
    } catch (...) {
        // The cached hive may hold a change that never reached the file; read the file anew.
        g_cache.erase(hiveFile(hive));
        throw;
    }
}

// An empty path gives the root; any missing part gives null.
Key* find(Key& root, const QString& path) {
    Key* k = &root;
    for (const QString& p : text::splitPath(path)) {
        k = k->child(p);
        if (!k) return nullptr;
    }
    return k;
}

bool samePath(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!text::sameName(a[i], b[i])) return false;
    return true;
}

std::shared_ptr<KeyBacking> backingOf(Hive hive, const QString& path) {
    const QStringList parts = text::splitPath(path);
    for (const auto& b : g_backings)
        if (b.hive == hive && samePath(b.path, parts)) return b.backing;
    return nullptr;
}

// A backed key and the keys above it exist without being stored.
bool backedOrAbove(Hive hive, const QString& path) {
    // The given parts are compared with the first parts of each backed path. So a backing at
    // Software\A\B makes Software, Software\A and the hive root count as existing.
    const QStringList parts = text::splitPath(path);
    for (const auto& b : g_backings)
        if (b.hive == hive && b.path.size() >= parts.size() && samePath(b.path.mid(0, parts.size()), parts)) return true;
    return false;
}

}  // namespace

std::optional<Hive> hiveFromName(const QString& name) {
    static const std::array<std::pair<const char*, Hive>, 6> names{{
        {"HKEY_LOCAL_MACHINE", Hive::LocalMachine},
        {"HKLM", Hive::LocalMachine},
        {"HKEY_CURRENT_USER", Hive::CurrentUser},
        {"HKCU", Hive::CurrentUser},
        {"HKEY_CLASSES_ROOT", Hive::ClassesRoot},
        {"HKCR", Hive::ClassesRoot},
    }};
    for (const auto& [n, h] : names)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return h;
    return std::nullopt;
}

QString hiveName(Hive hive) {
    switch (hive) {
    case Hive::LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case Hive::CurrentUser: return QStringLiteral("HKEY_CURRENT_USER");
    case Hive::ClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT");
    }
    return {};
}

std::optional<std::pair<Hive, QString>> splitFullPath(const QString& fullPath) {
    // HKCU\Software\X gives CurrentUser and Software\X. An empty path or an unknown first part
    // gives nothing.
    QStringList parts = text::splitPath(fullPath);
    if (parts.isEmpty()) return std::nullopt;
    const auto hive = hiveFromName(parts.takeFirst());
    if (!hive) return std::nullopt;
    return std::make_pair(*hive, parts.join(u'\\'));
}

QString registryDir() {
    const QString env = qEnvironmentVariable("QUILLVOX_REGISTRY");
    // The environment variable, when set and not empty, replaces the default folder below the
    // generic configuration location.
    if (!env.isEmpty()) return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Quillvox/registry");
}

bool keyExists(Hive hive, const QString& path) {
    std::lock_guard guard(g_mutex);
    // Backed keys and the keys above them exist even when the file has no such key.
    if (backedOrAbove(hive, path)) return true;
    return find(load(hive), path) != nullptr;
}

std::optional<Value> queryValue(Hive hive, const QString& path, const QString& name) {
    std::lock_guard guard(g_mutex);
    // A backed key answers from its backing alone; the stored values of that key are not
    // consulted.
    if (auto b = backingOf(hive, path)) return b->queryValue(name);
    Key* k = find(load(hive), path);
    if (!k) return std::nullopt;
    if (Value* v = k->value(name)) return *v;
    return std::nullopt;
}

QStringList subKeys(Hive hive, const QString& path) {
    std::lock_guard guard(g_mutex);
    QStringList out;
    // Only stored children are listed, in creation order and stored case; a backed key missing
    // from the file does not appear.
    if (Key* k = find(load(hive), path))
        for (const auto& c : k->children) out << c->name;
    return out;
}

QStringList valueNames(Hive hive, const QString& path) {
    std::lock_guard guard(g_mutex);
    if (auto b = backingOf(hive, path)) return b->valueNames();
    QStringList out;
    if (Key* k = find(load(hive), path))
        for (const auto& v : k->values) out << v.first;
    return out;
}

bool createKey(Hive hive, const QString& path) {
    {
        std::lock_guard guard(g_mutex);
        // The mutex is released before modify takes it again together with the file lock. A backed
        // path needs no stored key and writes nothing.
        if (backedOrAbove(hive, path)) return true;
    }
    return modify(hive, [&](Key& root) {
        Key* k = &root;
        bool changed = false;
        // Missing parts are created, and the file is written only when one was; the result is
        // always true.
        for (const QString& p : text::splitPath(path)) {
            Key* c = k->child(p);
            if (!c) {
                c = k->addChild(p);
                changed = true;
            }
            k = c;
        }
        return std::make_pair(true, changed);
    });
}

bool setValue(Hive hive, const QString& path, const QString& name, const Value& value) {
    {
        std::lock_guard guard(g_mutex);
        if (auto b = backingOf(hive, path)) return b->setValue(name, value);
    }
    return modify(hive, [&](Key& root) {
        // Without a backing the key must already exist; otherwise the result is false and nothing
        // is written. Setting a value equal to the stored one writes nothing and still returns
        // true.
        Key* k = find(root, path);
        if (!k) return std::make_pair(false, false);
        const Value* old = k->value(name);
        if (old && *old == value) return std::make_pair(true, false);
        k->setValue(name, value);
        return std::make_pair(true, true);
    });
}

bool deleteValue(Hive hive, const QString& path, const QString& name) {
    {
        std::lock_guard guard(g_mutex);
        if (auto b = backingOf(hive, path)) return b->deleteValue(name);
    }
    return modify(hive, [&](Key& root) {
        Key* k = find(root, path);
        // Returns whether a value was removed, and the file is written only in that case.
        const bool removed = k && k->removeValue(name);
        return std::make_pair(removed, removed);
    });
}

bool deleteKey(Hive hive, const QString& path) {
    const QStringList parts = text::splitPath(path);
    // The hive root cannot be deleted. The parent path is every part but the last, and removing
    // the child takes its whole subtree.
    if (parts.isEmpty()) return false;
    return modify(hive, [&](Key& root) {
        Key* parent = find(root, parts.mid(0, parts.size() - 1).join(u'\\'));
        const bool removed = parent && parent->removeChild(parts.back());
        return std::make_pair(removed, removed);
    });
}

QString exportKey(Hive hive, const QString& path) {
    std::lock_guard guard(g_mutex);
    Key& root = load(hive);
    Key* k = find(root, path);
    // Returns an empty string when the key is not stored.
    if (!k) return {};
    QString out = QLatin1String(text::kHeader) + QLatin1String(text::kEol) + QLatin1String(text::kEol);
    const QStringList parts = text::splitPath(path);
    QString prefix = hiveName(hive);
    // The stored case of every name along the path.
    Key* at = &root;
    for (const QString& p : parts) {
        // at cannot be null here, since find already walked the same parts. For example,
        // software\x stored as Software\X is exported under HKEY_CURRENT_USER\Software\X.
        at = at->child(p);
        prefix += u'\\' + at->name;
    }
    text::ValuesOverride valuesOf;
    // The override is set only when backings exist. For a backed key it lists the backing's values
    // in valueNames order, skipping names whose query gives nothing; other keys keep their stored
    // values.
    if (!g_backings.empty()) {
        valuesOf = [hive](const QString& full) -> std::optional<text::ValueList> {
            const auto split = splitFullPath(full);
            auto b = split ? backingOf(hive, split->second) : nullptr;
            if (!b) return std::nullopt;
            text::ValueList list;
            for (const QString& n : b->valueNames())
                if (auto v = b->queryValue(n)) list.emplace_back(n, *v);
            return list;
        };
    }
    text::write(out, *k, prefix, valuesOf);
    return out;
}

void importText(const QString& textIn, const QString& sourceName, bool keepExisting) {
    // The whole text is parsed before anything is written.
    const auto sections = text::parse(textIn, sourceName);
    // Hives are handled one after another, each under its own lock, so a failure in a later hive
    // leaves the earlier hives already written.
    for (Hive hive : {Hive::LocalMachine, Hive::CurrentUser, Hive::ClassesRoot}) {
        std::vector<const text::Section*> mine;
        for (const auto& s : sections) {
            if (s.hive != hive) continue;
            std::shared_ptr<KeyBacking> b;
            {
                std::lock_guard guard(g_mutex);
                // Deletion sections always go to the file. Value sections of a backed key go to
                // its backing, outside the file lock.
                b = s.deleteKey ? nullptr : backingOf(hive, s.path);
            }
            if (!b) {
                mine.push_back(&s);
                continue;
            }
            for (const auto& op : s.values) {
                if (!op.value)
                    b->deleteValue(op.name);
                else if (!keepExisting || !b->queryValue(op.name))
                    b->setValue(op.name, *op.value);
            }
        }
        if (mine.empty()) continue;
        // Changes are detected by comparing the serialized hive before and after, so importing
        // values already present writes nothing. The result value 0 is not used.
        modify(hive, [&](Key& root) {
            const QString before = serialize(hive, root);
            for (const auto* s : mine) applySection(root, *s, keepExisting);
            return std::make_pair(0, serialize(hive, root) != before);
        });
    }
}

void importFile(const QString& fileName, bool keepExisting) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) raise(QStringLiteral("%1: cannot be read: %2").arg(fileName, f.errorString()));
    // decode honours a byte-order mark, so UTF-16 text imports as well.
    importText(text::decode(f.readAll()), fileName, keepExisting);
}

std::vector<SetAside> setAsideBrokenHives() {
    std::vector<SetAside> done;
    for (Hive hive : {Hive::LocalMachine, Hive::CurrentUser, Hive::ClassesRoot}) {
        // Each hive is checked under both locks, so no other writer can replace it in between.
        std::lock_guard guard(g_mutex);
        HiveLock lock(hive);
        const QString path = hiveFile(hive);
        QFile f(path);
        if (!f.exists()) continue;
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        // Not known to be broken: it stays, and the user hears which file it is.
        if (f.error() != QFileDevice::NoError)
            raise(QStringLiteral("%1: cannot be read: %2; it was left as it is").arg(path, f.errorString()));
        f.close();
        SetAside aside;
        try {
            // A hive that parses stays where it is. Only a parse failure sets it aside, with the
            // error text as the reason.
            parseHive(hive, bytes, path);
            continue;
        } catch (const RegistryError& e) {
            aside.why = QString::fromUtf8(e.what());
        }
        // Under a name of its own: an earlier kept copy is never replaced.
        const QString stem = path + QStringLiteral(".broken-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        // RENAME_NOREPLACE fails with EEXIST rather than overwrite, so the name gets -2, -3 and so
        // on until a free one is found. Any other error stops the run and leaves the file in
        // place.
        for (int n = 1;; ++n) {
            aside.keptAs = n == 1 ? stem : stem + u'-' + QString::number(n);
            if (::renameat2(AT_FDCWD, QFile::encodeName(path).constData(), AT_FDCWD, QFile::encodeName(aside.keptAs).constData(),
                            RENAME_NOREPLACE) == 0)
                break;
            if (errno != EEXIST)
                raise(QStringLiteral("%1: cannot be renamed to %2: %3; it was left as it is")
                          .arg(path, aside.keptAs, QString::fromLocal8Bit(strerror(errno))));
        }
        aside.file = path;
        // The cache is reset to an empty tree and saved, leaving an empty hive file that later
        // loads read without error.
        CachedHive& c = g_cache[path];
        c.root = std::make_unique<Key>();
        save(hive, *c.root);
        done.push_back(aside);
    }
    return done;
}

void setKeyBacking(Hive hive, const QString& path, std::shared_ptr<KeyBacking> backing) {
    std::lock_guard guard(g_mutex);
    const QStringList parts = text::splitPath(path);
    // A new backing replaces any earlier one for the same hive and path; a null backing only
    // removes it.
    std::erase_if(g_backings, [&](const Backed& b) { return b.hive == hive && samePath(b.path, parts); });
    if (backing) g_backings.push_back({hive, parts, std::move(backing)});
}

}  // namespace platform::registry
