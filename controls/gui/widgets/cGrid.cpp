/*
 * Shows GridModel, which numbers rows and columns from 1, in a QTableView through
 * GridTableAdapter, which numbers them from 0. The adapter caches the row and column counts and
 * refreshes them only in resync. cGrid answers the model's notifications by resyncing the adapter,
 * reapplying column widths and copying the model's selection into the view. While m_syncing is
 * set, view signals caused by code are not taken as user actions. The user's selection changes are
 * gathered and reported to the model once, through flushSelection.
 */
#include "controls/gui/widgets/cGrid.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace controls::gui {

GridTableAdapter::GridTableAdapter(cGrid* grid) : QAbstractTableModel(grid), m_grid(grid) {}

// The counts are cached, so the view sees a new size only after resync.
int GridTableAdapter::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }
int GridTableAdapter::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columns; }

QVariant GridTableAdapter::data(const QModelIndex& index, int role) const {
    const int row = index.row() + 1, column = index.column() + 1;
    // While drawing is off the view may lag behind the model.
    if (row > m_grid->Rows() || column > m_grid->Columns()) return {};
    const auto& c = m_grid->cellData(row, column);
    switch (role) {
    case Qt::DisplayRole: return m_grid->Cell(row, column).Text();
    case Qt::DecorationRole:
        if (c.icon >= 0 && m_grid->ImageList()) return m_grid->ImageList()->ItemPicture(c.icon);
        return {};
    case Qt::FontRole:
        if (c.font) return c.font->toQFont();
        return {};
    case Qt::TextAlignmentRole: {
        const int32_t a = m_grid->Column(column).alignment;
        // Alignment 1 centres the text and 2 right-aligns it; any other value left-aligns it.
        const Qt::Alignment h = a == 1 ? Qt::AlignHCenter : a == 2 ? Qt::AlignRight : Qt::AlignLeft;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    default: return {};
    }
}

QVariant GridTableAdapter::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section >= m_grid->Columns()) return {};
    const GridColumn& col = m_grid->Column(section + 1);
    if (role == Qt::DisplayRole) return col.header;
    if (role == Qt::DecorationRole && col.headerIcon >= 0 && m_grid->ImageList())
        return m_grid->ImageList()->ItemPicture(col.headerIcon);
    return {};
}

// A reset makes the view drop its indexes and its selection, which is why callers run
// showSelection afterwards.
void GridTableAdapter::resync() {
    beginResetModel();
    m_rows = m_grid->Rows();
    m_columns = m_grid->Columns();
    endResetModel();
}

void GridTableAdapter::cellChanged(int row, int column) {
    // A cell beyond the cached counts means the table has grown, so a full reset replaces
    // dataChanged.
    if (row > m_rows || column > m_columns) return resync();
    const QModelIndex i = index(row - 1, column - 1);
    emit dataChanged(i, i);
}

cGrid::cGrid(QWidget* parent) : Placed<QTableView>(parent), m_adapter(new GridTableAdapter(this)) {
    setModel(m_adapter);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    setShowGrid(GridLines());
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight());
    // Both signals go to userSelectionChanged, which merges them into one report.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { userSelectionChanged(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { userSelectionChanged(); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit DblClick(i.row() + 1, i.column() + 1); });
    // A header resize by the user is written into the model as the column's width. While m_syncing
    // is set, resizes made by code are not written back, and ColumnsChanged returns at once.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (m_syncing || section >= Columns()) return;
        m_syncing = true;
        ResizeColumn(section + 1, size);
        m_syncing = false;
        emit ColumnWidthChanged(section + 1);
    });
}

void cGrid::setImageList(cImageList* list) {
    m_imageList = list;
    viewport()->update();
}

void cGrid::setBackgroundPicture(const QString& path) {
    m_backgroundPicture = path;
    // The picture tiles the cells' background. The path goes to the image loader as it is:
    // read as style-sheet text, quotes or brackets in a folder name would break it.
    const QPixmap pix(path);
    QPalette p = palette();
    // A path that cannot be read restores the application's default base brush.
    p.setBrush(QPalette::Base, pix.isNull() ? QApplication::palette(this).base() : QBrush(pix));
    setPalette(p);
}

void cGrid::applyColumns() {
    // Widths set here must not be written back to the model through sectionResized.
    m_syncing = true;
    for (int c = 1; c <= Columns(); ++c) {
        const GridColumn& col = Column(c);
        setColumnHidden(c - 1, col.hidden());
        // A width of 0 or less keeps the view's current width.
        if (col.width > 0) setColumnWidth(c - 1, col.width);
    }
    m_syncing = false;
    fitLastColumn();
}

void cGrid::setFitLastColumn(bool on) {
    m_fitLast = on;
    // Turning the fit off reapplies the model's widths, which undoes the stretched last column.
    if (on) fitLastColumn();
    else applyColumns();
}

