/*
 * Gives the other windows a single MainWindowServices object whose calls are all passed on to the
 * main window. The object keeps no state of its own. Each call looks the target up again through
 * mainWindowServices(), so it follows whichever main window is current at the moment of the call,
 * not the one present when the object was handed out.
 */
#include "main/app/InstalledMainWindow.h"

namespace mdlMain {

namespace {

// Each override makes the same call on the current target with the same arguments and returns that
// call's result unchanged.
class Forwarder final : public MainWindowServices {
    // Looked up on each call and never cached, so a main window installed after the forwarder was
    // handed out is still reached.
    static MainWindowServices& main() { return mainWindowServices(); }

public:
    QWidget* Window() override { return main().Window(); }
    void SetPanelText(const QString& key, const QString& text) override { main().SetPanelText(key, text); }
    QString PanelText(const QString& key) override { return main().PanelText(key); }
    void ShowGauge(bool visible) override { main().ShowGauge(visible); }
    bool GaugeVisible() override { return main().GaugeVisible(); }
    void SetGaugeMax(int32_t max) override { main().SetGaugeMax(max); }
    void SetGaugeValue(int32_t value) override { main().SetGaugeValue(value); }
    void SetCDPoll(bool on) override { main().SetCDPoll(on); }
    void StopPreview() override { main().StopPreview(); }
    void SetRowUnBold() override { main().SetRowUnBold(); }
    void ShowSelectedItemLength() override { main().ShowSelectedItemLength(); }
    void RunCommand(const QString& key) override { main().RunCommand(key); }

    controls::gui::GridModel* ItemsGrid() override { return main().ItemsGrid(); }
    controls::gui::TreeModel* ListsTree() override { return main().ListsTree(); }
    void SaveCurrentList() override { main().SaveCurrentList(); }
    void ReopenCurrentList() override { main().ReopenCurrentList(); }
    void RefreshListSummary() override { main().RefreshListSummary(); }
    void RefreshItemInfo() override { main().RefreshItemInfo(); }
    void SetListTitle(const QString& text) override { main().SetListTitle(text); }
    void ShowEmptyListPanel(bool visible) override { main().ShowEmptyListPanel(visible); }
    void AddFilesToCurrentList(const QStringList& files, bool save) override { main().AddFilesToCurrentList(files, save); }

    Identity OpenDisc() override { return main().OpenDisc(); }
    void NameTrack(int32_t row, const QString& name, const QString& artist, const QString& album) override {
        main().NameTrack(row, name, artist, album);
    }
    void NameDisc(const QString& text) override { main().NameDisc(text); }

    void ListsFolderChanged() override { main().ListsFolderChanged(); }
    void Relayout() override { main().Relayout(); }
    void SetGridLook(bool hotTrack, bool gridLines) override { main().SetGridLook(hotTrack, gridLines); }
    void SetAppColour(int32_t colour) override { main().SetAppColour(colour); }
    void SetTextColour(int32_t colour) override { main().SetTextColour(colour); }

    void ShowBalloon(const QString& text, const QString& title, int32_t icon, int32_t timeoutSeconds) override {
        main().ShowBalloon(text, title, icon, timeoutSeconds);
    }
    void Show() override { main().Show(); }
    void StartInTray() override { main().StartInTray(); }
    void TakeCommandLine(const QString& commandLine) override { main().TakeCommandLine(commandLine); }
    void Unload() override { main().Unload(); }

    void SetPanelIcon(const QString& key, int32_t icon) override { main().SetPanelIcon(key, icon); }
    QString NotesToStatus() override { return main().NotesToStatus(); }
    bool CDPoll() override { return main().CDPoll(); }
};


}  // namespace

// A function-local static: built on the first call, and the same object is returned on every later
// call, so windows can keep the reference for the life of the program.
MainWindowServices& InstalledMainWindow() {
    static Forwarder forwarder;
    return forwarder;
}

}  // namespace mdlMain
