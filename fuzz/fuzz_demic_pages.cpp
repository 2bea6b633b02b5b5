// The chip panel's received pages over arbitrary bytes: a released cell
// count and the extra pages' flags, then records of a page number, a cell
// count and that many chip ids and amounts (a count beyond the bytes left is
// cut to them), each loaded as the page message loads it; then a chip laid
// and stacked on every page, the pages saved and reset. After the resets the
// panel must hold nothing: no skills, no group counts, the statuses back at 5.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social> $<TARGET_NAME_IF_EXISTS:windows_guide> $<TARGET_NAME_IF_EXISTS:windows_card>
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/chip_tables.h"
#include "effect/skill_records.h"
#include "windows/card/demic_panel_store.h"

namespace {

void LoadDemicFuzzTables() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    const std::string chips =
        "1,1001,Status,10,1,2,3,1,1,0,1,0,0,0,1,2,3,4,5,6,0,0,0,a\n"
        "2,1002,Bar,11,1,2,3,2,1,0,1,0,0,0,6,5,4,3,2,1,0,0,0,b\n"
        "3,1003,Skill,20,1,2,3,1,1,0,1,0,0,0,0,0,0,0,0,0,501,502,0,c\n"
        "4,1004,Core,30,1,2,3,2,1,5,1,0,0,0,0,0,0,0,0,0,0,0,0,d\n"
        "6,1006,Square,21,1,2,3,3,1,0,2,0,0,0,0,0,0,0,0,0,502,0,0,e\n"
        "10000,0,Engage,100,1,2,3,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,f\n";
    CChipContainer::Instance().Load(chips.data(), chips.size(), 932);
    std::string models = "model,1\n101,0,0,0,0,0,0,0,0\n";
    for (int i = 0; i < 8; ++i) models += "0,0,0,0,0,0,0,0,0\n";
    models += "model,2\n1,101,1,0,0,0,0,0,0\n";
    for (int i = 0; i < 8; ++i) models += "0,0,0,0,0,0,0,0,0\n";
    models += "model,3\n1,1,0,0,0,0,0,0,0\n1,101,0,0,0,0,0,0,0\n";
    for (int i = 0; i < 7; ++i) models += "0,0,0,0,0,0,0,0,0\n";
    CChipModelContainer::Instance().Load(models.data(), models.size(), 932);
    const std::string gauges = "1,2,3,4\n2,1,1,1,1,1,1,1,1,1\n";
    CChipAmountGageContainer::Instance().Load(gauges.data(), gauges.size(), 932);
    std::vector<SkillEffectRecord> skills(2);
    skills[0].skillId = 501;
    skills[0].maxLevel = 3;
    skills[1].skillId = 502;
    skills[1].maxLevel = 1;
    SetSkillEffectRecords(std::move(skills));
}

uint16_t DemicFuzzWord(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadDemicFuzzTables();
    DemicPanelStore& store = DemicPanelStore::Instance();
    store.Clear();
    if (size < 4) return 0;
    store.Init(DemicFuzzWord(data), data[2] & 1, data[3] & 1);
    size_t at = 4;
    while (at + 2 <= size) {
        const int32_t page = demic::PageFromWire(data[at]);
        size_t count = data[at + 1];
        at += 2;
        count = std::min(count, (size - at) / 4);
        std::vector<uint16_t> ids(count), amounts(count);
        for (size_t i = 0; i < count; ++i) ids[i] = DemicFuzzWord(data + at + 2 * i);
        for (size_t i = 0; i < count; ++i) amounts[i] = DemicFuzzWord(data + at + 2 * (count + i));
        at += 4 * count;
        if (page >= 0) store.LoadDemicPage(page, ids.data(), amounts.data(), static_cast<int32_t>(count));
    }
    for (int32_t page = 0; page < demic::kPages; ++page) {
        const int32_t cell = static_cast<int32_t>(size % 81);
        const ChipRecord* skill = CChipContainer::Instance().Find(3);
        const ChipModelRecord* model = CChipModelContainer::Instance().Find(skill->modelId);
        if (store.PlaceChip(1, 3, 1, page, model, cell % 9, cell / 9, false) == 0) {
            store.AddToGroup(3, 1);
            store.ApplyChipEffect(*skill, true, store.Page(page).lastKey, page, true, cell);
        }
        volatile uint16_t saved = store.BuildPageSave(page).chipIds[static_cast<size_t>(cell)];
        (void)saved;
    }
    volatile uint16_t estimate = store.BuildEstimate().skillLevels[0];
    (void)estimate;
    for (int32_t page = 0; page < demic::kPages; ++page) store.ResetDemicPage(page, true);
    bool empty = store.Skills().empty() && store.Bonuses().empty() && store.Type30ChipId() == 0;
    for (int32_t group = 0; group < 3; ++group) empty = empty && store.GroupCount(group) == 0;
    for (const int16_t status : store.Statuses()) empty = empty && status == 5;
    if (!empty) std::abort();
    store.Clear();
    return 0;
}
