#pragma once
// The ambient tint of a character's status conditions: one colour per
// condition, and a current entry that steps to the next one every second.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CStatusAmbCtrl {
public:
    using Colour = std::array<float, 4>;

    // The list empty, no current entry, the stamp taken now.
    CStatusAmbCtrl();
    virtual ~CStatusAmbCtrl() = default;

    void Reset();
    // Appends an entry; the first one becomes current.
    void Add(int32_t firstKey, uint32_t secondKey, const Colour& colour);
    // Erases every entry with both keys; the first left becomes current.
    void Remove(int32_t firstKey, uint32_t secondKey);
    // The current entry's colour, zeros without one.
    Colour GetCurrentColour() const;
    // Steps to the next entry once more than 1000 ms have passed since the
    // last step (now is the millisecond tick; differences wrap safely).
    void Step(uint32_t now);
    int32_t GetCurrentIndex() const { return index_; }
    size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        int32_t firstKey;
        uint32_t secondKey;
        Colour colour;
    };
    uint32_t stamp_ = 0;
    int32_t index_ = -1;
    std::vector<Entry> entries_;
};
