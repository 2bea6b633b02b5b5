/*
 * Turns the set bits of a character's state words into picture entries and shows one of them as a
 * base image with an overlay on top. SetStates looks each bit up in the run tables, sorts the
 * resulting entries by priority and then either keeps the picture already shown or starts at the
 * first entry. Paging and stepping only move the index within that list, and ShowEntry is where an
 * entry's skin and overlay reach the control. Draw then paints the picture box first and the
 * overlay over it.
 */
#include "windows/status/state_list_box.h"

#include <algorithm>

#include "chara/state_icon_priority.h"
#include "ui/toolkit/frame.h"

namespace {

// A run of state bits with their overlay pictures: bits first..last of a
// word; the overlay id grows by one per bit when `step` is set, else every
// bit of the run shares it.
struct StatePictureRun {
    int8_t word;
    int8_t first;
    int8_t last;
    int16_t overlay;
    bool step;
};

// A run with this value makes its bits known, so they can still become entries, but gives them no
// overlay picture.
constexpr int16_t kNoOverlay = -1;

// Words 3 and 4 share their bits and overlays (raised and lowered values).
constexpr StatePictureRun kValueRuns[] = {
    {3, 0, 2, 1664, true},   {3, 3, 3, 1670, true},   {3, 4, 5, 1660, false},  {3, 6, 7, 1668, false},
    {3, 8, 9, 1662, false},  {3, 10, 11, 1669, false}, {3, 12, 14, 1661, false}, {3, 15, 16, 1667, false},
    {3, 17, 17, 1671, true}, {3, 20, 22, 1672, true},  {3, 23, 24, 1663, false}, {3, 25, 30, 1654, true},
};

// Runs of one word must not overlap, because the first match wins. Different bits may share a
// picture: word 6 bit 8 and word 8 bit 22 both give 1525.
constexpr StatePictureRun kStateRuns[] = {
    {0, 0, 8, 1468, true},    {0, 11, 19, 1477, true},  {0, 20, 20, 1348, true},  {0, 23, 23, 1611, true},
    {1, 4, 4, 1486, true},    {1, 6, 6, 1501, true},    {1, 8, 8, 1500, true},    {1, 9, 9, 1497, true},
    {1, 13, 13, 1488, true},  {1, 14, 14, 1487, true},  {1, 16, 17, 1489, true},  {1, 20, 20, 1651, true},
    {1, 21, 23, 1648, true},  {1, 24, 24, 1652, true},  {1, 29, 29, 1491, true},
    {2, 0, 6, 1495, false},   {2, 14, 20, 1496, false},
    {5, 0, 1, 1502, true},    {5, 4, 5, 1498, true},    {5, 6, 14, 1504, true},   {5, 15, 15, 1653, true},
    {5, 23, 26, 1513, true},  {5, 28, 28, 1517, true},  {5, 29, 29, 1518, true},  {5, 30, 31, 1519, true},
    {6, 0, 0, 1521, true},    {6, 1, 2, 1522, false},   {6, 4, 5, 1523, true},    {6, 8, 12, 1525, true},
    {6, 14, 17, 1530, true},  {6, 18, 31, 1536, true},
    {7, 0, 31, 1550, true},
    {8, 0, 2, 1582, true},    {8, 5, 7, 1585, true},    {8, 9, 14, 1588, true},   {8, 16, 16, 1594, true},
    {8, 18, 19, 1595, true},  {8, 22, 22, 1525, true},  {8, 23, 26, 1597, true},  {8, 27, 27, 1597, true},
    {8, 28, 28, 1512, true},  {8, 29, 31, 1601, true},
    {9, 0, 0, 1604, true},    {9, 1, 1, 1513, true},    {9, 2, 5, 1605, true},    {9, 7, 8, 1609, true},
    {9, 9, 17, 1612, true},   {9, 18, 21, kNoOverlay, false}, {9, 22, 22, 1621, true}, {9, 23, 23, kNoOverlay, false},
    {9, 24, 24, 1622, true},  {9, 25, 27, kNoOverlay, false}, {9, 28, 31, 1623, true},
    {10, 0, 4, 1627, true},   {10, 9, 17, 1632, true},
};

// The element pictures of word 2, bits 0..6 and again 14..20.
constexpr int32_t kElementSkins[] = {1647, 1641, 1642, 1643, 1644, 1646, 1645};

// Word 4 is looked up through word 3's runs, so the returned run then says word 3 and callers must
// keep their own word number. Bits in a gap, such as word 0 bit 9, give null.
const StatePictureRun* FindStateRun(int32_t word, int32_t bitNumber) {
    const int32_t runWord = word == 4 ? 3 : word;
    auto inRun = [&](const StatePictureRun& r) { return r.word == runWord && bitNumber >= r.first && bitNumber <= r.last; };
    if (runWord == 3) {
        for (const StatePictureRun& r : kValueRuns)
            if (inRun(r)) return &r;
        return nullptr;
    }
    for (const StatePictureRun& r : kStateRuns)
        if (inRun(r)) return &r;
    return nullptr;
}

// The mask must hold exactly one bit; zero or several bits match nothing and give -1.
int32_t StateBitNumber(uint32_t bit) {
    for (int32_t n = 0; n < 32; ++n)
        if (bit == (1u << n)) return n;
    return -1;
}

}  // namespace

