// Speech text as the caller gives it (plain or markup), and word positions as the engine
// reports them: the map back to the caller's text must stay inside it.
#include "platform/speech/SpeechText.h"

#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const bool markup = data[0] & 1;
    const int position = static_cast<int8_t>(data[1]);
    const int length = static_cast<int8_t>(data[2]);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 3), static_cast<qsizetype>(size - 3));
    QString error;
    const auto prepared = platform::speech::prepareSpeechText(text, markup, &error);
    if (!prepared) return 0;
    if (prepared->starts.size() != prepared->ends.size()) std::abort();
    if (QString::fromUtf8(prepared->utf8).toUcs4().size() + 1 != static_cast<qsizetype>(prepared->starts.size()))
        std::abort();
    const auto [start, count] = prepared->wordRange(position, length);
    if (start < 0 || count < 0 || start + count > text.size()) std::abort();
    return 0;
}
