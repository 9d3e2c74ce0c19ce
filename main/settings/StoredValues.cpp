/*
 * Turns a Writer's collected failures into one exclamation message box, or into nothing when no
 * write failed.
 */
#include "main/settings/StoredValues.h"

#include "platform/ui/MsgBox.h"

namespace storedvalues {

bool Writer::report() const {
    if (m_failed.isEmpty()) return true;
    // At most six names are listed; with nine failures the message names the first six and adds "
    // and 3 more".
    constexpr int kNamed = 6;
    QString names = m_failed.mid(0, kNamed).join(QStringLiteral(", "));
    if (m_failed.size() > kNamed) names += QStringLiteral(" and %1 more").arg(m_failed.size() - kNamed);
    platform::ui::MsgBox(QStringLiteral("The settings could not be saved: ") + names +
                             QStringLiteral(".\r\n\r\nYour changes are kept in the dialog."),
                         platform::ui::vbExclamation);
    return false;
}

}  // namespace storedvalues
