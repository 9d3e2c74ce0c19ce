/*
 * Keeps each log-in program as an XDG desktop entry in the autostart folder, named after the
 * program, and lets the current user's Run key read and write those entries through RunKeyBacking.
 * setAutostart turns a command line into a quoted Exec line. It also stores the command line
 * itself under kCommandKey, so autostartCommand can return it unchanged. For entries without that
 * key, the command line is rebuilt from the Exec line. readEntry parses only the [Desktop Entry]
 * group, and the string escapes are applied on writing and undone on reading.
 */
#include "platform/system/Autostart.h"

#include "platform/files/SafeSave.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace platform::system {

namespace {

// Holds the command line exactly as setAutostart received it; entries written by other programs
// lack this key.
const QString kCommandKey = QStringLiteral("X-Quillvox-Command");

// Escapes for a desktop entry's string value.
QString escapeString(const QString& s) {
    QString out;
    for (QChar c : s) {
        if (c == u'\\') out += QStringLiteral("\\\\");
        else if (c == u'\n') out += QStringLiteral("\\n");
        else if (c == u'\r') out += QStringLiteral("\\r");
        else if (c == u'\t') out += QStringLiteral("\\t");
        else out += c;
    }
    // Only a leading blank needs "\s", because readEntry drops blanks before a value but keeps
    // those after it.
    if (out.startsWith(u' ')) out.replace(0, 1, QStringLiteral("\\s"));
    return out;
}

QString unescapeString(const QString& s) {
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A backslash that ends the string has nothing to escape and is kept as it is.
        if (s[i] != u'\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const QChar e = s[++i];
        // An unknown escape yields just the escaped character, so "\;" reads as ";".
        if (e == u's') out += u' ';
        else if (e == u'n') out += u'\n';
        else if (e == u'r') out += u'\r';
        else if (e == u't') out += u'\t';
        else out += e;
    }
    return out;
}

// One argument of an Exec line, quoted when it holds a reserved character.
QString execArgument(const QString& arg) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString a = arg;
    // A literal "%" has to be written "%%", or it would be read as a field code; execArguments
    // turns "%%" back into "%".
    a.replace(u'%', QStringLiteral("%%"));
    // An empty argument is quoted so that it still counts as an argument when read back.
    bool quote = a.isEmpty();
    for (QChar c : a) quote = quote || reserved.contains(c);
    if (!quote) return a;
    QString out = QStringLiteral("\"");
    for (QChar c : a) {
        // Inside double quotes these four characters need a backslash; for example a"b is written
        // as "a\"b".
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') out += u'\\';
        out += c;
    }
    return out + u'"';
}

// The arguments of an Exec line (quoting undone, field codes dropped).
QStringList execArguments(const QString& exec) {
    QStringList args;
    QString cur;
    bool inArg = false, quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < exec.size()) cur += exec[++i];
            else if (c == u'"') quoted = false;
            else cur += c;
        } else if (c == u'"') {
            // Setting inArg here keeps a bare "" as an empty argument.
            quoted = inArg = true;
        } else if (c == u' ' || c == u'\t') {
            if (inArg) args << cur;
            cur.clear();
            inArg = false;
        } else if (c == u'%' && i + 1 < exec.size()) {
            // Only "%%" adds a character. Another field code such as "%f" is dropped and, standing
            // alone, adds no argument. A "%" at the very end falls through and is kept.
            if (exec[++i] == u'%') cur += u'%';
            inArg = inArg || exec[i] == u'%';
        } else {
            cur += c;
            inArg = true;
        }
    }
    if (inArg) args << cur;
    return args;
}

// Rejects names that would leave the autostart folder or would not be a single file name.
bool validName(const QString& name) {
    return !name.isEmpty() && !name.contains(u'/') && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QChar(0));
}

// The keys of the file's [Desktop Entry] group.
std::optional<QMap<QString, QString>> readEntry(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QMap<QString, QString> keys;
    bool inGroup = false;
    // Lines before the first group header are skipped, because inGroup starts false.
    for (const QByteArray& raw : f.readAll().split('\n')) {
        // Blanks after the value are part of it; blanks before it are not.
        QString line = QString::fromUtf8(raw);
        if (line.endsWith(u'\r')) line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[')) {
            inGroup = trimmed == QLatin1String("[Desktop Entry]");
        } else if (inGroup && !trimmed.startsWith(u'#')) {
            const qsizetype eq = line.indexOf(u'=');
            // Lines without "=" or with an empty key are skipped; for a repeated key the last
            // value wins, since insert replaces.
            if (eq > 0) {
                qsizetype v = eq + 1;
                while (v < line.size() && (line[v] == u' ' || line[v] == u'\t')) ++v;
                keys.insert(line.left(eq).trimmed(), line.mid(v));
            }
        }
    }
    return keys;
}

