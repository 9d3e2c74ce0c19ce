/*
 * Builds the modal Audio Recorder dialog around a MicRecorderWindow, which takes the level meter,
 * the position slider and the current list. The constructor makes the meter, the slider and two
 * timers before the logic. It then gives the logic callbacks to start and stop the timers and to
 * unload the window, and sends each timer tick to the logic. Each widget is bound to a model field
 * and each click to a logic method. After Load, the meter and slider take the colours, skin and
 * picture that Load set. closeEvent runs the logic's Unload at most once, while Exit and Escape
 * both unload through g_frmMicRecorder.
 */
#include "main/speech_tools/widgets/frmMicRecorder.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "controls/gui/widgets/cStatusBar.h"
#include "controls/gui/widgets/cValueControls.h"
#include "main/core/CommandRegistry.h"
#include "main/core/widgets/FormPieces.h"
#include "platform/ui/widgets/FormLayout.h"
#include "platform/ui/widgets/Icons.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

using namespace platform::ui;
using controls::gui::bind;

// The constructor needs the list, so registerMicRecorder gives this holder a factory rather than a
// default construction.
platform::ui::Form<frmMicRecorder> g_frmMicRecorder;

namespace {

// A button with a picture and a tool tip instead of a caption.
QPushButton* pictureButton(QWidget* form, const char* name, platform::ui::MediaButton picture, const QString& tip,
                           double left, double top) {
    // Every picture button has the same 555 by 435 size and an empty caption.
    QPushButton* b = MakeButton(form, QString(), left, top, 555, 435);
    b->setObjectName(QLatin1String(name));
    b->setIcon(platform::ui::MediaIcon(picture));
    b->setIconSize(QSize(16, 16));
    b->setToolTip(tip);
    return b;
}

QLabel* section(QWidget* form, const QString& caption, double left, double top) {
    QLabel* l = MakeLabel(form, caption, left, top);
    l->setFont(FormFont(QStringLiteral("Tahoma"), 8.25, true));
    // adjustSize runs after the bold font is set, so the label is sized to the wider bold text.
    l->adjustSize();
    return l;
}

}  // namespace

