// The edition profile: the program-wide values that decide under which names the program
// presents itself and what it offers. Written once at start by mdlModes::LoadEditionProfile.
// Flags are on when they equal 1.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

extern QString g_sCompanyKey;
extern QString g_sAppName;
extern QString g_sAppVersion;
extern QString g_sAppFullVersion;
extern QString g_sAppDescription;

extern QString g_sSiteURL;
extern QString g_sHomePageURL;
extern QString g_sSupportURL;

extern QString g_sViewBackColor;
extern QString g_sViewPicture;
extern QString g_sViewToolbarPicture;
extern QString g_sViewTitlePicture;

extern int32_t lAppIncConverter;
extern int32_t lAppIncJoin;
extern int32_t lAppIncSplit;
extern int32_t lAppIncMicRec;
extern int32_t lAppIncEditor;
extern int32_t lAppIncAudioBurner;
extern int32_t lAppIncCDRipper;
extern int32_t lAppIncTagsEditor;
extern int32_t lAppIncMP3Burner;
extern int32_t lAppIncWMABurner;
extern int32_t lAppIncACMConverter;
extern int32_t lAppIncItemsList;
extern int32_t lAppShowTree;
extern int32_t lAppIncTTS;
extern int32_t lAppIncCDDuplicator;

// The key text (a flag's name) of the tool that gets the featured button.
extern QString g_sAppInc;

// Destination formats offered; written by mdlSupportedDestination::InitDestinationFormats.
extern int32_t lDestWAV;
extern int32_t lDestACM;
extern int32_t lDestMP3;
extern int32_t lDestWMA;
extern int32_t lDestOGG;
extern int32_t lDestAPE;

namespace mdlModes {
// Writes the profile (all but the destination-format flags) and sets the application title
// (product name, a blank and the short version).
void LoadEditionProfile();

// The skin's back colour, g_sViewBackColor read as a number; nothing when it is empty or no number
// (the window keeps its design colours).
std::optional<int32_t> ViewBackColour();
// A skin picture in the program folder's "View" folder; "" for an empty name (no picture).
QString ViewPicturePath(const QString& name);
}  // namespace mdlModes
