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
int32_t lDestWAV = 0;
int32_t lDestACM = 0;
int32_t lDestMP3 = 0;
int32_t lDestWMA = 0;
int32_t lDestOGG = 0;
int32_t lDestAPE = 0;

namespace mdlModes {

void LoadEditionProfile() {
    g_sCompanyKey = QStringLiteral("Brisklane");
    g_sSiteURL = QStringLiteral("https://www.brisklane.example");
    g_sAppName = QStringLiteral("Quillvox");
    g_sAppVersion = QStringLiteral("1.2");
    g_sAppFullVersion = QStringLiteral("1.2.0");
    g_sHomePageURL = g_sSiteURL + QStringLiteral("/");
    g_sSupportURL = g_sHomePageURL + QStringLiteral("support.html");
    g_sAppDescription = QStringLiteral("Convert and Save Text To Speech to MP3 (MPEG-1 Audio Layer 3) audio files.");
    platform::ui::setApplicationTitle(g_sAppName + QStringLiteral(" ") + g_sAppVersion);
    g_sViewBackColor = QStringLiteral("16777215");
    g_sViewPicture.clear();
    g_sViewToolbarPicture.clear();
    g_sViewTitlePicture.clear();
    lAppIncConverter = 1;
    lAppIncJoin = 0;
    lAppIncSplit = 0;
    lAppIncMicRec = 1;
    lAppIncEditor = 1;
    lAppIncAudioBurner = 0;
    lAppIncCDRipper = 0;
    lAppIncTagsEditor = 0;
    lAppIncMP3Burner = 0;
    lAppIncWMABurner = 1;
    lAppIncACMConverter = 0;
    lAppIncItemsList = 1;
    lAppShowTree = 0;
    lAppIncTTS = 1;
    lAppIncCDDuplicator = 0;
    g_sAppInc = QStringLiteral("lAppIncTTS");
}

std::optional<int32_t> ViewBackColour() {
    bool isNumber = false;
    const int32_t colour = g_sViewBackColor.toInt(&isNumber);
    if (!isNumber) return std::nullopt;
    return colour;
}

QString ViewPicturePath(const QString& name) {
    if (name.isEmpty()) return QString();
    return platform::system::programFolder() + QStringLiteral("/View/") + name;
}

}  // namespace mdlModes
