#pragma once
// The engine's intrusive tree node: a named node with flags, a parent, a
// first child and a doubly linked sibling list. A node owns its children and
// its following siblings: deleting it deletes its subtree and every sibling
// after it. A node without parent and previous sibling heads a free chain
// (it and its next siblings) that the insert operations take.
#include <cstdint>
#include <string>

class dxNode {
public:
    dxNode() = default;
    virtual ~dxNode();
    dxNode(const dxNode&) = delete;
    dxNode& operator=(const dxNode&) = delete;

    // flags = (value AND mask) OR (flags AND NOT mask).
    virtual void SetFlags(uint32_t value, uint32_t mask);
    // Each refuses (false, nothing changed) a null chain or one whose head
    // has a parent or a previous sibling.
    virtual bool AppendChild(dxNode* chain);
    virtual bool InsertBefore(dxNode* chain);
    virtual bool InsertAfter(dxNode* chain);
    virtual void DeleteChildren();
    virtual void DeleteNextSiblings();
    virtual void DeleteAll();
    // Leaves the parent; the node's children move, in order, to the end of
    // the former parent's children. False for a node without parent.
    bool Unlink();

    uint32_t Flags() const { return flags_; }
    std::string name;
    dxNode* Parent() const { return parent_; }
    dxNode* FirstChild() const { return firstChild_; }
    dxNode* PreviousSibling() const { return previous_; }
    dxNode* NextSibling() const { return next_; }

private:
    static bool IsFreeChain(const dxNode* chain) {
        return chain && !chain->parent_ && !chain->previous_;
    }
    // Gives every node of the chain the parent; returns the chain's tail.
    static dxNode* Adopt(dxNode* chain, dxNode* parent);

    int32_t reserved0_ = -1;
    uint32_t reserved1_ = 0;
    uint32_t flags_ = 0;
    dxNode* parent_ = nullptr;
    dxNode* firstChild_ = nullptr;
    dxNode* previous_ = nullptr;
    dxNode* next_ = nullptr;
    uint32_t reserved2_ = 0;
};
