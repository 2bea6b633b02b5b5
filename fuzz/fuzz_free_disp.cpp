// Free display object files (".mof") fed arbitrary bytes.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "field/free_disp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    FreeDispFile file;
    file.Parse(bytes.data(), bytes.size(), false);
    volatile float sum = 0.0f;
    for (size_t g = 0; g < file.GroupCount(); ++g) {
        const FreeDispGroup* group = file.GetGroup(g);
        for (size_t i = 0; i < group->items.size(); ++i) sum = sum + group->GetItem(i)->scale.x;
    }
    return 0;
}
