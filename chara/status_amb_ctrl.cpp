/*
 * Holds a list of colours and moves through it as Step is given the current tick. The index is -1
 * for an empty list and otherwise names an entry.
 */
#include "chara/status_amb_ctrl.h"

#include <algorithm>

#include "platform/os/clock.h"

CStatusAmbCtrl::CStatusAmbCtrl() { Reset(); }

void CStatusAmbCtrl::Reset() {
    entries_.clear();
    index_ = -1;
    stamp_ = platform::GetClock().Milliseconds();
}

void CStatusAmbCtrl::Add(int32_t firstKey, uint32_t secondKey, const Colour& colour) {
    entries_.push_back(Entry{firstKey, secondKey, colour});
    if (index_ == -1) index_ = 0;
}

void CStatusAmbCtrl::Remove(int32_t firstKey, uint32_t secondKey) {
    std::erase_if(entries_, [&](const Entry& e) { return e.firstKey == firstKey && e.secondKey == secondKey; });
    index_ = entries_.empty() ? -1 : 0;
}

CStatusAmbCtrl::Colour CStatusAmbCtrl::GetCurrentColour() const {
    if (index_ < 0 || static_cast<size_t>(index_) >= entries_.size()) return Colour{0, 0, 0, 0};
    return entries_[static_cast<size_t>(index_)].colour;
}

void CStatusAmbCtrl::Step(uint32_t now) {
    // Unsigned subtraction survives the wrap: from 0xFFFFFF00 to 0x00000300 is 1024 ms, so it
    // steps. A late call still moves one entry.
    if (now - stamp_ <= 1000u) return;
    stamp_ = now;
    if (entries_.empty()) {
        index_ = -1;
        return;
    }
    index_ = index_ + 1 >= static_cast<int32_t>(entries_.size()) ? 0 : index_ + 1;
}