bool CStateListBox::IsKnownState(int32_t word, int32_t bitNumber) {
    return word >= 0 && word <= 10 && bitNumber >= 0 && bitNumber < 32 && FindStateRun(word, bitNumber) != nullptr;
}

StateEntry CStateListBox::MakeEntry(int32_t word, uint32_t bit) {
    StateEntry e;
    e.word = word;
    e.bit = bit;
    e.priority = GetStateIconPriority(word, bit);
    const int32_t n = StateBitNumber(bit);
    // Without a run the entry goes back with its word, bit and priority, but with skin and overlay
    // still at -1.
    const StatePictureRun* run = n < 0 ? nullptr : FindStateRun(word, n);
    if (run == nullptr) return e;
    // Word 0 bit 12 lies in the run from bit 11, so its overlay is 1477 + 1 = 1478; word 3 bit 5
    // is in a shared run and stays at 1660.
    e.overlay = run->overlay == kNoOverlay ? -1 : run->overlay + (run->step ? n - run->first : 0);
    // Both runs of word 2 are seven bits long, which keeps this index within 0..6. Bit 16 gives 16
    // - 14 = 2, skin 1642. A longer run would need a longer skin table.
    if (word == 2) e.skin = kElementSkins[n - run->first];
    // Words 3 and 4 get the same overlay for the same bit; only the skin and the draw mode tell a
    // raised value from a lowered one.
    if (word == 3) {
        e.skin = 1492;
        e.mode = 1;
    } else if (word == 4) {
        e.skin = 1493;
        e.mode = 2;
    } else if (word == 5 && n == 29) {
        e.skin = 1645;
    }
    return e;
}

bool CStateListBox::CompareStateEntries(const StateEntry& a, const StateEntry& b) {
    if (a.priority != b.priority) return a.priority > b.priority;
    if (a.word != b.word) return a.word < b.word;
    return a.bit < b.bit;
}

void CStateListBox::InitDefaults() {
    CPicBox::InitDefaults();
    overlayImage = -1;
    overlayRecord = ImageRecord{};
    drawMode = 0;
    entries_.clear();
    current_ = -1;
}

void CStateListBox::SetOverlay(int32_t imageId, int32_t mode) {
    // The record is emptied before the lookup, so with id -1 no texture of the previous overlay
    // stays behind for Draw.
    overlayImage = imageId;
    drawMode = mode;
    overlayRecord = ImageRecord{};
    if (imageId != -1) vanta::LookupUiSpriteImage(imageId, &overlayRecord);
}

// Only the list and the index go; the image and overlay shown last stay on the control until
// something sets them again.
void CStateListBox::ClearEntries() {
    entries_.clear();
    current_ = -1;
}

