// State of a toolbar: keyed buttons in display order. No widget needed.
#pragma once

#include <QString>
#include <QVariant>
#include <QVector>
#include <cstdint>

namespace controls::gui {

// Button styles of AddButton.
enum ToolbarButtonStyle : int32_t { tbsButton = 0, tbsSeparator = 1, tbsCheck = 2, tbsDropDown = 8 };

struct ToolbarButton {
    QString toolTip;
    int32_t image = -1;
    QString caption;
    int32_t style = tbsButton;
    QString key;
    bool checked = false;
    bool enabled = true;
    bool visible = true;
};

// Buttons are numbered from 0 in the order they were added, separators included.
class ToolbarModel {
public:
    virtual ~ToolbarModel() = default;

    void CreateToolbar(int32_t buttonSize = 16, bool = false, bool = true, bool = true);
    int32_t ButtonSize() const { return m_buttonSize; }
    // Returns the new button's index.
    int32_t AddButton(const QString& toolTip, int32_t image, const QVariant& unused = QVariant(), int32_t = 0,
                      const QString& caption = QString(), int32_t style = tbsButton, const QString& key = QString());
    int32_t ButtonCount() const { return static_cast<int32_t>(m_buttons.size()); }
    const ToolbarButton& button(int32_t index) const;

    // "" for an index that no button has.
    QString ButtonKey(int32_t index) const;
    // -1 for a key that no button has.
    int32_t ButtonIndex(const QString& key) const;
    bool ButtonChecked(int32_t index) const { return button(index).checked; }
    bool ButtonChecked(const QString& key) const { return ButtonChecked(indexOrThrow(key)); }
    void setButtonChecked(int32_t index, bool checked);
    void setButtonChecked(const QString& key, bool checked) { setButtonChecked(indexOrThrow(key), checked); }
    bool ButtonEnabled(int32_t index) const { return button(index).enabled; }
    bool ButtonEnabled(const QString& key) const { return ButtonEnabled(indexOrThrow(key)); }
    void setButtonEnabled(int32_t index, bool enabled);
    void setButtonEnabled(const QString& key, bool enabled) { setButtonEnabled(indexOrThrow(key), enabled); }
    bool ButtonVisible(int32_t index) const { return button(index).visible; }
    void setButtonVisible(int32_t index, bool visible);
    void setButtonVisible(const QString& key, bool visible) { setButtonVisible(indexOrThrow(key), visible); }

    // Look-only settings.
    int32_t ButtonTextStyle = 0;
    int32_t DrawStyle = 0;
    bool ListStyle = false;
    bool Wrappable = false;

protected:
    virtual void ButtonAdded(int32_t) {}
    virtual void ButtonChanged(int32_t) {}
    // A press on a button's face: a check button toggles before the click is reported.
    void facePressed(int32_t index);

private:
    int32_t indexOrThrow(const QString& key) const;
    QVector<ToolbarButton> m_buttons;
    int32_t m_buttonSize = 16;
};

}  // namespace controls::gui
