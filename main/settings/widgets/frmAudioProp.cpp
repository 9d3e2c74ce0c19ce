/*
 * Builds the Audio Format dialog's widgets in twips and binds each one to a model of the
 * AudioFormatDialog it owns, which holds the dialog's state and rules. The tab control and slider
 * are created first because the logic is constructed over them. Then come the title strip and the
 * buttons, then the pages, then Load. Only after that are the pages placed over the tabs, and
 * TabClick shows the selected tab's page. OK, Exit and Escape all end in closeEvent, where the
 * logic's Unload decides between unloading and hiding.
 */
#include "main/settings/widgets/frmAudioProp.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "controls/gui/widgets/cTabControl.h"
#include "controls/gui/widgets/cValueControls.h"
#include "main/core/widgets/mdlSetFormIcon32.h"
#include "platform/ui/Twips.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

using namespace platform::ui;
using controls::gui::bind;
using controls::gui::bindAutoSize;

// The form holder that SettingsViews loads on demand and asks for the logic.
platform::ui::Form<frmAudioProp> g_frmAudioProp;

frmAudioProp::frmAudioProp() {
    setWindowTitle(QStringLiteral("Audio Format"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Size is given in twips with a fixed single border, so the user cannot resize the dialog.
    SetFormSize(this, 7800, 5730, FormBorder::FixedSingle);
    setFont(FormFont(QStringLiteral("Tahoma"), 8.25));

    m_tabs = new controls::gui::cTabControl(this);
    m_tabs->setObjectName(QStringLiteral("cTabControl1"));
    m_tabs->Move(120, 600, 7560, 4515);
    m_slider = new controls::gui::cSlider(this);
    m_slider->setObjectName(QStringLiteral("sldOGG"));
    m_logic = std::make_unique<AudioFormatDialog>(*m_tabs, *m_slider);
    AudioFormatDialog& l = *m_logic;
    l.window = this;

    auto* picTitle = new QWidget(this);
    Place(picTitle, 0, 0, 7800, 495);
    m_lblTitle = MakeLabel(picTitle, QString(), 120, 120);
    m_lblTitle->setFont(FormFont(QStringLiteral("Tahoma"), 9.75, true));
    m_lblFormatDesc = MakeLabel(picTitle, QString(), 1200, 135);
    // Binding the dialog itself to the Form model lets the logic set the window's colour and
    // picture through the model.
    bind(static_cast<QWidget*>(this), l.Form);
    bind(picTitle, l.picTitle);
    bindAutoSize(m_lblTitle, l.lblTitle);
    bindAutoSize(m_lblFormatDesc, l.lblFormatDesc);
    // The description stands 80 twips right of the title, whatever the title's width.
    const auto titleChanged = l.lblTitle.onChanged;
    l.lblTitle.onChanged = [this, titleChanged] {
        titleChanged();
        placeDescription();
    };

    auto* cmdOK = MakeButton(this, QStringLiteral("OK"), 5130, 5235, 1215, 375);
    cmdOK->setFont(FormFont(QStringLiteral("Tahoma"), 8.25, true));
    cmdOK->setDefault(true);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    auto* cmdExit = MakeButton(this, QStringLiteral("Exit"), 6465, 5235, 1215, 375);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // When the logic's OK answers false, nothing closes and the dialog stays open with its
        // edits.
        if (m_logic->OK()) close();
    });
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });
    connect(m_tabs, &controls::gui::cTabControl::TabClick, this, [this] { m_logic->TabClick(); });

    mdlSetFormIcon32::SetFormIcon(this, QStringLiteral("DOCUMENT_PULSE"), false);
    // Centred on the primary screen's available area; with no primary screen the position is left
    // to Qt.
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    // Pages are built before Load, so the models that Load fills are already bound to their
    // widgets.
    buildPages();
    l.Load();
    // Each page covers the tab control's client area (known once the tabs are in), reaching
    // 50 twips further left.
    for (QWidget* p : m_pages)
        Place(p, m_tabs->ClientLeft() - 50, m_tabs->ClientTop(), m_tabs->ClientWidth() + 50, m_tabs->ClientHeight());
    // Runs once the pages are in place, so the selected tab's page shows at its final position.
    l.TabClick();
}

