#pragma once
// The byte budget of the motion and model caches: the names in insertion
// order (oldest first), the sum of their sizes and the limit. Making room
// frees the oldest entries until their sizes cover the newcomer's whole size.
#include <algorithm>
#include <cstdint>
#include <list>
#include <string>

class dxCacheBudget {
public:
    explicit dxCacheBudget(uint64_t limit) : limit_(limit) {}

    // False when bytes exceed the limit or nothing is left to free; true when
    // they fit or once the freed sizes cover them (or the list ran out).
    // evict(name) removes the entry of that name and returns its size (0 when
    // the name has no entry).
    template <typename Evict>
    bool Reserve(uint64_t bytes, Evict&& evict) {
        if (bytes > limit_) return false;
        if (total_ + bytes <= limit_) return true;
        if (order_.empty()) return false;
        uint64_t freed = 0;
        while (!order_.empty() && freed < bytes) {
            const uint64_t size = evict(order_.front());
            freed += size;
            total_ -= std::min(total_, size);
            order_.pop_front();
        }
        return true;
    }

    void Add(const std::string& name, uint64_t size) {
        total_ += size;
        order_.push_back(name);
    }
    // Takes a replaced entry's name and size out.
    void Remove(const std::string& name, uint64_t size) {
        total_ -= std::min(total_, size);
        order_.remove(name);
    }
    void Clear() {
        total_ = 0;
        order_.clear();
    }

    void SetLimit(uint64_t limit) { limit_ = limit; }
    uint64_t Limit() const { return limit_; }
    uint64_t Total() const { return total_; }

private:
    std::list<std::string> order_;
    uint64_t total_ = 0;
    uint64_t limit_;
};
