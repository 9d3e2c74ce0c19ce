// qvreg: a small tool for the registry hives.
//   qvreg import [--keep-existing] FILE.reg
//   qvreg export KEY
//   qvreg query KEY [VALUE]
//   qvreg delete KEY [VALUE]
//   qvreg regsvr [/u] LIBRARY   (runs the control library's DllRegisterServer, or DllUnregisterServer)
//   qvreg mend   (keeps each hive file that cannot be parsed beside it as <file>.broken-<time>
//                 and starts that hive anew; a file that cannot be read fails)
#include "platform/com/Registration.h"
#include "platform/registry/Registry.h"
#include "platform/system/Autostart.h"

#include <QCoreApplication>
#include <cstdio>

namespace reg = platform::registry;

namespace {

// Dispatches the words after the program name to registry calls, printing results as UTF-8 on
// standard output and diagnostics on standard error. main installs the run-key backing before run,
// and turns any RegistryError that escapes run into exit code 2. run returns 2 for bad usage or an
// unparsable key, 1 for a missing key or value or a failed library registration, and 0 otherwise.
// Query output is built by typeName, data and valueLine, which print each value as name, type
// label and data on one indented line.
void out(const QString& s) {
    const QByteArray b = s.toUtf8();
    fwrite(b.constData(), 1, size_t(b.size()), stdout);
}

// The default code 1 marks a missing target; callers pass 2 for malformed input.
int fail(const QString& s, int code = 1) {
    fprintf(stderr, "qvreg: %s\n", s.toUtf8().constData());
    return code;
}

int usage() {
    fprintf(stderr,
            "usage: qvreg import [--keep-existing] FILE.reg\n"
            "       qvreg export KEY\n"
            "       qvreg query KEY [VALUE]\n"
            "       qvreg delete KEY [VALUE]\n"
            "       qvreg regsvr [/u] LIBRARY\n"
            "       qvreg mend\n");
    return 2;
}

QString typeName(reg::ValueType t) {
    switch (t) {
    case reg::ValueType::String: return QStringLiteral("REG_SZ");
    case reg::ValueType::ExpandString: return QStringLiteral("REG_EXPAND_SZ");
    case reg::ValueType::Binary: return QStringLiteral("REG_BINARY");
    case reg::ValueType::DWord: return QStringLiteral("REG_DWORD");
    case reg::ValueType::MultiString: return QStringLiteral("REG_MULTI_SZ");
    }
    // Reached only for a type outside the five listed cases, giving an empty label.
    return {};
}

QString data(const reg::Value& v) {
    switch (v.type) {
    case reg::ValueType::String:
    case reg::ValueType::ExpandString: return v.text;
    // Uppercase hex with no separators, e.g. bytes 0x0a 0xff print as 0AFF.
    case reg::ValueType::Binary: return QString::fromLatin1(v.bytes.toHex().toUpper());
    // Lowercase hex without padding, e.g. 255 prints as 0xff.
    case reg::ValueType::DWord: return QStringLiteral("0x%1").arg(v.dword, 0, 16);
    // Entries are joined by the two characters backslash and zero, e.g. {a, b} prints as a\0b.
    case reg::ValueType::MultiString: return v.strings.join(QStringLiteral("\\0"));
    }
    return {};
}

QString valueLine(const QString& name, const reg::Value& v) {
    // An empty name is the key's default value, so it is labelled (Default).
    return QStringLiteral("    %1    %2    %3\n").arg(name.isEmpty() ? QStringLiteral("(Default)") : name, typeName(v.type), data(v));
}

int run(const QStringList& args) {
    if (args.isEmpty()) return usage();
    const QString cmd = args[0];
    if (cmd == QLatin1String("import")) {
        QStringList rest = args.mid(1);
        // The flag may appear anywhere after import, and more than once; once it is removed,
        // exactly the file name must remain.
        const bool keep = rest.removeAll(QStringLiteral("--keep-existing")) > 0;
        if (rest.size() != 1) return usage();
        // Its result is not checked, so the exit code is 0 unless it throws.
        reg::importFile(rest[0], keep);
        return 0;
    }
    if (cmd == QLatin1String("regsvr")) {
        QStringList rest = args.mid(1);
        // Both spellings are removed and counted, so /u, /U or repeats all select unregistering.
        const bool unregister = rest.removeAll(QStringLiteral("/u")) + rest.removeAll(QStringLiteral("/U")) > 0;
        if (rest.size() != 1) return usage();
        QString error;
        if (platform::com::failed(platform::com::registerServer(rest[0], unregister, &error))) return fail(error);
        return 0;
    }
    // With extra words, mend falls through to the key check and ends in a key error or usage.
    if (cmd == QLatin1String("mend") && args.size() == 1) {
        for (const reg::SetAside& a : reg::setAsideBrokenHives())
            fprintf(stderr, "qvreg: %s is broken (%s): it was kept as %s and a new empty hive written in its place\n",
                    a.file.toUtf8().constData(), a.why.toUtf8().constData(), a.keptAs.toUtf8().constData());
        return 0;
    }
    // Every remaining command needs a key as its second word, and hive and path are split from it
    // before the command is matched.
    if (args.size() < 2) return usage();
    const auto key = reg::splitFullPath(args[1]);
    if (!key) return fail(QStringLiteral("not a key: %1").arg(args[1]), 2);
    const auto [hive, path] = *key;
    if (cmd == QLatin1String("export") && args.size() == 2) {
        const QString text = reg::exportKey(hive, path);
        // Empty export text is taken to mean the key does not exist.
        if (text.isEmpty()) return fail(QStringLiteral("no such key: %1").arg(args[1]));
        out(text);
        return 0;
    }
    if (cmd == QLatin1String("query") && args.size() <= 3) {
        // Checked first so that a missing key and a missing value are reported differently.
        if (!reg::keyExists(hive, path)) return fail(QStringLiteral("no such key: %1").arg(args[1]));
        if (args.size() == 3) {
            const auto v = reg::queryValue(hive, path, args[2]);
            if (!v) return fail(QStringLiteral("no such value: %1").arg(args[2]));
            out(valueLine(args[2], *v));
            return 0;
        }
        // The listing is the key line, then each value queryValue can read, then each subkey as a
        // full path, e.g. subkey A of HKCU\Soft prints as HKCU\Soft\A.
        QString text = args[1] + u'\n';
        for (const QString& n : reg::valueNames(hive, path))
            if (auto v = reg::queryValue(hive, path, n)) text += valueLine(n, *v);
        for (const QString& s : reg::subKeys(hive, path)) text += args[1] + u'\\' + s + u'\n';
        out(text);
        return 0;
    }
    if (cmd == QLatin1String("delete") && args.size() <= 3) {
        // Three words delete only the named value; two delete the whole key.
        const bool done = args.size() == 3 ? reg::deleteValue(hive, path, args[2]) : reg::deleteKey(hive, path);
        return done ? 0 : fail(QStringLiteral("not found: %1").arg(args.mid(1).join(u' ')));
    }
    return usage();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Installed before run, so it is in place for every command.
    platform::system::installRunKeyBacking();
    try {
        return run(app.arguments().mid(1));
    } catch (const reg::RegistryError& e) {
        // A registry error thrown anywhere in run exits with 2, the same code as a usage error.
        return fail(QString::fromUtf8(e.what()), 2);
    }
}
