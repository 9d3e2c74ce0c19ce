// The logic of the CD database lookup window "FreeDB" (g_frmFreeDB): looks up the disc in the
// drive of the selected audio-CD node through cFreeDB and writes the track titles, the artist
// and the album into that node's rows, then names the node and the list title after the disc.
//
// The window hides once connected and the main window is usable again, so the node it looks up
// for is remembered: results are written only while that node is still selected and the items
// grid still lists the same disc. Otherwise the lookup stops, its results are dropped and the
// window unloads. The end of the lookup unloads it too.
#pragma once

#include "controls/gui/FormControls.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class CurrentList;
class cFreeDB;

class FreeDBWindow {
public:
    // `list`: the open list, whose selected node and items grid the lookup is for.
    explicit FreeDBWindow(CurrentList& list);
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
    // The node and the listing the lookup was started for.
    struct Listing {
        QString key;
        QString drive;
        int32_t rows = 0;
        QString firstFile;
        QString listed;  // "Created": when the disc was listed
    };
    Listing current() const;
    bool stillListed() const;
    bool checkConnection();
    void unload();

    CurrentList& m_list;
    std::unique_ptr<cFreeDB> m_freeDB;
    Listing m_listing;
    bool m_unloading = false;
};
