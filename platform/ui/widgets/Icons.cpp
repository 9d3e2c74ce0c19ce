#include "platform/ui/widgets/Icons.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionButton>

#include <functional>

namespace platform::ui {

namespace {

// A picture drawn here, on a square of side `s` pixels.
using Drawing = void (*)(QPainter&, qreal s);

struct Pick {
    const char* themeName;
    QStyle::StandardPixmap fallback;
    Drawing drawing = nullptr;
};

QIcon drawn(Drawing draw) {
    QIcon icon;
    for (const int side : {16, 24, 32, 48}) {
        QPixmap pix(side, side);
        pix.fill(Qt::transparent);
        QPainter painter(&pix);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter, side);
        painter.end();
        icon.addPixmap(pix);
    }
    return icon;
}

QIcon pick(const Pick& p) {
    if (p.drawing) return drawn(p.drawing);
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

// ---- pictures drawn here, where the theme has none that says the command, or only a pale one ----

QPen outline(const QColor& c, qreal s) { return QPen(c, qMax<qreal>(1.0, s / 16.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

void play(QPainter& p, qreal s) {
    QPainterPath path;
    path.moveTo(0.25 * s, 0.14 * s);
    path.lineTo(0.86 * s, 0.5 * s);
    path.lineTo(0.25 * s, 0.86 * s);
    path.closeSubpath();
    p.setPen(outline(QColor(0x1e, 0x7b, 0x1e), s));
    p.setBrush(QColor(0x3c, 0xb3, 0x3c));
    p.drawPath(path);
}

void pause(QPainter& p, qreal s) {
    p.setPen(outline(QColor(0x1f, 0x4e, 0x8c), s));
    p.setBrush(QColor(0x3a, 0x7b, 0xd5));
    p.drawRoundedRect(QRectF(0.2 * s, 0.16 * s, 0.22 * s, 0.68 * s), 0.04 * s, 0.04 * s);
    p.drawRoundedRect(QRectF(0.58 * s, 0.16 * s, 0.22 * s, 0.68 * s), 0.04 * s, 0.04 * s);
}

void stop(QPainter& p, qreal s) {
    p.setPen(outline(QColor(0x8c, 0x1c, 0x1c), s));
    p.setBrush(QColor(0xd6, 0x3a, 0x3a));
    p.drawRoundedRect(QRectF(0.18 * s, 0.18 * s, 0.64 * s, 0.64 * s), 0.08 * s, 0.08 * s);
}

void record(QPainter& p, qreal s) {
    p.setPen(outline(QColor(0x8c, 0x1c, 0x1c), s));
    p.setBrush(QColor(0xe0, 0x2b, 0x2b));
    p.drawEllipse(QRectF(0.16 * s, 0.16 * s, 0.68 * s, 0.68 * s));
}

// A window: its frame, a title bar of `title`, and `body` inside.
void window(QPainter& p, const QRectF& r, qreal s, const QColor& title, const QBrush& body) {
    p.setPen(outline(QColor(0x40, 0x40, 0x40), s));
    p.setBrush(body);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(title);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.25));
}

// Transparent mode (and the view of the windows): a window the background shows through.
void transparentWindow(QPainter& p, qreal s) {
    QPixmap checker(2, 2);
    checker.fill(Qt::white);
    {
        QPainter c(&checker);
        c.fillRect(0, 0, 1, 1, QColor(0xb0, 0xb0, 0xb0));
        c.fillRect(1, 1, 1, 1, QColor(0xb0, 0xb0, 0xb0));
    }
    QBrush body(checker);
    body.setTransform(QTransform::fromScale(s / 8, s / 8));
    window(p, QRectF(0.1 * s, 0.15 * s, 0.8 * s, 0.7 * s), s, QColor(0x3a, 0x7b, 0xd5, 150), body);
}

// On top: a window over another one.
void onTopWindow(QPainter& p, qreal s) {
    window(p, QRectF(0.08 * s, 0.08 * s, 0.55 * s, 0.5 * s), s, QColor(0xa0, 0xa0, 0xa0), Qt::white);
    window(p, QRectF(0.35 * s, 0.38 * s, 0.57 * s, 0.52 * s), s, QColor(0x3a, 0x7b, 0xd5), QColor(0xf4, 0xf4, 0xf4));
}

// Minimise: a window going down to a bar.
void minimiseWindow(QPainter& p, qreal s) {
    window(p, QRectF(0.12 * s, 0.1 * s, 0.76 * s, 0.55 * s), s, QColor(0x3a, 0x7b, 0xd5), Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawRect(QRectF(0.3 * s, 0.78 * s, 0.4 * s, 0.12 * s));
}

// Go to the system tray: a window going down into the corner of the task bar.
void toTray(QPainter& p, qreal s) {
    window(p, QRectF(0.06 * s, 0.06 * s, 0.5 * s, 0.4 * s), s, QColor(0x3a, 0x7b, 0xd5), Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x50, 0x50, 0x50));
    p.drawRect(QRectF(0.04 * s, 0.8 * s, 0.92 * s, 0.16 * s));
    p.setBrush(QColor(0x3c, 0xb3, 0x3c));
    p.drawRect(QRectF(0.76 * s, 0.83 * s, 0.14 * s, 0.1 * s));
    p.setPen(outline(QColor(0x1e, 0x7b, 0x1e), s * 1.6));
    p.drawLine(QPointF(0.5 * s, 0.45 * s), QPointF(0.8 * s, 0.72 * s));
    p.drawLine(QPointF(0.8 * s, 0.72 * s), QPointF(0.8 * s, 0.55 * s));
    p.drawLine(QPointF(0.8 * s, 0.72 * s), QPointF(0.63 * s, 0.72 * s));
}

// Speech: a speech balloon with the lines of a text.
void speech(QPainter& p, qreal s) {
    QPainterPath balloon;
    balloon.addRoundedRect(QRectF(0.06 * s, 0.1 * s, 0.88 * s, 0.6 * s), 0.14 * s, 0.14 * s);
    QPainterPath tail;
    tail.moveTo(0.25 * s, 0.6 * s);
    tail.lineTo(0.2 * s, 0.92 * s);
    tail.lineTo(0.48 * s, 0.66 * s);
    tail.closeSubpath();
    p.setPen(outline(QColor(0x1f, 0x4e, 0x8c), s));
    p.setBrush(QColor(0x3a, 0x7b, 0xd5));
    p.drawPath(balloon.united(tail));
    p.setPen(outline(Qt::white, s * 1.3));
    for (const qreal y : {0.28, 0.4, 0.52}) p.drawLine(QPointF(0.22 * s, y * s), QPointF((y > 0.5 ? 0.58 : 0.78) * s, y * s));
}

// The analyser: a waveform on a screen.
void waveform(QPainter& p, qreal s) {
    p.setPen(outline(QColor(0x30, 0x30, 0x30), s));
    p.setBrush(QColor(0x20, 0x28, 0x30));
    p.drawRoundedRect(QRectF(0.06 * s, 0.14 * s, 0.88 * s, 0.72 * s), 0.06 * s, 0.06 * s);
    QPainterPath wave;
    const qreal heights[] = {0.0, 0.12, -0.2, 0.28, -0.26, 0.14, -0.08, 0.0};
    for (int i = 0; i < 8; ++i) {
        const QPointF pt((0.12 + i * 0.108) * s, (0.5 - heights[i]) * s);
        i == 0 ? wave.moveTo(pt) : wave.lineTo(pt);
    }
    p.setPen(outline(QColor(0x5c, 0xe0, 0x5c), s));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
}

// Tags: a label tag with its hole.
void tag(QPainter& p, qreal s) {
    QPainterPath shape;
    shape.moveTo(0.08 * s, 0.5 * s);
    shape.lineTo(0.32 * s, 0.2 * s);
    shape.lineTo(0.92 * s, 0.2 * s);
    shape.lineTo(0.92 * s, 0.8 * s);
    shape.lineTo(0.32 * s, 0.8 * s);
    shape.closeSubpath();
    p.setPen(outline(QColor(0x8a, 0x6d, 0x10), s));
    p.setBrush(QColor(0xf5, 0xc8, 0x3b));
    p.drawPath(shape);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(0.3 * s, 0.5 * s), 0.07 * s, 0.07 * s);
    p.setPen(outline(QColor(0x8a, 0x6d, 0x10), s));
    p.drawLine(QPointF(0.48 * s, 0.4 * s), QPointF(0.8 * s, 0.4 * s));
    p.drawLine(QPointF(0.48 * s, 0.6 * s), QPointF(0.72 * s, 0.6 * s));
}

// Conversion: one file becoming another.
void convert(QPainter& p, qreal s) {
    p.setPen(outline(QColor(0x40, 0x40, 0x40), s));
    p.setBrush(QColor(0x3a, 0x7b, 0xd5));
    p.drawRect(QRectF(0.06 * s, 0.3 * s, 0.28 * s, 0.4 * s));
    p.setBrush(QColor(0x3c, 0xb3, 0x3c));
    p.drawRect(QRectF(0.66 * s, 0.3 * s, 0.28 * s, 0.4 * s));
    p.setPen(outline(QColor(0x30, 0x30, 0x30), s * 1.4));
    p.drawLine(QPointF(0.38 * s, 0.5 * s), QPointF(0.6 * s, 0.5 * s));
    p.drawLine(QPointF(0.6 * s, 0.5 * s), QPointF(0.52 * s, 0.42 * s));
    p.drawLine(QPointF(0.6 * s, 0.5 * s), QPointF(0.52 * s, 0.58 * s));
}

// The joiner: two pieces made one.
void join(QPainter& p, qreal s) {
    p.setPen(outline(QColor(0x40, 0x40, 0x40), s));
    p.setBrush(QColor(0x3a, 0x7b, 0xd5));
    p.drawRect(QRectF(0.08 * s, 0.3 * s, 0.42 * s, 0.4 * s));
    p.setBrush(QColor(0x3c, 0xb3, 0x3c));
    p.drawRect(QRectF(0.5 * s, 0.3 * s, 0.42 * s, 0.4 * s));
}

constexpr Pick kGeneric{"text-x-generic", QStyle::SP_FileIcon};
constexpr Pick kPlay{"", QStyle::SP_MediaPlay, play};
constexpr Pick kPause{"", QStyle::SP_MediaPause, pause};
constexpr Pick kStop{"", QStyle::SP_MediaStop, stop};
constexpr Pick kRecord{"", QStyle::SP_DialogYesButton, record};
constexpr Pick kSpeech{"", QStyle::SP_MediaVolume, speech};
constexpr Pick kConvert{"", QStyle::SP_BrowserReload, convert};
constexpr Pick kJoin{"", QStyle::SP_MediaSkipForward, join};
constexpr Pick kWaveform{"", QStyle::SP_MediaVolume, waveform};
constexpr Pick kTag{"", QStyle::SP_FileDialogInfoView, tag};
constexpr Pick kDisc{"media-optical", QStyle::SP_DriveCDIcon};

// Menu, toolbar, status-bar, tree and tab pictures, by the numbers the windows use. Where two
// commands share a number, the picture says the one this edition shows.
const QHash<int, Pick>& menuPicks() {
    static const QHash<int, Pick> picks = {
        {0, {"go-up", QStyle::SP_ArrowUp}},                          // Move Up
        {1, {"go-down", QStyle::SP_ArrowDown}},                      // Move Down
        {2, {"list-add", QStyle::SP_FileDialogNewFolder}},           // Add Files
        {3, {"list-remove", QStyle::SP_DialogDiscardButton}},        // Remove Item
        {4, {"folder-open", QStyle::SP_DirOpenIcon}},                // Open Destination Folder, Add Directories
        {5, {"document-save-as", QStyle::SP_DialogSaveButton}},      // Save As
        {6, kTag},                                                   // MP3 Tags Editor, the ID3 Tags page
        {7, kConvert},                                               // the converter's settings
        {8, {"accessories-text-editor", QStyle::SP_FileDialogContentsView}},  // Notes
        {9, {"preferences-system", QStyle::SP_ComputerIcon}},        // Options, General
        {10, {"appointment-soon", QStyle::SP_MessageBoxInformation}},  // Events
        {11, {"", QStyle::SP_TitleBarNormalButton, transparentWindow}},  // Transparent, View
        {12, {"help-browser", QStyle::SP_DialogHelpButton}},         // Help Topics
        {17, {"folder-music", QStyle::SP_DirIcon}},                  // Items Lists
        {18, kTag},                                                  // ID3 Tags
        {19, {"applications-utilities", QStyle::SP_ComputerIcon}},   // Tools
        {22, {"help-about", QStyle::SP_MessageBoxInformation}},      // About
        {23, {"appointment-soon", QStyle::SP_BrowserReload}},        // Range To Process
        {25, kDisc},                                                 // Audio CD Ripper, a CD drive
        {27, {"edit-clear-all", QStyle::SP_DialogResetButton}},      // Remove All
        {32, {"accessories-text-editor", QStyle::SP_FileDialogDetailedView}},  // Edit
        {36, {"text-x-generic", QStyle::SP_FileIcon}},               // Log
        {38, kPlay},                                                 // System Player, "Playing"
        {39, {"view-list", QStyle::SP_FileDialogListView}},          // Items List, Item Information
        {40, kStop},                                                 // the analyser's Stop
        {41, kStop},                                                 // Text To Speech's Stop
        {42, {"audio-x-generic", QStyle::SP_FileIcon}},              // an items list
        {43, {"document-open", QStyle::SP_DialogOpenButton}},        // the selected items list
        {45, {"preferences-system-windows", QStyle::SP_TitleBarNormalButton}},  // Mode
        {47, {"dialog-information", QStyle::SP_MessageBoxInformation}},  // "Ready."
        {48, {"document-new", QStyle::SP_FileDialogNewFolder}},      // New Items List
        {49, {"accessories-text-editor", QStyle::SP_FileDialogDetailedView}},  // Rename Items List
        {50, {"edit-delete", QStyle::SP_TrashIcon}},                 // Remove Items List
        {51, {"document-properties", QStyle::SP_FileDialogInfoView}},  // Items List Properties
        {53, {"", QStyle::SP_TitleBarShadeButton, onTopWindow}},     // On Top
        {55, kPlay},                                                 // the analyser's Play
        {59, {"preferences-other", QStyle::SP_FileDialogDetailedView}},  // Advanced
        {60, kConvert},                                              // Audio Converter
        {61, kConvert},                                              // ACM Converter
        {62, kWaveform},                                             // Audio Analyser
        {63, {"edit-cut", QStyle::SP_MediaSeekForward}},             // Audio Splitter
        {64, kJoin},                                                 // Audio Joiner
        {67, kPause},                                                // the analyser's Pause
        {68, {"zoom-in", QStyle::SP_FileDialogContentsView}},        // Zoom
        {70, {"media-record", QStyle::SP_DialogYesButton}},          // Audio Recorder
        {71, kDisc},                                                 // Audio CDs
        {72, kDisc},                                                 // MP3 and WMA CD Maker
        {73, kDisc},                                                 // Audio CD Maker
        {74, {"edit-select-all", QStyle::SP_DialogApplyButton}},     // Mark/Unmark All
        {76, {"", QStyle::SP_TitleBarMinButton, minimiseWindow}},    // Minimize
        {77, {"", QStyle::SP_ArrowDown, toTray}},                    // Go to SysTray
        {78, {"application-exit", QStyle::SP_DialogCloseButton}},    // Exit
        {79, {"audio-volume-high", QStyle::SP_MediaVolume}},         // Master Volume
        {80, {"go-top", QStyle::SP_ArrowUp}},                        // Move To First
        {81, {"go-bottom", QStyle::SP_ArrowDown}},                   // Move To Last
        {82, kSpeech},                                               // Text To Speech
        {83, {"drive-multidisk", QStyle::SP_DriveCDIcon}},           // Audio CD Duplicator
        {84, kSpeech},                                               // Say It
    };
    return picks;
}

// The player toolbar's pictures.
const QHash<int, Pick>& generalPicks() {
    static const QHash<int, Pick> picks = {
        {10, {"applications-utilities", QStyle::SP_ComputerIcon}},   // Tools
        {13, kPlay},
        {14, kStop},
        {16, kPause},
        {19, kConvert},
        {20, kWaveform},
        {21, kConvert},
        {22, {"edit-cut", QStyle::SP_MediaSeekForward}},
        {23, kJoin},
        {24, {"media-record", QStyle::SP_DialogYesButton}},
        {25, kDisc},
        {26, kDisc},
        {27, kDisc},
        {28, kSpeech},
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

QIcon MediaIcon(MediaButton button) {
    switch (button) {
    case MediaButton::Play: return pick(kPlay);
    case MediaButton::Pause: return pick(kPause);
    case MediaButton::Stop: return pick(kStop);
    case MediaButton::Record: return pick(kRecord);
    }
    return {};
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
