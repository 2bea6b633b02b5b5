#pragma once
// vanta::vntTList<T>: a doubly linked list (oldest at the head, newest at the
// tail) whose freed nodes wait in a pool for reuse. T is a plain pointer or a
// counted handle; the list holds one copy of each value.
#include <cstdint>
#include <new>

#include "core/memory/array.h"
#include "core/memory/mem_hooks.h"

namespace vanta {

template <typename T>
class vntTList {
public:
    struct Node {
        T value;
        Node* prev;
        Node* next;
    };

    vntTList() = default;
    vntTList(const vntTList&) = delete;
    vntTList& operator=(const vntTList&) = delete;
    ~vntTList() { Clear(); }

    // Links a node holding value after the tail; null when out of memory.
    Node* PushBack(const T& value) {
        Node* node = nullptr;
        if (pool_.Count() != 0) {
            node = static_cast<Node*>(pool_[pool_.Count() - 1]);
            pool_.Erase(pool_.Count() - 1, 1);
            node->value = value;
        } else {
            void* memory = MemAlloc(sizeof(Node), 4, nullptr);
            if (memory == nullptr) return nullptr;
            node = new (memory) Node{value, nullptr, nullptr};
        }
        node->prev = tail_;
        node->next = nullptr;
        if (tail_ != nullptr) tail_->next = node;
        else head_ = node;
        tail_ = node;
        ++count_;
        return node;
    }

    // Takes the node out of the list (its value stays) and returns the node
    // that followed it; null when the node is not in the list.
    Node* Unlink(Node* node) {
        if (node == nullptr || count_ == 0) return nullptr;
        if (node->prev == nullptr && node->next == nullptr && node != head_) return nullptr;
        Node* next = node->next;
        if (node->prev != nullptr) node->prev->next = node->next;
        else head_ = node->next;
        if (node->next != nullptr) node->next->prev = node->prev;
        else tail_ = node->prev;
        node->prev = node->next = nullptr;
        --count_;
        return next;
    }

    // Releases the node's value and keeps the node for reuse.
    void FreeNode(Node* node) {
        if (node == nullptr) return;
        node->value = T();
        if (!pool_.Append(node)) Destroy(node);
    }

    // Unlinks and frees the nodes from first up to, not including, last.
    void EraseRange(Node* first, Node* last) {
        for (Node* node = first; node != nullptr && node != last;) {
            Node* next = Unlink(node);
            FreeNode(node);
            node = next;
        }
    }

    void Clear() {
        EraseRange(head_, nullptr);
        for (void* pooled : pool_) Destroy(static_cast<Node*>(pooled));
        pool_.Reserve(0);
    }

    Node* Head() const { return head_; }
    Node* Tail() const { return tail_; }
    uint32_t Count() const { return count_; }
    uint32_t PooledCount() const { return pool_.Count(); }

private:
    static void Destroy(Node* node) {
        node->~Node();
        MemFree(node, 4, nullptr);
    }

    uint32_t count_ = 0;
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    vntPtrList pool_;
};

}  // namespace vanta
