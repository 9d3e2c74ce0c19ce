// Classes registered in the HKEY_CLASSES_ROOT hive, and creating them as a container does:
// the program identifier gives the class identifier, whose InprocServer32 names the
// library; the library is loaded and its DllGetClassObject hands out the class factory.
#pragma once

#include "platform/com/Com.h"

#include <QList>
#include <QString>

namespace platform::com {

struct InterfaceRegistration {
    Guid iid;
    QString name;
};

struct ClassRegistration {
    Guid clsid;
    QString progId;         // "Library.Class"
    QString libraryPath;    // the control library's absolute path
    bool control = false;   // listed as a control for containers
    QString threadingModel = QStringLiteral("Apartment");
    QList<InterfaceRegistration> interfaces;
    // The type library that describes the class.
    Guid typeLib;
    QString typeLibName;
    QString typeLibVersion;  // "3.1"
    int typeLibFlags = 0;    // 2: a control library
};

// Writes or removes the keys of a class, its interfaces and its type library. Errors of the
// registry are returned as kFail with a description in *error.
HResult registerClass(const ClassRegistration& reg, QString* error = nullptr);
HResult unregisterClass(const ClassRegistration& reg, QString* error = nullptr);

// The class identifier of a program identifier, or of "{...}" text; null when unknown.
Guid classIdFrom(const QString& progIdOrClsid);
// The InprocServer32 library of a class; empty when the class is not registered.
QString libraryOfClass(const Guid& clsid);

// Creates an object of a registered class and hands out interface `iid`. On failure the
// description says why (class not registered, its registration unreadable, library not
// loadable, ...).
HResult createInstance(const QString& progIdOrClsid, const Guid& iid, void** out, QString* error = nullptr);
template <class T>
Ref<T> createInstance(const QString& progIdOrClsid, QString* error = nullptr) {
    Ref<T> r;
    createInstance(progIdOrClsid, T::iid(), r.putVoid(), error);
    return r;
}

// Unloads the libraries loaded for createInstance that say they can be unloaded.
void freeUnusedLibraries();

// Runs a library's own DllRegisterServer (or DllUnregisterServer).
HResult registerServer(const QString& libraryPath, bool unregister, QString* error = nullptr);

// The absolute path of the loaded library (or program) that holds `address`.
QString modulePath(const void* address);

}  // namespace platform::com
