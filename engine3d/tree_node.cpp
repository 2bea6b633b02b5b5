/*
 * Links, unlinks and deletes nodes whose siblings form a doubly linked list. The insert methods
 * share one path: test that the chain is free, give its nodes the new parent through Adopt, then
 * join its head and tail to the neighbours. Deletion detaches a node from its parent first, so
 * that its destructor does not write to the links of the node that is deleting it.
 */
#include "engine3d/tree_node.h"

dxNode::~dxNode() {
    dxNode::DeleteChildren();
    dxNode::DeleteNextSiblings();
    // DeleteNextSiblings has already cleared next_, so the parent or the previous sibling is left
    // with a null link here.
    if (parent_ && parent_->firstChild_ == this) parent_->firstChild_ = next_;
    if (previous_) previous_->next_ = next_;
    parent_ = previous_ = next_ = nullptr;
    (void)reserved0_, (void)reserved1_, (void)reserved2_;
}

void dxNode::SetFlags(uint32_t value, uint32_t mask) { flags_ = (value & mask) | (flags_ & ~mask); }

dxNode* dxNode::Adopt(dxNode* chain, dxNode* parent) {
    dxNode* tail = chain;
    for (dxNode* n = chain; n; n = n->next_) {
        n->parent_ = parent;
        tail = n;
    }
    return tail;
}

bool dxNode::AppendChild(dxNode* chain) {
    if (!IsFreeChain(chain)) return false;
    if (firstChild_) {
        dxNode* last = firstChild_;
        while (last->next_) last = last->next_;
        // The last child's parent is this node, so InsertAfter gives the chain the right parent.
        return last->InsertAfter(chain);
    }
    Adopt(chain, this);
    firstChild_ = chain;
    return true;
}

bool dxNode::InsertBefore(dxNode* chain) {
    if (!IsFreeChain(chain)) return false;
    dxNode* tail = Adopt(chain, parent_);
    if (previous_) {
        chain->previous_ = previous_;
        previous_->next_ = chain;
    } else if (parent_) {
        parent_->firstChild_ = chain;
    }
    tail->next_ = this;
    previous_ = tail;
    return true;
}

bool dxNode::InsertAfter(dxNode* chain) {
    if (!IsFreeChain(chain)) return false;
    dxNode* tail = Adopt(chain, parent_);
    if (next_) {
        tail->next_ = next_;
        next_->previous_ = tail;
    }
    chain->previous_ = this;
    next_ = chain;
    return true;
}

void dxNode::DeleteChildren() {
    dxNode* child = firstChild_;
    firstChild_ = nullptr;
    if (!child) return;
    child->parent_ = nullptr;
    delete child;  // with its following siblings
}

// The chain is deleted node by node, so that a long sibling list does not
// nest one destructor call per sibling.
void dxNode::DeleteNextSiblings() {
    dxNode* n = next_;
    next_ = nullptr;
    while (n) {
        dxNode* following = n->next_;
        n->next_ = n->previous_ = n->parent_ = nullptr;
        delete n;
        n = following;
    }
}

void dxNode::DeleteAll() {
    DeleteChildren();
    DeleteNextSiblings();
}

bool dxNode::Unlink() {
    dxNode* parent = parent_;
    if (!parent) return false;
    if (parent->firstChild_ == this) parent->firstChild_ = next_;
    if (previous_) previous_->next_ = next_;
    if (next_) next_->previous_ = previous_;
    parent_ = previous_ = next_ = nullptr;
    // The children need a null parent to pass the free-chain test of AppendChild, and this node
    // must have left the list before they join its end. With A, B, C under the parent and x, y
    // under B, the result is A, C, x, y.
    if (dxNode* child = firstChild_) {
        firstChild_ = nullptr;
        for (dxNode* n = child; n; n = n->next_) n->parent_ = nullptr;
        parent->AppendChild(child);
    }
    return true;
}
