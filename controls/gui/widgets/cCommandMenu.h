// The popup command menu: the command menu model, popped up one group at a time.
#pragma once

#include "controls/gui/CommandMenuModel.h"
#include "controls/gui/cImageList.h"
#include "platform/ui/Twips.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QVector>

class QMenu;

namespace controls::gui {

class cCommandMenu : public QObject, public CommandMenuModel {
    Q_OBJECT
public:
    explicit cCommandMenu(QObject* parent = nullptr) : QObject(parent) {}

    QWidget* hWndOwner() const { return m_owner; }
    void sethWndOwner(QWidget* owner) { m_owner = owner; }
    cImageList* ImageList() const { return m_imageList; }
    void setImageList(cImageList* list) { m_imageList = list; }

    // Opens the group that holds the item and waits for the user; a chosen item raises Click.
    // x and y are twips in the owner window's coordinates (screen pixels without an owner), as
    // the toolbars' GetDropDownPosition gives them. Returns the chosen index, 0 when none was chosen.
    int32_t ShowPopupMenu(int32_t x, int32_t y, int32_t = 0, int32_t = 0, int32_t = 0, int32_t = 0, bool = true,
                          int32_t itemIndex = 0);
    // The same at the mouse pointer: x and y in screen pixels, as GetCursorPosition gives them.
    int32_t ShowPopupAtCursor(int32_t x, int32_t y, int32_t itemIndex, bool = true);

signals:
    void Click(int32_t index);

private:
    void fill(QMenu* menu, int32_t parent);
    int32_t popupAt(const QPoint& screen, int32_t itemIndex);

    QPointer<QWidget> m_owner;
    QPointer<cImageList> m_imageList;
};

}  // namespace controls::gui
