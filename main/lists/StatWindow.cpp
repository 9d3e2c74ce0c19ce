#include "main/lists/StatWindow.h"

#include "controls/converter/cAudioConverter.h"
#include "controls/gui/GridModel.h"
#include "main/core/MainWindowServices.h"
#include "main/core/ProgramSettings.h"
#include "main/core/mdlFileSystem.h"
#include "main/core/mdlFileTime.h"
#include "main/core/mdlFunctions.h"
#include "main/core/mdlSupportedFormats.h"
#include "main/lists/ItemsGrid.h"
#include "main/lists/ItemsListFile.h"
#include "platform/Steps.h"
#include "platform/ui/MsgBox.h"

#include <QCoreApplication>
#include <QFileInfo>

using controls::gui::GridModel;

bool g_bCancelAdding = false;

namespace {
StatWindowView* g_view = nullptr;
int g_adding = 0;

struct AddingScope {
    AddingScope() { ++g_adding; }
    ~AddingScope() { --g_adding; }
};
}  // namespace

void setStatWindowView(StatWindowView* view) { g_view = view; }
StatWindowView* statWindowView() { return g_view; }

StatWindow::StatWindow() = default;
StatWindow::~StatWindow() = default;

bool StatWindow::IsAdding() { return g_adding > 0; }

void StatWindow::Form_Load() {
    g_bCancelAdding = false;
    if (!m_converter) m_converter = std::make_unique<cAudioConverter>();
}

void StatWindow::Form_Unload() {
    if (m_converter) m_converter->DeInit();
    g_bCancelAdding = true;
}

void StatWindow::cmdCancel_Click() { g_bCancelAdding = true; }

bool StatWindow::SupportAudioFile(const QString& sFileName) {
    const QString ext = mdlFunctions::GetLastDotPart(sFileName).toLower();
    return mdlSupportedFormats::GetAudioFilter().toLower().contains(ext);
}

QString StatWindow::getLegaName(const QString& sName) {
    QString name = sName;
    for (const QChar c : {u':', u'?', u'<', u'>', u'\\', u'/', u'*', u'|'}) {
        const qsizetype i = name.indexOf(c);
        if (i >= 0) name.remove(i, 1);
    }
    return name;
}

void StatWindow::refresh() {
    if (g_view && m_shown) g_view->Refresh(*this);
    // The event loop runs between files: the window repaints and its Cancel button is heard.
    QCoreApplication::processEvents();
}

void StatWindow::AddFilesToList(const QStringList& colFiles, GridModel& grid, QWidget* frmOwner) {
    AddingScope adding;
    if (!m_converter) Form_Load();
    platform::Steps step;
    MainWindowServices& main = mainWindowServices();

    ProgressMin = 1;
    ProgressMax = int32_t(colFiles.size()) + 1;
    ProgressValue = 1;
    if (g_view) {
        g_view->Show(*this, frmOwner);
        m_shown = true;
    }
    grid.setRedraw(false);
    const int32_t rowsBefore = grid.Rows();
    int32_t added = 0;

    const bool copyTags = ProgramOptions.g_bCopyID3FromSource;
    const tProgramOptions& o = ProgramOptions;
    const std::array<QString, 7> defaults{o.g_sTagAlbum, o.g_sTagArtist, o.g_sTagComment, o.g_sTagGenre,
                                          o.g_sTagYear,  o.g_sTagSong,   o.g_sTagTrack};
    auto column = [&grid](const QString& key) { return grid.ColumnIndex(key); };

    for (int32_t position = 1; position <= colFiles.size(); ++position) {
        if (g_bCancelAdding) break;
        const QString path = colFiles[position - 1];
        const QFileInfo fi(path);
        // A path that names nothing is taken whatever its name, and then reported as not added.
        const bool taken = !fi.exists() || (fi.size() > 0 && !mdlFunctions::IsFolder(path) && SupportAudioFile(path));
        if (taken) {
            if (m_converter->OpenFile(path) != 0) {
                platform::ui::MsgBox(QStringLiteral("Cannot add ") + path, platform::ui::vbInformation);
            } else {
                lblStat = QStringLiteral("Adding ") + path;
                Caption = lblStat;
                const int32_t row = rowsBefore + added + 1;
                const qint64 bytes = QFileInfo(path).size();
                const qint64 seconds = ItemsGrid::RoundedSeconds(m_converter->Duration());
                bool rowMade = false;
                // The first cell written appends the row; a failing cell leaves only itself out.
                auto cell = [&](const QString& key, const QVariant& value, int32_t format = 0, int32_t icon = -1) {
                    step([&] {
                        grid.CellDetails(row, column(key), value, format, icon);
                        rowMade = true;
                    });
                };
                cell(ItemsGrid::kInc, QVariant(), ItemsGrid::kIconCellFormat, ItemsGrid::kMarked);
                cell(ItemsGrid::kType, QString(), ItemsGrid::kIconCellFormat, ItemsGrid::kAudioIcon);
                cell(ItemsGrid::kItemName, getLegaName(mdlFunctions::GetFileName(path)));
                cell(ItemsGrid::kTime, ItemsGrid::DurationText(seconds));
                cell(ItemsGrid::kSize, mdlFileSystem::FormatFileSize(double(bytes)));
                cell(ItemsGrid::kFile, path);
                cell(ItemsGrid::kCreated, mdlFileTime::DateToDateTime(mdlFileTime::GetFileCreated(path)));
                cell(ItemsGrid::kRange, QStringLiteral("All"));
                cell(ItemsGrid::kRangeAll, QStringLiteral("1"));
                cell(ItemsGrid::kBytesSize, bytes);
                std::array<QString, 7> tags = defaults;
                if (copyTags) {
                    m_converter->ReadTags(path);
                    tags = {m_converter->TagAlbum(),   m_converter->TagArtist(), m_converter->TagComment(),
                            m_converter->TagGenre(),   m_converter->TagYear(),   m_converter->TagTitle(),
                            m_converter->TagTrack()};
                }
                for (int i = 0; i < 7; ++i) cell(ItemsListFile::TagKeys()[i], tags[size_t(i)]);
                m_converter->CloseFile();
                if (rowMade) ++added;
            }
        }
        ProgressValue = position;
        refresh();
    }

    grid.setRedraw(true);
    if (grid.Rows() > 0) {
        step([&] { grid.setSelectedRow(ProgramOptions.g_bSelectTheLastItem ? grid.Rows() : 1); });
        step([&] { main.RefreshItemInfo(); });
        step([&] { grid.setSelectedCol(2); });
        main.ShowEmptyListPanel(false);
        main.SetPanelText(QStringLiteral("Main"), QStringLiteral("Ready."));
        main.RefreshListSummary();
    } else {
        main.ShowEmptyListPanel(true);
    }
    if (g_view && m_shown) g_view->Close(*this);
    m_shown = false;
    Form_Unload();
}

void AddFilesToCurrentList(const QStringList& files) {
    MainWindowServices& main = mainWindowServices();
    GridModel* grid = main.ItemsGrid();
    if (!grid) return;
    {
        StatWindow stat;
        stat.Form_Load();
        stat.AddFilesToList(files, *grid, main.Window());
    }
    main.SaveCurrentList();
    main.RefreshListSummary();
}
