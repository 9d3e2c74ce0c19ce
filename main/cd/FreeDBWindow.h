// The logic of the CD database lookup window "FreeDB" (g_frmFreeDB): looks up the disc in the
// drive of the selected audio-CD node through cFreeDB and hands the track titles, the artist and
// the album to the open listing (DiscListing) for that node's rows, then the disc's name for the
// node and the list title.
//
// The window hides once connected and the main window is usable again, so the node it looks up
// for is remembered: results are written only while that node is still selected and the items
// grid still lists the same disc. Otherwise the lookup stops, its results are dropped and the
// window unloads. The end of the lookup unloads it too.
#pragma once

#include "controls/gui/FormControls.h"
#include "main/core/MainWindowServices.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class cFreeDB;

class FreeDBWindow {
public:
    // `disc`: the open listing the lookup is for, and takes its names.
    explicit FreeDBWindow(DiscListing& disc);
    ~FreeDBWindow();
    FreeDBWindow(const FreeDBWindow&) = delete;
    FreeDBWindow& operator=(const FreeDBWindow&) = delete;

    controls::gui::PictureBoxModel Form;
    controls::gui::PictureBoxModel picTitle;
    controls::gui::LabelModel lblTitle;
    controls::gui::LabelModel lblCurrentTrack;
    // Hidden: the disc's artist and title as the lookup reports them.
    controls::gui::LabelModel lblArtist;
    controls::gui::LabelModel lblAlbumName;
    cFreeDB& cFreeDB1() { return *m_freeDB; }

    // Set by the view.
    std::function<void()> HideWindow;
    std::function<void()> UnloadWindow;
    // Whether the server can be reached (the control's IsInternetAvailable, which may take
    // seconds to resolve the server's name). It runs on a worker thread; tests replace it.
    std::function<bool()> connectionCheck;

    // Form_Load: the skin.
    void Form_Load();
    // Starts the lookup for the selected node's drive. False when there is no internet
    // connection: the window has said so and unloaded. While the connection is checked the
    // window's thread goes on painting; the user's input waits until the answer is in.
    bool GetFreeDB();
    void cmdAbort_Click();
    // Form_Unload: stops the lookup and lets the control go.
    void Form_Unload();

    // The lookup's events.
    void cFreeDB1_Connected();
    void cFreeDB1_Error(int32_t code, const QString& text);
    void cFreeDB1_StateChanged(const QString& text);
    void cFreeDB1_ArtistFound(const QString& artist);
    void cFreeDB1_AlbumFound(const QString& album);
    void cFreeDB1_TrackFound(const QString& artist, int16_t track, const QString& title);
    void cFreeDB1_QueryDone();

private:
    bool stillListed() const;
    bool checkConnection();
    void unload();

    DiscListing& m_disc;
    std::unique_ptr<cFreeDB> m_freeDB;
    DiscListing::Identity m_listing;  // the listing the lookup was started for
    bool m_unloading = false;
};
