// Small window procedures of the modules mdlOnTop, mdlTransparent, mdlSetFormIcon32 and
// mdlMouseClick. They keep no state of their own.
#include "main/core/widgets/mdlMouseClick.h"
#include "main/core/widgets/mdlOnTop.h"
#include "main/core/widgets/mdlSetFormIcon32.h"
#include "main/core/widgets/mdlTransparent.h"
#include "platform/ui/widgets/Icons.h"

#include <QCursor>

namespace mdlOnTop {
void MakeTopmost(QWidget* form, bool topmost) {
    if (!form) return;
    const QRect place = form->geometry();
    // Shown without activation; a window that is never activated by showing stays so.
    const bool quiet = form->testAttribute(Qt::WA_ShowWithoutActivating);
    form->setAttribute(Qt::WA_ShowWithoutActivating, true);
    // Changing the flag hides a shown window; it is shown again below, as the call promises.
    form->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    form->setGeometry(place);
    form->show();
    form->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
}
}  // namespace mdlOnTop

namespace mdlTransparent {
namespace {
const char* const kLayered = "qvLayered";
}

int32_t SetTranslucent(QWidget* hwnd, int16_t alpha) {
    if (alpha < 0 || alpha > 255) return 1;
    if (!hwnd) return 2;
    hwnd->setProperty(kLayered, true);
    hwnd->setWindowOpacity(alpha / 255.0);
    return 0;
}

int32_t ClearTranslucent(QWidget* hwnd) {
    if (!hwnd) return 2;
    if (!IsTranslucent(hwnd)) return 0;
    hwnd->setProperty(kLayered, false);
    hwnd->setWindowOpacity(1.0);
    return 0;
}

bool IsTranslucent(QWidget* hwnd) { return hwnd && hwnd->property(kLayered).toBool(); }
}  // namespace mdlTransparent

namespace mdlSetFormIcon32 {
void SetFormIcon(QWidget* hwnd, const QString& iconName, bool topOwner) {
    if (!hwnd) return;
    const QIcon icon = platform::ui::NamedIcon(iconName);
    if (topOwner) {
        QWidget* top = hwnd->window();
        while (top->parentWidget()) top = top->parentWidget()->window();
        if (top != hwnd) top->setWindowIcon(icon);
    }
    hwnd->setWindowIcon(icon);
}
}  // namespace mdlSetFormIcon32

namespace mdlMouseClick {
void GetCursorPosition(int32_t& x, int32_t& y) {
    const QPoint p = QCursor::pos();
    x = p.x();
    y = p.y();
}
}  // namespace mdlMouseClick
