/*
 * Implements the ordered tree and the hashed map on top of it. The map hashes a key to pick a
 * bucket, and that bucket's tree does the search, insertion or removal by comparing whole keys, so
 * colliding hashes only make a tree deeper. The bucket array is created by the first Insert, and
 * the map keeps its own total beside the count in each tree. Changes to entries therefore have to
 * go through the map, not through a tree directly.
 */
#pragma once
// vanta::vntTMap<vntTString<char>, V>: a string-keyed map spread over 1024
// red-black trees (vanta::vntTRBTree). A key's tree is chosen by its sampled
// hash; inside a tree keys are ordered bytewise, a shorter key before a
// longer one with the same prefix. Iteration visits the trees in index order,
// each in key order, which rebalancing never changes: Erase returns the entry
// that followed the erased one, so a walk may erase as it goes. Null and
// empty keys are never stored.
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "core/memory/array.h"
#include "core/memory/mem_hooks.h"
#include "core/memory/str_funcs.h"
#include "core/memory/tstring.h"

namespace vanta {

// Order of two keys: -1, 0 or 1.
int CompareMapKeys(const char* a, uint32_t aLength, const char* b, uint32_t bLength);

// Owns its nodes and keeps the red-black rules: the root is black, a red node has no red child,
// and every path from a node down to a null link passes the same number of black nodes. Null links
// count as black. Parent links let iteration and rebalancing climb without a stack.
template <typename K, typename V>
class vntTRBTree {
public:
    static constexpr int32_t kRed = 0;
    static constexpr int32_t kBlack = 1;

    struct Node {
        Node* parent;
        Node* left;
        Node* right;
        int32_t colour;
        K key;
        V value;
    };

    vntTRBTree() = default;
    vntTRBTree(const vntTRBTree&) = delete;
    vntTRBTree& operator=(const vntTRBTree&) = delete;
    // No node points back to the tree object, so moving the root pointer and the count transfers
    // everything and leaves the source empty.
    vntTRBTree(vntTRBTree&& other) noexcept
        : root_(std::exchange(other.root_, nullptr)), count_(std::exchange(other.count_, 0)) {}
    vntTRBTree& operator=(vntTRBTree&& other) noexcept {
        if (this != &other) {
            RemoveAll();
            root_ = std::exchange(other.root_, nullptr);
            count_ = std::exchange(other.count_, 0);
        }
        return *this;
    }
    virtual ~vntTRBTree() { RemoveAll(); }

    Node* Find(const char* key, uint32_t length) const {
        Node* node = root_;
        while (node != nullptr) {
            int c = CompareMapKeys(key, length, node->key.Text(), node->key.TextLength());
            if (c == 0) return node;
            node = c < 0 ? node->left : node->right;
        }
        return nullptr;
    }

    // Sets the key's value, adding a node when the key is new; null when out
    // of memory.
    Node* Insert(const char* key, uint32_t length, const V& value) {
        Node* parent = nullptr;
        // link is the address of the pointer that will receive the new node, which spares an empty
        // tree a special case.
        Node** link = &root_;
        while (*link != nullptr) {
            parent = *link;
            int c = CompareMapKeys(key, length, parent->key.Text(), parent->key.TextLength());
            if (c == 0) {
                parent->value = value;
                return parent;
            }
            link = c < 0 ? &parent->left : &parent->right;
        }
        void* memory = MemAlloc(sizeof(Node), 4, nullptr);
        if (memory == nullptr) return nullptr;
        // A new node starts red because that leaves the black counts unchanged; at worst it sits
        // below a red parent or is a red root, and InsertFixup repairs both.
        Node* node = new (memory) Node{parent, nullptr, nullptr, kRed, K(), value};
        // The key text is copied before the node is linked, so a failure here leaves the tree as
        // it was.
        if (!node->key.Insert(0, key, length)) {
            DestroyNode(node);
            return nullptr;
        }
        *link = node;
        ++count_;
        InsertFixup(node);
        return node;
    }

    // Relinks nodes instead of copying keys and values between them, so pointers to all other
    // nodes stay valid. The map's Erase relies on this for the iterator it returns.
    void Erase(Node* z) {
        Node* x;
        Node* xParent;
        int32_t removedColour = z->colour;
        if (z->left == nullptr) {
            x = z->right;
            xParent = z->parent;
            Transplant(z, z->right);
        } else {
            Node* y = z->left;  // the in-order predecessor takes z's place
            while (y->right != nullptr) y = y->right;
            // What matters for balance is the colour lost at y's old position, since y takes over
            // z's colour below.
            removedColour = y->colour;
            x = y->left;
            // When y is z's own left child it keeps its left subtree, and x ends up directly below
            // y. Otherwise y's left child fills the gap and y adopts z's whole left subtree.
            if (y->parent == z) {
                xParent = y;
            } else {
                xParent = y->parent;
                Transplant(y, y->left);
                y->left = z->left;
                y->left->parent = y;
            }
            Transplant(z, y);
            y->right = z->right;
            if (y->right != nullptr) y->right->parent = y;
            y->colour = z->colour;
        }
        // Losing a red node changes no black count. The parent is passed separately because x may
        // be null.
        if (removedColour == kBlack) EraseFixup(x, xParent);
        DestroyNode(z);
        --count_;
    }

