#include "main/cd/FreeDBWindow.h"

#include "controls/cdrom/cFreeDB.h"
#include "controls/gui/GridModel.h"
#include "controls/gui/TreeModel.h"
#include "main/core/MainWindowServices.h"
#include "main/core/ProgramSettings.h"
#include "main/core/RegistryRoutines.h"
#include "main/core/WindowSkin.h"
#include "main/lists/ItemsGrid.h"
#include "main/lists/ListsTree.h"
#include "platform/Steps.h"
#include "platform/ui/MsgBox.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QThread>

#include <thread>

using controls::gui::cTreeViewNode;
using controls::gui::GridModel;
using controls::gui::TreeModel;
using platform::ui::MsgBox;

namespace {

// The server and the greeting's host name are settings; these are their defaults.
const QString kDefaultServerHost = QStringLiteral("gnudb.gnudb.org");
const QString kDefaultUserHost = QStringLiteral("localhost");

QString generalSetting(const QString& name, const QString& fallback) {
    QString value;
    platform::RunSteps([&] {
        RegistryRoutines general = SettingsKey::Open(QStringLiteral("General"));
        value = general.GetRegistryValue(name, fallback).toString();
    });
    return value.trimmed().isEmpty() ? fallback : value.trimmed();
}

}  // namespace

FreeDBWindow::FreeDBWindow(CurrentList& list) : m_list(list), m_freeDB(std::make_unique<cFreeDB>()) {
    connectionCheck = [f = m_freeDB.get()] { return f->IsInternetAvailable(); };
    lblTitle.setCaption(QStringLiteral("FreeDB"));
    lblCurrentTrack.setCaption(QStringLiteral("Ready."));
    lblArtist.setCaption(QStringLiteral("Album Name"));
    lblArtist.setVisible(false);
    lblAlbumName.setCaption(QStringLiteral("Album Name"));
    lblAlbumName.setVisible(false);
    cFreeDB* f = m_freeDB.get();
    QObject::connect(f, &cFreeDB::Connected, f, [this] { cFreeDB1_Connected(); });
    QObject::connect(f, &cFreeDB::Error, f, [this](int32_t code, const QString& text) { cFreeDB1_Error(code, text); });
    QObject::connect(f, &cFreeDB::StateChanged, f, [this](const QString& text) { cFreeDB1_StateChanged(text); });
    QObject::connect(f, &cFreeDB::ArtistFound, f, [this](const QString& artist) { cFreeDB1_ArtistFound(artist); });
    QObject::connect(f, &cFreeDB::AlbumFound, f, [this](const QString& album) { cFreeDB1_AlbumFound(album); });
    QObject::connect(f, &cFreeDB::TrackFound, f, [this](const QString& artist, int16_t track, const QString& title) {
        cFreeDB1_TrackFound(artist, track, title);
    });
    QObject::connect(f, &cFreeDB::QueryDone, f, [this](int32_t) { cFreeDB1_QueryDone(); });
}

FreeDBWindow::~FreeDBWindow() { Form_Unload(); }

void FreeDBWindow::Form_Load() { platform::RunSteps([&] { WindowSkin::Apply(picTitle, lblTitle, {&Form}); }); }

FreeDBWindow::Listing FreeDBWindow::current() const {
    Listing l;
    const TreeModel* tree = m_list.ListsTree();
    GridModel* grid = m_list.ItemsGrid();
    const cTreeViewNode* node = tree ? tree->SelectedItem() : nullptr;
    if (!node || !grid) return l;
    l.key = node->Key();
    l.drive = ListsTree::GetCDNameNode(l.key);
    l.rows = grid->Rows();
    if (l.rows > 0) {
        platform::Steps step;
        step([&] { l.firstFile = grid->Cell(1, grid->ColumnIndex(ItemsGrid::kFile)).Value().toString(); });
        step([&] { l.listed = grid->Cell(1, grid->ColumnIndex(ItemsGrid::kCreated)).Value().toString(); });
    }
    return l;
}

bool FreeDBWindow::stillListed() const {
    const Listing now = current();
    return ListsTree::IsCDNode(m_listing.key) && now.key == m_listing.key && now.rows == m_listing.rows && now.rows > 0 &&
           now.firstFile == m_listing.firstFile && now.listed == m_listing.listed;
}

void FreeDBWindow::unload() {
    if (m_unloading) return;
    m_unloading = true;
    Form_Unload();
    if (UnloadWindow) UnloadWindow();
}

