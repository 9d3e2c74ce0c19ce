// What the items lists ask of the window that holds them: its status panels and gauge, the
// preview player, the CD drive poll, its dispatcher and the owner of the dialogs they open.
// The window passes itself in when it creates the lists; a default does nothing, so that the
// lists work (quietly) on their own.
#pragma once

#include <QString>
#include <cstdint>

class QWidget;

// The window that owns the windows and dialogs another window opens (null: none).
class OwnerWindow {
public:
    virtual ~OwnerWindow() = default;
    virtual QWidget* Window() { return nullptr; }
};

class ListsHost : public OwnerWindow {
public:

    // Status bar panels by key ("Main", "Items List Properties", "Notes", "Master Volume"). A key
    // that no panel has is skipped; its text reads as "".
    virtual void SetPanelText(const QString& /*key*/, const QString& /*text*/) {}
    virtual QString PanelText(const QString& /*key*/) { return QString(); }

    // The progress gauge on the status bar (prgStatus). While it shows, the lists tree ignores
    // node clicks.
    virtual void ShowGauge(bool /*visible*/) {}
    virtual bool GaugeVisible() { return false; }
    virtual void SetGaugeMax(int32_t /*max*/) {}
    virtual void SetGaugeValue(int32_t /*value*/) {}

    // The audio CD drive poll (tmrCDs.Enabled).
    virtual void SetCDPoll(bool /*on*/) {}

    // Stops the preview player, as its "Stop" button does.
    virtual void StopPreview() {}
    // Every row of the items grid back to the regular font, after the row being played was
    // removed or the list cleared (SetRowUnBold).
    virtual void SetRowUnBold() {}
    // The selected item's length in the player's time labels, while nothing plays
    // (ShowSelectedItemLength).
    virtual void ShowSelectedItemLength() {}

    // Runs a command key through the window's dispatcher (m_cMenu_Click).
    virtual void RunCommand(const QString& /*key*/) {}
};
