// Text prepared for the engine: UTF-8, with speech markup made safe for it, and a map from
// the engine's character positions back to offsets in the caller's UTF-16 text.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace platform::speech {

struct SpeechText {
    QByteArray utf8;
    bool markup = false;
    // For each code point of utf8 (and one past the end): the UTF-16 range of the caller's
    // text that it came from. Code points of an entity reference all map to the whole reference.
    std::vector<int> starts;
    std::vector<int> ends;
    std::vector<bool> wordChars;  // for each code point: a letter or a digit

    // The engine reports a word by its 1-based code-point position and its length in code
    // points, counting markup; returns the 0-based UTF-16 offset and length. In markup the
    // engine places some words a letter late (after an emphasis tag): they are taken from the
    // start of the letters they are part of.
    std::pair<int, int> wordRange(int position, int length) const;
};

// markup: the text is speech markup (XML). A lone '&' that starts no reference is read as
// text. Control characters are dropped, but for a page or line tabulation, which becomes a
// blank. Returns nothing, with a description in *error, for markup that is not well formed.
std::optional<SpeechText> prepareSpeechText(const QString& text, bool markup, QString* error);

// Speech markup is recognised without the caller saying so when it begins with '<'.
bool looksLikeMarkup(const QString& text);

}  // namespace platform::speech
