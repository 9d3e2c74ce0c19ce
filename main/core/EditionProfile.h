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

// A whole profile as a value: what LoadEditionProfile writes into the fields above.
struct EditionProfile {
    QString name;  // "this" or "full"
    QString companyKey, appName, appVersion, appFullVersion, appDescription;
    QString siteURL, homePageURL, supportURL;
    QString viewBackColor, viewPicture, viewToolbarPicture, viewTitlePicture;
    int32_t incConverter = 0, incJoin = 0, incSplit = 0, incMicRec = 0, incEditor = 0, incAudioBurner = 0,
            incCDRipper = 0, incTagsEditor = 0, incMP3Burner = 0, incWMABurner = 0, incACMConverter = 0,
            incItemsList = 0, showTree = 0, incTTS = 0, incCDDuplicator = 0;
    QString appInc;
    // The destination formats offered, in list order: WAV, ACM, MP3, WMA, OGG, APE.
    int32_t destWAV = 0, destACM = 0, destMP3 = 0, destWMA = 0, destOGG = 0, destAPE = 0;
};

// This edition's profile.
EditionProfile ThisEdition();
// Every tool, every destination format and the lists tree on; the rest as this edition.
EditionProfile FullEdition();
// The profile this build applies: "full" when built with QV_EDITION=full, else this edition's.
EditionProfile BuiltEdition();
// The profile applied last (the built one before any was applied).
const EditionProfile& AppliedEdition();

// Writes the profile (all but the destination-format flags, which InitDestinationFormats writes
// from it) and sets the application title (product name, a blank and the short version).
void LoadEditionProfile(const EditionProfile& profile = BuiltEdition());

// The skin's back colour, g_sViewBackColor read as a number; nothing when it is empty or no number
// (the window keeps its design colours).
std::optional<int32_t> ViewBackColour();
// A skin picture in the program folder's "View" folder; "" for an empty name (no picture).
QString ViewPicturePath(const QString& name);
}  // namespace mdlModes
