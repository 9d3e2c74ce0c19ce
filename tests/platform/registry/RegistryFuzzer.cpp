// Hive text from disk is outside input: parsing it must never crash, whatever the bytes.
#include "platform/registry/RegText.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace platform::registry;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const auto sections = text::parse(text::decode(bytes), QStringLiteral("fuzz"));
        QString out;
        for (const auto& s : sections)
            for (const auto& op : s.values)
                if (op.value) text::writeValue(out, op.name, *op.value);
    } catch (const RegistryError&) {
    }
    return 0;
}
