/*
 * Builds the FreeDB lookup dialog and registers the command that opens it. The constructor lays
 * out the title strip, the current-track line, the artist and album labels, the progress bar and a
 * default "Abort" button, binds them to the FreeDBWindow logic, runs Form_Load, and gives the
 * logic callbacks that hide or unload the window. The command loads the global form and starts the
 * lookup under an hourglass. It shows the window modally only when the lookup started and the form
 * is still loaded. Closing runs Form_Unload, and a close from the title bar also unloads the
 * global form on the next event-loop turn.
 */
#include "main/cd/widgets/frmFreeDB.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "controls/gui/widgets/cValueControls.h"
#include "main/core/CommandRegistry.h"
#include "main/core/ProgramSettings.h"
#include "main/core/widgets/FormPieces.h"
#include "main/core/widgets/mdlSetFormIcon32.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace platform::ui;
using controls::gui::bind;

platform::ui::Form<frmFreeDB> g_frmFreeDB;

frmFreeDB::frmFreeDB(DiscListing& disc) : prgCurrnet(nullptr), cmdAbort(nullptr), m_logic(disc) {
    setObjectName(QStringLiteral("frmFreeDB"));
    setWindowTitle(QStringLiteral("FreeDB"));
    // A dialog with only a title and a close button; no minimize or maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Not deleted on close: the modal show ends when the lookup connects, and the window lives
    // on hidden until it is unloaded.
    SetFormSize(this, 7230, 1920, FormBorder::FixedSingle);
    setFont(FormFont(QStringLiteral("Tahoma"), 8.25));
    mdlSetFormIcon32::SetFormIcon(this, QStringLiteral("cd_music"), true);

    bind(static_cast<QWidget*>(this), m_logic.Form);
    formpieces::titleStrip(this, m_logic.picTitle, m_logic.lblTitle, 7230);

    lblCurrentTrack = MakeLabel(this, QString(), 120, 630, 6990, 195);
    lblCurrentTrack->setObjectName(QStringLiteral("lblCurrentTrack"));
    bind(lblCurrentTrack, m_logic.lblCurrentTrack);
    QLabel* artist = MakeLabel(this, QString(), 120, 1500, 2000, 195);
    artist->setObjectName(QStringLiteral("lblArtist"));
    bind(artist, m_logic.lblArtist);
    QLabel* album = MakeLabel(this, QString(), 2200, 1500, 2000, 195);
    album->setObjectName(QStringLiteral("lblAlbumName"));
    bind(album, m_logic.lblAlbumName);

    prgCurrnet = new controls::gui::XP_ProgressBar(this);
    prgCurrnet->setObjectName(QStringLiteral("prgCurrnet"));
    Place(prgCurrnet, 120, 900, 6990, 255);

    cmdAbort = MakeButton(this, QStringLiteral("Abort"), 5895, 1380, 1215, 375);
    cmdAbort->setObjectName(QStringLiteral("cmdAbort"));
    // As the default button, Abort takes Enter.
    cmdAbort->setDefault(true);

    // Form_Load: the skin, and the bar in the title colour (it is never moved).
    m_logic.Form_Load();
    // The bar's colour is set after Form_Load, from the application colour.
    prgCurrnet->setColour(ProgramOptions.g_lAppColor);

    connect(cmdAbort, &QPushButton::clicked, this, [this] { m_logic.cmdAbort_Click(); });
    m_logic.HideWindow = [this] { hide(); };
    // When this window is the one the global holder owns, unloading goes through the holder so its
    // state is cleared too; any other instance simply closes.
    m_logic.UnloadWindow = [this] {
        if (g_frmFreeDB.get() == this) g_frmFreeDB.Unload();
        else close();
    };
}

// The callbacks capture `this`; clearing them first means nothing the logic runs during the rest
// of destruction reaches the dying window.
frmFreeDB::~frmFreeDB() {
    m_logic.HideWindow = nullptr;
    m_logic.UnloadWindow = nullptr;
    DeleteChildViews(this);
}

void frmFreeDB::closeEvent(QCloseEvent* e) {
    m_logic.Form_Unload();
    e->accept();
    // Closed from its title bar: unloaded as "Abort" unloads it.
    if (e->spontaneous()) QTimer::singleShot(0, this, [] { g_frmFreeDB.Unload(); });
}

// Escape closes the window as "Abort" does.
void frmFreeDB::reject() { m_logic.cmdAbort_Click(); }

void RegisterFreeDBWindow(const ToolWindowServices& services) {
    // The factory captures the disc listing by reference, so `services.disc` must outlive every
    // window the holder makes.
    g_frmFreeDB.setFactory([&disc = services.disc] { return new frmFreeDB(disc); });
    commands::ToolWindow window;
    // The owner is captured by reference as well and is used for every open.
    window.open = [&owner = services.owner](const commands::ToolJob&) {
        bool started = false;
        {
            // The cursor object's scope ends before Show, so the hourglass is gone by the time the
            // modal window appears.
            const BuildCursor hourglass;
            started = g_frmFreeDB.Load()->logic().GetFreeDB();
        }
        // The window shows until the lookup has connected; then it goes on hidden.
        if (started && g_frmFreeDB.IsLoaded()) g_frmFreeDB.Show(vbModal, owner.Window());
        return commands::ToolOutcome::done();
    };
    commands::RegisterTool(commands::kFreeDBLookup, std::move(window));
}
