/*
 * Builds the Item Properties dialog over an ItemWindow, with three tab pages (item information,
 * range to process, destination ID3 tags) and a row of foot buttons, each bound to a model the
 * logic owns. The tab control, its image list and both time pickers are created first because the
 * logic takes them at construction. buildPage makes each page and records it in m_pages. Clicks,
 * tab changes and picker changes call the logic's handlers, and the logic gets hooks to unload the
 * form, focus the name box and show the name balloon. Form_Load runs before the pages are fitted
 * to the tab control.
 */
#include "main/lists/widgets/frmItem.h"

#include "controls/gui/cImageList.h"
#include "controls/gui/widgets/FormControlViews.h"
#include "controls/gui/widgets/cTabControl.h"
#include "controls/gui/widgets/cValueControls.h"
#include "main/core/widgets/NameKeyFilter.h"
#include "main/core/widgets/mdlSetFormIcon32.h"
#include "main/core/widgets/FormPieces.h"
#include "platform/ui/widgets/FormLayout.h"
#include "platform/ui/widgets/Icons.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace platform::ui;
using controls::gui::bind;

// The single form instance. The factory set in InstallPropertiesWindows creates an frmItem when it
// is loaded.
platform::ui::Form<frmItem> g_frmItem;

namespace {

constexpr double kFormWidth = 6975, kFormHeight = 6135;
// The information page: captions on the left, what they show from here on.
constexpr double kValueLeft = 1680, kValueWidth = 4560;

}  // namespace

