/*
 * Builds a form's controls from design geometry in twips, converting each value to pixels through
 * TwipsToPixels before Qt sees it. Every Make helper creates its control as a child of `parent`,
 * which owns it, then places it. Check boxes and option buttons are wrapped in WholeButton so a
 * click anywhere on them counts. SetCaption attaches an EmptyTitleBar filter to a window with an
 * empty caption; on X11 the filter blanks the window manager's name each time Qt may have
 * rewritten it.
 */
#include "platform/ui/widgets/FormLayout.h"

#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace platform::ui {

namespace {
// A check box or option button of a form answers a click anywhere on it, not only on its
// indicator and caption.
template <class B>
class WholeButton : public B {
public:
    using B::B;

protected:
    // Any point inside the widget's rectangle is a hit, so a click on the empty space past the
    // caption also toggles the button.
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

// Blocks for the server's reply; the atom is created if it does not exist yet. With no reply it
// gives XCB_ATOM_NONE, and the reply that xcb allocated is released with free.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Qt's X11 platform writes the program's name as the window manager's name of a window whose
// title is empty, when the window is made and when its title changes: the name is written
// again, empty, after each, and before the window is shown.
class EmptyTitleBar : public QObject {
public:
    // Parented to the window, so it is destroyed with it; SetCaption finds it as a direct child so
    // each window gets at most one.
    explicit EmptyTitleBar(QWidget* window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // These are the moments when Qt may write the name again. Returning false lets the window
        // still handle the event.
        if (type == QEvent::WinIdChange || type == QEvent::Show || type == QEvent::WindowTitleChange) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->windowTitle().isEmpty()) clearName(window);
        }
        return false;
    }

private:
    static void clearName(QWidget* window) {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        const WId id = window->internalWinId();
        // A window with no native id yet is skipped; WinIdChange arrives once the id exists and
        // clears the name then.
        if (!connection || !id) return;
        // Interned once, on the first call, with the connection of that call.
        static const xcb_atom_t name = internAtom(connection, "_NET_WM_NAME");
        static const xcb_atom_t utf8 = internAtom(connection, "UTF8_STRING");
        // Replaces _NET_WM_NAME with a zero-length UTF8_STRING; the flush sends the request now
        // instead of leaving it buffered.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(id), name, utf8, 8, 0, nullptr);
        xcb_flush(connection);
    }
};

}  // namespace

void SetCaption(QWidget* window, const QString& caption) {
    // The filter stays once added; a later non-empty caption is left alone because the filter only
    // acts while the title is empty.
    if (caption.isEmpty() && !window->findChild<EmptyTitleBar*>(QString(), Qt::FindDirectChildrenOnly))
        new EmptyTitleBar(window);
    window->setWindowTitle(caption);
}

// Example: 4800 by 3600 twips gives 320 by 240 pixels. Sizable only resizes, so the user can still
// drag the border; None and FixedSingle lock the size.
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
    // The size comes from the label's own size hint; only the position is converted from twips.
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
    // An auto-default button becomes the default when it takes focus in a dialog, so Enter would
    // press it.
    b->setAutoDefault(false);
    Place(b, left, top, width, height);
    return b;
}

}  // namespace platform::ui