void CStateListBox::SetStates(const StateWords& words) {
    const StateEntry* shown = Current();
    // The shown pictures are copied out first because the current entry lives in the list that is
    // about to be cleared.
    const int32_t keptSkin = shown != nullptr ? shown->skin : -1;
    const int32_t keptOverlay = shown != nullptr ? shown->overlay : -1;
    entries_.clear();
    for (int32_t w = 0; w < 11; ++w) {
        const uint32_t word = words[static_cast<size_t>(w)];
        if (word == 0) continue;
        for (int32_t n = 0; n < 32; ++n) {
            if ((word & (1u << n)) == 0 || !IsKnownState(w, n)) continue;
            StateEntry e = MakeEntry(w, 1u << n);
            // A priority of 0 or less keeps a state out of the list altogether.
            if (e.priority > 0) entries_.push_back(e);
        }
    }
    // With nothing to show, the base image and overlay are both cleared here, otherwise the last
    // state's picture would go on being drawn.
    if (entries_.empty()) {
        current_ = -1;
        imageId = -1;
        image = vanta::ImageQuad{};
        SetOverlay(-1, 0);
        return;
    }
    std::stable_sort(entries_.begin(), entries_.end(), CompareStateEntries);
    // The shown entry is found again by its pictures, not by its word and bit, so another state
    // with the same skin and overlay also counts as a match.
    const auto same = std::find_if(entries_.begin(), entries_.end(), [&](const StateEntry& e) {
        return e.skin == keptSkin && e.overlay == keptOverlay;
    });
    if (shown != nullptr && same != entries_.end()) {
        // Only the index is updated, as the pictures are already loaded: if a state of higher
        // priority arrives, the shown entry may move from index 0 to 1 without a visible change.
        current_ = static_cast<int32_t>(same - entries_.begin());
        return;
    }
    ShowEntry(0);
}

// The index must lie inside the list; there is no check here, so each caller ensures it
// beforehand.
void CStateListBox::ShowEntry(int32_t index) {
    current_ = index;
    const StateEntry& e = entries_[static_cast<size_t>(index)];
    if (e.skin == -1) {
        imageId = -1;
        image = vanta::ImageQuad{};
    } else {
        SetImage(e.skin);
    }
    SetOverlay(e.overlay, e.mode);
}

void CStateListBox::ShowPageEntry(int32_t index, int32_t page, int32_t perPage) {
    // With one entry or none, both the picture and the control's visibility are left as they are.
    if (EntryCount() <= 1) return;
    // Index 1 on page 2 with 3 per page asks for entry 2 * 3 + 1 = 7, so the box is hidden unless
    // the list has at least 8 entries. The 64-bit product cannot overflow.
    const int64_t n = static_cast<int64_t>(page) * perPage + index;
    if (n < 0 || n >= EntryCount()) {
        ShowWindow(0);
        return;
    }
    ShowWindow(1);
    ShowEntry(static_cast<int32_t>(n));
}

void CStateListBox::NextEntry() {
    if (EntryCount() <= 1) return;
    // After the last entry the list starts again at the first.
    ShowEntry(current_ + 1 >= EntryCount() ? 0 : current_ + 1);
}

vanta::Rect CStateListBox::OverlayRect() const {
    vanta::Rect r = GetAbsRect();
    if (drawMode == 0) return r;
    r.top += 2;
    r.bottom -= 2;
    // On a control 24 high the margins leave 2..22, so mode 1 starts at 2 + 20 / 2 = 12 while mode
    // 2 starts at 2. The size then comes from the overlay's source rectangle, not from the
    // control.
    if (drawMode == 1) r.top += (r.bottom - r.top) / 2;
    return vanta::Rect{r.left, r.top, r.left + overlayRecord.source.Width(), r.top + overlayRecord.source.Height()};
}

void CStateListBox::Draw() {
    vanta::CPicBox::Draw();
    // An overlay id alone is not enough: the lookup must also have supplied a texture.
    if (overlayImage == -1 || !overlayRecord.texture) return;
    const vanta::Rect r = OverlayRect();
    vanta::DrawImageStretched(overlayRecord, r.left, r.top, r.right, r.bottom, GetWorldAlpha(), 0xFFFFFFFF);
}
