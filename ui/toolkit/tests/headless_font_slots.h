#pragma once
// The four texture font slots in the headless face, for tests that draw or
// measure text; a platform font system (the headless one) must be in place
// while they exist.
#include <cstdint>
#include <string>

#include "ui/toolkit/tex_font.h"

namespace vanta_test {

// Fills the four slots with the headless face at 10, 12, 14 and 16 pixels.
inline void CreateHeadlessFontSlots() {
    const std::u16string faces[4] = {u"Headless Sans", u"Headless Sans", u"Headless Sans", u"Headless Sans"};
    const int32_t sizes[4] = {10, 12, 14, 16};
    const bool bitmap[4] = {};
    vanta::CreateFontSlots(faces, sizes, bitmap);
}

// The slots for as long as the object lives.
class ScopedHeadlessFontSlots {
public:
    ScopedHeadlessFontSlots() { CreateHeadlessFontSlots(); }
    ~ScopedHeadlessFontSlots() { vanta::DestroyFontSlots(); }
    ScopedHeadlessFontSlots(const ScopedHeadlessFontSlots&) = delete;
    ScopedHeadlessFontSlots& operator=(const ScopedHeadlessFontSlots&) = delete;
};

}  // namespace vanta_test