// Sums the widths of the shown columns other than the last shown one. For example, with widths 100
// and 80 and a viewport 300 wide, the last column gets 120, but never less than the header's
// minimum section size.
void cGrid::fitLastColumn() {
    if (!m_fitLast) return;
    int last = -1;
    int others = 0;
    for (int c = 0; c < m_adapter->columnCount(); ++c) {
        if (isColumnHidden(c)) continue;
        if (last >= 0) others += columnWidth(last);
        last = c;
    }
    if (last < 0) return;
    const int width = qMax(horizontalHeader()->minimumSectionSize(), viewport()->width() - others);
    // Returns when nothing would change, so calls back through updateGeometries end here.
    if (columnWidth(last) == width) return;
    // The view's width only: the column keeps the width it was given.
    const bool syncing = m_syncing;
    m_syncing = true;
    setColumnWidth(last, width);
    m_syncing = syncing;
}

void cGrid::updateGeometries() {
    // This runs when the viewport changes size, for example when a row scroll bar appears, so the
    // last column is refitted.
    Placed<QTableView>::updateGeometries();
    fitLastColumn();
}

void cGrid::ColumnsChanged() {
    // This also covers the ColumnsChanged that the model raises for the user's own header resize.
    if (m_syncing) return;
    m_adapter->resync();
    applyColumns();
    showSelection();
}

void cGrid::RowsInserted(int32_t) {
    // The reset clears the view's selection, and m_syncing stops that from being reported as a
    // user change; showSelection then restores the model's selection.
    m_syncing = true;
    m_adapter->resync();
    m_syncing = false;
    showSelection();
}

// A removed row is handled the same way as an insertion, with a full resync.
void cGrid::RowRemoved(int32_t) { RowsInserted(0); }

void cGrid::CellChanged(int32_t row, int32_t column) { m_adapter->cellChanged(row, column); }

void cGrid::Redrawn() {
    m_syncing = true;
    m_adapter->resync();
    m_syncing = false;
    applyColumns();
    showSelection();
}

void cGrid::SelectionMoved() { showSelection(); }

void cGrid::LooksChanged() {
    setShowGrid(GridLines());
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight());
}

// Rebuilds the view's selection from the model. Rows beyond the view's count are skipped. The
// current index is set with NoUpdate, which moves focus without changing the selection, and a
// column of 0 is treated as the first column.
void cGrid::showSelection() {
    m_syncing = true;
    selectionModel()->clearSelection();
    for (int32_t r : selectedRows())
        if (r <= m_adapter->rowCount())
            selectionModel()->select(m_adapter->index(r - 1, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (SelectedRow() > 0 && SelectedRow() <= m_adapter->rowCount())
        selectionModel()->setCurrentIndex(m_adapter->index(SelectedRow() - 1, qMax(0, SelectedCol() - 1)),
                                          QItemSelectionModel::NoUpdate);
    m_syncing = false;
}

void cGrid::userSelectionChanged() {
    if (m_syncing) return;
    // The view reports a move in two signals; report it once, after both.
    if (m_inMouse) {
        m_pending = true;
        return;
    }
    // Only one queued flush runs at a time; flushSelection clears the flag.
    if (!m_pending) {
        m_pending = true;
        QMetaObject::invokeMethod(this, [this] { flushSelection(); }, Qt::QueuedConnection);
    }
}

void cGrid::mousePressEvent(QMouseEvent* e) {
    m_inMouse = true;
    QTableView::mousePressEvent(e);
    m_inMouse = false;
    flushSelection();
}

void cGrid::flushSelection() {
    if (!m_pending) return;
    m_pending = false;
    QSet<int32_t> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows()) rows.insert(i.row() + 1);
    const QModelIndex cur = selectionModel()->currentIndex();
    const int32_t row = cur.isValid() ? cur.row() + 1 : 0, col = cur.isValid() ? cur.column() + 1 : 0;
    // When no whole row is selected but a current cell exists, the current row counts as selected.
    if (row && !rows.contains(row) && rows.isEmpty()) rows.insert(row);
    // The comparison is made before userSelected updates the model, so SelectionChange fires only
    // when something actually differs.
    const bool moved = row != SelectedRow() || col != SelectedCol() || rows != selectedRows();
    userSelected(row, col, rows);
    if (moved) emit SelectionChange();
}

void cGrid::mouseReleaseEvent(QMouseEvent* e) {
    QTableView::mouseReleaseEvent(e);
    // Adding the viewport's offset gives coordinates in the whole control, headers included.
    const QPoint p = e->position().toPoint() + viewport()->pos();
    emit MouseUp(MouseButtonCode(e->button()), ShiftCode(e->modifiers()), platform::ui::PixelsToTwips(p.x()),
                 platform::ui::PixelsToTwips(p.y()));
}

void cGrid::dragEnterEvent(QDragEnterEvent* e) {
    // Only drags that carry URLs are accepted.
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void cGrid::dragMoveEvent(QDragMoveEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void cGrid::dropEvent(QDropEvent* e) {
    QStringList files;
    for (const QUrl& u : e->mimeData()->urls())
        if (u.isLocalFile()) files << u.toLocalFile();
    e->acceptProposedAction();
    // URLs that are not local files are dropped, and no signal is raised when none remain.
    if (!files.isEmpty()) emit OLEDragDrop(files);
}

}  // namespace controls::gui
