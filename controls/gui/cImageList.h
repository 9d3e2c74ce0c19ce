// A numbered list of pictures that the other controls take their icons from.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QVector>
#include <cstdint>

namespace controls::gui {

class cImageList : public QObject {
    Q_OBJECT
public:
    explicit cImageList(QObject* parent = nullptr) : QObject(parent) {}

    // Appends a picture and returns its number; pictures are numbered from 0.
    int32_t Add(const QIcon& icon);
    int32_t Count() const { return static_cast<int32_t>(m_icons.size()); }
    // The picture of a number; an empty icon for a number that has none.
    QIcon ItemPicture(int32_t index) const;
    QPixmap ItemPixmap(int32_t index, int size = 16) const;
    void Clear() { m_icons.clear(); }

private:
    QVector<QIcon> m_icons;
};

}  // namespace controls::gui
