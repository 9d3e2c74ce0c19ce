/*
 * Edition profiles and the global settings taken from them. ThisEdition builds a profile from
 * fixed texts and flags. FullEdition copies it and turns every include and destination flag on,
 * and BuiltEdition chooses between the two with QV_EDITION_FULL. applied() holds the current
 * profile, which starts as BuiltEdition. LoadEditionProfile replaces it, copies its fields into
 * the globals below and sets the application title. The globals keep their empty and zero values
 * until LoadEditionProfile runs.
 */
#include "main/core/EditionProfile.h"

#include "platform/system/System.h"
#include "platform/ui/MsgBox.h"

QString g_sCompanyKey;
QString g_sAppName;
QString g_sAppVersion;
QString g_sAppFullVersion;
QString g_sAppDescription;
QString g_sSiteURL;
QString g_sHomePageURL;
QString g_sSupportURL;
QString g_sViewBackColor;
QString g_sViewPicture;
QString g_sViewToolbarPicture;
QString g_sViewTitlePicture;
int32_t lAppIncConverter = 0;
int32_t lAppIncJoin = 0;
int32_t lAppIncSplit = 0;
int32_t lAppIncMicRec = 0;
int32_t lAppIncEditor = 0;
int32_t lAppIncAudioBurner = 0;
int32_t lAppIncCDRipper = 0;
int32_t lAppIncTagsEditor = 0;
int32_t lAppIncMP3Burner = 0;
int32_t lAppIncWMABurner = 0;
int32_t lAppIncACMConverter = 0;
int32_t lAppIncItemsList = 0;
int32_t lAppShowTree = 0;
int32_t lAppIncTTS = 0;
int32_t lAppIncCDDuplicator = 0;
QString g_sAppInc;
// LoadEditionProfile never writes these destination flags; they keep 0 here.
int32_t lDestWAV = 0;
int32_t lDestACM = 0;
int32_t lDestMP3 = 0;
int32_t lDestWMA = 0;
int32_t lDestOGG = 0;
int32_t lDestAPE = 0;

namespace mdlModes {

namespace {
EditionProfile& applied() {
    // A function-local static, built from BuiltEdition on the first call only; later calls return
    // the same object that LoadEditionProfile overwrites.
    static EditionProfile profile = BuiltEdition();
    return profile;
}
}  // namespace

EditionProfile ThisEdition() {
    EditionProfile p;
    p.name = QStringLiteral("this");
    p.companyKey = QStringLiteral("Brisklane");
    p.siteURL = QStringLiteral("https://www.brisklane.example");
    p.appName = QStringLiteral("Quillvox");
    p.appVersion = QStringLiteral("1.2");
    p.appFullVersion = QStringLiteral("1.2.0");
    // The home page is the site address plus "/", and the support page is built on that.
    p.homePageURL = p.siteURL + QStringLiteral("/");
    p.supportURL = p.homePageURL + QStringLiteral("support.html");
    p.appDescription = QStringLiteral("Convert and Save Text To Speech to MP3 (MPEG-1 Audio Layer 3) audio files.");
    // The colour is stored as decimal text; ViewBackColour turns it into a number.
    p.viewBackColor = QStringLiteral("16777215");
    p.incConverter = 1;
    p.incMicRec = 1;
    p.incEditor = 1;
    p.incWMABurner = 1;
    p.incItemsList = 1;
    p.incTTS = 1;
    // The name of a flag variable, kept as text.
    p.appInc = QStringLiteral("lAppIncTTS");
    p.destWAV = 1;
    p.destMP3 = 1;
    p.destWMA = 1;
    return p;
}

EditionProfile FullEdition() {
    EditionProfile p = ThisEdition();
    p.name = QStringLiteral("full");
    // Every include flag, showTree and all six destination flags are turned on; the texts stay
    // those of ThisEdition.
    for (int32_t* flag : {&p.incConverter, &p.incJoin, &p.incSplit, &p.incMicRec, &p.incEditor, &p.incAudioBurner,
                          &p.incCDRipper, &p.incTagsEditor, &p.incMP3Burner, &p.incWMABurner, &p.incACMConverter,
                          &p.incItemsList, &p.showTree, &p.incTTS, &p.incCDDuplicator, &p.destWAV, &p.destACM,
                          &p.destMP3, &p.destWMA, &p.destOGG, &p.destAPE})
        *flag = 1;
    return p;
}

EditionProfile BuiltEdition() {
#ifdef QV_EDITION_FULL
    return FullEdition();
#else
    return ThisEdition();
#endif
}

const EditionProfile& AppliedEdition() { return applied(); }

void LoadEditionProfile(const EditionProfile& p) {
    // applied() is set first so AppliedEdition returns the new profile; the globals then follow
    // field by field.
    applied() = p;
    g_sCompanyKey = p.companyKey;
    g_sSiteURL = p.siteURL;
    g_sAppName = p.appName;
    g_sAppVersion = p.appVersion;
    g_sAppFullVersion = p.appFullVersion;
    g_sHomePageURL = p.homePageURL;
    g_sSupportURL = p.supportURL;
    g_sAppDescription = p.appDescription;
    // The title is the name, one blank, then the version.
    platform::ui::setApplicationTitle(g_sAppName + QStringLiteral(" ") + g_sAppVersion);
    g_sViewBackColor = p.viewBackColor;
    g_sViewPicture = p.viewPicture;
    g_sViewToolbarPicture = p.viewToolbarPicture;
    g_sViewTitlePicture = p.viewTitlePicture;
    lAppIncConverter = p.incConverter;
    lAppIncJoin = p.incJoin;
    lAppIncSplit = p.incSplit;
    lAppIncMicRec = p.incMicRec;
    lAppIncEditor = p.incEditor;
    lAppIncAudioBurner = p.incAudioBurner;
    lAppIncCDRipper = p.incCDRipper;
    lAppIncTagsEditor = p.incTagsEditor;
    lAppIncMP3Burner = p.incMP3Burner;
    lAppIncWMABurner = p.incWMABurner;
    lAppIncACMConverter = p.incACMConverter;
    lAppIncItemsList = p.incItemsList;
    lAppShowTree = p.showTree;
    lAppIncTTS = p.incTTS;
    lAppIncCDDuplicator = p.incCDDuplicator;
    g_sAppInc = p.appInc;
}

std::optional<int32_t> ViewBackColour() {
    bool isNumber = false;
    // Read as a base-10 integer; an empty or non-numeric text gives no colour at all rather than
    // 0.
    const int32_t colour = g_sViewBackColor.toInt(&isNumber);
    if (!isNumber) return std::nullopt;
    return colour;
}

QString ViewPicturePath(const QString& name) {
    // An empty name means no picture, so no path is built from the program folder alone.
    if (name.isEmpty()) return QString();
    return platform::system::programFolder() + QStringLiteral("/View/") + name;
}

}  // namespace mdlModes
