/*
 * Builds the Options dialog's widgets and binds each one to a model in the OptionsDialog that the
 * dialog's events are forwarded to. The tree and its image list are made first, because
 * OptionsDialog is constructed on the tree. After them come the title strip and five pages, each
 * filled by its own member function on one shared rectangle right of the tree, and then OK and
 * Cancel. Button clicks and tree events go straight to the logic, and Load runs once every control
 * exists. Closing passes through closeEvent, where the logic's Unload decides between closing and
 * hiding.
 */
#include "main/settings/widgets/frmOptions.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "controls/gui/widgets/cTreeView.h"
#include "main/core/widgets/FormPieces.h"
#include "main/core/widgets/mdlSetFormIcon32.h"
#include "platform/ui/widgets/FormLayout.h"
#include "platform/ui/widgets/Icons.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace platform::ui;
using controls::gui::bind;
using controls::gui::bindAutoSize;

// Declared extern in the header, so other files reach this dialog through it.
platform::ui::Form<frmOptions> g_frmOptions;

namespace {

// Page geometry in twips: the tree, and the pages to its right with the tree's height.
constexpr double kTreeLeft = 120, kTreeTop = 600, kTreeWidth = 2175, kTreeHeight = 4455;
// Pages start 200 twips right of the tree's right edge: 120 + 2175 + 200 = 2495.
constexpr double kPageLeft = kTreeLeft + kTreeWidth + 200;
// 2495 + 6145 = 8640, which leaves a 120-twip right margin in the 8760-twip form, the same as the
// tree's left margin.
constexpr double kPageWidth = 6145;

// Each page's heading sits at 120, 120. MakeLabel gets no size here, so adjustSize fits the label
// to its text in the font set just before.
QLabel* heading(QWidget* page, const QString& text) {
    QLabel* l = MakeLabel(page, text, 120, 120);
    l->setFont(FormFont(QStringLiteral("Tahoma"), 8.25, true, false, true));
    l->adjustSize();
    return l;
}

// The caption goes onto the model before formpieces::link makes the label from it.
QLabel* link(QWidget* page, controls::gui::LabelModel& model, const char* name, const QString& caption, double left,
             double top) {
    model.setCaption(caption);
    return formpieces::link(page, model, name, left, top);
}

// The default width of 5700 from left 120 ends at 5820, inside the 6145-twip page. Callers narrow
// it where a link or button sits to its right.
QCheckBox* check(QWidget* page, controls::gui::CheckBoxModel& model, const char* name, const QString& caption, double top,
                 double left = 120, double width = 5700) {
    QCheckBox* c = MakeCheckBox(page, caption, left, top, width);
    c->setObjectName(QLatin1String(name));
    bind(c, model);
    return c;
}

QPushButton* button(QWidget* page, controls::gui::ControlModel& model, const char* name, const QString& caption,
                    double left, double top, double width = 855, double height = 315) {
    QPushButton* b = MakeButton(page, caption, left, top, width, height);
    b->setObjectName(QLatin1String(name));
    bind(b, model);
    return b;
}

// Binds a control and gives it the program's name for it.
template <class W, class M>
W* bindNamed(W* widget, M& model, const char* name) {
    widget->setObjectName(QLatin1String(name));
    bind(widget, model);
    return widget;
}

}  // namespace

