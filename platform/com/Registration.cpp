/*
 * Writes and removes the registry keys that describe an in-process class, its program identifier,
 * its interfaces and its type library, all under ClassesRoot. It also reads those keys back to
 * turn a program identifier or braced text into a class identifier and its InprocServer32 library.
 * createInstance loads that library with dlopen and caches it by path in g_modules, which
 * g_modulesMutex guards. It then gets a class factory through DllGetClassObject and asks the
 * factory for the object. freeUnusedLibraries closes cached libraries whose DllCanUnloadNow
 * returns kOk. registerServer loads a library only for the length of its own register or
 * unregister entry point.
 */
#include "platform/com/Registration.h"

#include "platform/registry/Registry.h"

#include <QFileInfo>
#include <QMap>

#include <dlfcn.h>
#include <mutex>

namespace platform::com {

namespace reg = platform::registry;

namespace {

// Every key this file reads or writes lives in this hive.
constexpr auto kHive = reg::Hive::ClassesRoot;

// Key paths are built from guidText, so a class key reads "CLSID\\" followed by the braced
// upper-case identifier.
QString clsidKey(const Guid& clsid) { return QStringLiteral("CLSID\\") + guidText(clsid); }
QString interfaceKey(const Guid& iid) { return QStringLiteral("Interface\\") + guidText(iid); }
QString typeLibKey(const Guid& lib) { return QStringLiteral("TypeLib\\") + guidText(lib); }

// The key is created first so that the write has a key to land in; the value written is the key's
// unnamed one (QString() as its name).
void setDefault(const QString& key, const QString& value) {
    reg::createKey(kHive, key);
    reg::setValue(kHive, key, QString(), reg::Value::string(value));
}

// A library loaded by createInstance. canUnloadNow may be null, and freeUnusedLibraries never
// closes such a library.
struct Module {
    void* handle = nullptr;
    DllGetClassObjectFn getClassObject = nullptr;
    DllCanUnloadNowFn canUnloadNow = nullptr;
};

std::mutex g_modulesMutex;
// Keyed by the library path exactly as the registry gives it; entries stay until
// freeUnusedLibraries removes them.
QMap<QString, Module> g_modules;

// A class identifier and its library as registered; both throw RegistryError for a hive that
// cannot be read.
Guid readClassId(const QString& name) {
    // Text beginning with '{' is parsed as an identifier without reading the registry, and empty
    // text gives a null Guid. Any other text is read as a program identifier through its Clsid
    // subkey.
    const QString n = name.trimmed();
    if (n.startsWith(QLatin1Char('{'))) return Guid(n);
    if (n.isEmpty()) return Guid();
    const auto v = reg::queryValue(kHive, n + QStringLiteral("\\Clsid"), QString());
    return v ? Guid(v->text.trimmed()) : Guid();
}

QString readLibrary(const Guid& clsid) {
    // A null identifier, which readClassId gives for unknown names, returns empty without a
    // registry read.
    if (clsid.isNull()) return QString();
    const auto v = reg::queryValue(kHive, clsidKey(clsid) + QStringLiteral("\\InprocServer32"), QString());
    return v ? v->text : QString();
}

QString dlText() {
    // Gives the pending dlerror text, with a fixed fallback when none is pending.
    const char* e = dlerror();
    return e ? QString::fromLocal8Bit(e) : QStringLiteral("unknown error");
}

}  // namespace

// The class key gets the program identifier as its default, then InprocServer32 (path and
// ThreadingModel) and ProgID; TypeLib and VERSION are added only when a type library is set. A
// RegistryError stops the sequence, and the keys written before it are left in place.
HResult registerClass(const ClassRegistration& r, QString* error) {
    try {
        // Computed even for a null type library, but used only inside the non-null branches.
        const QString lib = guidText(r.typeLib);
        const QString cls = clsidKey(r.clsid);
        setDefault(cls, r.progId);
        setDefault(cls + QStringLiteral("\\InprocServer32"), r.libraryPath);
        reg::setValue(kHive, cls + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel"),
                      reg::Value::string(r.threadingModel));
        setDefault(cls + QStringLiteral("\\ProgID"), r.progId);
        if (!r.typeLib.isNull()) {
            setDefault(cls + QStringLiteral("\\TypeLib"), lib);
            setDefault(cls + QStringLiteral("\\VERSION"), r.typeLibVersion);
        }
        // The Control subkey is created empty; its presence is the mark.
        if (r.control) reg::createKey(kHive, cls + QStringLiteral("\\Control"));

        // The program identifier key points back to the class, which is the link readClassId
        // follows.
        setDefault(r.progId, r.progId);
        setDefault(r.progId + QStringLiteral("\\Clsid"), guidText(r.clsid));

        for (const auto& i : r.interfaces) {
            const QString key = interfaceKey(i.iid);
            setDefault(key, i.name);
            if (!r.typeLib.isNull()) {
                setDefault(key + QStringLiteral("\\TypeLib"), lib);
                reg::setValue(kHive, key + QStringLiteral("\\TypeLib"), QStringLiteral("Version"),
                              reg::Value::string(r.typeLibVersion));
            }
        }

        // Example: version "3.1" and flags 2 give TypeLib\{lib}\3.1 named typeLibName, with FLAGS
        // "2", the library path under 0\linux, and HELPDIR set to the library's folder.
        if (!r.typeLib.isNull()) {
            const QString ver = typeLibKey(r.typeLib) + QLatin1Char('\\') + r.typeLibVersion;
            setDefault(ver, r.typeLibName);
            setDefault(ver + QStringLiteral("\\FLAGS"), QString::number(r.typeLibFlags));
            setDefault(ver + QStringLiteral("\\0\\linux"), r.libraryPath);
            setDefault(ver + QStringLiteral("\\HELPDIR"), QFileInfo(r.libraryPath).absolutePath());
        }
        return kOk;
    } catch (const reg::RegistryError& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return kFail;
    }
}

// Deletes the class, program identifier and interface keys, then only this version of the type
// library. The type library key itself goes only when no version subkeys remain, so other versions
// stay registered.
HResult unregisterClass(const ClassRegistration& r, QString* error) {
    try {
        reg::deleteKey(kHive, clsidKey(r.clsid));
        reg::deleteKey(kHive, r.progId);
        for (const auto& i : r.interfaces) reg::deleteKey(kHive, interfaceKey(i.iid));
        if (!r.typeLib.isNull()) {
            const QString lib = typeLibKey(r.typeLib);
            reg::deleteKey(kHive, lib + QLatin1Char('\\') + r.typeLibVersion);
            if (reg::subKeys(kHive, lib).isEmpty()) reg::deleteKey(kHive, lib);
        }
        return kOk;
    } catch (const reg::RegistryError& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return kFail;
    }
}

// Unreadable registrations collapse into a null Guid here. createInstance calls the throwing
// helper instead, so it can report the read error.
Guid classIdFrom(const QString& name) {
    try {
        return readClassId(name);
    } catch (const reg::RegistryError&) {
        return Guid();
    }
}

// As classIdFrom: a RegistryError gives the same empty result as an unregistered class.
QString libraryOfClass(const Guid& clsid) {
    try {
        return readLibrary(clsid);
    } catch (const reg::RegistryError&) {
        return QString();
    }
}

HResult createInstance(const QString& name, const Guid& iid, void** out, QString* error) {
    // out is cleared before any other step, so every later failure leaves it null.
    if (!out) return kPointer;
    *out = nullptr;
    const auto fail = [error](HResult hr, const QString& text) {
        if (error) *error = text;
        return hr;
    };
    Guid clsid;
    QString path;
    try {
        clsid = readClassId(name);
        path = readLibrary(clsid);
    } catch (const reg::RegistryError& e) {
        // The class may well be registered in a hive that cannot be read: say which file and why.
        return fail(kClassNotRegistered, QStringLiteral("The class registration of %1 cannot be read: %2")
                                             .arg(name, QString::fromUtf8(e.what())));
    }
    // An empty path covers an unknown name, a null class identifier and a class without
    // InprocServer32.
    if (path.isEmpty()) return fail(kClassNotRegistered, QStringLiteral("Class not registered: %1").arg(name));

    Module module;
    {
        // The lock is held across dlopen and dlsym, so concurrent calls for the same path load and
        // cache the library once.
        std::lock_guard lock(g_modulesMutex);
        auto it = g_modules.find(path);
        if (it == g_modules.end()) {
            void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) return fail(kModuleNotFound, QStringLiteral("Cannot load %1: %2").arg(path, dlText()));
            Module m;
            m.handle = handle;
            m.getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
            m.canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"));
            // A library without DllGetClassObject is closed and not cached, so the next call tries
            // the load again.
            if (!m.getClassObject) {
                dlclose(handle);
                return fail(kClassNotAvailable, QStringLiteral("%1 exports no DllGetClassObject").arg(path));
            }
            it = g_modules.insert(path, m);
        }
        // The module is copied out so that the factory calls below run without the lock.
        module = *it;
    }
    Ref<ClassFactory> factory;
    const Guid factoryIid = ClassFactory::iid();
    HResult hr = module.getClassObject(&clsid, &factoryIid, factory.putVoid());
    // A success code with a null factory still counts as failure and is reported as
    // kClassNotAvailable.
    if (failed(hr) || !factory)
        return fail(failed(hr) ? hr : kClassNotAvailable, QStringLiteral("%1 does not offer class %2").arg(path, guidText(clsid)));
    hr = factory->createInstance(nullptr, iid, out);
    if (failed(hr)) return fail(hr, QStringLiteral("The class %1 could not create the object").arg(guidText(clsid)));
    return kOk;
}

