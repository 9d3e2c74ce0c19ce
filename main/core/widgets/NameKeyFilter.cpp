/*
 * Attaches a key filter to a line edit. The characters of each key press go through
 * mdlFunctions::FilterNameKey, and the first character it flags swallows the whole press and shows
 * the illegal-name balloon on the box.
 */
#include "main/core/widgets/NameKeyFilter.h"

#include "controls/gui/widgets/cSysTray.h"
#include "main/core/mdlFunctions.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace namekeys {

namespace {

class Filter : public QObject {
public:
    // The filter is parented to the box, so it is deleted with the box and FilterNameKeys keeps no
    // owner for the object it creates.
    explicit Filter(QLineEdit* box) : QObject(box), m_box(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const QString text = static_cast<QKeyEvent*>(e)->text();
        for (const QChar c : text) {
            // Each UTF-16 unit is cast to int16_t, so units above 0x7FFF reach FilterNameKey as
            // negative values.
            int16_t key = int16_t(c.unicode());
            if (mdlFunctions::FilterNameKey(key)) {
                ShowIllegalNameBalloon(m_box);
                // Returning true stops the event, so none of the press's text reaches the box, not
                // even characters before the flagged one.
                return true;
            }
        }
        return false;
    }

private:
    QLineEdit* m_box;
};

}  // namespace

void FilterNameKeys(QLineEdit* box) {
    if (box) new Filter(box);
}

void ShowIllegalNameBalloon(QWidget* box) {
    controls::gui::cBalloonTip tip;
    tip.Icon = 1;
    tip.Text = mdlFunctions::IllegalNameMessage();
    tip.sethWnd(box);
    tip.Show();
}

}  // namespace namekeys
