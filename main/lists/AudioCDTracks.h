// Audio CD drives as a source of items: the main window's ripping control (cAudioCDRipper1)
// knows the drives and the disc in each, the drive nodes of the lists tree list a disc's
// tracks as rows of the items grid, and a poll keeps the list on show in step with discs being
// inserted and removed. Its constructor fills the items lists' CD hooks (CDDrives, LoadCDTracks,
// DriveHasTracks).
//
// A track's row names its file as the drive letter, a colon and "/Track01.cda"; the decoder
// (and so the preview player and the information grid) reads such a path from the disc.
#pragma once

#include "main/core/MainWindowServices.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class cAudioCDRipper;
class ItemsLists;
class ListsHost;

namespace controls::gui {
class GridModel;
class TreeModel;
class cTreeViewNode;
}  // namespace controls::gui

class AudioCDTracks {
public:
    AudioCDTracks(ItemsLists& lists, controls::gui::GridModel& items, controls::gui::TreeModel& tree, ListsHost& host);
    ~AudioCDTracks();
    AudioCDTracks(const AudioCDTracks&) = delete;
    AudioCDTracks& operator=(const AudioCDTracks&) = delete;

    cAudioCDRipper& cAudioCDRipper1() { return *m_ripper; }

    // Lists the tracks of the disc in the drive of the selected drive node (`drive`, its letter
    // and colon, is not needed: the node tells).
    void LoadCDTracks(const QString& drive);
    // The ripper's index of the selected drive node's drive: the last drive whose description
    // starts with the node's letter and colon; 0 when none does.
    int32_t GetCDDriveIndex(const QString& drive);
    // The poll (tmrCDs): lists a disc inserted into the drive on show, empties the list of one
    // taken out, and gives a drive without a disc its letter back as its caption. It asks each
    // drive for its media state; a table of contents is read only after a change.
    void tmrCDs_Timer();
    // The user's click on a drive node: an image drive whose disc was ejected takes it back,
    // as pushing a real drive's tray in would. Any other node or drive is left as it is.
    void CloseEjectedImageTray(const controls::gui::cTreeViewNode* node);
    // The drive descriptions, for the lists tree.
    QStringList CDDrives();
    // Whether drive `index` (from 0) can be selected and holds a disc with tracks.
    bool DriveHasTracks(int32_t index);
    // The ripper's Error event: its text and code in a message box.
    void cAudioCDRipper1_Error(int32_t code, const QString& text);

private:
    // The ripper's index of a drive node's drive: the last drive whose description starts with
    // the node's letter and colon; 0 when none does.
    int32_t driveIndexOf(const controls::gui::cTreeViewNode* node);
    void listTracks();
    void showInsertMessage();

    ItemsLists& m_lists;
    controls::gui::GridModel& m_items;
    controls::gui::TreeModel& m_tree;
    ListsHost& m_host;
    std::unique_ptr<cAudioCDRipper> m_ripper;
};

// The open disc listing as a main window offers it to the CD database lookup (DiscListing), over
// the items grid and lists tree of its current list.
namespace DiscNames {
DiscListing::Identity Identify(CurrentList& list);
void NameTrack(CurrentList& list, int32_t row, const QString& name, const QString& artist, const QString& album);
void NameDisc(CurrentList& list, const QString& text);
}  // namespace DiscNames
