/*
 * Wires the main window's list controls to the items lists held by its logic. Every forwarded
 * handler first checks that the logic has not unloaded, and most run while a MainWindow::Busy is
 * held. Drops on the empty-list panel go through a small event filter, so they reach the same
 * handler as drops on the grid. The lists' ViewChanged callback is extended to refresh the panel's
 * caption. ConnectListEvents dereferences the form's controls, so it must run after they are
 * built.
 */
#include "main/mainwindow/widgets/frmMainLists.h"

#include "controls/gui/widgets/cGrid.h"
#include "controls/gui/widgets/cTreeView.h"
#include "main/lists/ItemsLists.h"
#include "main/lists/widgets/frmFileCopy.h"
#include "main/lists/widgets/frmStat.h"
#include "main/mainwindow/widgets/frmMain.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

namespace {

// The empty-list panel takes files dropped on it as the grid does.
class PanelDrops : public QObject {
public:
    // The filter is parented to the panel, so it is deleted with the panel and needs no other
    // owner.
    PanelDrops(QWidget* panel, MainWindow& logic) : QObject(panel), m_logic(logic) {
        panel->setAcceptDrops(true);
        panel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // Drags are taken only when they carry URLs; returning true consumes the event, so the
        // panel itself never sees it.
        if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
            auto* d = static_cast<QDropEvent*>(e);
            if (!d->mimeData()->hasUrls()) return false;
            d->acceptProposedAction();
            return true;
        }
        if (e->type() != QEvent::Drop) return false;
        auto* d = static_cast<QDropEvent*>(e);
        QStringList files;
        // Only local files are kept, so a drop holding only web links still reaches the grid
        // handler, with an empty list.
        for (const QUrl& url : d->mimeData()->urls())
            if (url.isLocalFile()) files << url.toLocalFile();
        d->acceptProposedAction();
        // After the logic unloads, the drop is still accepted but is not forwarded.
        if (!m_logic.Unloaded()) {
            MainWindow::Busy busy(m_logic);
            m_logic.itemsLists().cGrid1_OLEDragDrop(files);
        }
        return true;
    }

private:
    MainWindow& m_logic;
};

}  // namespace

void ConnectListEvents(frmMain& form) {
    MainWindow& l = form.logic();
    QObject::connect(form.cTreeView1, &controls::gui::cTreeView::AfterLabelEdit, &form,
                     [&l](controls::gui::cTreeViewNode* node, const QString& text, bool* cancel) {
                         if (l.Unloaded()) return;
                         MainWindow::Busy busy(l);
                         bool refused = false;
                         l.itemsLists().AfterLabelEdit(node, text, refused);
                         if (refused && cancel) *cancel = true;
                     });
    QObject::connect(form.cGrid1, &controls::gui::cGrid::OLEDragDrop, &form, [&l](const QStringList& files) {
        if (l.Unloaded()) return;
        MainWindow::Busy busy(l);
        l.itemsLists().cGrid1_OLEDragDrop(files);
    });
    // The items grid's events and the information grid's double-click.
    const auto guarded = [&l](auto&& handler) {
        return [&l, handler](auto... args) {
            if (l.Unloaded()) return;
            MainWindow::Busy busy(l);
            handler(l.itemsLists(), args...);
        };
    };
    using controls::gui::cGrid;
    QObject::connect(form.cGrid1, &cGrid::DblClick, &form,
                     guarded([](ItemsLists& lists, int32_t row, int32_t column) { lists.cGrid1_DblClick(row, column); }));
    QObject::connect(form.cGrid1, &cGrid::MouseUp, &form,
                     guarded([](ItemsLists& lists, int32_t button, int32_t shift, int32_t x, int32_t y) {
                         lists.cGrid1_MouseUp(button, shift, x, y);
                     }));
    QObject::connect(form.cGrid1, &cGrid::SelectionChange, &form,
                     guarded([](ItemsLists& lists) { lists.cGrid1_SelectionChange(); }));
    QObject::connect(form.cGrid1, &cGrid::ColumnWidthChanged, &form,
                     guarded([](ItemsLists& lists, int32_t) { lists.cGrid1_ColumnWidthChanged(); }));
    QObject::connect(form.cGridInfo, &cGrid::DblClick, &form,
                     guarded([](ItemsLists& lists, int32_t, int32_t) { lists.cGridInfo_DblClick(); }));
    // Not leaked: PanelDrops makes the panel its parent.
    new PanelDrops(form.picEmptyMsg, l);
    // Unlike the grid handlers, the title click runs without Busy.
    l.lblListName.Click = [&l] {
        if (!l.Unloaded()) l.itemsLists().lblListName_Click();
    };
    // The panel's second line follows the lists ("Add or Drag and Drop audio items to here.").
    ItemsLists& lists = l.itemsLists();
    // Adding files shows its progress in the "Add Files" window; "Save As" copies in the File Copy window.
    lists.ShowAddFilesWindow = ShowStatWindow;
    lists.ShowFileCopyWindow = ::ShowFileCopyWindow;
    // If the panel has no child label of that name, the caption is never refreshed.
    if (QLabel* addOrDrag = form.picEmptyMsg->findChild<QLabel*>(QStringLiteral("lblAddorDrag"))) {
        // The earlier ViewChanged handler is kept and called first, so hooking the caption in does
        // not drop another listener.
        std::function<void()> before = lists.ViewChanged;
        lists.ViewChanged = [before, addOrDrag, &lists] {
            if (before) before();
            addOrDrag->setText(lists.AddOrDragCaption);
        };
    }
}
