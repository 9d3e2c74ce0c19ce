#include "platform/ui/widgets/FormLayout.h"

#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace platform::ui {

namespace {
// A check box or option button of a form answers a click anywhere on it, not only on its
// indicator and caption.
template <class B>
class WholeButton : public B {
public:
    using B::B;

protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};
}  // namespace

void SetFormSize(QWidget* form, double widthTwips, double heightTwips, FormBorder border) {
    const int w = TwipsToPixels(widthTwips);
    const int h = TwipsToPixels(heightTwips);
    if (border == FormBorder::Sizable) form->resize(w, h);
    else form->setFixedSize(w, h);
}

void Place(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

void PlaceAuto(QWidget* w, double left, double top) {
    w->adjustSize();
    w->move(TwipsToPixels(left), TwipsToPixels(top));
}

QFont FormFont(const QString& name, double points, bool bold, bool italic, bool underline) {
    QFont f(name);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

QLabel* MakeLabel(QWidget* parent, const QString& caption, double left, double top, double width, double height) {
    auto* l = new QLabel(caption, parent);
    if (width < 0) PlaceAuto(l, left, top);
    else Place(l, left, top, width, height < 0 ? 195 : height);
    return l;
}

QCheckBox* MakeCheckBox(QWidget* parent, const QString& caption, double left, double top, double width, double height) {
    auto* c = new WholeButton<QCheckBox>(caption, parent);
    Place(c, left, top, width, height);
    return c;
}

QRadioButton* MakeOptionButton(QWidget* parent, const QString& caption, double left, double top, double width,
                               double height) {
    auto* r = new WholeButton<QRadioButton>(caption, parent);
    Place(r, left, top, width, height);
    return r;
}

QComboBox* MakeComboBox(QWidget* parent, double left, double top, double width, double height) {
    auto* c = new QComboBox(parent);
    Place(c, left, top, width, height);
    return c;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, double left, double top, double width, double height) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    Place(b, left, top, width, height);
    return b;
}

}  // namespace platform::ui