bool FreeDBWindow::checkConnection() {
    if (!connectionCheck) return false;
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread())
        return connectionCheck();
    bool available = false;
    QEventLoop wait;
    // The check ends within seconds, so the worker is joined as the wait ends.
    std::thread worker([&] {
        available = connectionCheck();
        QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
    });
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return available;
}

bool FreeDBWindow::GetFreeDB() {
    lblCurrentTrack.setCaption(QStringLiteral("Checking connection..."));
    const QString serverHost = generalSetting(QStringLiteral("ServerHost"), kDefaultServerHost);
    cFreeDB& f = *m_freeDB;
    // The connection check asks for the server that the lookup will use.
    f.setServerHost(serverHost);
    if (!checkConnection()) {
        lblCurrentTrack.setCaption(QStringLiteral("No internet connection!"));
        MsgBox(QStringLiteral("There is no internet connection.\r\n\r\nGetting the information about the Audio CD (using the "
                              "'FreeDB') has failed."),
               platform::ui::vbInformation);
        unload();
        return false;
    }
    lblCurrentTrack.setCaption(QStringLiteral("Connecting to ") + serverHost + QStringLiteral("..."));
    m_listing = current();
    platform::Steps step;
    step([&] { f.SetDrive(m_listing.drive); });
    step([&] { f.setTimeoutSeconds(20); });
    step([&] { f.setServerHost(serverHost); });
    step([&] { f.setServerPort(int16_t(8880)); });
    step([&] { f.setClientName(QStringLiteral("clsCDDB")); });
    step([&] { f.setUserHost(generalSetting(QStringLiteral("UserHost"), kDefaultUserHost)); });
    step([&] { f.setUserName(QStringLiteral("clsCDDB")); });
    step([&] { f.setClientVersion(QStringLiteral("v0.5")); });
    step([&] { f.StartQuery(); });
    return true;
}

void FreeDBWindow::cmdAbort_Click() { unload(); }

void FreeDBWindow::Form_Unload() {
    m_freeDB->StopQuery();
    m_freeDB->DeInit();
}

void FreeDBWindow::cFreeDB1_Connected() {
    if (HideWindow) HideWindow();
}

void FreeDBWindow::cFreeDB1_Error(int32_t code, const QString& text) {
    const QString shown = text + QStringLiteral("(") + QString::number(code) + QStringLiteral(")");
    lblCurrentTrack.setCaption(shown);
    MsgBox(shown, platform::ui::vbExclamation);
    // Code 2 ends the lookup.
    if (code == cFreeDB::kFailure) unload();
}

void FreeDBWindow::cFreeDB1_StateChanged(const QString& text) {
    lblCurrentTrack.setCaption(QStringLiteral("FreeDB State:") + text);
}

void FreeDBWindow::cFreeDB1_ArtistFound(const QString& artist) { lblArtist.setCaption(artist); }

void FreeDBWindow::cFreeDB1_AlbumFound(const QString& album) { lblAlbumName.setCaption(album); }

void FreeDBWindow::cFreeDB1_TrackFound(const QString& artist, int16_t track, const QString& title) {
    // The user may have opened another list, or the poll listed another disc, since the lookup
    // started: its results belong to no list on show.
    if (!stillListed()) {
        unload();
        return;
    }
    GridModel& grid = *m_list.ItemsGrid();
    if (grid.Rows() < 1) return;
    const int32_t row = track;
    platform::Steps step;
    step([&] { grid.Cell(row, grid.ColumnIndex(ItemsGrid::kItemName)).setText(title + QStringLiteral(".cda")); });
    step([&] { grid.Cell(row, grid.ColumnIndex(ItemsGrid::kTagArtist)).setText(artist); });
    step([&] { grid.Cell(row, grid.ColumnIndex(ItemsGrid::kTagAlbum)).setText(lblAlbumName.Caption()); });
    // The information grid shows the selected row's name.
    if (row == grid.SelectedRow()) step([&] { m_list.RefreshItemInfo(); });
    if (row != grid.Rows()) return;
    cTreeViewNode* node = m_list.ListsTree()->SelectedItem();
    step([&] { node->setText(lblArtist.Caption() + QStringLiteral(" - ") + lblAlbumName.Caption()); });
    // A drive node names no list file: there is nothing to rename after its caption.
    step([&] { m_list.SetListTitle(node->Text()); });
    unload();
}

void FreeDBWindow::cFreeDB1_QueryDone() { unload(); }