    void RemoveAll() {
        Node* node = root_;
        while (node != nullptr) {  // frees bottom-up without recursion
            if (node->left != nullptr) {
                node = node->left;
            } else if (node->right != nullptr) {
                node = node->right;
            } else {
                Node* parent = node->parent;
                // Cutting the link to the freed child lets the parent become a leaf in turn, so
                // the loop ends after the root itself is freed.
                if (parent != nullptr) (parent->left == node ? parent->left : parent->right) = nullptr;
                DestroyNode(node);
                node = parent;
            }
        }
        root_ = nullptr;
        count_ = 0;
    }

    // The first node of this tree in key order, or null.
    Node* FirstInTree() const {
        Node* node = root_;
        while (node != nullptr && node->left != nullptr) node = node->left;
        return node;
    }

    // The next node of this tree in key order, or null at its end.
    static Node* NextInTree(Node* node) {
        if (node->right != nullptr) {
            node = node->right;
            while (node->left != nullptr) node = node->left;
            return node;
        }
        // Without a right subtree, the successor is the first ancestor reached from its left side;
        // climbing past the root gives null.
        Node* parent = node->parent;
        while (parent != nullptr && node == parent->right) {
            node = parent;
            parent = parent->parent;
        }
        return parent;
    }

    Node* Root() const { return root_; }
    uint32_t Count() const { return count_; }

private:
    static void DestroyNode(Node* node) {
        node->~Node();
        MemFree(node, 4, nullptr);
    }
    // Puts v in u's place below u's parent, or at the root. The children of both nodes and u's own
    // links are left to the caller.
    void Transplant(Node* u, Node* v) {
        if (u->parent == nullptr) root_ = v;
        else if (u == u->parent->left) u->parent->left = v;
        else u->parent->right = v;
        if (v != nullptr) v->parent = u->parent;
    }
    // Needs a right child on x. The subtree between x and y changes sides, so key order stays the
    // same, and Transplant must read x->parent before it is overwritten.
    void RotateLeft(Node* x) {
        Node* y = x->right;
        x->right = y->left;
        if (y->left != nullptr) y->left->parent = x;
        Transplant(x, y);
        y->left = x;
        x->parent = y;
    }
    void RotateRight(Node* x) {
        Node* y = x->left;
        x->left = y->right;
        if (y->right != nullptr) y->right->parent = x;
        Transplant(x, y);
        y->right = x;
        x->parent = y;
    }
    static bool IsRed(const Node* n) { return n != nullptr && n->colour == kRed; }

    void InsertFixup(Node* z) {
        while (IsRed(z->parent)) {
            Node* p = z->parent;
            // The grandparent exists: a red parent cannot be the root, which is black between
            // operations.
            Node* g = p->parent;
            bool left = p == g->left;
            Node* uncle = left ? g->right : g->left;
            // With a red uncle, recolouring settles this level but may put a red node below
            // another red one two levels up, so the loop goes on from there.
            if (IsRed(uncle)) {
                p->colour = uncle->colour = kBlack;
                g->colour = kRed;
                z = g;
                continue;
            }
            // An inner grandchild is first rotated to the outside, so that the single rotation
            // below works. Inserting "a", "b", "c" needs only that last rotation: "b" becomes the
            // black root with red children "a" and "c".
            if (z == (left ? p->right : p->left)) {
                z = p;
                left ? RotateLeft(z) : RotateRight(z);
                p = z->parent;
            }
            p->colour = kBlack;
            g->colour = kRed;
            left ? RotateRight(g) : RotateLeft(g);
        }
        // Recolouring can have turned the root red; making it black adds one to every path alike.
        root_->colour = kBlack;
    }

