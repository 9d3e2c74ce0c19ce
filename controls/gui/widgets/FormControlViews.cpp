/*
 * Binds plain Qt widgets to the form-control models so that each widget shows its model's state
 * and passes the user's actions back. The helper follow sets the model's onChanged to a closure
 * that reapplies the common properties and a per-widget update, then runs it once. Every update
 * blocks the widget's signals, so a change made by code is never reported back as user input. The
 * user's signals instead call the model's user* methods. Multi-line boxes also convert between the
 * model's CR LF text and the widget's LF text, and labels and picture boxes get a ClickFilter for
 * their clicks.
 */
#include "controls/gui/widgets/FormControlViews.h"

#include "controls/gui/widgets/WidgetCommon.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextCursor>

#include <memory>

namespace controls::gui {

namespace {

// Colours, enabling, visibility and the tool tip, as the model holds them.
void applyCommon(QWidget* w, const ControlModel& m) {
    w->setEnabled(m.Enabled());
    // A hidden control stays hidden; a visible one shows with its parent. A window shows and
    // hides as its form does, never through a model.
    if (!w->isWindow() && w->isHidden() == m.Visible()) w->setVisible(m.Visible());
    // A negative colour leaves the widget's current colour as it is; the same holds for the fore
    // colour below.
    if (m.BackColor() >= 0) SetBackColour(w, m.BackColor());
    // The fore colour goes into three roles so that label text, edit text and button captions all
    // take it.
    if (m.ForeColor() >= 0) {
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, LongToColor(m.ForeColor()));
        p.setColor(QPalette::Text, LongToColor(m.ForeColor()));
        p.setColor(QPalette::ButtonText, LongToColor(m.ForeColor()));
        w->setPalette(p);
    }
    w->setToolTip(m.ToolTipText());
}

// Runs `click` on a left-button release inside the widget.
class ClickFilter : public QObject {
public:
    // The filter is a child of the widget, so it is deleted along with it and the callers can
    // create it with a bare new.
    ClickFilter(QWidget* w, std::function<void()> click) : QObject(w), m_click(std::move(click)) {
        w->installEventFilter(this);
    }

protected:
    // Events that are not mouse presses or releases, and presses and releases of other buttons,
    // are returned as not handled and reach the widget as usual.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease) return false;
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::LeftButton) return false;
        auto* w = static_cast<QWidget*>(o);
        // A release outside the widget's rectangle cancels the click, so dragging off the widget
        // before letting go runs nothing.
        if (e->type() == QEvent::MouseButtonRelease && w->rect().contains(me->position().toPoint())) m_click();
        // The press and the release are the click's: taken here.
        return true;
    }

private:
    std::function<void()> m_click;
};

// Ties a widget to its model. Each call replaces the model's onChanged, so a model follows only
// the widget it was bound to last.
template <class W, class F>
void follow(W* w, ControlModel& m, F update) {
    // The guard becomes null once the widget is destroyed, so later model changes are ignored
    // instead of touching a deleted widget.
    QPointer<W> guard(w);
    m.onChanged = [guard, &m, update] {
        if (!guard) return;
        applyCommon(guard, m);
        update(guard.data());
    };
    // Runs the update once now, so the widget starts out in the model's state.
    m.onChanged();
}

}  // namespace

void bind(QCheckBox* box, CheckBoxModel& model) {
    // Tristate lets a value other than 0 or 1 appear as partially checked.
    box->setTristate(true);
    follow(box, model, [&model](QCheckBox* b) {
        const QSignalBlocker block(b);
        b->setCheckState(model.Value() == 0 ? Qt::Unchecked : model.Value() == 1 ? Qt::Checked : Qt::PartiallyChecked);
    });
    // The user's click goes through the model, which decides the next state.
    QObject::connect(box, &QCheckBox::clicked, box, [box, &model] {
        // Qt has already stepped the box to its own next state; setting it again from the model's
        // value overrides that step.
        model.userClicked();
        const QSignalBlocker block(box);
        box->setCheckState(model.Value() == 0 ? Qt::Unchecked : model.Value() == 1 ? Qt::Checked : Qt::PartiallyChecked);
    });
}

