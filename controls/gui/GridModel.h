// State of the grid control: keyed columns, rows of cells, selection. No widget needed.
#pragma once

#include "controls/gui/GuiCommon.h"

#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <optional>

namespace controls::gui {

class GridModel;

struct GridColumn {
    QString key;
    QString header;
    int32_t alignment = 0;
    int32_t headerIcon = -1;
    int32_t width = -1;  // pixels; -1 leaves it to the grid
    bool shown = true;
    bool hidden() const { return !shown || width == -1; }
};

// A cell as callers reach it: cGrid.Cell(row, column).
class cGridCell {
public:
    cGridCell(GridModel* grid, int32_t row, int32_t column) : m_grid(grid), m_row(row), m_column(column) {}
    // The value as it was stored (text, number or date).
    QVariant Value() const;
    // The value as text; a date reads in the general date-and-time form.
    QString Text() const;
    void setText(const QVariant& value);
    int32_t IconIndex() const;
    void setIconIndex(int32_t icon);
    bool Selected() const;
    int32_t Row() const { return m_row; }
    int32_t Column() const { return m_column; }

private:
    GridModel* m_grid;
    int32_t m_row;
    int32_t m_column;
};

class GridModel {
public:
    struct CellData {
        QVariant value;
        int32_t textFormat = 0;
        int32_t icon = -1;  // -1: no icon
        std::optional<StdFont> font;
    };

    virtual ~GridModel() = default;

    // Appends a column and returns its number (from 1). A column added not shown, or with
    // width -1, is hidden but still resolves by key and holds values.
    int32_t AddColumn(const QString& key, const QString& header, int32_t alignment = 0, int32_t headerIcon = -1,
                      int32_t width = -1, bool shown = true);
    // The column number of a key, 0 when no column has it.
    int32_t ColumnIndex(const QString& key) const;
    int32_t Rows() const { return static_cast<int32_t>(m_rows.size()); }
    int32_t Columns() const { return static_cast<int32_t>(m_columns.size()); }
    const GridColumn& Column(int32_t column) const;
    void ResizeColumn(int32_t column, int32_t width);

    // Throws platform::StepError for a row or column that does not exist.
    cGridCell Cell(int32_t row, int32_t column);
    // Sets a cell; a cell of the row after the last appends that row.
    void CellDetails(int32_t row, int32_t column, const QVariant& value = QVariant(), int32_t textFormat = 0,
                     int32_t icon = -1);
    StdFont CellFont(int32_t row, int32_t column) const;
    void setCellFont(int32_t row, int32_t column, const StdFont& font);
    const CellData& cellData(int32_t row, int32_t column) const;

    void RemoveRow(int32_t row);
    void Clear();

    // 0 = none. Setting it by code selects that one row and raises no SelectionChange.
    int32_t SelectedRow() const { return m_selectedRow; }
    // Whether a row is among the selected ones (the user may select several).
    bool RowSelected(int32_t row) const { return m_selected.contains(row); }
    void setSelectedRow(int32_t row);
    int32_t SelectedCol() const { return m_selectedCol; }
    void setSelectedCol(int32_t column);

    bool Redraw() const { return m_redraw; }
    void setRedraw(bool on);

    int32_t DefaultRowHeight() const { return m_defaultRowHeight; }
    void setDefaultRowHeight(int32_t pixels);
    bool GridLines() const { return m_gridLines; }
    void setGridLines(bool on);
    bool HotTrack() const { return m_hotTrack; }
    void setHotTrack(bool on) { m_hotTrack = on; }
    // Appearance switches that no caller relies on; kept so that callers can set them.
    bool SetupSwitchA = false, SetupSwitchB = false, SetupSwitchC = false, SetupSwitchD = false, SetupSwitchE = false;
    int32_t SetupColour = 0;
    StdFont DefaultFont;

    // Internal setters used by cGridCell.
    void setCellValue(int32_t row, int32_t column, const QVariant& value);
    void setCellIcon(int32_t row, int32_t column, int32_t icon);

protected:
    // Hooks for a view; they run only while Redraw is on, and Redrawn() once it comes back on.
    virtual void ColumnsChanged() {}
    virtual void RowsInserted(int32_t /*row*/) {}
    virtual void RowRemoved(int32_t /*row*/) {}
    virtual void CellChanged(int32_t /*row*/, int32_t /*column*/) {}
    virtual void Redrawn() {}
    virtual void SelectionMoved() {}
    virtual void LooksChanged() {}
    // The view reports a user's choice here.
    void userSelected(int32_t row, int32_t column, const QSet<int32_t>& rows);
    const QSet<int32_t>& selectedRows() const { return m_selected; }

private:
    void checkCell(int32_t row, int32_t column) const;
    CellData& cell(int32_t row, int32_t column);

    QVector<GridColumn> m_columns;
    QVector<QVector<CellData>> m_rows;
    int32_t m_selectedRow = 0;
    QSet<int32_t> m_selected;
    int32_t m_selectedCol = 0;
    bool m_redraw = true;
    int32_t m_defaultRowHeight = 20;
    bool m_gridLines = false;
    bool m_hotTrack = false;
};

}  // namespace controls::gui
