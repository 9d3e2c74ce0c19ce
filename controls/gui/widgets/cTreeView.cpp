/*
 * Mirrors the TreeModel base into a QTreeWidget. m_items maps each model node to its item. The
 * model's hooks add, remove, repaint and select items, while the widget's signals feed clicks, key
 * moves, expansion and caption edits back into the model. m_syncing is raised while the widget is
 * changed from the model, so the itemChanged, itemExpanded and itemCollapsed signals this causes
 * are ignored. For caption edits, openEditor marks the node, itemChanged reports the text through
 * AfterLabelEdit and applies it unless cancelled, and an edit requested during that report is
 * reopened later with the typed text.
 */
#include "controls/gui/widgets/cTreeView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace controls::gui {

// The caption editor starts from the node's caption, or once from the text given to it.
class cTreeView::CaptionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    std::optional<QString> typed;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        QStyledItemDelegate::setEditorData(editor, index);
        // This runs after the base fills in the caption, so a held text replaces it; openEditor
        // clears typed after editItem, so the text is used once.
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && typed) line->setText(*typed);
    }
};

cTreeView::cTreeView(QWidget* parent) : Placed<QTreeWidget>(parent) {
    m_delegate = new CaptionDelegate(this);
    setItemDelegate(m_delegate);
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing opens only through openEditor, which first marks the item editable.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (cTreeViewNode* n = nodeOf(item)) userPicked(n);
    });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        if (m_syncing) return;
        cTreeViewNode* n = nodeOf(item);
        // Only the item opened through openEditor is reported; other item changes are dropped.
        if (!n || n != m_editing) return;
        // Cleared before the report so that a handler can start a new edit.
        m_editing = nullptr;
        const QString newText = item->text(0);
        // An unchanged caption is not reported.
        if (newText == n->Text()) return;
        bool cancel = false;
        m_reporting = n;
        m_editAgain = false;
        emit AfterLabelEdit(n, newText, &cancel);
        m_reporting = nullptr;
        // The handler may remove the node, so it is checked in m_items before it is touched again.
        if (cancel) paint(n);  // back to the old caption
        else if (m_items.contains(n)) n->setText(newText);
        // The editor that was committed closes once this returns; the new one opens after it,
        // holding what was typed so that it can be mended rather than typed again.
        if (m_editAgain && m_items.contains(n))
            QMetaObject::invokeMethod(
                this, [this, n, newText] {
                    // Checked once more when the queued call runs, because the node may have been
                    // removed in between.
                    if (m_items.contains(n)) openEditor(n, newText);
                },
                Qt::QueuedConnection);
    });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        // Only a user's expand changes the model, and only when the state differs, so setExpanded
        // does not echo back.
        if (cTreeViewNode* n = nodeOf(item); n && !m_syncing && !n->Expanded()) n->setExpanded(true);
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (cTreeViewNode* n = nodeOf(item); n && !m_syncing && n->Expanded()) n->setExpanded(false);
    });
}

cTreeView::~cTreeView() {
    // Signals are blocked so nothing is reported to the model while the widget is being destroyed.
    m_syncing = true;
    blockSignals(true);
}

void cTreeView::setImageList(cImageList* list) {
    m_imageList = list;
    for (auto it = m_items.begin(); it != m_items.end(); ++it) paint(it.key());
}

// A reverse lookup that walks the hash, so it is linear in the number of nodes; an unknown or null
// item gives null.
cTreeViewNode* cTreeView::nodeOf(QTreeWidgetItem* item) const { return m_items.key(item, nullptr); }

void cTreeView::paint(cTreeViewNode* n) {
    QTreeWidgetItem* item = m_items.value(n);
    if (!item) return;
    m_syncing = true;
    item->setText(0, n->Text());
    QFont f = item->font(0);
    f.setBold(n->Bold());
    item->setFont(0, f);
    // The selected image applies only to the selected node and only when it is set. With Image 2
    // and SelectedImage 5, the node shows 5 while selected and 2 otherwise.
    const int32_t image = n->Selected() && n->SelectedImage() >= 0 ? n->SelectedImage() : n->Image();
    item->setIcon(0, m_imageList && image >= 0 ? m_imageList->ItemPicture(image) : QIcon());
    item->setExpanded(n->Expanded());
    m_syncing = false;
}

void cTreeView::NodeAdded(cTreeViewNode* n) {
    m_syncing = true;
    auto* item = new QTreeWidgetItem;
    m_items.insert(n, item);
    if (cTreeViewNode* p = n->Parent()) {
        // The parent's item is looked up directly, so a parent must be added before its children;
        // the child's place in the model's list is its place under the item.
        m_items.value(p)->insertChild(static_cast<int>(p->childList().indexOf(n)), item);
    } else {
        insertTopLevelItem(static_cast<int>(roots().indexOf(n)), item);
    }
    m_syncing = false;
    paint(n);
}

void cTreeView::NodeRemoving(cTreeViewNode* n) {
    m_syncing = true;
    if (m_editing == n) m_editing = nullptr;
    // take removes the mapping, and deleting the item also takes it out of the widget.
    delete m_items.take(n);
    m_syncing = false;
}

void cTreeView::NodeChanged(cTreeViewNode* n) { paint(n); }

void cTreeView::SelectionMoved() {
    m_syncing = true;
    QTreeWidgetItem* item = m_items.value(SelectedItem());
    if (item) setCurrentItem(item);
    else clearSelection();
    m_syncing = false;
    // Nodes with a selected image are repainted, because the image they show depends on which node
    // is selected.
    paintSelectedImages();
}

void cTreeView::paintSelectedImages() {
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
        if (it.key()->SelectedImage() >= 0) paint(it.key());
}

void cTreeView::userPicked(cTreeViewNode* n) {
    userSelected(n);
    paintSelectedImages();
    emit NodeClick(n);
}

void cTreeView::EditRequested(cTreeViewNode* n) {
    // Called from inside an AfterLabelEdit handler for the reported node. The editor can't open
    // yet, so the itemChanged handler reopens it after the committed editor has closed.
    if (n && n == m_reporting) {
        m_editAgain = true;
        return;
    }
    openEditor(n);
}

void cTreeView::openEditor(cTreeViewNode* n, const std::optional<QString>& typed) {
    QTreeWidgetItem* item = m_items.value(n);
    if (!item) return;
    m_syncing = true;
    // Changing the flags emits itemChanged, which m_syncing screens out.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_syncing = false;
    m_editing = n;
    m_delegate->typed = typed;
    editItem(item, 0);
    m_delegate->typed.reset();
}

void cTreeView::keyPressEvent(QKeyEvent* e) {
    QTreeWidget::keyPressEvent(e);
    // Keyboard moves select as well; they report like a click.
    cTreeViewNode* n = nodeOf(currentItem());
    // Skipped while editing, so keys typed into the caption editor don't change the selection;
    // moving onto the node already selected reports nothing.
    if (n && n != SelectedItem() && state() != QAbstractItemView::EditingState) userPicked(n);
    // Every key press is reported, after the widget has handled it.
    emit KeyDown(e->key(), ShiftCode(e->modifiers()));
}

void cTreeView::keyReleaseEvent(QKeyEvent* e) {
    QTreeWidget::keyReleaseEvent(e);
    emit KeyUp(e->key(), ShiftCode(e->modifiers()));
}

}  // namespace controls::gui
