// State of the status bar: keyed panels, numbered from 1. No widget needed.
#pragma once

#include <QString>
#include <QVector>
#include <cstdint>

namespace controls::gui {

struct StatusPanel {
    int32_t style = 0;
    QString text;
    QString toolTip;
    int32_t image = -1;
    int32_t minWidth = 0;  // pixels
    bool spring = false;
    bool fitToContents = false;
    int32_t itemData = 0;
    QString key;
};

class StatusBarModel {
public:
    virtual ~StatusBarModel() = default;

    // Appends a panel and returns its index (from 1).
    int32_t AddPanel(int32_t style = 0, const QString& text = QString(), const QString& toolTip = QString(),
                     int32_t image = -1, int32_t minWidth = 0, bool spring = false, bool fitToContents = false,
                     int32_t itemData = 0, const QString& key = QString());
    int32_t PanelCount() const { return static_cast<int32_t>(m_panels.size()); }
    // 0 for a key that no panel has.
    int32_t PanelIndex(const QString& key) const;
    QString PanelKey(int32_t index) const;
    // Panels are addressed by key or by index; an unknown one throws platform::StepError.
    QString PanelText(const QString& key) const { return panel(indexOrThrow(key)).text; }
    QString PanelText(int32_t index) const { return panel(index).text; }
    void setPanelText(const QString& key, const QString& text) { setPanelText(indexOrThrow(key), text); }
    void setPanelText(int32_t index, const QString& text);
    int32_t PanelIcon(const QString& key) const { return panel(indexOrThrow(key)).image; }
    int32_t PanelIcon(int32_t index) const { return panel(index).image; }
    void setPanelIcon(const QString& key, int32_t image) { setPanelIcon(indexOrThrow(key), image); }
    void setPanelIcon(int32_t index, int32_t image);
    const StatusPanel& panel(int32_t index) const;

protected:
    virtual void PanelAdded(int32_t) {}
    virtual void PanelChanged(int32_t) {}

private:
    int32_t indexOrThrow(const QString& key) const;
    QVector<StatusPanel> m_panels;
};

}  // namespace controls::gui