frmOptions::frmOptions(MainWindowLook& look) {
    setWindowTitle(QStringLiteral("Options"));
    // CustomizeWindowHint with only the title and close hints gives a title bar with a close
    // button and no minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetFormSize(this, 8760, 5850, FormBorder::FixedSingle);
    setFont(FormFont(QStringLiteral("Tahoma"), 8.25));

    // The tree must exist before OptionsDialog, which is constructed on *m_tree.
    m_tree = new controls::gui::cTreeView(this);
    m_tree->setObjectName(QStringLiteral("cTreeView1"));
    m_tree->Move(kTreeLeft, kTreeTop, kTreeWidth, kTreeHeight);
    m_images = new controls::gui::cImageList(this);
    for (const QIcon& icon : ImageListIcons(QStringLiteral("imgMenu"))) m_images->Add(icon);
    m_tree->setImageList(m_images);
    m_logic = std::make_unique<OptionsDialog>(*m_tree, look);
    OptionsDialog& l = *m_logic;
    l.window = this;

    auto* picTitle = new QWidget(this);
    Place(picTitle, 0, 0, 8760, 495);
    auto* lblTitle = MakeLabel(picTitle, QString(), 120, 90);
    lblTitle->setFont(FormFont(QStringLiteral("Tahoma"), 11.25, false, true));
    bind(picTitle, l.picTitle);
    bindAutoSize(lblTitle, l.lblTitle);
    bind(static_cast<QWidget*>(this), l.Form);

    // Pairs each page's model with the member function that fills it; pages are created in this
    // order.
    const QVector<std::pair<controls::gui::PictureBoxModel*, void (frmOptions::*)(QWidget*)>> pages{
        {&l.froGeneral, &frmOptions::buildGeneral}, {&l.froEvents, &frmOptions::buildEvents},
        {&l.froView, &frmOptions::buildView},       {&l.froTags, &frmOptions::buildTags},
        {&l.froAdvanced, &frmOptions::buildAdvanced}};
    // Every page takes the same rectangle right of the tree, so the pages overlap in one spot.
    // Each page is filled by its builder and only then bound to its model.
    for (const auto& [model, build] : pages) {
        auto* page = new QWidget(this);
        Place(page, kPageLeft, kTreeTop, kPageWidth, kTreeHeight);
        (this->*build)(page);
        bind(page, *model);
    }

    // Cancel spans 7425 to 8640, keeping the 120-twip right margin. OK starts at 6090, is 1215
    // wide and ends at 7305, 120 twips left of Cancel.
    auto* cmdCancel = MakeButton(this, QStringLiteral("Cancel"), 7425, 5280, 1215, 375);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_ok = MakeButton(this, QStringLiteral("OK"), 6090, 5280, 1215, 375);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setFont(FormFont(QStringLiteral("Tahoma"), 8.25, true));
    // As the default button, OK answers Enter, and showEvent also gives it focus.
    m_ok->setDefault(true);
    // Hidden at once and shown nowhere here, yet bound to l.cboDevices like the visible controls.
    auto* cboDevices = new QComboBox(this);
    cboDevices->hide();
    bind(cboDevices, l.cboDevices);

    // The dialog closes only when OK() returns true, so a rejected OK leaves it open with the
    // entries as they are.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (m_logic->OK()) close();
    });
    // Cancel() runs before close(), so closeEvent meets the logic after Cancel has acted.
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        m_logic->Cancel();
        close();
    });
    connect(m_tree, &controls::gui::cTreeView::NodeClick, this,
            [this](controls::gui::cTreeViewNode* node) { m_logic->NodeClick(node); });
    connect(m_tree, &controls::gui::cTreeView::KeyUp, this, [this] { m_logic->TreeKeyUp(); });

    mdlSetFormIcon32::SetFormIcon(this, QStringLiteral("gears"), true);
    // Load runs last, once every control and its binding exist.
    l.Load();
}

// DeleteChildViews runs while the children still exist, before QDialog's own destructor deletes
// them.
frmOptions::~frmOptions() { platform::ui::DeleteChildViews(this); }

// The rows run down the page at 480, 720, 1140 and 1380, then the check boxes every 300 twips from
// 1920 to 2820; the last link stands apart at 3900.
void frmOptions::buildGeneral(QWidget* page) {
    OptionsDialog& l = *m_logic;
    heading(page, QStringLiteral("General Properties:"));
    MakeLabel(page, QStringLiteral("Default File Name Format:"), 120, 480);
    bindNamed(MakeComboBox(page, 120, 720, 4215), l.cboFileName, "cboFileName");
    link(page, l.lblParameters, "lblParameters", QStringLiteral("Parameters"), 4455, 765);
    MakeLabel(page, QStringLiteral("Default Audio Format:"), 120, 1140);
    bindNamed(MakeComboBox(page, 120, 1380, 4215), l.cboTargetFormat, "cboTargetFormat");
    QPushButton* edit = button(page, l.cmdEditTargetFormat, "cmdEditTargetFormat", QStringLiteral("Edit"), 4455, 1380, 855, 315);
    edit->setFont(FormFont(QStringLiteral("Tahoma"), 8.25, true));
    connect(edit, &QPushButton::clicked, this, [this] { m_logic->EditTargetFormat(); });
    check(page, l.chkGoToNextItem, "chkGoToNextItem", QStringLiteral("Go to next item when done playing an item"), 1920);
    check(page, l.chkClearOnExit, "chkClearOnExit", QStringLiteral("Clear the 'Items List' on exit"), 2220);
    check(page, l.chkSelectTheLastItem, "chkSelectTheLastItem", QStringLiteral("Auto select the last Item"), 2520);
    check(page, l.chkAutoFreeDB, "chkAutoFreeDB", QStringLiteral("Open the FreeDB service automatically"), 2820);
    link(page, l.lblMoreAdvancedOptions, "lblMoreAdvancedOptions", QStringLiteral("More advanced options..."), 120, 3900);
}