frmItem::frmItem(CurrentList& list, SettingsWindows& settings) {
    setWindowTitle(QStringLiteral("Item Properties"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    SetFormSize(this, kFormWidth, kFormHeight, FormBorder::FixedSingle);
    setFont(FormFont(QStringLiteral("Tahoma"), 8.25));
    mdlSetFormIcon32::SetFormIcon(this, QStringLiteral("document_music"), true);

    m_tabs = new controls::gui::cTabControl(this);
    m_tabs->setObjectName(QStringLiteral("cTabControl1"));
    m_tabs->Move(120, 600, 6735, 4935);
    m_images = new controls::gui::cImageList(this);
    // Fills the tab control's image list with the icons of the "imgMenu" set, in the order that
    // set gives them.
    for (const QIcon& icon : ImageListIcons(QStringLiteral("imgMenu"))) m_images->Add(icon);
    m_tabs->setImageList(m_images);
    // The pickers start as children of the dialog. The picker lambda below moves them into the
    // range page, after the logic already holds references to them.
    m_start = new controls::gui::cDateTimePick(this);
    m_until = new controls::gui::cDateTimePick(this);
    m_logic = std::make_unique<ItemWindow>(list, settings, *m_tabs, *m_start, *m_until);
    ItemWindow& l = *m_logic;
    // The logic gets the widget itself as well as the models bound below.
    l.window = this;
    bind(static_cast<QWidget*>(this), l.Form);
    formpieces::titleStrip(this, l.picTitle, l.lblTitle, kFormWidth);

    // "Item Information".
    QWidget* info = buildPage(l.TabInfo, "TabInfo");
    MakeLabel(info, QStringLiteral("Item Name"), 240, 300);
    m_name = new QLineEdit(info);
    m_name->setObjectName(QStringLiteral("txtItemName"));
    Place(m_name, kValueLeft, 240, kValueWidth, 315);
    bind(m_name, l.txtItemName);
    namekeys::FilterNameKeys(m_name);
    struct Row {
        const char* caption;
        controls::gui::LabelModel* label;
        const char* name;
    };
    // Each row makes a caption at the left and a bound value label at kValueLeft, 375 twips below
    // the row before. File Name sits at 780 and Location at 1155, down to Channels at 780 + 8 ×
    // 375 = 3780.
    const Row rows[] = {{"File Name", &l.lblFileName, "lblFileName"},   {"Location", &l.lblPath, "lblPath"},
                        {"Total Time", &l.lblTotalTime, "lblTotalTime"}, {"Total Size", &l.lblTotalSize, "lblTotalSize"},
                        {"Created", &l.lblCreated, "lblCreated"},       {"Format", &l.lblFormat, "lblFormat"},
                        {"Samples", &l.lblSamples, "lblSamples"},       {"Bitrate", &l.lblBitrate, "lblBitrate"},
                        {"Channels", &l.lblChannels, "lblChannels"}};
    double top = 780;
    for (const Row& r : rows) {
        MakeLabel(info, QLatin1String(r.caption), 240, top);
        QLabel* value = MakeLabel(info, QString(), kValueLeft, top, kValueWidth, 195);
        value->setObjectName(QLatin1String(r.name));
        bind(value, *r.label);
        // Of all the values, only the file name and the location are made links.
        if (r.label == &l.lblFileName || r.label == &l.lblPath) formpieces::link(value, *r.label);
        top += 375;
    }

    // "Range To Process".
    QWidget* range = buildPage(l.TabRange, "TabRange");
    QRadioButton* all = MakeOptionButton(range, QStringLiteral("Process all the file range"), 240, 240, 4500);
    all->setObjectName(QStringLiteral("ptnAllFile"));
    bind(all, l.ptnAllFile);
    QRadioButton* byTime = MakeOptionButton(range, QStringLiteral("Process range by time"), 240, 600, 4500);
    byTime->setObjectName(QStringLiteral("ptnConvertByTime"));
    bind(byTime, l.ptnConvertByTime);
    // Builds one time column: its caption at top 1080, the picker at 1320 and 1455 wide, and its
    // go button 60 twips past the picker at left + 1515. The start column at 600 puts its button
    // at 2115; the until column at 3240 puts it at 4755.
    const auto picker = [&](controls::gui::cDateTimePick* p, const char* name, controls::gui::LabelModel& label,
                            const QString& caption, controls::gui::ControlModel& go, const QString& goCaption,
                            const char* goName, double left) {
        // The model gets the same caption as the label created next, which is then bound to it.
        label.setCaption(caption);
        QLabel* above = MakeLabel(range, caption, left, 1080);
        bind(above, label);
        p->setParent(range);
        p->setObjectName(QLatin1String(name));
        p->Move(left, 1320, 1455, 315);
        QPushButton* button = MakeButton(range, goCaption, left + 1515, 1320, 435, 315);
        button->setObjectName(QLatin1String(goName));
        bind(button, go);
        return button;
    };
    QPushButton* toStart = picker(m_start, "dtStartAfter", l.Label20, QStringLiteral("Start after:"), l.cmdGoTSoStart,
                                  QStringLiteral("<<"), "cmdGoTSoStart", 600);
    QPushButton* toEnd = picker(m_until, "dtUntil", l.Label21, QStringLiteral("Until:"), l.cmdGoToEnd,
                                QStringLiteral(">>"), "cmdGoToEnd", 3240);
    connect(toStart, &QPushButton::clicked, this, [this] { m_logic->cmdGoTSoStart_Click(); });
    connect(toEnd, &QPushButton::clicked, this, [this] { m_logic->cmdGoToEnd_Click(); });
    // Each picker's Change signal passes the new time to that picker's own handler on the logic.
    connect(m_start, &controls::gui::cDateTimePick::Change, this, [this](const QTime& t) { m_logic->dtStartAfter_Change(t); });
    connect(m_until, &controls::gui::cDateTimePick::Change, this, [this](const QTime& t) { m_logic->dtUntil_Change(t); });

    // "Destination ID3 Tags".
    QWidget* tags = buildPage(l.TabTags, "TabTags");
    using formpieces::textBox;
    // The tag boxes sit in two columns at 240 and 3480, in rows at 180, 840 and 1500. Track and
    // Year share the third row with narrower boxes.
    textBox(tags, l.txtTagArtist, "txtTagArtist", QStringLiteral("Artist:"), 240, 180, 3015);
    textBox(tags, l.txtTagSong, "txtTagSong", QStringLiteral("Song:"), 3480, 180, 3015);
    textBox(tags, l.txtTagAlbum, "txtTagAlbum", QStringLiteral("Album:"), 240, 840, 3015);
    textBox(tags, l.txtTagGenre, "txtTagGenre", QStringLiteral("Genre:"), 3480, 840, 3015);
    textBox(tags, l.txtTagTrack, "txtTagTrack", QStringLiteral("Track:"), 240, 1500, 1455);
    textBox(tags, l.txtTagYear, "txtTagYear", QStringLiteral("Year:"), 1920, 1500, 1335);
    MakeLabel(tags, QStringLiteral("Comment:"), 240, 2160);
    auto* comment = new QPlainTextEdit(tags);
    comment->setObjectName(QStringLiteral("txtTagComment"));
    comment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Place(comment, 240, 2400, 6255, 1215);
    bind(comment, l.txtTagComment);
    // The link captions are set on their models first, because the labels below are created from
    // the models' text.
    l.lblDefaultID3Tags.setCaption(QStringLiteral("Default ID3 Tags Options..."));
    l.lblID3TagParameters.setCaption(QStringLiteral("Parameters"));
    for (auto [model, name, left] : {std::tuple{&l.lblDefaultID3Tags, "lblDefaultID3Tags", 240.0},
                                     std::tuple{&l.lblID3TagParameters, "lblID3TagParameters", 3480.0}}) {
        QLabel* link = MakeLabel(tags, model->Caption(), left, 3840);
        link->setObjectName(QLatin1String(name));
        controls::gui::bindAutoSize(link, *model);
        formpieces::link(link, *model);
    }

    // The foot.
    struct Button {
        const char* caption;
        const char* name;
        controls::gui::ControlModel* model;
        void (ItemWindow::*click)();
        double left, width;
    };
    // The foot buttons sit at top 5640. The two arrows are 555 wide, while OK, Apply and Exit are
    // 1215 wide and spaced 1320 apart.
    const Button buttons[] = {{"<<", "cmdBack", &l.cmdBack, &ItemWindow::cmdBack_Click, 120, 555},
                              {">>", "cmdNext", &l.cmdNext, &ItemWindow::cmdNext_Click, 735, 555},
                              {"OK", "cmdOK", &l.cmdOK, &ItemWindow::cmdOK_Click, 2880, 1215},
                              {"Apply", "cmdApply", &l.cmdApply, &ItemWindow::cmdApply_Click, 4200, 1215},
                              {"Exit", "cmdExit", &l.cmdExit, &ItemWindow::cmdExit_Click, 5520, 1215}};
    for (const Button& b : buttons) {
        QPushButton* button = MakeButton(this, QLatin1String(b.caption), b.left, 5640, b.width, 375);
        button->setObjectName(QLatin1String(b.name));
        // Every foot button has autoDefault off and only OK is the default, so Enter goes to OK
        // rather than to a focused foot button.
        button->setAutoDefault(false);
        bind(button, *b.model);
        // Each lambda copies its button's member-function pointer and calls it on the logic when
        // the button is clicked.
        connect(button, &QPushButton::clicked, this, [this, click = b.click] { (m_logic.get()->*click)(); });
        if (b.model == &l.cmdOK) button->setDefault(true);
    }

    // A change of tab goes to the logic's handler; the pages themselves are models that the logic
    // controls.
    connect(m_tabs, &controls::gui::cTabControl::TabClick, this, [this] { m_logic->cTabControl1_TabClick(); });
    // Close unloads the global form rather than this widget, so the window ends through the Form
    // wrapper.
    l.Close = [] { g_frmItem.Unload(); };
    l.FocusName = [this] { m_name->setFocus(); };
    l.NameBalloon = [this] { namekeys::ShowIllegalNameBalloon(m_name); };
    l.Form_Load();
    // Each page covers the tab strip's client area, reaching 50 twips further left.
    for (QWidget* p : m_pages)
        Place(p, m_tabs->ClientLeft() - 50, m_tabs->ClientTop(), m_tabs->ClientWidth() + 50, m_tabs->ClientHeight());
}

// Runs while m_logic still exists: members are destroyed after this body, and the QWidget children
// are destroyed only later by the base destructor.
frmItem::~frmItem() { platform::ui::DeleteChildViews(this); }

// Makes one tab page as a child of the dialog and binds it to its picture-box model. It appends
// the page to m_pages, which the constructor's last loop sizes over the tab control.
QWidget* frmItem::buildPage(controls::gui::PictureBoxModel& model, const char* name) {
    auto* page = new QWidget(this);
    page->setObjectName(QLatin1String(name));
    bind(page, model);
    m_pages << page;
    return page;
}

// Escape and the close box unload the form directly, without calling any of the logic's handlers.
void frmItem::reject() { g_frmItem.Unload(); }
