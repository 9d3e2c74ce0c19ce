/*
 * Keeps icons in a list numbered from 0; a lookup outside the list gives a null icon or pixmap
 * instead of failing.
 */
#include "controls/gui/cImageList.h"

namespace controls::gui {

int32_t cImageList::Add(const QIcon& icon) {
    m_icons.push_back(icon);
    // Returns the new icon's 0-based index.
    return Count() - 1;
}

QIcon cImageList::ItemPicture(int32_t index) const {
    if (index < 0 || index >= Count()) return {};
    return m_icons[index];
}

QPixmap cImageList::ItemPixmap(int32_t index, int size) const {
    const QIcon icon = ItemPicture(index);
    // Square pixmap, size by size pixels.
    return icon.isNull() ? QPixmap() : icon.pixmap(size, size);
}

}  // namespace controls::gui
