#include "platform/ui/widgets/FormLayout.h"

#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace platform::ui {

namespace {
// The frame and caption the design's outer sizes include, in pixels: a fixed single border is
// 3 pixels each side, a sizable one 4, and the caption bar 19 pixels high.
constexpr int kFixedFrame = 3;
constexpr int kSizableFrame = 4;
constexpr int kCaption = 19;
}  // namespace

void SetFormSize(QWidget* form, double widthTwips, double heightTwips, FormBorder border) {
    int w = TwipsToPixels(widthTwips);
    int h = TwipsToPixels(heightTwips);
    if (border != FormBorder::None) {
        const int frame = border == FormBorder::FixedSingle ? kFixedFrame : kSizableFrame;
        w -= 2 * frame;
        h -= 2 * frame + kCaption;
    }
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
    auto* c = new QCheckBox(caption, parent);
    Place(c, left, top, width, height);
    return c;
}

QRadioButton* MakeOptionButton(QWidget* parent, const QString& caption, double left, double top, double width,
                               double height) {
    auto* r = new QRadioButton(caption, parent);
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
