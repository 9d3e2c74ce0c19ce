// State of the tree view control: keyed nodes in a tree, the selected node. No widget needed.
#pragma once

#include <QString>
#include <QVector>
#include <cstdint>
#include <memory>

namespace controls::gui {

class TreeModel;
class cTreeViewNode;

// Relations of cTreeViewNodes.Add to its relative node.
enum TreeRelation : int32_t { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

// A collection of nodes: the whole tree (cTreeView.Nodes) or one node's children (Children).
class cTreeViewNodes {
public:
    cTreeViewNodes(TreeModel* tree, cTreeViewNode* parent) : m_tree(tree), m_parent(parent) {}
    // Without a relative node (or with relation 0 or 2 and none) the node becomes a root;
    // relation 4 makes it the relative's last child. Keys are unique; "" is allowed for many.
    cTreeViewNode* Add(cTreeViewNode* relative, int32_t relation, const QString& key, const QString& text,
                       int32_t image = -1, int32_t selectedImage = -1);
    int32_t Count() const;
    // From 1, in the order the nodes were added (children: in their order under the node).
    // Throws platform::StepError for an index or key that no node has.
    cTreeViewNode* Item(int32_t index) const;
    cTreeViewNode* Item(const QString& key) const;
    bool Exists(const QString& key) const;
    void Clear();

private:
    TreeModel* m_tree;
    cTreeViewNode* m_parent;
};

class cTreeViewNode {
public:
    const QString& Key() const { return m_key; }
    void setKey(const QString& key);
    const QString& Text() const { return m_text; }
    void setText(const QString& text);
    int32_t Image() const { return m_image; }
    void setImage(int32_t image);
    int32_t SelectedImage() const { return m_selectedImage; }
    bool Bold() const { return m_bold; }
    void setBold(bool bold);
    bool Expanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    void setExpandedAll(bool expanded);
    // Selecting a node by code raises no NodeClick.
    bool Selected() const;
    void setSelected(bool selected);
    cTreeViewNodes Children() { return cTreeViewNodes(m_tree, this); }
    cTreeViewNode* Parent() const { return m_parent; }
    const QVector<cTreeViewNode*>& childList() const { return m_children; }
    void StartLabelEdit();
    // Removes the node with its children; the pointer is dangling afterwards.
    void Remove();

private:
    friend class TreeModel;
    friend class cTreeViewNodes;
    TreeModel* m_tree = nullptr;
    cTreeViewNode* m_parent = nullptr;
    QVector<cTreeViewNode*> m_children;
    QString m_key;
    QString m_text;
    int32_t m_image = -1;
    int32_t m_selectedImage = -1;
    bool m_bold = false;
    bool m_expanded = false;
};

class TreeModel {
public:
    TreeModel();
    virtual ~TreeModel();
    cTreeViewNodes Nodes() { return cTreeViewNodes(this, nullptr); }
    cTreeViewNode* SelectedItem() const { return m_selected; }
    void setSelectedItem(cTreeViewNode* node);
    const QVector<cTreeViewNode*>& roots() const { return m_roots; }
    bool HideSelectionOff = false;
    bool RedrawFlag = true;

protected:
    virtual void NodeAdded(cTreeViewNode*) {}
    virtual void NodeRemoving(cTreeViewNode*) {}
    virtual void NodeChanged(cTreeViewNode*) {}
    virtual void SelectionMoved() {}
    virtual void EditRequested(cTreeViewNode*) {}
    // The view reports a user's choice here.
    void userSelected(cTreeViewNode* node) { m_selected = node; }

private:
    friend class cTreeViewNodes;
    friend class cTreeViewNode;
    cTreeViewNode* add(cTreeViewNode* relative, int32_t relation, const QString& key, const QString& text,
                       int32_t image, int32_t selectedImage);
    void remove(cTreeViewNode* node);
    cTreeViewNode* find(const QString& key) const;

    std::vector<std::unique_ptr<cTreeViewNode>> m_all;  // in the order added
    QVector<cTreeViewNode*> m_roots;
    cTreeViewNode* m_selected = nullptr;
};

}  // namespace controls::gui