// Each Run value name is an entry name, and each value is that entry's command line.
class RunKeyBacking : public registry::KeyBacking {
public:
    QStringList valueNames() override { return autostartNames(); }
    std::optional<registry::Value> queryValue(const QString& name) override {
        const auto cmd = autostartCommand(name);
        if (!cmd) return std::nullopt;
        return registry::Value::string(*cmd);
    }
    bool setValue(const QString& name, const registry::Value& value) override {
        // Only string types can carry a command line; any other type is refused.
        if (value.type != registry::ValueType::String && value.type != registry::ValueType::ExpandString) return false;
        return setAutostart(name, value.text);
    }
    bool deleteValue(const QString& name) override { return removeAutostart(name); }
};

}  // namespace

QString quotedArgument(const QString& arg) {
    QString out = arg;
    // For example, a"b becomes "a"""b".
    out.replace(u'"', QStringLiteral("\"\"\""));
    return u'"' + out + u'"';
}

QString autostartFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QString autostartFile(const QString& name) { return autostartFolder() + u'/' + name + QStringLiteral(".desktop"); }

bool setAutostart(const QString& name, const QString& commandLine) {
    if (!validName(name) || !QDir().mkpath(autostartFolder())) return false;
    const QStringList args = QProcess::splitCommand(commandLine);
    QStringList exec;
    // Sessions look for the program under its name as written, "%%" and all, before they expand
    // it, so a program whose name holds a "%" would never be found: the shell starts it.
    if (!args.isEmpty() && args.front().contains(u'%'))
        exec << QStringLiteral("sh") << QStringLiteral("-c") << execArgument(QStringLiteral("exec \"$0\" \"$@\""));
    // With the sh prefix, the program becomes the script's $0 and the other arguments its "$@".
    for (const QString& a : args) exec << execArgument(a);
    // The Exec value gets the string escapes on top of its own quoting, and autostartCommand
    // undoes them in the reverse order.
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n%3=%4\n")
                             .arg(escapeString(name), escapeString(exec.join(u' ')), kCommandKey, escapeString(commandLine));
    return platform::replaceFile(autostartFile(name), text.toUtf8());
}

std::optional<QString> autostartCommand(const QString& name) {
    if (!validName(name)) return std::nullopt;
    const auto keys = readEntry(autostartFile(name));
    // An entry with Hidden=true counts as removed.
    if (!keys || keys->value(QStringLiteral("Hidden")) == QLatin1String("true")) return std::nullopt;
    if (keys->contains(kCommandKey)) return unescapeString(keys->value(kCommandKey));
    if (!keys->contains(QStringLiteral("Exec"))) return std::nullopt;
    // An entry written by another program: rebuild a command line from its Exec line.
    QStringList parts;
    // Matches empty arguments and those holding a blank or a double quote, which splitCommand
    // would otherwise split or misread.
    static const QRegularExpression needsQuotes(QStringLiteral("^$|[\\s\"]"));
    for (const QString& a : execArguments(unescapeString(keys->value(QStringLiteral("Exec")))))
        parts << (a.contains(needsQuotes) ? quotedArgument(a) : a);
    return parts.join(u' ');
}

bool removeAutostart(const QString& name) { return validName(name) && QFile::remove(autostartFile(name)); }

QStringList autostartNames() {
    QStringList names;
    for (const QString& f : QDir(autostartFolder()).entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name)) {
        // Strips ".desktop", which is 8 characters long: "clock.desktop" gives "clock".
        const QString name = f.chopped(8);
        if (autostartCommand(name)) names << name;
    }
    return names;
}

void installRunKeyBacking() {
    // Every call shares one backing object.
    static const auto backing = std::make_shared<RunKeyBacking>();
    registry::setKeyBacking(registry::Hive::CurrentUser, QLatin1String(kRunKeyPath), backing);
}

}  // namespace platform::system