void freeUnusedLibraries() {
    std::lock_guard lock(g_modulesMutex);
    for (auto it = g_modules.begin(); it != g_modules.end();) {
        // The entry is erased as it is closed; erase returns the next iterator, so the loop does
        // not advance twice.
        if (it->canUnloadNow && it->canUnloadNow() == kOk) {
            dlclose(it->handle);
            it = g_modules.erase(it);
        } else {
            ++it;
        }
    }
}

// The library is opened fresh by absolute path, is not added to g_modules, and is closed after the
// entry returns, whatever the result.
HResult registerServer(const QString& libraryPath, bool unregister, QString* error) {
    const QString path = QFileInfo(libraryPath).absoluteFilePath();
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) *error = QStringLiteral("Cannot load %1: %2").arg(libraryPath, dlText());
        return kModuleNotFound;
    }
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto fn = reinterpret_cast<DllRegisterServerFn>(dlsym(handle, entry));
    // Stays kClassNotAvailable when the entry point is missing.
    HResult hr = kClassNotAvailable;
    if (!fn) {
        if (error) *error = QStringLiteral("%1 exports no %2").arg(libraryPath, QString::fromLatin1(entry));
    } else {
        hr = fn();
        // The code is shown as eight lower-case hex digits, e.g. 0x1f as "0000001f".
        if (failed(hr) && error)
            *error = QStringLiteral("%1 in %2 failed (0x%3)")
                         .arg(QString::fromLatin1(entry), libraryPath)
                         .arg(static_cast<uint32_t>(hr), 8, 16, QLatin1Char('0'));
    }
    dlclose(handle);
    return hr;
}

QString modulePath(const void* address) {
    Dl_info info{};
    // When dladdr fails or names no file, the result is empty; canonicalFilePath resolves links
    // and is empty if the file is gone.
    if (!dladdr(address, &info) || !info.dli_fname) return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath();
}

}  // namespace platform::com
