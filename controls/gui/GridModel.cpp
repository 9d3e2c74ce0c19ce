/*
 * Stores columns in a vector and rows as vectors holding one CellData per column, addressed from
 * 1. Access goes through checkCell, which throws platform::StepError on a bad number. Rows grow
 * only when CellDetails writes to the row after the last. Most changes call a virtual hook for a
 * view only while Redraw is on, and Redrawn runs when Redraw comes back on. cGridCell holds just
 * the grid pointer and the numbers, and reads or writes through the grid on every call.
 */
#include "controls/gui/GridModel.h"

#include "platform/Error.h"

#include <QDateTime>
#include <QLocale>

namespace controls::gui {

// Read anew on each call, so it throws once the row or column no longer exists.
QVariant cGridCell::Value() const { return m_grid->cellData(m_row, m_column).value; }

QString cGridCell::Text() const {
    const QVariant v = Value();
    // Dates use the system locale's short form; any other value uses QVariant::toString.
    if (v.typeId() == QMetaType::QDateTime)
        return QLocale::system().toString(v.toDateTime(), QLocale::ShortFormat);
    if (v.typeId() == QMetaType::QDate) return QLocale::system().toString(v.toDate(), QLocale::ShortFormat);
    return v.toString();
}

void cGridCell::setText(const QVariant& value) { m_grid->setCellValue(m_row, m_column, value); }
int32_t cGridCell::IconIndex() const { return m_grid->cellData(m_row, m_column).icon; }
void cGridCell::setIconIndex(int32_t icon) { m_grid->setCellIcon(m_row, m_column, icon); }
// Reads the set of selected rows, not SelectedRow.
bool cGridCell::Selected() const { return m_grid->RowSelected(m_row); }

int32_t GridModel::AddColumn(const QString& key, const QString& header, int32_t alignment, int32_t headerIcon,
                             int32_t width, bool shown) {
    m_columns.push_back(GridColumn{key, header, alignment, headerIcon, width, shown});
    // Existing rows gain an empty cell, so every row keeps one cell per column.
    for (auto& r : m_rows) r.resize(m_columns.size());
    if (m_redraw) ColumnsChanged();
    return Columns();
}

int32_t GridModel::ColumnIndex(const QString& key) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].key == key) return i + 1;
    return 0;
}

const GridColumn& GridModel::Column(int32_t column) const {
    // Column numbers run from 1 to Columns(); any other throws.
    if (column < 1 || column > Columns())
        throw platform::StepError(QStringLiteral("grid: no column %1").arg(column));
    return m_columns[column - 1];
}

void GridModel::ResizeColumn(int32_t column, int32_t width) {
    // Called only for its range check.
    Column(column);
    m_columns[column - 1].width = width;
    if (m_redraw) ColumnsChanged();
}

void GridModel::checkCell(int32_t row, int32_t column) const {
    if (row < 1 || row > Rows()) throw platform::StepError(QStringLiteral("grid: no row %1").arg(row));
    if (column < 1 || column > Columns())
        throw platform::StepError(QStringLiteral("grid: no column %1").arg(column));
}

GridModel::CellData& GridModel::cell(int32_t row, int32_t column) {
    checkCell(row, column);
    return m_rows[row - 1][column - 1];
}

const GridModel::CellData& GridModel::cellData(int32_t row, int32_t column) const {
    checkCell(row, column);
    return m_rows[row - 1][column - 1];
}

cGridCell GridModel::Cell(int32_t row, int32_t column) {
    checkCell(row, column);
    return cGridCell(this, row, column);
}

void GridModel::CellDetails(int32_t row, int32_t column, const QVariant& value, int32_t textFormat, int32_t icon) {
    // Only row Rows() + 1 with a valid column appends. E.g. with 3 rows, (4, 2) appends row 4 and
    // then sets it, while (5, 1) reaches cell() and throws. The column test comes first so a bad
    // column throws without appending.
    if (row == Rows() + 1 && column >= 1 && column <= Columns()) {
        m_rows.push_back(QVector<CellData>(m_columns.size()));
        if (m_redraw) RowsInserted(row);
    }
    CellData& c = cell(row, column);
    c.value = value;
    c.textFormat = textFormat;
    c.icon = icon;
    // For an appended row, RowsInserted runs before this CellChanged.
    if (m_redraw) CellChanged(row, column);
}

void GridModel::setCellValue(int32_t row, int32_t column, const QVariant& value) {
    cell(row, column).value = value;
    if (m_redraw) CellChanged(row, column);
}

void GridModel::setCellIcon(int32_t row, int32_t column, int32_t icon) {
    cell(row, column).icon = icon;
    if (m_redraw) CellChanged(row, column);
}

StdFont GridModel::CellFont(int32_t row, int32_t column) const {
    // A cell without a font of its own reads DefaultFont as it is at the time of the call.
    return cellData(row, column).font.value_or(DefaultFont);
}

void GridModel::setCellFont(int32_t row, int32_t column, const StdFont& font) {
    cell(row, column).font = font;
    if (m_redraw) CellChanged(row, column);
}

void GridModel::RemoveRow(int32_t row) {
    if (row < 1 || row > Rows()) throw platform::StepError(QStringLiteral("grid: no row %1").arg(row));
    m_rows.remove(row - 1);
    // Rebuilt so the removed row drops out and later rows move up one, e.g. selected {2, 5} with
    // row 2 removed gives {4}.
    QSet<int32_t> moved;
    for (int32_t r : std::as_const(m_selected))
        if (r != row) moved.insert(r > row ? r - 1 : r);
    m_selected = moved;
    if (m_selectedRow == row) m_selectedRow = 0;
    else if (m_selectedRow > row) --m_selectedRow;
    if (m_redraw) RowRemoved(row);
}

void GridModel::Clear() {
    // Columns and SelectedCol are kept.
    m_rows.clear();
    m_selectedRow = 0;
    m_selected.clear();
    if (m_redraw) Redrawn();
}

void GridModel::setSelectedRow(int32_t row) {
    // A row out of range selects none and empties the set.
    m_selectedRow = (row < 1 || row > Rows()) ? 0 : row;
    m_selected.clear();
    if (m_selectedRow) m_selected.insert(m_selectedRow);
    if (m_redraw) SelectionMoved();
}

void GridModel::setSelectedCol(int32_t column) {
    m_selectedCol = (column < 1 || column > Columns()) ? 0 : column;
    if (m_redraw) SelectionMoved();
}

void GridModel::userSelected(int32_t row, int32_t column, const QSet<int32_t>& rows) {
    // Stored as the view gives them, with no range check and no hook.
    m_selectedRow = row;
    m_selectedCol = column;
    m_selected = rows;
}

void GridModel::setRedraw(bool on) {
    const bool was = m_redraw;
    m_redraw = on;
    // Redrawn runs only on the change from off to on.
    if (on && !was) Redrawn();
}

void GridModel::setDefaultRowHeight(int32_t pixels) {
    m_defaultRowHeight = pixels;
    // Runs whether or not Redraw is on.
    LooksChanged();
}

void GridModel::setGridLines(bool on) {
    m_gridLines = on;
    LooksChanged();
}

}  // namespace controls::gui