void bind(QRadioButton* button, OptionButtonModel& model) {
    // Auto-exclusion is off so that Qt does not uncheck sibling buttons on its own; each button
    // shows only its own model's Value.
    button->setAutoExclusive(false);
    follow(button, model, [&model](QRadioButton* b) {
        const QSignalBlocker block(b);
        b->setChecked(model.Value());
    });
    QObject::connect(button, &QRadioButton::clicked, button, [button, &model] {
        // A click always sets true. Clicking a button that is already checked would let Qt uncheck
        // it, and the line below checks it again.
        model.setValue(true);
        const QSignalBlocker block(button);
        button->setChecked(model.Value());
    });
}

void bind(QComboBox* box, ComboBoxModel& model) {
    box->setEditable(!model.dropDownList());
    follow(box, model, [&model](QComboBox* b) {
        const QSignalBlocker block(b);
        QStringList shown;
        for (int i = 0; i < b->count(); ++i) shown << b->itemText(i);
        // The items are rebuilt only when their texts differ, because clear and addItems reset the
        // current index and the edit text.
        if (shown != model.List()) {
            b->clear();
            b->addItems(model.List());
        }
        b->setCurrentIndex(model.ListIndex());
        // In an editable box the text can differ from the chosen item, so it is set after the
        // index.
        if (!model.dropDownList() && b->currentText() != model.Text()) b->setEditText(model.Text());
    });
    // activated comes only from the user's choice, not from setCurrentIndex.
    QObject::connect(box, &QComboBox::activated, box, [&model](int index) { model.userSelected(index); });
    if (!model.dropDownList())
        QObject::connect(box, &QComboBox::editTextChanged, box, [&model](const QString& t) { model.userTyped(t); });
}

void bind(QLineEdit* box, TextBoxModel& model) {
    follow(box, model, [&model](QLineEdit* b) {
        const QSignalBlocker block(b);
        // 32767 is the widget's own "no limit".
        const int most = model.MaxLength() > 0 ? model.MaxLength() : 32767;
        // The text is set only when it differs, because setText moves the cursor to the end even
        // when the text is unchanged.
        if (b->maxLength() != most) b->setMaxLength(most);
        if (b->text() != model.Text()) b->setText(model.Text());
        b->setReadOnly(model.Locked());
    });
    // textEdited fires for the user's edits only, not for setText.
    QObject::connect(box, &QLineEdit::textEdited, box, [&model](const QString& t) { model.userTyped(t); });
}

namespace {

// Positions in a model text with CR LF line ends and in the widget's text with LF only.
int32_t widgetPosition(const QString& modelText, int32_t position) {
    // Each CR LF pair that lies wholly before the position becomes one character in the widget.
    // For example, in "ab\r\ncd" position 5 ('d') has one pair before it, giving widget position
    // 4, which is 'd' in "ab\ncd".
    int32_t pairs = 0;
    for (int32_t i = 0; i + 1 < position && i + 1 < modelText.size(); ++i)
        if (modelText[i] == u'\r' && modelText[i + 1] == u'\n') ++pairs;
    return position - pairs;
}

int32_t modelPosition(const QString& modelText, int32_t position) {
    // Walks the model text and counts a CR LF pair as one shown character. For example, widget
    // position 3 in "ab\ncd" ('c') returns model index 4 in "ab\r\ncd". A position past the end
    // returns the text's length.
    int32_t shown = 0;
    int32_t i = 0;
    for (; i < modelText.size() && shown < position; ++i) {
        if (modelText[i] == u'\r' && i + 1 < modelText.size() && modelText[i + 1] == u'\n') ++i;
        ++shown;
    }
    return i;
}

}  // namespace

