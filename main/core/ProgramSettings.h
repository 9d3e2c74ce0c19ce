// The program's settings key and the two program-wide settings records that every window
// reads: the options (filled by the Options dialog) and the target format parameters (filled by
// the Audio Format dialog). Until those dialogs have loaded every field is false, 0 or empty.
#pragma once

#include "main/core/RegistryRoutines.h"

#include <QString>
#include <cstdint>

// The settings key: HKEY_LOCAL_MACHINE\SOFTWARE\<company key>\<product name>, with the subkeys
// "General", "Events", "ID3 Tags", "Display" and "Formats\WAV" ... "Formats\APE". The program
// never creates it; every value is a string.
namespace SettingsKey {
inline constexpr int32_t Root = HKEY_LOCAL_MACHINE;
// "SOFTWARE\" + g_sCompanyKey + "\" + g_sAppName.
QString Path();
// A settings-store object on the key and one of its subkeys.
RegistryRoutines Open(const QString& subkey);
}  // namespace SettingsKey

// The options, as the Options dialog last read them from the settings key.
struct tProgramOptions {
    bool g_bClearOnExit = false;
    int32_t g_lAudioDevice = 0;
    QString g_sItemsListMainDir;
    QString g_sDefaultFileNameFormat;
    QString g_sDefaultTargetFormat;
    bool g_bAutoFreeDB = false;
    bool g_bSelectTheLastItem = false;
    bool g_bSaveLogWhenExit = false;
    bool g_bDisplayMSGWhenExit = false;
    bool g_bDisplayMSGWhenErase = false;
    bool g_bDisplayLiveUpdateWindow = false;
    bool g_bAutoUpdate = false;
    bool g_bGoToNextItem = false;
    bool g_bMenuXPStyle = false;
    bool g_bDisplayAudioGraph = false;
    bool g_bDisplayPlayer = false;
    bool g_bDisplayGridLine = false;
    bool g_bDisplayGridHotTrack = false;
    bool g_bDisplayTitle = false;
    int32_t g_lAppColor = 0;   // title strips' back colour, a Long 0x00BBGGRR
    int32_t g_lTextColor = 0;  // title texts' colour
    bool g_bOpenDestFolder = false;
    bool g_bTurnOffComputer = false;
    bool g_bPlaySound = false;
    QString g_sPlayAtEnd;  // full path of the end-of-job sound
    bool g_bNoticeApp = false;
    QString g_sAppNotice;  // the external program's command line, placeholders unexpanded
    bool g_bCopyID3FromSource = false;
    QString g_sTagArtist;
    QString g_sTagSong;
    QString g_sTagAlbum;
    QString g_sTagGenre;
    QString g_sTagTrack;
    QString g_sTagYear;
    QString g_sTagComment;
};
extern tProgramOptions ProgramOptions;

// The encoding parameters of the six destination formats, as the Audio Format dialog last
// saved them. Readers hand them to their conversion control; they never read the registry.
struct tTargetAudioFormat {
    int32_t g_lBitrateWAV = 0;   // bits per sample, 8 or 16
    int32_t g_lSamplesWAV = 0;   // Hz
    int32_t g_lChannelsWAV = 0;  // 0 mono, 1 stereo: readers add 1 for the channel count
    QString g_sACMTag;
    QString g_sACMFormat;
    bool g_bMP3ABR = false;
    int32_t g_lMP3ABRBitrate = 0;  // kbps
    int32_t g_lMP3Bitrate = 0;     // kbps
    bool g_bMP3Copyright = false;
    bool g_bMP3ErrorProtect = false;
    int32_t g_lMP3Mode = 0;  // 0 stereo, 1 joint, 2 dual channel, 3 mono, 4 not set, 5 forced joint
    bool g_bMP3Original = false;
    int32_t g_lMP3Samplerate = 0;  // Hz
    int32_t g_lMP3Quality = 0;     // 0 to 9
    bool g_bMP3StrictISO = false;
    bool g_bMP3VBRForceMinBitrate = false;
    int32_t g_lMP3MinBitrate = 0;  // a position 0 to 18 in the MP3 bitrate list, not kbps
    int32_t g_lMP3MaxBitrate = 0;  // likewise
    int32_t g_lMP3VBRQuality = 0;  // 0 to 9
    bool g_bMP3VBRTag = false;
    int32_t g_lWMACodec = 0;   // position in the conversion control's codec list
    int32_t g_lWMAFormat = 0;  // position in that codec's format list
    int32_t g_lOGGQuality = 0;  // 0 to 100
    bool g_bOGGBitrate = false;  // nominal bitrate; false: quality mode
    int32_t g_lOGGBitNom = 0;    // kbps
    int32_t g_lAPELevel = 0;     // 0 Fast, 1 Normal, 2 High, 3 Extra high, 4 Slow
};
extern tTargetAudioFormat TargetAudioFormat;

// True from the start of the main window's shutdown (false again when the user declines to
// exit). While it is false the two settings dialogs only hide when closed.
extern bool g_bAppExiting;
