// The motion fallback tables ("sub_act_tbl.csv" and "dem_act_tbl.csv") read
// from arbitrary bytes, copied so that a read past their end is caught; the
// first half feeds the sub-action table, the rest the DEM table, then body
// and part fallback chains walk them with a loader that finds nothing.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "chara/chara_load_parser.h"

namespace {

// Loads nothing and counts the names tried.
class CountingParser : public CCharaLoadParser {
public:
    bool LoadMotion(const std::string& name, dxModel*, float, bool) override {
        tried += name.size();
        return false;
    }
    size_t tried = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t half = size / 2;
    const std::vector<char> sub(data, data + half);
    const std::vector<char> dem(data + half, data + size);
    CountingParser parser;
    parser.LoadSubActionTable(sub.data(), sub.size());
    LoadDemActTableFromText(dem.data(), dem.size());
    for (const char* name : {"02_0105", "03_120", "body_a_501", "05", "01_0101", "x"}) {
        parser.LoadPartMotionWithFallback(name, nullptr, 0.0f);
        for (int32_t sex = 0; sex < 2; ++sex)
            parser.LoadBodyMotionWithFallback(name, nullptr, 0.0f, 3, 1, sex, sex == 1);
    }
    ClearDemActTable();
    volatile size_t sink = parser.tried;
    (void)sink;
    return 0;
}
