#include "platform/ui/widgets/Fonts.h"

#include <QDir>
#include <QFontDatabase>

namespace platform::ui {

QStringList LoadProgramFonts() {
    static QStringList families;
    static bool loaded = false;
    if (loaded) return families;
    loaded = true;
    const QStringList folders = {QStringLiteral("/usr/share/wine/fonts"),
                                 QStringLiteral("/usr/share/fonts/truetype/wine")};
    // Only the regular faces: the package's bold Tahoma draws strokes as thin as the regular
    // one (measured), so bold text is left to the font engine's emboldening, which shows.
    const QStringList files = {QStringLiteral("tahoma.ttf"), QStringLiteral("verdana.ttf")};
    for (const QString& folder : folders) {
        for (const QString& file : files) {
            const QString path = QDir(folder).filePath(file);
            if (!QFileInfo::exists(path)) continue;
            const int id = QFontDatabase::addApplicationFont(path);
            for (const QString& f : QFontDatabase::applicationFontFamilies(id))
                if (!families.contains(f)) families << f;
        }
    }
    return families;
}

}  // namespace platform::ui
