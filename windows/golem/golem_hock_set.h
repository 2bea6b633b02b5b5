#pragma once
// The golem purchase shop setting window, as far as the number edits of its
// rows (788-807) and its money edit (808) reach it. The window itself is not
// built yet: marked open, it keeps the edit ids it was handed. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

class CGolemHockSetWnd {
public:
    static constexpr int32_t kFirstEditId = 788;
    static constexpr int32_t kMoneyEditId = 808;

    static CGolemHockSetWnd& Instance();
    bool IsOpen() const { return open; }
    // Ids outside 788..808 are ignored.
    void TakeEditValue(int32_t editId);

    bool open = false;
    std::vector<int32_t> taken;
    // What the set-up message opened it with (position "GolemHockSet").
    uint32_t golemSerial = 0;
    std::u16string title;  // at most 255 characters
    uint8_t category = 0;
    bool flag = false;
    uint64_t money = 0;
};

// The purchase shop's category menu: eleven entries "GAME_GOLEM_CATEGORY_0"
// to "_10" with commands 1285..1295, filled once the text table is loaded.
class MenuTexts;
void BuildGolemHockCategoryMenu();
const MenuTexts& GetGolemHockCategoryMenu();
