/*
 * Runs one disc lookup through the owned cFreeDB. GetFreeDB checks the connection on a worker
 * thread, sets up the control step by step and starts the query. The control's events, wired in
 * the constructor, then fill the labels and write names into the DiscListing. The listing identity
 * taken at the start is compared with the current one before each track result is written, so
 * names reach only the listing they were asked for. The paths that end the lookup (no connection,
 * a failure error, Abort, a stale listing, the last track, the query's end) all go through unload,
 * which acts once and then calls UnloadWindow.
 */
#include "main/cd/FreeDBWindow.h"

#include "controls/cdrom/cFreeDB.h"
#include "main/core/ProgramSettings.h"
#include "main/core/RegistryRoutines.h"
#include "main/core/WindowSkin.h"
#include "main/lists/ListsTree.h"
#include "platform/Steps.h"
#include "platform/ui/MsgBox.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QThread>

#include <thread>

using platform::ui::MsgBox;

namespace {

// The server and the greeting's host name are settings; these are their defaults.
const QString kDefaultServerHost = QStringLiteral("gnudb.gnudb.org");
const QString kDefaultUserHost = QStringLiteral("localhost");

// Reads the value inside RunSteps and trims it. A blank value gives the fallback, and so does a
// read that leaves `value` empty; for example "  host " gives "host".
QString generalSetting(const QString& name, const QString& fallback) {
    QString value;
    platform::RunSteps([&] {
        RegistryRoutines general = SettingsKey::Open(QStringLiteral("General"));
        value = general.GetRegistryValue(name, fallback).toString();
    });
    return value.trimmed().isEmpty() ? fallback : value.trimmed();
}

}  // namespace

// connectionCheck captures the control's pointer rather than `this`. Each connection uses the
// control as its context, so the handlers stop being called once m_freeDB is destroyed.
FreeDBWindow::FreeDBWindow(DiscListing& disc) : m_disc(disc), m_freeDB(std::make_unique<cFreeDB>()) {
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

// Calls Form_Unload rather than unload, so destroying the window stops the lookup without calling
// UnloadWindow.
FreeDBWindow::~FreeDBWindow() { Form_Unload(); }

void FreeDBWindow::Form_Load() { platform::RunSteps([&] { WindowSkin::Apply(picTitle, lblTitle, {&Form}); }); }

// True only while the remembered key still names a CD node, the disc's identity equals the one
// taken when the lookup started, and that listing has at least one row.
bool FreeDBWindow::stillListed() const {
    const DiscListing::Identity now = m_disc.OpenDisc();
    return ListsTree::IsCDNode(m_listing.key) && now == m_listing && now.rows > 0;
}

// The flag is never cleared. A late event, such as QueryDone arriving after the last track has
// already unloaded, therefore does nothing.
void FreeDBWindow::unload() {
    if (m_unloading) return;
    m_unloading = true;
    Form_Unload();
    if (UnloadWindow) UnloadWindow();
}

// With no application, or off its thread, the check runs directly. On the window's thread it runs
// on a worker while a local loop keeps painting and holds back user input.
bool FreeDBWindow::checkConnection() {
    if (!connectionCheck) return false;
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread())
        return connectionCheck();
    bool available = false;
    QEventLoop wait;
    // The check ends within seconds, so the worker is joined as the wait ends.
    std::thread worker([&] {
        available = connectionCheck();
        // The quit is queued, so it takes effect even if the worker finishes before exec has
        // started the loop.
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
    // The identity is taken after the connection check and before the query starts; stillListed
    // compares later results against it.
    m_listing = m_disc.OpenDisc();
    platform::Steps step;
    step([&] { f.SetDrive(ListsTree::GetCDNameNode(m_listing.key)); });
    step([&] { f.setTimeoutSeconds(20); });
    step([&] { f.setServerHost(serverHost); });
    step([&] { f.setServerPort(int16_t(8880)); });
    step([&] { f.setClientName(QStringLiteral("clsCDDB")); });
    step([&] { f.setUserHost(generalSetting(QStringLiteral("UserHost"), kDefaultUserHost)); });
    step([&] { f.setUserName(QStringLiteral("clsCDDB")); });
    step([&] { f.setClientVersion(QStringLiteral("v0.5")); });
    // StartQuery is the last step, so every setting above is in place before the query begins.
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
    // For example, text "Timeout" with code 3 shows "Timeout(3)". Codes other than kFailure leave
    // the lookup running.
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

// Artist and album come from the hidden labels as they stand when each track arrives.
void FreeDBWindow::cFreeDB1_TrackFound(const QString& artist, int16_t track, const QString& title) {
    // The user may have opened another list, or the poll listed another disc, since the lookup
    // started: its results belong to no list on show.
    if (!stillListed()) {
        unload();
        return;
    }
    const int32_t row = track;
    m_disc.NameTrack(row, title + QStringLiteral(".cda"), artist, lblAlbumName.Caption());
    // The last track names the disc.
    if (row != m_listing.rows) return;
    m_disc.NameDisc(lblArtist.Caption() + QStringLiteral(" - ") + lblAlbumName.Caption());
    unload();
}

// After the last track has been handled, unload's guard makes this a no-op.
void FreeDBWindow::cFreeDB1_QueryDone() { unload(); }
