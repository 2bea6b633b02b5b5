#pragma once
// The re-fortify session: the items the server offers (8040), the one the
// player chose (8042) and its category. It outlives the windows. Main
// thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

// The re-fortify category of an item table type code: 0 weapons, 1 armor,
// 2 DEM parts, -1 none.
int32_t ReFortifyCategoryOf(int32_t typeCode);

class ReFortifySession {
public:
    static constexpr size_t kMaxSerials = 100;

    static ReFortifySession& Instance();
    void Reset() { *this = ReFortifySession(); }

    // 8040: the list window opens (empty or not) and the re-fortify window
    // closes.
    void SetItemList(const uint32_t* serials, int32_t count);
    // The list window's OK: 8042 with the serial at index; the category of
    // the item when it is owned. -1 (nothing sent) outside the list.
    int32_t ChooseItem(int32_t index);

    const std::vector<uint32_t>& Serials() const { return serials_; }
    uint32_t ChosenSerial() const { return chosenSerial_; }
    int32_t Category() const { return category_; }

private:
    std::vector<uint32_t> serials_;
    uint32_t chosenSerial_ = 0;
    int32_t category_ = 0;
};
