// A main window for tests of other windows: it records every request in order, keeps what was
// set (panels, gauge, CD poll) and offers its own items grid and lists tree as the current list.
#pragma once

#include "controls/gui/GridModel.h"
#include "controls/gui/TreeModel.h"
#include "main/core/MainWindowServices.h"

#include <QMap>
#include <QStringList>

namespace qvtest {

// Each setter appends to calls and also keeps its value in a public field, so the matching getter
// answers what was last set. The getters, Window, ItemsGrid, ListsTree and OpenDisc leave no entry
// in calls. Instances must be destroyed in the reverse order of their construction, because each
// destructor reinstalls whatever was installed when it was built.
class RecordingMainWindow : public MainWindowServices {
public:
    // Installs itself; the destructor puts back the services that were installed before.
    RecordingMainWindow() : m_previous(installedMainWindowServices()) { setMainWindowServices(this); }
    // Reinstalls m_previous rather than clearing, so a nested recorder hands the services back to
    // the outer one.
    ~RecordingMainWindow() override { setMainWindowServices(m_previous); }
    // A copy would hold the same m_previous and put it back a second time when destroyed, so
    // copying is refused.
    RecordingMainWindow(const RecordingMainWindow&) = delete;
    RecordingMainWindow& operator=(const RecordingMainWindow&) = delete;

    // Every request, as "Name" or "Name:argument|argument", in the order made.
    QStringList calls;
    // Handed back as is by Window(); it stays null unless the test assigns a widget.
    QWidget* window = nullptr;
    // A key that was never set answers an empty string through QMap::value; SetPanelIcon and
    // SetPanelText keep separate maps.
    QMap<QString, QString> panelTexts;
    QMap<QString, int32_t> panelIcons;
    QString notes;  // what NotesToStatus answers
    bool gaugeVisible = false;
    int32_t gaugeMax = 0;
    int32_t gaugeValue = 0;
    bool cdPoll = false;
    bool emptyListPanel = false;
    QString listTitle;
    // OpenDisc returns this by value, so a caller that changes its answer leaves the field as the
    // test set it.
    DiscListing::Identity disc;  // what OpenDisc answers
    // ItemsGrid and ListsTree return the addresses of these members, so the models live exactly as
    // long as the recorder and a test can fill them directly.
    controls::gui::GridModel grid;
    controls::gui::TreeModel tree;

    QWidget* Window() override { return window; }
    void SetPanelText(const QString& key, const QString& text) override {
        record(QStringLiteral("SetPanelText"), {key, text});
        panelTexts[key] = text;
    }
    QString PanelText(const QString& key) override { return panelTexts.value(key); }
    void SetPanelIcon(const QString& key, int32_t icon) override {
        record(QStringLiteral("SetPanelIcon"), {key, QString::number(icon)});
        panelIcons[key] = icon;
    }
    QString NotesToStatus() override { return notes; }
    void ShowGauge(bool visible) override {
        record(QStringLiteral("ShowGauge"), {flag(visible)});
        gaugeVisible = visible;
    }
    bool GaugeVisible() override { return gaugeVisible; }
    void SetGaugeMax(int32_t max) override {
        record(QStringLiteral("SetGaugeMax"), {QString::number(max)});
        gaugeMax = max;
    }
    void SetGaugeValue(int32_t value) override {
        record(QStringLiteral("SetGaugeValue"), {QString::number(value)});
        gaugeValue = value;
    }
    void SetCDPoll(bool on) override {
        record(QStringLiteral("SetCDPoll"), {flag(on)});
        cdPoll = on;
    }
    bool CDPoll() override { return cdPoll; }
    void ListsFolderChanged() override { record(QStringLiteral("ListsFolderChanged")); }
    void Relayout() override { record(QStringLiteral("Relayout")); }
    void SetGridLook(bool hotTrack, bool gridLines) override {
        record(QStringLiteral("SetGridLook"), {flag(hotTrack), flag(gridLines)});
    }
    void SetAppColour(int32_t colour) override { record(QStringLiteral("SetAppColour"), {QString::number(colour)}); }
    void SetTextColour(int32_t colour) override { record(QStringLiteral("SetTextColour"), {QString::number(colour)}); }
    void Show() override { record(QStringLiteral("Show")); }
    void StartInTray() override { record(QStringLiteral("StartInTray")); }
    void Unload() override { record(QStringLiteral("Unload")); }
    controls::gui::GridModel* ItemsGrid() override { return &grid; }
    controls::gui::TreeModel* ListsTree() override { return &tree; }
    void SaveCurrentList() override { record(QStringLiteral("SaveCurrentList")); }
    void ReopenCurrentList() override { record(QStringLiteral("ReopenCurrentList")); }
    void RefreshListSummary() override { record(QStringLiteral("RefreshListSummary")); }
    void RefreshItemInfo() override { record(QStringLiteral("RefreshItemInfo")); }
    void AddFilesToCurrentList(const QStringList& files, bool save) override {
        // The files share one argument joined by commas, and the flag becomes "save" or "keep";
        // for example, a.wav and b.wav with save false record
        // "AddFilesToCurrentList:a.wav,b.wav|keep".
        record(QStringLiteral("AddFilesToCurrentList"), {files.join(u','), save ? QStringLiteral("save") : QStringLiteral("keep")});
    }
    void SetListTitle(const QString& text) override {
        record(QStringLiteral("SetListTitle"), {text});
        listTitle = text;
    }
    Identity OpenDisc() override { return disc; }
    void NameTrack(int32_t row, const QString& name, const QString& artist, const QString& album) override {
        record(QStringLiteral("NameTrack"), {QString::number(row), name, artist, album});
    }
    void NameDisc(const QString& text) override { record(QStringLiteral("NameDisc"), {text}); }
    void ShowEmptyListPanel(bool visible) override {
        record(QStringLiteral("ShowEmptyListPanel"), {flag(visible)});
        emptyListPanel = visible;
    }
    void StopPreview() override { record(QStringLiteral("StopPreview")); }
    void SetRowUnBold() override { record(QStringLiteral("SetRowUnBold")); }
    void ShowSelectedItemLength() override { record(QStringLiteral("ShowSelectedItemLength")); }
    void RunCommand(const QString& key) override { record(QStringLiteral("RunCommand"), {key}); }
    // Icon and timeout are recorded as decimal numbers, for example "ShowBalloon:Done|Burn|1|5".
    void ShowBalloon(const QString& text, const QString& title, int32_t icon, int32_t timeoutSeconds) override {
        record(QStringLiteral("ShowBalloon"), {text, title, QString::number(icon), QString::number(timeoutSeconds)});
    }

private:
    // Booleans are recorded as words: ShowGauge(true) records "ShowGauge:on" and
    // SetGridLook(false, true) records "SetGridLook:off|on".
    static QString flag(bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); }
    // With no arguments the bare name is stored, without a colon. A single empty argument still
    // counts as an argument, so SetListTitle("") records "SetListTitle:".
    void record(const QString& name, const QStringList& args = {}) {
        calls << (args.isEmpty() ? name : name + u':' + args.join(u'|'));
    }

    // This is not owned here and is only put back by the destructor.
    MainWindowServices* m_previous;
};

}  // namespace qvtest