// A multi-line box's text keeps CR LF line ends, as the forms' text boxes do; the widget has LF.
void bind(QPlainTextEdit* box, TextBoxModel& model) {
    // The counter is shared by every copy of the closure. It starts at the model's current
    // selectionsSet value, so the first run in follow applies no selection.
    auto applied = std::make_shared<int32_t>(model.selectionsSet());
    follow(box, model, [&model, applied](QPlainTextEdit* b) {
        const QSignalBlocker block(b);
        QString shown = model.Text();
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // setPlainText is called only when the text differs, since it resets the cursor and the
        // undo history.
        if (b->toPlainText() != shown) b->setPlainText(shown);
        b->setReadOnly(model.Locked());
        // A selection set by code shows once; the user's own is left alone afterwards.
        if (*applied != model.selectionsSet()) {
            *applied = model.selectionsSet();
            // The model's positions count CR and LF separately, so both ends are converted before
            // the cursor is placed.
            const int32_t start = widgetPosition(model.Text(), model.SelStart());
            const int32_t end = widgetPosition(model.Text(), model.SelStart() + model.SelLength());
            QTextCursor cursor = b->textCursor();
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            b->setTextCursor(cursor);
        }
    });
    QPointer<QPlainTextEdit> guard(box);
    // An append adds to the end through a separate cursor instead of replacing the whole text, so
    // the user's cursor stays where it is. With signals blocked, the append is not reported back
    // as typing.
    model.onAppended = [guard](const QString& text) {
        if (!guard) return;
        const QSignalBlocker block(guard.data());
        QString shown = text;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QTextCursor end(guard->document());
        end.movePosition(QTextCursor::End);
        end.insertText(shown);
    };
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, &model] {
        QString text = box->toPlainText();
        // Every LF goes back to CR LF before the model sees the text.
        text.replace(u'\n', QStringLiteral("\r\n"));
        model.userTyped(text);
    });
    QObject::connect(box, &QPlainTextEdit::cursorPositionChanged, box, [box, &model] {
        const QTextCursor c = box->textCursor();
        const int32_t start = modelPosition(model.Text(), c.selectionStart());
        // The selection is reported as a start and a length, both in the model's positions.
        model.userSelected(start, modelPosition(model.Text(), c.selectionEnd()) - start);
    });
}

void bind(QLabel* label, LabelModel& model) {
    follow(label, model, [&model](QLabel* l) {
        if (l->text() != model.Caption()) l->setText(model.Caption());
    });
    new ClickFilter(label, [&model] { model.userClicked(); });
}

void bindAutoSize(QLabel* label, LabelModel& model) {
    follow(label, model, [&model](QLabel* l) {
        if (l->text() != model.Caption()) l->setText(model.Caption());
        l->adjustSize();
    });
    new ClickFilter(label, [&model] { model.userClicked(); });
}

void bindElided(QLabel* label, LabelModel& model, Qt::TextElideMode mode) {
    follow(label, model, [&model, mode](QLabel* l) {
        // The caption is shortened to the label's width at the time of the model change; the full
        // caption goes into the tool tip.
        l->setText(QFontMetrics(l->font()).elidedText(model.Caption(), mode, l->width()));
        l->setToolTip(model.Caption());
    });
    new ClickFilter(label, [&model] { model.userClicked(); });
}

void bind(QWidget* box, PictureBoxModel& model) {
    follow(box, model, [&model](QWidget* b) {
        // An empty path leaves the widget's background as it is.
        if (model.Picture.isEmpty()) return;
        // A picture that cannot be read leaves the design's look.
        const QPixmap picture(model.Picture);
        if (picture.isNull()) return;
        QPalette p = b->palette();
        // A pixmap brush tiles the picture, and auto-fill is needed for the Window brush to be
        // painted.
        p.setBrush(QPalette::Window, QBrush(picture));
        b->setPalette(p);
        b->setAutoFillBackground(true);
    });
    new ClickFilter(box, [&model] { model.userClicked(); });
}

void bind(QAbstractButton* button, ControlModel& model) {
    // Only the common properties apply here, so the update does nothing.
    follow(button, model, [](QAbstractButton*) {});
}

void makeLink(QLabel* label, LabelModel& model) {
    // The colour and the tool tip are set on the model, where applyCommon picks them up; the font
    // and the cursor are set on the widget directly.
    model.setForeColor(0xFF0000);  // blue
    QFont f = label->font();
    f.setUnderline(true);
    label->setFont(f);
    label->setCursor(Qt::PointingHandCursor);
    model.setToolTipText(model.Caption());
}

}  // namespace controls::gui
