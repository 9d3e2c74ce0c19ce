/*
 * Implements the node tree. TreeModel owns every node through m_all in the order added, while
 * m_roots and each node's m_children hold non-owning pointers that give the tree its shape.
 * cTreeViewNodes is a light view over either the roots or one node's children, and it forwards
 * adds and removals to TreeModel's private add and remove. Node setters write their field and call
 * the model's NodeChanged hook. The selection is a single pointer in the model and is cleared when
 * its node is removed.
 */
#include "controls/gui/TreeModel.h"

#include "platform/Error.h"

#include <algorithm>

namespace controls::gui {

cTreeViewNode* cTreeViewNodes::Add(cTreeViewNode* relative, int32_t relation, const QString& key,
                                   const QString& text, int32_t image, int32_t selectedImage) {
    // A children collection adds under its node when no relative is named.
    if (!relative && m_parent) {
        relative = m_parent;
        relation = tvwChild;
    }
    return m_tree->add(relative, relation, key, text, image, selectedImage);
}

int32_t cTreeViewNodes::Count() const {
    // The whole-tree collection counts every node, not just the roots.
    return static_cast<int32_t>(m_parent ? m_parent->m_children.size() : m_tree->m_all.size());
}

cTreeViewNode* cTreeViewNodes::Item(int32_t index) const {
    if (index < 1 || index > Count()) throw platform::StepError(QStringLiteral("tree: no node %1").arg(index));
    // A children collection indexes in sibling order; the whole-tree collection indexes in order
    // of addition, taken from m_all.
    return m_parent ? m_parent->m_children[index - 1] : m_tree->m_all[index - 1].get();
}

cTreeViewNode* cTreeViewNodes::Item(const QString& key) const {
    cTreeViewNode* n = m_tree->find(key);
    // A children collection accepts a key only when the node is a direct child of its node, so a
    // grandchild's key throws.
    if (!n || (m_parent && n->m_parent != m_parent))
        throw platform::StepError(QStringLiteral("tree: no node with the key %1").arg(key));
    return n;
}

bool cTreeViewNodes::Exists(const QString& key) const {
    cTreeViewNode* n = m_tree->find(key);
    return n && (!m_parent || n->m_parent == m_parent);
}

// Removes the last entry each time; remove() also unlinks it from the list being looped over, so
// the loop ends once the list is empty. The whole-tree case clears through the roots, which takes
// every node along with its descendants.
void cTreeViewNodes::Clear() {
    if (m_parent) {
        while (!m_parent->m_children.isEmpty()) m_tree->remove(m_parent->m_children.last());
    } else {
        while (!m_tree->m_roots.isEmpty()) m_tree->remove(m_tree->m_roots.last());
    }
}

void cTreeViewNode::setKey(const QString& key) {
    if (key == m_key) return;
    // An empty key skips the uniqueness check, so many nodes may have no key. Changing a key
    // raises no NodeChanged.
    if (!key.isEmpty() && m_tree->find(key))
        throw platform::StepError(QStringLiteral("tree: the key %1 is not unique").arg(key));
    m_key = key;
}

void cTreeViewNode::setText(const QString& text) {
    m_text = text;
    m_tree->NodeChanged(this);
}

void cTreeViewNode::setImage(int32_t image) {
    m_image = image;
    m_tree->NodeChanged(this);
}

void cTreeViewNode::setBold(bool bold) {
    m_bold = bold;
    m_tree->NodeChanged(this);
}

void cTreeViewNode::setExpanded(bool expanded) {
    m_expanded = expanded;
    m_tree->NodeChanged(this);
}

void cTreeViewNode::setExpandedAll(bool expanded) {
    // Recurses depth-first, so every node in the subtree gets its own NodeChanged.
    setExpanded(expanded);
    for (cTreeViewNode* c : m_children) c->setExpandedAll(expanded);
}

bool cTreeViewNode::Selected() const { return m_tree->m_selected == this; }

void cTreeViewNode::setSelected(bool selected) {
    // Deselecting clears the selection only when this node holds it; otherwise nothing happens.
    if (selected) m_tree->setSelectedItem(this);
    else if (Selected()) m_tree->setSelectedItem(nullptr);
}

void cTreeViewNode::StartLabelEdit() { m_tree->EditRequested(this); }

void cTreeViewNode::Remove() { m_tree->remove(this); }

TreeModel::TreeModel() = default;
TreeModel::~TreeModel() = default;

void TreeModel::setSelectedItem(cTreeViewNode* node) {
    // The pointer is stored before the parents open, so NodeChanged hooks fired while expanding
    // already see the new selection. Passing null clears the selection and still raises
    // SelectionMoved.
    m_selected = node;
    // Selecting shows the node: its parents open.
    for (cTreeViewNode* p = node ? node->m_parent : nullptr; p; p = p->m_parent)
        if (!p->m_expanded) p->setExpanded(true);
    SelectionMoved();
}

cTreeViewNode* TreeModel::find(const QString& key) const {
    // Returns null for an empty key, which lets add accept any number of nodes without a key.
    if (key.isEmpty()) return nullptr;
    for (const auto& n : m_all)
        if (n->m_key == key) return n.get();
    return nullptr;
}

cTreeViewNode* TreeModel::add(cTreeViewNode* relative, int32_t relation, const QString& key, const QString& text,
                              int32_t image, int32_t selectedImage) {
    // A duplicate non-empty key throws before anything is allocated or linked.
    if (find(key)) throw platform::StepError(QStringLiteral("tree: the key %1 is not unique").arg(key));
    auto node = std::make_unique<cTreeViewNode>();
    cTreeViewNode* n = node.get();
    n->m_tree = this;
    n->m_key = key;
    n->m_text = text;
    n->m_image = image;
    n->m_selectedImage = selectedImage;
    // By default, and when there is no relative, the node is appended to the roots.
    QVector<cTreeViewNode*>* siblings = &m_roots;
    qsizetype at = m_roots.size();
    if (relative && relation == tvwChild) {
        n->m_parent = relative;
        siblings = &relative->m_children;
        at = siblings->size();
    } else if (relative) {
        // Sibling relations place the node beside the relative, under the same parent. With
        // siblings A,B,C and relative B, tvwFirst inserts at 0, tvwNext at 2 (after B),
        // tvwPrevious at 1 (before B), and any other relation, such as tvwLast, at 3 (the end).
        n->m_parent = relative->m_parent;
        siblings = relative->m_parent ? &relative->m_parent->m_children : &m_roots;
        const qsizetype pos = siblings->indexOf(relative);
        at = relation == tvwFirst ? 0 : relation == tvwNext ? pos + 1 : relation == tvwPrevious ? pos : siblings->size();
    }
    // The node is linked in before NodeAdded runs, so the hook sees it in place.
    siblings->insert(at, n);
    m_all.push_back(std::move(node));
    NodeAdded(n);
    return n;
}

void TreeModel::remove(cTreeViewNode* node) {
    while (!node->m_children.isEmpty()) remove(node->m_children.last());
    // Children go first, last to first, so NodeRemoving fires from the leaves up while each node
    // is still linked to its parent.
    NodeRemoving(node);
    QVector<cTreeViewNode*>& siblings = node->m_parent ? node->m_parent->m_children : m_roots;
    siblings.removeOne(node);
    // The selection is cleared before the node is destroyed, and SelectionMoved fires only after
    // the erase.
    const bool wasSelected = m_selected == node;
    if (wasSelected) m_selected = nullptr;
    // Erasing the owning unique_ptr destroys the node, and every pointer to it dangles from here
    // on.
    m_all.erase(std::find_if(m_all.begin(), m_all.end(), [node](const auto& p) { return p.get() == node; }));
    if (wasSelected) SelectionMoved();
}

}  // namespace controls::gui
