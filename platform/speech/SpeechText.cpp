#include "platform/speech/SpeechText.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

namespace platform::speech {

namespace {

// UTF-16 units of the code point at i: 2 for a surrogate pair, else 1.
int codePointWidth(const QString& s, int i) {
    return s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate() ? 2 : 1;
}

// Control characters are no text: the engine takes some of them for commands of its own, and
// markup may not hold them. A page or line tabulation parts words as a blank does; the others go.
enum class Control { None, Blank, Drop };
Control controlKind(char16_t c) {
    if (c == u'\t' || c == u'\n' || c == u'\r') return Control::None;
    if (c == 0x0B || c == 0x0C) return Control::Blank;
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return Control::Drop;
    return Control::None;
}

// Appends the code points of `s` to the map, all standing for the caller's [start, end).
void appendMapped(SpeechText& t, const QString& s, int start, int end) {
    t.utf8 += s.toUtf8();
    for (int i = 0; i < s.size();) {
        const int width = codePointWidth(s, i);
        t.starts.push_back(start);
        t.ends.push_back(end);
        t.wordChars.push_back(QChar::isLetterOrNumber(width == 2 ? QChar::surrogateToUcs4(s.at(i), s.at(i + 1)) : s.at(i).unicode()));
        i += width;
    }
}

}  // namespace

std::pair<int, int> SpeechText::wordRange(int position, int length) const {
    const int count = static_cast<int>(starts.size()) - 1;  // the last entry is the end
    if (count <= 0) return {0, 0};
    int first = std::clamp(position - 1, 0, count - 1);
    const int last = std::clamp(first + std::max(length, 1) - 1, first, count - 1);
    if (markup)
        while (first > 0 && wordChars[static_cast<size_t>(first)] && wordChars[static_cast<size_t>(first - 1)]) --first;
    const int start = starts[static_cast<size_t>(first)];
    return {start, ends[static_cast<size_t>(last)] - start};
}

bool looksLikeMarkup(const QString& text) {
    for (const QChar c : text) {
        if (c.isSpace()) continue;
        return c == QLatin1Char('<');
    }
    return false;
}

std::optional<SpeechText> prepareSpeechText(const QString& text, bool markup, QString* error) {
    SpeechText t;
    t.markup = markup;
    t.utf8.reserve(text.size() + 16);
    t.starts.reserve(static_cast<size_t>(text.size()) + 1);
    t.ends.reserve(static_cast<size_t>(text.size()) + 1);
    if (!markup) {
        QString spoken;
        spoken.reserve(text.size());
        for (int i = 0; i < text.size();) {
            const int width = codePointWidth(text, i);
            const Control kind = width == 1 ? controlKind(text.at(i).unicode()) : Control::None;
            if (kind != Control::Drop) {
                if (kind == Control::Blank) spoken += QLatin1Char(' ');
                else spoken.append(text.constData() + i, width);
                t.starts.push_back(i);
                t.ends.push_back(i + width);
            }
            i += width;
        }
        t.utf8 = spoken.toUtf8();
    } else {
        static const QRegularExpression reference(QStringLiteral("\\G&(#[0-9]+|#x[0-9a-fA-F]+|[A-Za-z_:][-A-Za-z0-9._:]*);"));
        int i = 0;
        while (i < text.size()) {
            if (const Control kind = controlKind(text.at(i).unicode()); kind != Control::None) {
                if (kind == Control::Blank) appendMapped(t, QStringLiteral(" "), i, i + 1);
                ++i;
                continue;
            }
            if (text.at(i) == QLatin1Char('&')) {
                const auto m = reference.match(text, i);
                if (m.hasMatch()) {
                    appendMapped(t, m.captured(), i, i + m.capturedLength());
                    i += m.capturedLength();
                } else {
                    appendMapped(t, QStringLiteral("&amp;"), i, i + 1);
                    ++i;
                }
                continue;
            }
            const int width = codePointWidth(text, i);
            appendMapped(t, text.mid(i, width), i, i + width);
            i += width;
        }
        // A fragment may hold several elements and text, so it is checked inside a root of
        // its own; a whole document (with its declaration) is checked as it is.
        const QString escaped = QString::fromUtf8(t.utf8);
        const bool document = escaped.trimmed().startsWith(QStringLiteral("<?xml"));
        QXmlStreamReader reader(document ? escaped : QStringLiteral("<qv>") + escaped + QStringLiteral("</qv>"));
        while (!reader.atEnd()) reader.readNext();
        if (reader.hasError()) {
            if (error)
                *error = QStringLiteral("The text is not well-formed XML (%1).").arg(reader.errorString());
            return std::nullopt;
        }
    }
    t.starts.push_back(static_cast<int>(text.size()));
    t.ends.push_back(static_cast<int>(text.size()));
    return t;
}

}  // namespace platform::speech
