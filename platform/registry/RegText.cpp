/*
 * Reads and writes the registry export text and holds the in-memory key tree it maps to. parse
 * hands the text to a Parser, which walks it line by line. Each bracketed line becomes a Section,
 * each value line after it a ValueOp, and the first problem throws RegistryError naming the source
 * and the 1-based line. Key keeps its children and values in vectors searched linearly without
 * regard to case. writeValue and write go the other way: they pick a quoted, dword or hex form
 * that parse reads back, and write a key before its subkeys, depth first.
 */
#include "platform/registry/RegText.h"

#include <QStringDecoder>
#include <algorithm>

namespace platform::registry::text {

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QStringList splitPath(const QString& path) { return path.split(u'\\', Qt::SkipEmptyParts); }

// Returns the first child whose name matches ignoring case, or null. The method is const, yet the
// child it returns can be changed.
Key* Key::child(const QString& n) const {
    for (const auto& c : children)
        if (sameName(c->name, n)) return c.get();
    return nullptr;
}

// Looking up before adding means a tree never holds two children whose names differ only in case;
// the first spelling is kept.
Key* Key::addChild(const QString& n) {
    if (Key* c = child(n)) return c;
    children.push_back(std::make_unique<Key>());
    children.back()->name = n;
    return children.back().get();
}

// Erasing the unique_ptr destroys the removed child's whole subtree. Returns false when no child
// has that name.
bool Key::removeChild(const QString& n) {
    auto it = std::find_if(children.begin(), children.end(), [&](const auto& c) { return sameName(c->name, n); });
    if (it == children.end()) return false;
    children.erase(it);
    return true;
}

Value* Key::value(const QString& n) {
    for (auto& [name, v] : values)
        if (sameName(name, n)) return &v;
    return nullptr;
}

// An existing value is overwritten in place, keeping its position and the case of its stored name;
// a new value goes to the end.
void Key::setValue(const QString& n, const Value& v) {
    if (Value* existing = value(n))
        *existing = v;
    else
        values.emplace_back(n, v);
}

bool Key::removeValue(const QString& n) {
    auto it = std::find_if(values.begin(), values.end(), [&](const auto& p) { return sameName(p.first, n); });
    if (it == values.end()) return false;
    values.erase(it);
    return true;
}

// A UTF-16 byte-order mark picks the byte order and is dropped. A UTF-8 mark is dropped too, and
// anything else is read as UTF-8.
QString decode(const QByteArray& bytes) {
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff")) {
        auto decoder = QStringDecoder(bytes.startsWith("\xff\xfe") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return decoder(bytes.mid(2));
    }
    if (bytes.startsWith("\xef\xbb\xbf")) return QString::fromUtf8(bytes.mid(3));
    return QString::fromUtf8(bytes);
}

namespace {

QString utf16Text(const QByteArray& b) {
    // Takes the bytes as 16-bit units, so the character count is half the byte count; callers
    // reject an odd length first.
    return QString(reinterpret_cast<const QChar*>(b.constData()), b.size() / 2);
}

// Writes each unit low byte first, the order that the hex(1), hex(2) and hex(7) forms carry.
QByteArray utf16Bytes(const QString& s) {
    QByteArray b;
    b.reserve(s.size() * 2);
    for (QChar c : s) {
        b.append(char(c.unicode() & 0xff));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

class Parser {
public:
    // Lines are split on line feeds and a trailing carriage return is cut, so both line ends work:
    // A, CR, LF, B, CR, LF gives the lines A and B.
    Parser(const QString& text, const QString& source) : m_source(source) {
        m_lines = text.split(u'\n');
        for (QString& l : m_lines)
            if (l.endsWith(u'\r')) l.chop(1);
        // A text that ends with a line end has one empty last "line" that is no line.
        if (!m_lines.isEmpty() && m_lines.back().isEmpty() && text.endsWith(u'\n')) m_lines.pop_back();
    }

    std::vector<Section> run() {
        std::vector<Section> sections;
        // The header is the first non-blank line.
        while (m_at < m_lines.size() && m_lines[m_at].trimmed().isEmpty()) ++m_at;
        // An empty or all-blank text fails here, and the reported line is at least 1.
        if (m_at >= m_lines.size()) fail(std::max<qsizetype>(m_at, 1), QStringLiteral("the file is empty"));
        const QString header = m_lines[m_at].trimmed();
        // The comparison is exact after trimming, case included.
        if (header != QLatin1String(kHeader) && header != QLatin1String("REGEDIT4"))
            fail(m_at + 1, QStringLiteral("not a registry file (wrong header)"));
        ++m_at;
        // m_at is a member because hexBytes advances it over continuation lines. This loop's
        // ++m_at then moves past the last line a value used.
        for (; m_at < m_lines.size(); ++m_at) {
            const QString line = m_lines[m_at].trimmed();
            // Lines are trimmed first, so indented comments and key lines are still recognized.
            if (line.isEmpty() || line.startsWith(u';')) continue;
            if (line.startsWith(u'[')) {
                sections.push_back(section(line));
                continue;
            }
            if (sections.empty()) fail(m_at + 1, QStringLiteral("a value outside of any key"));
            // A [-key] section deletes the whole key, so a value under it would have nothing to
            // belong to.
            if (sections.back().deleteKey) fail(m_at + 1, QStringLiteral("a value in a key being deleted"));
            sections.back().values.push_back(valueLine(line));
        }
        return sections;
    }

private:
    // lineNo is 1-based. The message reads "<source>, line <n>: <reason>".
    [[noreturn]] void fail(qsizetype lineNo, const QString& why) const {
        throw RegistryError(QStringLiteral("%1, line %2: %3").arg(m_source).arg(lineNo).arg(why).toStdString());
    }
    [[noreturn]] void fail(const QString& why) const { fail(m_at + 1, why); }

    Section section(const QString& line) {
        // The bracketed text is the line without its first and last character. A leading '-' marks
        // the key for deletion.
        if (!line.endsWith(u']')) fail(QStringLiteral("a key line without its closing ']'"));
        QString full = line.mid(1, line.size() - 2);
        Section s;
        if (full.startsWith(u'-')) {
            s.deleteKey = true;
            full.remove(0, 1);
        }
        // The root key is the text before the first backslash, in long or short form, and
        // splitPath normalizes the rest. For example, [HKCU\Software\\X\] yields CurrentUser with
        // path Software\X.
        const qsizetype slash = full.indexOf(u'\\');
        const QString hiveText = slash < 0 ? full : full.left(slash);
        const auto hive = hiveFromName(hiveText);
        if (!hive) fail(QStringLiteral("unknown root key \"%1\"").arg(hiveText));
        s.hive = *hive;
        s.path = slash < 0 ? QString() : splitPath(full.mid(slash + 1)).join(u'\\');
        return s;
    }

    // Reads a quoted string starting at `pos` (at the opening quote); returns the index after it.
    qsizetype quoted(const QString& line, qsizetype pos, QString& out) const {
        out.clear();
        for (qsizetype i = pos + 1; i < line.size(); ++i) {
            const QChar c = line[i];
            if (c == u'"') return i + 1;
            // Only backslash-backslash and backslash-quote are escapes. A backslash as the last
            // character ends the loop, and the string then counts as unclosed.
            if (c == u'\\') {
                if (i + 1 >= line.size()) break;
                const QChar e = line[++i];
                if (e != u'\\' && e != u'"') fail(QStringLiteral("unknown escape \"\\%1\"").arg(e));
                out.append(e);
            } else {
                out.append(c);
            }
        }
        fail(QStringLiteral("a string without its closing quote"));
    }

    ValueOp valueLine(const QString& line) {
        ValueOp op;
        qsizetype pos;
        // An '@' names the default value, which is left as the empty name.
        if (line.startsWith(u'@')) {
            pos = 1;
        } else if (line.startsWith(u'"')) {
            pos = quoted(line, 0, op.name);
        } else {
            fail(QStringLiteral("neither a key nor a value"));
        }
        while (pos < line.size() && line[pos].isSpace()) ++pos;
        if (pos >= line.size() || line[pos] != u'=') fail(QStringLiteral("a value without '='"));
        const QString data = line.mid(pos + 1).trimmed();
        op.value = parseData(data);
        return op;
    }

    std::optional<Value> parseData(const QString& data) {
        // A lone '-' means delete the value; the empty optional carries that on to applySection.
        if (data == u"-") return std::nullopt;
        if (data.startsWith(u'"')) {
            QString s;
            const qsizetype end = quoted(data, 0, s);
            if (!data.mid(end).trimmed().isEmpty()) fail(QStringLiteral("text after a string value"));
            return Value::string(s);
        }
        // The prefix is matched without case. The digits must be 1 to 8 hex digits with no sign,
        // so dword:0000002a gives 42 and dword:100000000 fails.
        if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
            const QString digits = data.mid(6).trimmed();
            bool ok = false;
            const uint32_t d = digits.toUInt(&ok, 16);
            if (!ok || digits.isEmpty() || digits.size() > 8 || digits.startsWith(u'+') || digits.startsWith(u'-'))
                fail(QStringLiteral("a bad dword value"));
            return Value::fromDWord(d);
        }
        // Plain hex: is binary (type 3). In hex(n):, n is read as a hex number, so hex(7) is a
        // string list and hex(b) is reported as unsupported.
        if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
            int type = 3;
            qsizetype pos = 3;
            if (pos < data.size() && data[pos] == u'(') {
                const qsizetype close = data.indexOf(u')', pos);
                if (close < 0) fail(QStringLiteral("a bad hex value type"));
                bool ok = false;
                type = data.mid(pos + 1, close - pos - 1).toInt(&ok, 16);
                if (!ok) fail(QStringLiteral("a bad hex value type"));
                pos = close + 1;
            }
            if (pos >= data.size() || data[pos] != u':') fail(QStringLiteral("a hex value without ':'"));
            const QByteArray bytes = hexBytes(data.mid(pos + 1));
            switch (type) {
            case 1:
            case 2: {
                // String data is UTF-16 with the low byte first and a closing null, which is cut
                // off. noData marks a value written with no bytes at all, so writeValue can give
                // back the bare hex(1): or hex(2): form.
                if (bytes.size() % 2) fail(QStringLiteral("a string value of odd length"));
                QString s = utf16Text(bytes);
                if (s.endsWith(QChar(0))) s.chop(1);
                Value v = type == 1 ? Value::string(s) : Value::expandString(s);
                v.noData = bytes.isEmpty();
                return v;
            }
            case 3:
                return Value::binary(bytes);
            case 4:
                // The four bytes are taken least significant first: 2a,00,00,00 gives 42.
                if (bytes.size() != 4) fail(QStringLiteral("a dword value that is not 4 bytes long"));
                return Value::fromDWord(uint32_t(uint8_t(bytes[0])) | uint32_t(uint8_t(bytes[1])) << 8 |
                                        uint32_t(uint8_t(bytes[2])) << 16 | uint32_t(uint8_t(bytes[3])) << 24);
            case 7: {
                if (bytes.size() % 2) fail(QStringLiteral("a string list of odd length"));
                if (bytes.isEmpty()) {
                    Value v = Value::multiString({});
                    v.noData = true;
                    return v;
                }
                // The units a, null, b, null, null lose their last two nulls and split into a and
                // b. A single null leaves nothing and gives an empty list.
                QString s = utf16Text(bytes);
                // Each string ends with a null, the list with one more.
                if (s.endsWith(QChar(0))) s.chop(1);
                if (s.endsWith(QChar(0))) s.chop(1);
                return Value::multiString(s.isEmpty() ? QStringList() : s.split(QChar(0)));
            }
            default:
                fail(QStringLiteral("an unsupported value type hex(%1)").arg(type, 0, 16));
            }
        }
        fail(QStringLiteral("a value that cannot be read"));
    }

    // Byte list "aa,bb,\" continued on the following lines.
    QByteArray hexBytes(QString list) {
        QByteArray out;
        for (;;) {
            // Each pass reads one line. A trailing backslash says the list goes on, and it is cut
            // off before splitting.
            list = list.trimmed();
            const bool more = list.endsWith(u'\\');
            if (more) list.chop(1);
            for (const QString& tok : list.split(u',', Qt::SkipEmptyParts)) {
                const QString t = tok.trimmed();
                bool ok = false;
                const uint b = t.toUInt(&ok, 16);
                // Empty tokens from spaces between commas are skipped. Each byte must be one or
                // two hex digits without a sign.
                if (t.isEmpty()) continue;
                if (!ok || t.size() > 2 || t.startsWith(u'+') || t.startsWith(u'-'))
                    fail(QStringLiteral("a bad byte \"%1\"").arg(t));
                out.append(char(b));
            }
            if (!more) return out;
            // Running past the last line reports that last line, because m_at then equals the line
            // count.
            if (++m_at >= m_lines.size()) fail(m_at, QStringLiteral("the file ends inside a value"));
            list = m_lines[m_at];
        }
    }

    QStringList m_lines;
    qsizetype m_at = 0;
    QString m_source;
};

// Escapes exactly the two characters that quoted() accepts as escapes, so the output parses back
// to the same text.
QString escaped(const QString& s) {
    QString out;
    out.reserve(s.size() + 2);
    out.append(u'"');
    for (QChar c : s) {
        if (c == u'\\' || c == u'"') out.append(u'\\');
        out.append(c);
    }
    out.append(u'"');
    return out;
}

// Bytes are written as lowercase two-digit pairs joined by commas. A line is broken with a
// trailing backslash before it would pass 78 characters, and the next line starts with two spaces.
// Empty data writes the lead alone.
void writeHex(QString& out, QString line, const QByteArray& bytes) {
    static const char digits[] = "0123456789abcdef";
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = uint8_t(bytes[i]);
        const bool last = i + 1 == bytes.size();
        // A byte takes 3 characters with its comma, or 2 if it is the last. So a line of 76
        // characters has room for a final byte but not for another one.
        if (line.size() + (last ? 2 : 3) > 78) {
            out += line + u'\\' + QLatin1String(kEol);
            line = QStringLiteral("  ");
        }
        line.append(QLatin1Char(digits[b >> 4]));
        line.append(QLatin1Char(digits[b & 15]));
        if (!last) line.append(u',');
    }
    out += line + QLatin1String(kEol);
}

}  // namespace