void frmOptions::buildEvents(QWidget* page) {
    OptionsDialog& l = *m_logic;
    heading(page, QStringLiteral("Default Events When Done:"));
    check(page, l.chkPlaySound, "chkPlaySound", QStringLiteral("Play sound"), 480, 120, 3000);
    auto* sound = new QLineEdit(page);
    Place(sound, 360, 780, 3615, 300);
    sound->setReadOnly(true);
    bindNamed(sound, l.txtPlayAtEnd, "txtPlayAtEnd");
    l.txtPlayAtEnd.setLocked(true);
    QPushButton* add = button(page, l.cmdAddSound, "cmdAddSound", QStringLiteral("Add"), 4095, 773);
    QPushButton* test = button(page, l.cmdTestSound, "cmdTestSound", QStringLiteral("Test"), 5010, 773);
    connect(add, &QPushButton::clicked, this, [this] { m_logic->AddSound(); });
    connect(test, &QPushButton::clicked, this, [this] { m_logic->TestSound(); });

    check(page, l.chkNoticeApp, "chkNoticeApp", QStringLiteral("Execute external application"), 1260, 120, 3800);
    auto* app = new QPlainTextEdit(page);
    Place(app, 360, 1560, 3615, 735);
    app->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bindNamed(app, l.txtAppNotice, "txtAppNotice");
    link(page, l.lblNoticParameters, "lblNoticParameters", QStringLiteral("Parameters"), 4095, 1575);
    QPushButton* testApp = button(page, l.cmdTestApp, "cmdTestApp", QStringLiteral("Test"), 4095, 1980);
    connect(testApp, &QPushButton::clicked, this, [this] { m_logic->TestApp(); });

    check(page, l.chkOpenDestFolder, "chkOpenDestFolder", QStringLiteral("Open the destination folder"), 2520);
    check(page, l.chkTurnOffComputer, "chkTurnOffComputer", QStringLiteral("Turn off computer"), 2820);
}

void frmOptions::buildView(QWidget* page) {
    OptionsDialog& l = *m_logic;
    heading(page, QStringLiteral("Program View:"));
    check(page, l.chkDisplayTitle, "chkDisplayTitle", QStringLiteral("Display Title"), 480);
    check(page, l.chkDisplayPlayer, "chkDisplayPlayer", QStringLiteral("Display player"), 780);
    check(page, l.chkDisplayAudioGraph, "chkDisplayAudioGraph", QStringLiteral("Display the 'Audio Graph'"), 1080);
    check(page, l.chkDisplayGridHotTrack, "chkDisplayGridHotTrack", QStringLiteral("Display grid hot track"), 1380);
    check(page, l.chkDisplayGridLine, "chkDisplayGridLine", QStringLiteral("Display grid lines"), 1680);
    check(page, l.chkMenuXPStyle, "chkMenuXPStyle", QStringLiteral("Advanced menus style"), 1980);
    MakeLabel(page, QStringLiteral("Application Color"), 120, 2565);
    MakeLabel(page, QStringLiteral("Text Color"), 120, 2925);
    // Two framed swatches at tops 2520 and 2880, each 45 twips above the label beside it, with a
    // pointing-hand cursor and bound to l.picColor or l.picTextColor.
    for (const auto& [model, top] : {std::pair{&l.picColor, 2520.0}, std::pair{&l.picTextColor, 2880.0}}) {
        auto* swatch = new QFrame(page);
        swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
        swatch->setCursor(Qt::PointingHandCursor);
        Place(swatch, 1800, top, 615, 270);
        bind(swatch, *model);
    }
}

