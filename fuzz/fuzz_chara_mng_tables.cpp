// The character manager's small tables over arbitrary bytes: the grid
// reader and the action grid never read past the input, every lookup stays
// inside the grid, and the CSV-parser tables load without crashing. The
// first input byte picks the table.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "chara/chara_mng_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::vector<char> text(data + 1, data + size);  // exact size: overreads are caught
    CharaMngTables tables;
    switch (data[0] % 5) {
        case 0: {
            tables.LoadActionTables(text.data(), text.size(), text.data(), text.size());
            const CharaActionGrid& grid = tables.ActionGrid();
            if (grid.IsLoaded() != (grid.Columns() > 0)) std::abort();
            for (int32_t row = -1; row < 4; ++row)
                for (int32_t column = -1; column <= grid.Columns(); ++column)
                    for (int32_t choice : {-1, 0, 7}) {
                        const std::string* token = tables.GetActionTableEntry(row, column, choice);
                        if (token != nullptr && (token->empty() || column < 0 || column >= grid.Columns()))
                            std::abort();
                    }
            const int32_t found = tables.FindActionTableColumn(1);
            if (found < -1 || found >= grid.Columns() + (grid.IsLoaded() ? 0 : 1)) std::abort();
            break;
        }
        case 1: tables.LoadMotionInfo(text.data(), text.size()); tables.IsMotionPriorityAtLeast(1, 2); break;
        case 2: tables.LoadHatHair(text.data(), text.size()); tables.IsHatHair(1); break;
        case 3: tables.LoadMarkMonsterInfo(text.data(), text.size()); tables.MatchesMarkMonster(1, 0, 0); break;
        default:
            tables.LoadSmarkMonsterInfo(text.data(), text.size());
            tables.LoadSmarkCombatNpc(text.data(), text.size());
            tables.IsSmarkCombatNpc(1);
            break;
    }
    return 0;
}