frmAudioProp::~frmAudioProp() { platform::ui::DeleteChildViews(this); }

void frmAudioProp::placeDescription() {
    // With a title at x 8 and width 100 pixels at 96 DPI (15 twips per pixel), 80 twips is about 5
    // pixels, putting the description at x 113, one pixel lower than the title.
    m_lblFormatDesc->move(m_lblTitle->x() + m_lblTitle->width() + TwipsToPixels(80), m_lblTitle->y() + 1);
}

void frmAudioProp::buildPages() {
    AudioFormatDialog& l = *m_logic;
    // Each page is a child of the dialog, not of the tab control, and is collected in m_pages so
    // the constructor can place every page after Load.
    const auto page = [this](controls::gui::PictureBoxModel& model) {
        auto* p = new QWidget(this);
        bind(p, model);
        m_pages << p;
        return p;
    };
    // Each control bound to its model, under the program's name for it.
    const auto list = [](QWidget* parent, controls::gui::ComboBoxModel& model, const char* name, double left, double top,
                         double width) {
        QComboBox* c = MakeComboBox(parent, left, top, width);
        c->setObjectName(QLatin1String(name));
        bind(c, model);
    };
    const auto check = [](QWidget* parent, controls::gui::CheckBoxModel& model, const char* name, const QString& caption,
                          double left, double top, double width) {
        QCheckBox* c = MakeCheckBox(parent, caption, left, top, width);
        c->setObjectName(QLatin1String(name));
        bind(c, model);
    };

    QWidget* wav = page(l.froToWAV);
    MakeLabel(wav, QStringLiteral("Samples:"), 240, 300);
    list(wav, l.cboSamplesWAV, "cboSamplesWAV", 1440, 255, 1815);
    MakeLabel(wav, QStringLiteral("Bitrate:"), 240, 780);
    list(wav, l.cboBitrateWAV, "cboBitrateWAV", 1440, 735, 1815);
    MakeLabel(wav, QStringLiteral("Channels:"), 240, 1260);
    list(wav, l.cboChannelsWAV, "cboChannelsWAV", 1440, 1215, 1815);

    QWidget* acm = page(l.froToACM);
    check(acm, l.chkBestAccordToSource, "chkBestAccordToSource", QStringLiteral("Get recommended codecs according to source file format."), 240,
          240, 6600);
    MakeLabel(acm, QStringLiteral("Target ACM Tag:"), 240, 765);
    list(acm, l.cboTags, "cboTags", 2040, 720, 4815);
    MakeLabel(acm, QStringLiteral("Target ACM Format:"), 240, 1245);
    list(acm, l.cboFormats, "cboFormats", 2040, 1200, 4815);

    QWidget* mp3 = page(l.froToMP3);
    MakeLabel(mp3, QStringLiteral("Bitrate:"), 240, 285);
    list(mp3, l.cboMP3Bitrate, "cboMP3Bitrate", 1320, 240, 1335);
    MakeLabel(mp3, QStringLiteral("Quality:"), 240, 705);
    list(mp3, l.cboMP3Quality, "cboMP3Quality", 1320, 660, 1335);
    MakeLabel(mp3, QStringLiteral("Samplerate:"), 3000, 285);
    list(mp3, l.cboMP3Samplerate, "cboMP3Samplerate", 4200, 240, 1335);
    MakeLabel(mp3, QStringLiteral("Mode:"), 3000, 705);
    list(mp3, l.cboMP3Mode, "cboMP3Mode", 4200, 660, 2775);
    QLabel* advancedLink = MakeLabel(mp3, l.lblMP3Advanced.Caption(), 240, 1140);
    // The model's tool tip is read before makeLink and written back after it, so the link keeps
    // the tool tip the model had before.
    const QString tip = l.lblMP3Advanced.ToolTipText();
    controls::gui::makeLink(advancedLink, l.lblMP3Advanced);
    l.lblMP3Advanced.setToolTipText(tip);
    bindAutoSize(advancedLink, l.lblMP3Advanced);
    // The advanced group sits on the MP3 page as a panel bound to picMP3Advanced, so that model's
    // visibility governs every control in the group at once.
    auto* advanced = new QWidget(mp3);
    Place(advanced, 120, 1440, 7080, 2160);
    bind(advanced, l.picMP3Advanced);
    check(advanced, l.chkMP3ErrorProtect, "chkMP3ErrorProtect", QStringLiteral("Error Protection"), 120, 60, 1935);
    check(advanced, l.chkMP3Original, "chkMP3Original", QStringLiteral("Original"), 120, 360, 1935);
    check(advanced, l.chkMP3Copyright, "chkMP3Copyright", QStringLiteral("Copyright"), 120, 660, 1935);
    check(advanced, l.chkMP3StrictISO, "chkMP3StrictISO", QStringLiteral("ISO Encoding"), 120, 960, 1935);
    check(advanced, l.chkMP3VBR, "chkMP3VBR", QStringLiteral("VBR Mode"), 120, 1260, 1935);
    MakeLabel(advanced, QStringLiteral("VBR Quality:"), 2160, 105);
    list(advanced, l.cboMP3VBRQuality, "cboMP3VBRQuality", 3600, 60, 1095);
    MakeLabel(advanced, QStringLiteral("Min VBR Bitrate:"), 2160, 525);
    list(advanced, l.cboMP3MinBitrate, "cboMP3MinBitrate", 3600, 480, 1095);
    MakeLabel(advanced, QStringLiteral("Max VBR Bitrate:"), 2160, 945);
    list(advanced, l.cboMP3MaxBitrate, "cboMP3MaxBitrate", 3600, 900, 1095);
    check(advanced, l.chkMP3VBRTag, "chkMP3VBRTag", QStringLiteral("Write VBR Tag"), 4875, 60, 2130);
    check(advanced, l.chkMP3VBRForceMinBitrate, "chkMP3VBRForceMinBitrate", QStringLiteral("VBR Force Min Bitrate"), 4875, 360, 2130);
    check(advanced, l.chkMP3ABR, "chkMP3ABR", QStringLiteral("ABR (Instead of VBR)"), 2160, 1380, 2295);
    list(advanced, l.cboMP3ABRBitrate, "cboMP3ABRBitrate", 4530, 1335, 1095);

    QWidget* wma = page(l.froToWMA);
    MakeLabel(wma, QStringLiteral("Codec:"), 240, 300);
    list(wma, l.cboWMACodecs, "cboWMACodecs", 1080, 255, 5700);
    MakeLabel(wma, QStringLiteral("Format:"), 240, 780);
    list(wma, l.cboWMAFormat, "cboWMAFormat", 1080, 735, 5700);

    QWidget* ogg = page(l.froToOGG);
    bind(MakeOptionButton(ogg, QStringLiteral("Quality:"), 240, 300, 1095), l.ptnQualityOGG);
    bindAutoSize(MakeLabel(ogg, QString(), 1440, 330), l.lblSensitivityVal);
    // The slider was made without a page because the logic needed it first; it is moved onto the
    // OGG page here and shown again, since a widget given a new parent becomes hidden.
    m_slider->setParent(ogg);
    m_slider->Move(240, 660, 6615, 435);
    m_slider->show();
    // Each change of the slider is passed to the logic, which reads its value.
    connect(m_slider, &controls::gui::cSlider::Change, this, [this] { m_logic->SliderScrolled(); });
    bind(MakeOptionButton(ogg, QStringLiteral("Bitrate:"), 240, 1320, 1095), l.optOggBit);
    list(ogg, l.cboOggBitNom, "cboOggBitNom", 1440, 1275, 1335);

    QWidget* ape = page(l.froToAPE);
    MakeLabel(ape, QStringLiteral("APE Level:"), 240, 300);
    list(ape, l.cboAPELevel, "cboAPELevel", 1440, 255, 1815);
}

void frmAudioProp::SelectFormat(const QString& formatText) { m_logic->SelectFormat(formatText); }

void frmAudioProp::closeEvent(QCloseEvent* e) {
    // Until the program exits, closing only hides the dialog with everything it shows.
    CloseOrHide(this, e, m_logic->Unload());
}

// Escape and other rejects go through close, so they pass closeEvent and the logic's Unload
// instead of QDialog's plain hide.
void frmAudioProp::reject() { close(); }