    // On entry, paths through x hold one black node too few. A red x is simply turned black at the
    // end; otherwise the loop moves the shortage up or removes it by rotation.
    void EraseFixup(Node* x, Node* parent) {
        while (x != root_ && !IsRed(x)) {
            // This also works for a null x: the sibling side has more black nodes and so is never
            // null, which means only x's side can match.
            bool left = x == parent->left;
            Node* w = left ? parent->right : parent->left;
            // A red sibling is rotated above the parent, which gives x a black sibling and leads
            // into the cases below.
            if (IsRed(w)) {
                w->colour = kBlack;
                parent->colour = kRed;
                left ? RotateLeft(parent) : RotateRight(parent);
                w = left ? parent->right : parent->left;
            }
            Node* nearChild = left ? w->left : w->right;
            Node* farChild = left ? w->right : w->left;
            // Turning the sibling red takes one black from its side too, so both sides match and
            // the shortage moves up to the parent.
            if (!IsRed(nearChild) && !IsRed(farChild)) {
                w->colour = kRed;
                x = parent;
                parent = x->parent;
                continue;
            }
            // Only the near child is red here; the rotation turns it into the new sibling with a
            // red far child, as the final step requires.
            if (!IsRed(farChild)) {
                nearChild->colour = kBlack;
                w->colour = kRed;
                left ? RotateRight(w) : RotateLeft(w);
                w = left ? parent->right : parent->left;
                farChild = left ? w->right : w->left;
            }
            w->colour = parent->colour;
            parent->colour = kBlack;
            farChild->colour = kBlack;
            left ? RotateLeft(parent) : RotateRight(parent);
            // The last rotation has restored the missing black node, so setting x to the root ends
            // the loop.
            x = root_;
            parent = nullptr;
        }
        if (x != nullptr) x->colour = kBlack;
    }

    Node* root_ = nullptr;
    uint32_t count_ = 0;
};

template <typename K, typename V>
class vntTMap {
public:
    using Tree = vntTRBTree<K, V>;
    using Node = typename Tree::Node;
    static constexpr uint32_t kMask = 1023;

    struct Iterator {
        uint32_t bucket = 0;
        Node* node = nullptr;
        explicit operator bool() const { return node != nullptr; }
    };

    vntTMap() = default;
    vntTMap(const vntTMap&) = delete;
    vntTMap& operator=(const vntTMap&) = delete;
    virtual ~vntTMap() { ResizeBuckets(0); }

    uint32_t BucketOf(const char* key, uint32_t length) const {
        // The mask keeps the index within 0 to 1023.
        return (static_cast<uint32_t>(SampledStringHash(key, length)) ^ 0xDEADBEEFu) & mask_;
    }

    Iterator Find(const char* key) const {
        if (key == nullptr || key[0] == 0 || buckets_.Count() == 0) return {};
        uint32_t length = static_cast<uint32_t>(StrLen(key));
        uint32_t bucket = BucketOf(key, length);
        if (bucket >= buckets_.Count()) return {};
        return {bucket, buckets_[bucket].Find(key, length)};
    }

    Iterator Insert(const char* key, const V& value) {
        if (key == nullptr || key[0] == 0) return {};
        if (buckets_.Count() == 0 && !ResizeBuckets(kMask + 1)) return {};
        uint32_t length = static_cast<uint32_t>(StrLen(key));
        uint32_t bucket = BucketOf(key, length);
        if (bucket >= buckets_.Count()) return {};
        Tree& tree = buckets_[bucket];
        uint32_t before = tree.Count();
        Node* node = tree.Insert(key, length, value);
        // The tree also returns a node when it only replaced a value, so a changed tree count is
        // what tells a new entry. When memory runs out, the returned iterator has a null node and
        // tests false.
        if (tree.Count() != before) ++entries_;
        return {bucket, node};
    }

    // Removes the entry and returns the one that followed it.
    Iterator Erase(Iterator it) {
        if (it.node == nullptr || it.bucket >= buckets_.Count()) return {};
        // The successor must be found first, because the search reads the links of the node about
        // to be freed.
        Iterator next = Next(it);  // erasure frees only this node and keeps key order
        buckets_[it.bucket].Erase(it.node);
        --entries_;
        return next;
    }

    Iterator First() const {
        if (entries_ == 0) return {};
        return FirstFrom(0);
    }

    Iterator Next(Iterator it) const {
        if (it.node == nullptr) return {};
        if (Node* node = Tree::NextInTree(it.node)) return {it.bucket, node};
        return FirstFrom(it.bucket + 1);
    }

    void RemoveAll() {
        for (Tree& tree : buckets_) tree.RemoveAll();
        entries_ = 0;
    }

    bool ResizeBuckets(uint32_t n) {
        // Entries in the trees about to be dropped leave the total first; when growing, the loop
        // does not run.
        for (uint32_t i = n; i < buckets_.Count(); ++i) entries_ -= buckets_[i].Count();
        return buckets_.Resize(n) && (n != 0 || buckets_.Reserve(0));
    }

    uint32_t Count() const { return entries_; }
    uint32_t BucketCount() const { return buckets_.Count(); }
    const Tree& Bucket(uint32_t i) const { return buckets_[i]; }

private:
    Iterator FirstFrom(uint32_t bucket) const {
        // Empty trees are skipped, so a walk passes from the last key of one bucket to the first
        // key of the next occupied one.
        for (uint32_t i = bucket; i < buckets_.Count(); ++i)
            if (buckets_[i].Root() != nullptr) return {i, buckets_[i].FirstInTree()};
        return {};
    }

    vntTArray<Tree> buckets_;
    uint32_t mask_ = kMask;
    uint32_t entries_ = 0;
};

}  // namespace vanta