std::vector<Section> parse(const QString& text, const QString& sourceName) { return Parser(text, sourceName).run(); }

void writeValue(QString& out, const QString& name, const Value& v) {
    // The empty name is the default value and is written as @.
    const QString lead = (name.isEmpty() ? QStringLiteral("@") : escaped(name)) + u'=';
    const bool strings = v.type == ValueType::String || v.type == ValueType::ExpandString || v.type == ValueType::MultiString;
    // A string value read with no bytes is written back as the bare hex form; the table maps the
    // type's number to the digit inside hex(...). parseData turns this form back into noData.
    if (v.noData && strings) {
        static const char* const kinds[] = {"", "1", "2", "", "", "", "", "7"};
        out += lead + QStringLiteral("hex(%1):").arg(QLatin1String(kinds[int(v.type)])) + QLatin1String(kEol);
        return;
    }
    switch (v.type) {
    case ValueType::String:
        // Line breaks and nulls cannot stand in a quoted string: such text is kept as hex(1).
        if (v.text.contains(u'\n') || v.text.contains(u'\r') || v.text.contains(QChar(0)))
            writeHex(out, lead + QStringLiteral("hex(1):"), utf16Bytes(v.text + QChar(0)));
        else
            out += lead + escaped(v.text) + QLatin1String(kEol);
        break;
    case ValueType::ExpandString:
        // Expandable strings are always written as hex(2), with a closing null that parseData cuts
        // off again.
        writeHex(out, lead + QStringLiteral("hex(2):"), utf16Bytes(v.text + QChar(0)));
        break;
    case ValueType::Binary:
        writeHex(out, lead + QStringLiteral("hex:"), v.bytes);
        break;
    case ValueType::DWord:
        // Eight lowercase hex digits, zero-padded: 42 gives dword:0000002a.
        out += lead + QStringLiteral("dword:%1").arg(v.dword, 8, 16, QLatin1Char('0')) + QLatin1String(kEol);
        break;
    case ValueType::MultiString: {
        QString joined;
        // Each string ends with a null and the list with one more, the layout parseData expects: a
        // and b give a, null, b, null, null.
        for (const QString& s : v.strings) joined += s + QChar(0);
        joined += QChar(0);
        writeHex(out, lead + QStringLiteral("hex(7):"), utf16Bytes(joined));
        break;
    }
    }
}

// The key's values come from valuesOf when it returns a list for the key's full path, and
// otherwise from the key. A blank line closes each key, and each child's path is the prefix, a
// backslash and the child's stored name.
void write(QString& out, const Key& key, const QString& prefix, const ValuesOverride& valuesOf) {
    out += u'[' + prefix + u']' + QLatin1String(kEol);
    std::optional<ValueList> replaced;
    if (valuesOf) replaced = valuesOf(prefix);
    for (const auto& [name, v] : replaced ? *replaced : key.values) writeValue(out, name, v);
    out += QLatin1String(kEol);
    for (const auto& c : key.children) write(out, *c, prefix + u'\\' + c->name, valuesOf);
}

}  // namespace platform::registry::text
