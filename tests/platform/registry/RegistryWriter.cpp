// Writes to the current user's hive until it is stopped or done:
//   registry_writer loop            counter + a large padding value, one write after another
//   registry_writer count PREFIX N  values PREFIX0 .. PREFIX(N-1) into Software\Race
#include "platform/registry/Registry.h"

#include <QCoreApplication>
#include <cstdio>

namespace reg = platform::registry;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto hive = reg::Hive::CurrentUser;
    if (args.value(1) == QLatin1String("loop")) {
        reg::createKey(hive, QStringLiteral("Software\\Crash"));
        for (uint32_t i = 1;; ++i) {
            // The padding matches the counter, so a half-written hive would show.
            reg::setValue(hive, QStringLiteral("Software\\Crash"), QStringLiteral("pad"),
                          reg::Value::binary(QByteArray(300000, char(i & 0xff))));
            reg::setValue(hive, QStringLiteral("Software\\Crash"), QStringLiteral("counter"), reg::Value::fromDWord(i));
            printf("%u\n", i);
            fflush(stdout);
        }
    }
    if (args.value(1) == QLatin1String("count") && args.size() == 4) {
        const int n = args[3].toInt();
        for (int i = 0; i < n; ++i)
            if (!reg::setValue(hive, QStringLiteral("Software\\Race"), args[2] + QString::number(i), reg::Value::fromDWord(uint32_t(i))))
                return 1;
        return 0;
    }
    return 2;
}
