// State of a form's plain controls (check box, option button, drop-down list, text box, label,
// picture box) for window logic that links no widget. The logic owns these models and sets
// handlers for their events; the window's view binds a widget to each (FormControlViews.h).
//
// As on the forms, setting a value by code raises the same event as the user's action: a
// check box's or option button's Value and a list's ListIndex raise Click when they change,
// a text box's Text raises Change.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace controls::gui {

// What every plain control has. Colours are Longs 0x00BBGGRR; -1 keeps the widget's own.
class ControlModel {
public:
    virtual ~ControlModel() = default;
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on) { set(m_enabled, on); }
    bool Visible() const { return m_visible; }
    void setVisible(bool on) { set(m_visible, on); }
    int32_t BackColor() const { return m_backColor; }
    void setBackColor(int32_t c) { set(m_backColor, c); }
    int32_t ForeColor() const { return m_foreColor; }
    void setForeColor(int32_t c) { set(m_foreColor, c); }
    const QString& ToolTipText() const { return m_toolTip; }
    void setToolTipText(const QString& t) { set(m_toolTip, t); }

    // The view's hook: runs after any property changed by code, so the widget can follow.
    std::function<void()> onChanged;

protected:
    template <class T>
    bool set(T& field, const T& value) {
        if (field == value) return false;
        field = value;
        changed();
        return true;
    }
    void changed() {
        if (onChanged) onChanged();
    }

private:
    bool m_enabled = true;
    bool m_visible = true;
    int32_t m_backColor = -1;
    int32_t m_foreColor = -1;
    QString m_toolTip;
};

// A label, a link label or a picture box's caption.
class LabelModel : public ControlModel {
public:
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& c) { set(m_caption, c); }
    // Raised by the view when the user clicks the label.
    std::function<void()> Click;
    void userClicked() {
        if (Enabled() && Click) Click();
    }

private:
    QString m_caption;
};

// A check box: 0 unchecked, 1 checked, 2 greyed.
class CheckBoxModel : public ControlModel {
public:
    int16_t Value() const { return m_value; }
    // A value outside 0 to 2 is refused (false), as the control refuses it.
    bool setValue(int16_t v) {
        if (v < 0 || v > 2) return false;
        if (set(m_value, v) && Click) Click();
        return true;
    }
    bool checked() const { return m_value != 0; }
    // The user's click: unchecked or greyed becomes checked, checked becomes unchecked.
    void userClicked() { setValue(m_value == 1 ? 0 : 1); }
    std::function<void()> Click;

private:
    int16_t m_value = 0;
};

// An option button; choosing one does not clear the others of its group here: the logic that
// owns the group sets them.
class OptionButtonModel : public ControlModel {
public:
    bool Value() const { return m_value; }
    void setValue(bool v) {
        if (set(m_value, v) && v && Click) Click();
    }
    std::function<void()> Click;

private:
    bool m_value = false;
};

// A drop-down list (only its own entries) or a combo box whose text may be typed.
class ComboBoxModel : public ControlModel {
public:
    explicit ComboBoxModel(bool dropDownList = true) : m_dropDownList(dropDownList) {}
    bool dropDownList() const { return m_dropDownList; }
    // Entries kept sorted by text (case-insensitive), as a sorted list keeps them.
    bool Sorted = false;

    const QStringList& List() const { return m_list; }
    int32_t ListCount() const { return int32_t(m_list.size()); }
    QString ListItem(int32_t index) const { return index >= 0 && index < ListCount() ? m_list[index] : QString(); }
    void AddItem(const QString& text);
    void RemoveItem(int32_t index);
    // Empties the list and the selection; raises no event.
    void Clear();
    void setList(const QStringList& entries);

    int32_t ListIndex() const { return m_listIndex; }
    // -1 for none. Another index changes nothing and is refused (false). Raises Click when
    // the selection moves.
    bool setListIndex(int32_t index);
    // The selected entry's text; for a box that may be typed in, what it shows.
    QString Text() const;
    // A drop-down list selects the entry with exactly this text (false and no change when no
    // entry has it); a box that may be typed in shows the text, selecting the entry with it.
    bool setText(const QString& text);
    // The position of the entry with exactly this text, -1 for none.
    int32_t indexOf(const QString& text) const { return int32_t(m_list.indexOf(text)); }

    // Raised when the selection moves (by the user or by code).
    std::function<void()> Click;
    // Raised when the user types in a box that may be typed in.
    std::function<void()> Change;
    // The view reports the user's choice or typing here.
    void userSelected(int32_t index) { setListIndex(index); }
    void userTyped(const QString& text);

private:
    bool m_dropDownList;
    QStringList m_list;
    int32_t m_listIndex = -1;
    QString m_text;
};

// A text box.
class TextBoxModel : public ControlModel {
public:
    const QString& Text() const { return m_text; }
    // A text longer than MaxLength is cut to it.
    void setText(const QString& t) {
        if (set(m_text, fitted(t)) && Change) Change();
    }
    // The most characters the box holds, typed or set; 0 for no limit.
    int32_t MaxLength() const { return m_maxLength; }
    void setMaxLength(int32_t n) {
        set(m_maxLength, n < 0 ? 0 : n);
        setText(m_text);
    }
    bool Locked() const { return m_locked; }
    void setLocked(bool on) { set(m_locked, on); }
    // Adds `t` at the end of the text; a bound view adds it to what it shows rather than show
    // the whole text again, so that a long log grows at the cost of its new line only.
    void appendText(const QString& t) {
        if (t.isEmpty()) return;
        m_text += t;
        if (onAppended) onAppended(t);
        else changed();
        if (Change) Change();
    }
    // The view's hook for appendText.
    std::function<void(const QString&)> onAppended;
    // A value kept with the box and not shown.
    QString Tag;
    std::function<void()> Change;
    void userTyped(const QString& t) { setText(t); }

    // The selection (SelStart, SelLength), in characters of Text from 0.
    int32_t SelStart() const { return m_selStart; }
    int32_t SelLength() const { return m_selLength; }
    // Selects by code, kept inside the text; the box shows it even without the focus.
    void setSelection(int32_t start, int32_t length) {
        const int32_t size = int32_t(m_text.size());
        m_selStart = start < 0 ? 0 : start > size ? size : start;
        m_selLength = length < 0 ? 0 : length > size - m_selStart ? size - m_selStart : length;
        ++m_selectionSet;
        changed();
    }
    // The view reports the user's selection here (nothing follows from it).
    void userSelected(int32_t start, int32_t length) {
        m_selStart = start;
        m_selLength = length;
    }
    // Counts the selections set by code, so that a view applies each once and leaves the user's alone.
    int32_t selectionsSet() const { return m_selectionSet; }

private:
    // Cut to MaxLength, never between the two halves of a character outside the BMP.
    QString fitted(const QString& t) const {
        if (m_maxLength <= 0 || t.size() <= m_maxLength) return t;
        qsizetype n = m_maxLength;
        if (t.at(n - 1).isHighSurrogate()) --n;
        return t.left(n);
    }

    QString m_text;
    int32_t m_maxLength = 0;
    bool m_locked = false;
    int32_t m_selStart = 0;
    int32_t m_selLength = 0;
    int32_t m_selectionSet = 0;
};

// A box of the form that only shows its back colour (a colour swatch) or groups a page.
class PictureBoxModel : public ControlModel {
public:
    // A picture file drawn as the box's background; empty for none.
    QString Picture;
    std::function<void()> Click;
    void userClicked() {
        if (Enabled() && Click) Click();
    }
};

}  // namespace controls::gui