frmMicRecorder::frmMicRecorder(CurrentList& list) {
    setWindowTitle(QStringLiteral("Audio Recorder"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    SetFormSize(this, 7380, 7425, FormBorder::FixedSingle);
    setFont(FormFont(QStringLiteral("Tahoma"), 8.25));
    const QList<QIcon> menuIcons = ImageListIcons(QStringLiteral("imgMenu"));
    // QList::value gives an empty icon when the index is out of range, so a short image list
    // leaves the window without an icon rather than failing.
    setWindowIcon(menuIcons.value(70));

    // The meter and slider must exist before m_logic, which holds references to both.
    m_meter = new controls::gui::cProgressBar(this);
    m_meter->setObjectName(QStringLiteral("prgMeter"));
    m_slider = new controls::gui::cSlider(this);
    m_slider->setObjectName(QStringLiteral("cSlider1"));
    m_tmrRec = new QTimer(this);
    // The recording clock ticks every second. The slider timer ticks every 100 ms.
    m_tmrRec->setInterval(1000);
    m_tmSlider = new QTimer(this);
    m_tmSlider->setInterval(100);
    m_logic = std::make_unique<MicRecorderWindow>(*m_meter, *m_slider, list);
    MicRecorderWindow& l = *m_logic;
    l.window = this;
    // The logic starts and stops the timers only through these callbacks. It never sees the QTimer
    // objects.
    l.setRecTimer = [this](bool on) { on ? m_tmrRec->start() : m_tmrRec->stop(); };
    l.setSliderTimer = [this](bool on) { on ? m_tmSlider->start() : m_tmSlider->stop(); };
    l.unloadWindow = [] { g_frmMicRecorder.Unload(); };
    connect(m_tmrRec, &QTimer::timeout, this, [this] { m_logic->RecTimerTick(); });
    connect(m_tmSlider, &QTimer::timeout, this, [this] { m_logic->SliderTimerTick(); });
    bind(static_cast<QWidget*>(this), l.Form);

    formpieces::titleStrip(this, l.picTitle, l.lblTitle, 7380);

    MakeLabel(this, QStringLiteral("Devices:"), 240, 660);
    formpieces::list(this, l.cboDevices, "cboDevices", 240, 900, 6900);
    formpieces::textBox(this, l.txtAudioFile, "txtAudioFile", QStringLiteral("Destination Wave File:"), 240, 1380, 6375);
    QPushButton* cmdPath = MakeButton(this, QStringLiteral("..."), 6720, 1620, 420, 315);
    cmdPath->setObjectName(QStringLiteral("cmdPath"));
    connect(cmdPath, &QPushButton::clicked, this, [this] { m_logic->ChoosePath(); });

    // The recorder: the format on the left, the buttons, the clock and the meter on the right.
    section(this, QStringLiteral("Recorder:"), 240, 2160);
    MakeLabel(this, QStringLiteral("Bits per sample:"), 240, 2565);
    formpieces::list(this, l.cboBitPerSample, "cboBitPerSample", 1920, 2520, 1215);
    MakeLabel(this, QStringLiteral("Samples per second:"), 240, 2985);
    formpieces::list(this, l.cboSamplesPerSec, "cboSamplesPerSec", 1920, 2940, 1215);
    MakeLabel(this, QStringLiteral("Channels:"), 240, 3405);
    formpieces::list(this, l.cboChannels, "cboChannels", 1920, 3360, 1215);

    QPushButton* cmdRecord = pictureButton(this, "cmdRecord", platform::ui::MediaButton::Record,
                                           QStringLiteral("Record"), 3600, 2520);
    // The model is given the same tip as the picture button before the two are bound.
    l.cmdRecord.setToolTipText(QStringLiteral("Record"));
    bind(cmdRecord, l.cmdRecord);
    // Unlike Record, the stop button has no model: it is always enabled and only forwards its
    // click.
    QPushButton* cmdStopRec = pictureButton(this, "cmdStopRec", platform::ui::MediaButton::Stop,
                                            QStringLiteral("Stop"), 4245, 2520);
    QLabel* recTime = MakeLabel(this, QString(), 5040, 2640);
    recTime->setObjectName(QStringLiteral("lblRecTime"));
    controls::gui::bindAutoSize(recTime, l.lblRecTime);
    MakeLabel(this, QStringLiteral("/"), 5760, 2640);
    // This limit text is fixed and is not bound to any model.
    QLabel* limit = MakeLabel(this, QStringLiteral("0:00:30"), 6000, 2640);
    limit->setObjectName(QStringLiteral("Label6"));
    QPushButton* cmdPauseIn = MakeButton(this, QStringLiteral("Pause Record"), 3600, 3075, 1710, 375);
    QPushButton* cmdUnPauseIn = MakeButton(this, QStringLiteral("Unpause Record"), 5430, 3075, 1710, 375);
    m_meter->Move(3600, 3555, 3540, 255);
    // The clicks are connected after all four buttons exist, each to its own logic method.
    connect(cmdRecord, &QPushButton::clicked, this, [this] { m_logic->Record(); });
    connect(cmdStopRec, &QPushButton::clicked, this, [this] { m_logic->StopRecording(); });
    connect(cmdPauseIn, &QPushButton::clicked, this, [this] { m_logic->PauseRecording(); });
    connect(cmdUnPauseIn, &QPushButton::clicked, this, [this] { m_logic->ResumeRecording(); });

    // The player: its buttons, the position slider and the two times under it.
    section(this, QStringLiteral("Player:"), 240, 4080);
    QPushButton* cmdPlay = pictureButton(this, "cmdPlay", platform::ui::MediaButton::Play,
                                         QStringLiteral("Play"), 240, 4440);
    QPushButton* cmdStop = pictureButton(this, "cmdStop", platform::ui::MediaButton::Stop,
                                         QStringLiteral("Stop"), 885, 4440);
    QPushButton* cmdPauseOut = MakeButton(this, QStringLiteral("Pause Play"), 1680, 4470, 1455, 375);
    QPushButton* cmdUnPauseOut = MakeButton(this, QStringLiteral("Unpause Play"), 3240, 4470, 1455, 375);
    // The slider spans 240 to 7140. The total-length label below is right-aligned in a box ending
    // at 6240 + 900 = 7140, the same right edge.
    m_slider->Move(240, 5055, 6900, 375);
    QLabel* position = MakeLabel(this, QString(), 240, 5490);
    position->setObjectName(QStringLiteral("lblCurrentPositionSec"));
    controls::gui::bindAutoSize(position, l.lblCurrentPositionSec);
    QLabel* total = MakeLabel(this, QString(), 6240, 5490, 900, 195);
    total->setObjectName(QStringLiteral("lbTotalLengthSec"));
    // The total length stays flush with the slider's right end whatever its width.
    total->setAlignment(Qt::AlignRight | Qt::AlignTop);
    bind(total, l.lbTotalLengthSec);
    connect(cmdPlay, &QPushButton::clicked, this, [this] { m_logic->Play(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { m_logic->StopPlaying(); });
    connect(cmdPauseOut, &QPushButton::clicked, this, [this] { m_logic->PausePlaying(); });
    connect(cmdUnPauseOut, &QPushButton::clicked, this, [this] { m_logic->ResumePlaying(); });

    QPushButton* cmdAdd = MakeButton(this, QStringLiteral("Add"), 4440, 6360, 1275, 375);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setFont(FormFont(QStringLiteral("Tahoma"), 8.25, true));
    QPushButton* cmdExit = MakeButton(this, QStringLiteral("Exit"), 5865, 6360, 1275, 375);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    connect(cmdAdd, &QPushButton::clicked, this, [this] { m_logic->Add(); });
    // Exit goes through the holder's Unload rather than close(), as Escape does in reject.
    connect(cmdExit, &QPushButton::clicked, this, [] { g_frmMicRecorder.Unload(); });

    // The status bar along the bottom, with the notice strip lying on it.
    auto* status = new controls::gui::cStatusBar(this);
    status->setObjectName(QStringLiteral("cStatusBar1"));
    status->Move(0, 7065, 7380, 360);
    auto* notice = new QWidget(this);
    notice->setObjectName(QStringLiteral("Picture1"));
    Place(notice, 60, 7120, 7335, 255);
    // The link label starts with the model's caption so it has a size before it is bound.
    QLabel* link = MakeLabel(notice, l.lblNoticParameters.Caption(), 0, 15);
    link->setObjectName(QStringLiteral("lblNoticParameters"));
    // The tip is read before makeLink and written back after it, so the model keeps the tip it
    // had.
    const QString tip = l.lblNoticParameters.ToolTipText();
    controls::gui::makeLink(link, l.lblNoticParameters);
    l.lblNoticParameters.setToolTipText(tip);
    controls::gui::bindAutoSize(link, l.lblNoticParameters);
    QLabel* label7 = MakeLabel(notice, QStringLiteral(" - Record a sound without limitation to: MP3/WMA/WAV/OGG/APE .."), 0, 15);
    label7->setObjectName(QStringLiteral("Label7"));
    // In Qt, right() is left + width - 1, so adding 1 puts Label7 directly after the link on the
    // same baseline.
    label7->move(link->geometry().right() + 1, link->y());

    // The event log lies below the window's edge, out of sight.
    auto* log = new QPlainTextEdit(this);
    log->setObjectName(QStringLiteral("txtResults"));
    log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Top 7680 is below the form's height of 7425, which is what keeps the log out of view.
    Place(log, 360, 7680, 6615, 1455);
    bind(log, l.txtResults);
    // After every change the caret goes to the end, keeping the last line in view.
    const auto logChanged = l.txtResults.onChanged;
    l.txtResults.onChanged = [log, logChanged] {
        logChanged();
        log->moveCursor(QTextCursor::End);
    };

    // No button answers the Enter key: the window has no default button.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    // The window is centred on the primary screen. With no screen, it stays where Qt puts it.
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    l.Load();
    // A negative colour means none was loaded, so the control keeps its own. An empty picture is
    // skipped in the same way, but the skin name is always copied.
    if (l.MeterBarColour >= 0) m_meter->setBarColour(l.MeterBarColour);
    m_meter->SkinName = l.MeterSkinName;
    if (!l.MeterPicture.isEmpty()) m_meter->setPicture(l.MeterPicture);
    if (l.SliderBackColour >= 0) m_slider->setBackColour(l.SliderBackColour);
}

frmMicRecorder::~frmMicRecorder() {
    // Both timers stop first, so no tick calls into m_logic while the dialog is torn down.
    m_tmrRec->stop();
    m_tmSlider->stop();
    platform::ui::DeleteChildViews(this);
}

void frmMicRecorder::closeEvent(QCloseEvent* e) {
    // Close can reach this handler more than once. The flag lets the logic's Unload run only the
    // first time. The close itself is never refused.
    if (!m_unloaded) {
        m_unloaded = true;
        m_logic->Unload();
    }
    e->accept();
}

// Escape unloads the same way Exit does.
void frmMicRecorder::reject() { g_frmMicRecorder.Unload(); }

void registerMicRecorder(CurrentList& list, OwnerWindow& owner) {
    // The factory holds `list` by reference, so the list must outlive every window the factory
    // makes.
    g_frmMicRecorder.setFactory([&list] { return new frmMicRecorder(list); });
    commands::ToolWindow window;
    window.open = [&owner](const commands::ToolJob&) {
        // The window is shown modal over the owner.
        g_frmMicRecorder.Show(vbModal, owner.Window());
        return commands::ToolOutcome::done();
    };
    commands::RegisterTool(QStringLiteral("Audio Recorder"), std::move(window));
}
