#include "platform/ui/widgets/Icons.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace platform::ui {

namespace {

struct Pick {
    const char* themeName;
    QStyle::StandardPixmap fallback;
};

QIcon pick(const Pick& p) {
    InitIconTheme();
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(p.themeName));
    if (icon.isNull() && qApp) icon = qApp->style()->standardIcon(p.fallback);
    return icon;
}

// A check box drawn by the style, for the mark column.
QIcon checkBoxIcon(bool checked) {
    if (!qApp) return {};
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    QPainter painter(&pix);
    QStyleOptionButton opt;
    opt.rect = QRect(1, 1, 14, 14);
    opt.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    qApp->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &painter);
    return QIcon(pix);
}

constexpr Pick kGeneric{"text-x-generic", QStyle::SP_FileIcon};

// Menu, toolbar, status-bar, tree and tab pictures, by the numbers the windows use.
const QHash<int, Pick>& menuPicks() {
    static const QHash<int, Pick> picks = {
        {0, {"go-up", QStyle::SP_ArrowUp}},
        {1, {"go-down", QStyle::SP_ArrowDown}},
        {2, {"list-add", QStyle::SP_FileDialogNewFolder}},
        {3, {"list-remove", QStyle::SP_DialogDiscardButton}},
        {4, {"edit-delete", QStyle::SP_TrashIcon}},
        {5, {"document-save-as", QStyle::SP_DialogSaveButton}},
        {6, {"document-properties", QStyle::SP_FileDialogDetailedView}},
        {7, {"media-playlist-shuffle", QStyle::SP_BrowserReload}},
        {8, {"accessories-text-editor", QStyle::SP_FileDialogContentsView}},
        {9, {"preferences-system", QStyle::SP_ComputerIcon}},
        {10, {"appointment-new", QStyle::SP_MessageBoxInformation}},
        {12, {"help-browser", QStyle::SP_DialogHelpButton}},
        {17, {"folder-music", QStyle::SP_DirIcon}},
        {18, {"document-properties", QStyle::SP_FileDialogInfoView}},
        {19, {"applications-utilities", QStyle::SP_ComputerIcon}},
        {22, {"network-server", QStyle::SP_DriveNetIcon}},
        {23, {"appointment-soon", QStyle::SP_BrowserReload}},
        {25, {"media-optical", QStyle::SP_DriveCDIcon}},
        {27, {"edit-clear-all", QStyle::SP_DialogResetButton}},
        {32, {"accessories-text-editor", QStyle::SP_FileDialogDetailedView}},
        {36, {"text-x-generic", QStyle::SP_FileIcon}},
        {38, {"media-playback-start", QStyle::SP_MediaPlay}},
        {39, {"view-list", QStyle::SP_FileDialogListView}},
        {41, {"audio-x-generic", QStyle::SP_MediaVolume}},
        {42, {"text-x-generic", QStyle::SP_FileIcon}},
        {43, {"document-open", QStyle::SP_DialogOpenButton}},
        {45, {"preferences-system-windows", QStyle::SP_TitleBarNormalButton}},
        {47, {"dialog-information", QStyle::SP_MessageBoxInformation}},
        {48, {"document-new", QStyle::SP_FileDialogNewFolder}},
        {49, {"accessories-text-editor", QStyle::SP_FileDialogDetailedView}},
        {50, {"edit-delete", QStyle::SP_TrashIcon}},
        {51, {"document-properties", QStyle::SP_FileDialogInfoView}},
        {60, {"media-playlist-shuffle", QStyle::SP_BrowserReload}},
        {61, {"media-playlist-repeat", QStyle::SP_BrowserReload}},
        {62, {"multimedia-volume-control", QStyle::SP_MediaVolume}},
        {63, {"edit-cut", QStyle::SP_MediaSeekForward}},
        {64, {"edit-paste", QStyle::SP_MediaSkipForward}},
        {70, {"audio-input-microphone", QStyle::SP_MediaVolume}},
        {71, {"drive-optical", QStyle::SP_DriveCDIcon}},
        {72, {"media-optical", QStyle::SP_DriveCDIcon}},
        {73, {"media-optical", QStyle::SP_DriveCDIcon}},
        {74, {"edit-select-all", QStyle::SP_DialogApplyButton}},
        {79, {"audio-volume-high", QStyle::SP_MediaVolume}},
        {80, {"go-top", QStyle::SP_ArrowUp}},
        {81, {"go-bottom", QStyle::SP_ArrowDown}},
        {82, {"audio-speakers", QStyle::SP_MediaVolume}},
        {83, {"drive-multidisk", QStyle::SP_DriveCDIcon}},
        {84, {"applications-multimedia", QStyle::SP_MediaPlay}},
    };
    return picks;
}

