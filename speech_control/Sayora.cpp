// The library's entry points: the class factory, self-registration and unloading.
#include "platform/com/Registration.h"
#include "speech_control/SayoraInterface.h"
#include "speech_control/cSayora.h"

#include <atomic>

using namespace platform::com;

namespace {

// Counts lockServer calls: each true adds one and each false takes one away. DllCanUnloadNow
// refuses while the count is not zero.
std::atomic<int> g_serverLocks{0};

// The library's version information, kept in a section of its own.
[[gnu::used, gnu::section(".qv_version")]] const char kVersionInfo[] =
    "FileVersion=2.00.0001\0ProductVersion=2.00.0001\0InternalName=Sayora\0OriginalFilename=Sayora.ocx\0"
    "FileDescription=Speech control\0OLESelfRegister=\0";

class SayoraFactory final : public ClassFactory, public RefCounted {
public:
    HResult queryInterface(const Guid& iid, void** out) override { return answerQuery<ClassFactory>(this, iid, out); }
    uint32_t addRef() override { return ref(); }
    uint32_t release() override { return unref(); }
    HResult createInstance(Unknown* outer, const Guid& iid, void** out) override {
        if (!out) return kPointer;
        *out = nullptr;
        if (outer) return kNoAggregation;
        Dispatch* control = new cSayora;
        // queryInterface hands the caller a reference of its own, and the release then drops the
        // pointer held here. The control lives on only through the caller's reference, and the
        // query's result, failure included, is returned as it is.
        const HResult hr = control->queryInterface(iid, out);
        control->release();
        return hr;
    }
    HResult lockServer(bool lock) override {
        lock ? ++g_serverLocks : --g_serverLocks;
        return kOk;
    }
};

ClassRegistration registration() {
    ClassRegistration r;
    r.clsid = Sayora::kClsidSayora;
    r.progId = QString::fromLatin1(Sayora::kProgId);
    // The address of this function locates the loaded library file, so the registration records
    // wherever the library actually sits.
    r.libraryPath = modulePath(reinterpret_cast<const void*>(&registration));
    r.control = true;
    r.interfaces = {{Sayora::kIidSayora, QStringLiteral("_cSayora")},
                    {Sayora::kIidSayoraEvents, QStringLiteral("__cSayora")}};
    r.typeLib = Sayora::kLibidSayora;
    r.typeLibName = QString::fromLatin1(Sayora::kTypeLibName);
    r.typeLibVersion = QString::fromLatin1(Sayora::kTypeLibVersion);
    r.typeLibFlags = 2;
    return r;
}

}  // namespace

extern "C" {

[[gnu::visibility("default")]] HResult DllGetClassObject(const Guid* clsid, const Guid* iid, void** out) {
    if (!clsid || !iid || !out) return kPointer;
    *out = nullptr;
    // Only the one class is served. A fresh factory is made on each call and handed out the same
    // way createInstance hands out the control.
    if (*clsid != Sayora::kClsidSayora) return kClassNotAvailable;
    auto* factory = new SayoraFactory;
    const HResult hr = factory->queryInterface(*iid, out);
    factory->release();
    return hr;
}

// liveObjects counts the controls and also the voices Init creates, so the library stays loaded
// until any voice whose deletion was deferred is gone.
[[gnu::visibility("default")]] HResult DllCanUnloadNow() { return cSayora::liveObjects() == 0 && g_serverLocks == 0 ? kOk : kFalse; }

[[gnu::visibility("default")]] HResult DllRegisterServer() { return registerClass(registration()); }

[[gnu::visibility("default")]] HResult DllUnregisterServer() { return unregisterClass(registration()); }

}  // extern "C"
