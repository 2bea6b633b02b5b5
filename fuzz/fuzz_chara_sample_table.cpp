// The creation screen's "sample_chara.csv" over arbitrary bytes: every record
// keeps its race and sex and holds at most the bounded number of graphics.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "windows/login/chara_create_looks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CharaSampleTable table;
    table.Load(text);
    for (int32_t race = 0; race < kCreateRaces; ++race) {
        for (int32_t sex = 0; sex < 2; ++sex) {
            for (int32_t n = 0; n < kCreateSamples; ++n) {
                const CharaSampleRecord& r = table.Get(race, sex, n);
                if (r.race != race || r.sex != sex) std::abort();
                if (r.graphics.size() > static_cast<size_t>(CharaSampleTable::kMaxGraphics)) std::abort();
                for (int32_t id : r.graphics) {
                    if (id <= 0) std::abort();
                }
            }
        }
    }
    return 0;
}
