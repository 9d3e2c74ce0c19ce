// The grid control: a table view over GridModel.
#pragma once

#include "controls/gui/GridModel.h"
#include "controls/gui/cImageList.h"
#include "controls/gui/widgets/WidgetCommon.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <QTableView>

namespace controls::gui {

class cGrid;

class GridTableAdapter : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridTableAdapter(cGrid* grid);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void resync();
    void cellChanged(int row, int column);

private:
    cGrid* m_grid;
    int m_rows = 0;
    int m_columns = 0;
};

class cGrid : public Placed<QTableView>, public GridModel {
    Q_OBJECT
public:
    explicit cGrid(QWidget* parent = nullptr);

    cImageList* ImageList() const { return m_imageList; }
    void setImageList(cImageList* list);
    QString BackgroundPicture() const { return m_backgroundPicture; }
    void setBackgroundPicture(const QString& path);
    // The last shown column takes the width that the others leave in the view, so that no column
    // runs past its edge when a scroll bar of rows narrows it; the columns' set widths stay as they are.
    void setFitLastColumn(bool on);

signals:
    void SelectionChange();
    // Mouse button (1 left, 2 right, 4 middle), shift state (1 Shift, 2 Ctrl, 4 Alt), x and y in twips.
    void MouseUp(int32_t button, int32_t shift, int32_t x, int32_t y);
    void DblClick(int32_t row, int32_t column);
    void OLEDragDrop(const QStringList& files);
    void ColumnWidthChanged(int32_t column);

protected:
    void ColumnsChanged() override;
    void RowsInserted(int32_t row) override;
    void RowRemoved(int32_t row) override;
    void CellChanged(int32_t row, int32_t column) override;
    void Redrawn() override;
    void SelectionMoved() override;
    void LooksChanged() override;

    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void updateGeometries() override;

private:
    void applyColumns();
    void fitLastColumn();
    void showSelection();
    void userSelectionChanged();
    void flushSelection();

    GridTableAdapter* m_adapter;
    QPointer<cImageList> m_imageList;
    QString m_backgroundPicture;
    bool m_syncing = false;
    bool m_inMouse = false;
    bool m_pending = false;
    bool m_fitLast = false;
};

}  // namespace controls::gui