void frmOptions::buildTags(QWidget* page) {
    OptionsDialog& l = *m_logic;
    heading(page, QStringLiteral("Default ID3 Tags:"));
    check(page, l.chkCopyID3FromSource, "chkCopyID3FromSource", QStringLiteral("Copy the ID3 tags from source file"), 480, 120, 3800);
    link(page, l.lblID3TagParameters, "lblID3TagParameters", QStringLiteral("Parameters"), 4095, 510);
    // Label model, text box model, caption and object name for each one-line tag field, in page
    // order.
    const QVector<std::tuple<controls::gui::LabelModel*, controls::gui::TextBoxModel*, const char*, const char*>> fields{
        {&l.lblTagArtist, &l.txtTagArtist, "Artist:", "txtTagArtist"}, {&l.lblTagSong, &l.txtTagSong, "Song:", "txtTagSong"},
        {&l.lblTagAlbum, &l.txtTagAlbum, "Album:", "txtTagAlbum"},     {&l.lblTagGenre, &l.txtTagGenre, "Genre:", "txtTagGenre"},
        {&l.lblTagTrack, &l.txtTagTrack, "Track:", "txtTagTrack"},     {&l.lblTagYear, &l.txtTagYear, "Year:", "txtTagYear"}};
    // Rows start at 900 and step 360. After the six rows top is 900 + 6 * 360 = 3060, where the
    // 915-high comment box begins; it ends at 3975, inside the 4455-high page.
    double top = 900;
    for (const auto& [label, box, caption, name] : fields) {
        // The caption is set on the model, because the label passed to bindAutoSize is made with
        // empty text.
        label->setCaption(QLatin1String(caption));
        // The label sits 45 twips lower than its box so that its text lines up with the box's.
        bindAutoSize(MakeLabel(page, QString(), 360, top + 45), *label);
        auto* edit = new QLineEdit(page);
        Place(edit, 1320, top, 4455, 300);
        bindNamed(edit, *box, name);
        top += 360;
    }
    l.lblTagComment.setCaption(QStringLiteral("Comment:"));
    bindAutoSize(MakeLabel(page, QString(), 360, top + 45), l.lblTagComment);
    auto* comment = new QPlainTextEdit(page);
    Place(comment, 1320, top, 4455, 915);
    comment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bindNamed(comment, l.txtTagComment, "txtTagComment");
}

void frmOptions::buildAdvanced(QWidget* page) {
    OptionsDialog& l = *m_logic;
    heading(page, QStringLiteral("Advanced Properties:"));
    MakeLabel(page, QStringLiteral("Items List Main Directory:"), 120, 480);
    bindNamed(MakeComboBox(page, 120, 720, 4935), l.txtToPath, "txtToPath");
    // The "..." button begins 60 twips right of the combo box, which ends at 120 + 4935 = 5055.
    // Unlike the other buttons it has no model and is only connected.
    QPushButton* select = MakeButton(page, QStringLiteral("..."), 5115, 720, 435, 315);
    select->setObjectName(QStringLiteral("cmdSelectPath"));
    select->setToolTip(QStringLiteral("Select a new directory"));
    connect(select, &QPushButton::clicked, this, [this] { m_logic->SelectPath(); });
    link(page, l.lblOpenDestinationDestinationFolder, "lblOpenDestinationDestinationFolder", QStringLiteral("Open destination folder"), 120, 1125);
    check(page, l.chkDisplayMSGWhenErase, "chkDisplayMSGWhenErase", QStringLiteral("Display a confirmation message when erasing an item"), 1560);
    check(page, l.chkDisplayMSGWhenExit, "chkDisplayMSGWhenExit", QStringLiteral("Display a confirmation message when exiting the program"), 1860);
    check(page, l.chkSaveLogWhenExit, "chkSaveLogWhenExit", QStringLiteral("Save the 'Log' to a text file when exiting the program"), 2160);
    check(page, l.chkRunWhenWinStarts, "chkRunWhenWinStarts", QStringLiteral("Run this program when windows is started"), 2460);
    check(page, l.chkAutoUpdate, "chkAutoUpdate", QStringLiteral("Auto check for new updates"), 2760);
    check(page, l.chkDisplayLiveUpdateWindow, "chkDisplayLiveUpdateWindow", QStringLiteral("Display the Live Update window"), 3060);
}

void frmOptions::closeEvent(QCloseEvent* e) {
    // Until the program exits, closing only hides the dialog with everything it shows.
    CloseOrHide(this, e, m_logic->Unload());
}

// Escape and other rejects go through close(), so closeEvent and the logic's Unload decide as for
// any close, instead of QDialog simply hiding the dialog.
void frmOptions::reject() { close(); }

void frmOptions::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    m_ok->setFocus();
}
