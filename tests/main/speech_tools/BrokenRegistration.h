// The speech control's class registration, made by the library itself, and the ways it is found
// broken on users' machines, each with the words that the reason given for it must hold.
#pragma once

#include "platform/com/Registration.h"
#include "platform/registry/Registry.h"
#include "speech_control/SayoraInterface.h"
#include "tests/common/QvTest.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <functional>
#include <vector>

namespace speechtest {

inline QString ocxPath() { return QStringLiteral(QV_BINARY_DIR "/speech_control/Sayora.ocx"); }

inline QString classesRootFile() {
    return platform::registry::registryDir() + QStringLiteral("/HKEY_CLASSES_ROOT.reg");
}

// A fresh registration, whatever became of the one before; false, with the reason, on failure.
inline bool registerAnew(QString* error) {
    QFile::remove(classesRootFile());
    return platform::com::succeeded(platform::com::registerServer(ocxPath(), false, error));
}

struct BrokenRegistration {
    const char* name;
    std::function<bool()> breakIt;  // false when the registration could not be broken
    QStringList reason;
    // A fresh registration, broken this way; false when it could not be made.
    bool make(QString* error) const { return registerAnew(error) && breakIt(); }
};

inline std::vector<BrokenRegistration> brokenRegistrations() {
    namespace reg = platform::registry;
    const QString library = QStringLiteral("CLSID\\") + platform::com::guidText(Sayora::kClsidSayora) +
                            QStringLiteral("\\InprocServer32");
    const auto pointAt = [library](const QString& path) {
        return reg::setValue(reg::Hive::ClassesRoot, library, QString(), reg::Value::string(path));
    };
    const QString missing = QDir(qvtest::scratchDir()).filePath(QStringLiteral("gone/Sayora.ocx"));
    const QString text = QDir(qvtest::scratchDir()).filePath(QStringLiteral("Sayora.ocx"));
    return {
        {"registration missing",
         [] { return platform::com::succeeded(platform::com::registerServer(ocxPath(), true)); },
         {QStringLiteral("Class not registered: Sayora_ActiveX.cSayora")}},
        {"library missing", [=] { return pointAt(missing); },
         {missing, QStringLiteral("cannot open shared object file: No such file or directory")}},
        {"not a library",
         [=] { return qvtest::writeFile(text, QByteArray("This text stands where the library was. ").repeated(8)) && pointAt(text); },
         {text, QStringLiteral("invalid ELF header")}},
        {"registration file unreadable",
         [] { return qvtest::writeFile(classesRootFile(), QByteArray("\x7f\x13 random bytes \x01\x02")); },
         {QStringLiteral("class registration of Sayora_ActiveX.cSayora cannot be read"), classesRootFile(),
          QStringLiteral("line 1")}},
    };
}

}  // namespace speechtest
