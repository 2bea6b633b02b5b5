// The character model description record reader over arbitrary bytes, copied
// so that a read past their end is caught; every name read back.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "chara/chara_desc_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    const std::optional<CharaDescRecord> record = ParseCharaDescRecord(bytes.data(), bytes.size(), &error);
    if (!record) return 0;
    size_t total = record->model.size();
    for (const CharaDescEntry& e : record->entries) {
        total += e.mesh.size() + e.context.size();
        for (const std::string& t : e.textures) total += t.size();
    }
    return total == static_cast<size_t>(-1) ? 1 : 0;
}