const QHash<int, Pick>& generalPicks() {
    static const QHash<int, Pick> picks = {
        {10, {"applications-utilities", QStyle::SP_ComputerIcon}},
        {13, {"media-playback-start", QStyle::SP_MediaPlay}},
        {14, {"media-playback-stop", QStyle::SP_MediaStop}},
        {16, {"media-playback-pause", QStyle::SP_MediaPause}},
        {19, {"media-playlist-shuffle", QStyle::SP_BrowserReload}},
        {20, {"multimedia-volume-control", QStyle::SP_MediaVolume}},
        {21, {"media-playlist-repeat", QStyle::SP_BrowserReload}},
        {22, {"edit-cut", QStyle::SP_MediaSeekForward}},
        {23, {"edit-paste", QStyle::SP_MediaSkipForward}},
        {24, {"audio-input-microphone", QStyle::SP_MediaVolume}},
        {25, {"media-optical", QStyle::SP_DriveCDIcon}},
        {26, {"media-optical", QStyle::SP_DriveCDIcon}},
        {27, {"media-optical", QStyle::SP_DriveCDIcon}},
        {28, {"audio-speakers", QStyle::SP_MediaVolume}},
    };
    return picks;
}

QList<QIcon> numbered(const QHash<int, Pick>& picks, int last) {
    QList<QIcon> icons;
    for (int i = 0; i <= last; ++i) icons << pick(picks.value(i, kGeneric));
    return icons;
}

}  // namespace

void InitIconTheme() {
    static bool done = false;
    if (done) return;
    done = true;
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor") ||
        QIcon::fromTheme(QStringLiteral("document-new")).isNull()) {
        QStringList paths = QIcon::themeSearchPaths();
        if (!paths.contains(QStringLiteral("/usr/share/icons"))) paths << QStringLiteral("/usr/share/icons");
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    }
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
}

QIcon NamedIcon(const QString& resourceName) {
    static const QHash<QString, Pick> picks = {
        {QStringLiteral("AAA"), {"multimedia-player", QStyle::SP_MediaPlay}},
        {QStringLiteral("GEARS"), {"preferences-system", QStyle::SP_ComputerIcon}},
        {QStringLiteral("CD_MUSIC"), {"media-optical", QStyle::SP_DriveCDIcon}},
        {QStringLiteral("COLORS"), {"applications-graphics", QStyle::SP_DesktopIcon}},
        {QStringLiteral("CUT"), {"edit-cut", QStyle::SP_MediaSeekForward}},
        {QStringLiteral("DOCUMENT_MUSIC"), {"audio-x-generic", QStyle::SP_FileIcon}},
        {QStringLiteral("DOCUMENT_PULSE"), {"multimedia-volume-control", QStyle::SP_MediaVolume}},
        {QStringLiteral("REPLACE2"), {"media-playlist-shuffle", QStyle::SP_BrowserReload}},
        {QStringLiteral("TEXT_ALIGN_LEFT"), {"format-justify-left", QStyle::SP_FileDialogDetailedView}},
    };
    const auto it = picks.constFind(resourceName.toUpper());
    return it == picks.constEnd() ? QIcon() : pick(*it);
}

QList<QIcon> ImageListIcons(const QString& listName) {
    if (listName == QLatin1String("imgMenu")) return numbered(menuPicks(), 84);
    if (listName == QLatin1String("imgGeneral")) return numbered(generalPicks(), 28);
    if (listName == QLatin1String("imgGrid")) {
        return {checkBoxIcon(false), checkBoxIcon(true), pick(kGeneric),
                pick({"audio-x-generic", QStyle::SP_MediaVolume}), pick({"media-optical", QStyle::SP_DriveCDIcon})};
    }
    return {};
}

}  // namespace platform::ui
