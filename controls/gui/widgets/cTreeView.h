// The tree view control: a tree widget over TreeModel.
#pragma once

#include "controls/gui/TreeModel.h"
#include "controls/gui/cImageList.h"
#include "controls/gui/widgets/WidgetCommon.h"

#include <QHash>
#include <QPointer>
#include <QTreeWidget>
#include <optional>

namespace controls::gui {

class cTreeView : public Placed<QTreeWidget>, public TreeModel {
    Q_OBJECT
public:
    explicit cTreeView(QWidget* parent = nullptr);
    ~cTreeView() override;

    cImageList* ImageList() const { return m_imageList; }
    void setImageList(cImageList* list);
    QTreeWidgetItem* itemOf(cTreeViewNode* node) const { return m_items.value(node); }

signals:
    // The user clicked a node (never raised by setting Selected).
    void NodeClick(controls::gui::cTreeViewNode* node);
    // After an in-place caption edit; setting *cancel keeps the old caption. A handler that
    // starts editing the node again resumes the edit with the text that was typed.
    void AfterLabelEdit(controls::gui::cTreeViewNode* node, const QString& newText, bool* cancel);
    void KeyDown(int32_t keyCode, int32_t shift);
    void KeyUp(int32_t keyCode, int32_t shift);

protected:
    void NodeAdded(cTreeViewNode* node) override;
    void NodeRemoving(cTreeViewNode* node) override;
    void NodeChanged(cTreeViewNode* node) override;
    void SelectionMoved() override;
    void EditRequested(cTreeViewNode* node) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void paint(cTreeViewNode* node);
    // The selected node shows its selected image, the others their image.
    void paintSelectedImages();
    // A node the user clicked or moved to: selected, shown so, and reported.
    void userPicked(cTreeViewNode* node);
    cTreeViewNode* nodeOf(QTreeWidgetItem* item) const;
    // Opens the caption editor on the node, holding `typed` when it is given.
    void openEditor(cTreeViewNode* node, const std::optional<QString>& typed = std::nullopt);

    QHash<cTreeViewNode*, QTreeWidgetItem*> m_items;
    QPointer<cImageList> m_imageList;
    bool m_syncing = false;
    cTreeViewNode* m_editing = nullptr;
    // The node whose AfterLabelEdit is being raised, and whether its handler asked to edit it again.
    cTreeViewNode* m_reporting = nullptr;
    bool m_editAgain = false;
    class CaptionDelegate;
    CaptionDelegate* m_delegate = nullptr;
};

}  // namespace controls::gui

Q_DECLARE_METATYPE(controls::gui::cTreeViewNode*)
