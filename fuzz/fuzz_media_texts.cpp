// The media side's outside texts: the first byte picks the reader, the rest
// is its input.
//   0: "sound.csv" and 1: "sound_bgm.csv", read through the table read
//      callback (as from the data archive) and looked up by every id read;
//   2: the address a shop page navigates to ("page#1234" previews an item).
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/fs/read_buffer.h"
#include "media/browser.h"
#include "media/sound_rom.h"

namespace {

const uint8_t* g_table = nullptr;
uint32_t g_tableSize = 0;

int32_t ReadTable(const char*, uint32_t* size) {
    if (!ReserveReadBuffer(g_tableSize)) return 0;
    if (g_tableSize > 0) std::memcpy(GetReadBuffer(), g_table, g_tableSize);
    *size = g_tableSize;
    return 1;
}

template <typename Rom>
void LoadTable(const uint8_t* data, size_t size, const char* name) {
    g_table = data;
    g_tableSize = static_cast<uint32_t>(size);
    SetTableReadCallback(ReadTable);
    Rom rom;
    if (!rom.LoadFromArchive("sound", name)) return;
    if (rom.GetCount() < 0 || static_cast<size_t>(rom.GetCount()) > size) std::abort();
    for (int32_t id : {0, 1, -1, 1000, 2147483647, -2147483647 - 1}) {
        if (const auto* entry = rom.Find(id); entry != nullptr && entry->valid != 1) std::abort();
    }
    if (!rom.MakePath(std::string(300, 'a')).empty()) std::abort();
}

void ShopAddress(const uint8_t* data, size_t size) {
    const std::string url(reinterpret_cast<const char*>(data), size);
    int32_t itemId = 0;
    const bool preview = ShopPreviewItemId(url, &itemId);
    if (preview != (url.find('#') != std::string::npos)) std::abort();
    if (!preview) return;
    const size_t hash = url.rfind('#');
    const char next = hash + 1 < url.size() ? url[hash + 1] : '\0';
    const bool number = (next >= '0' && next <= '9') || next == '-' || next == '+';
    if (!number && itemId != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    switch (data[0] % 3) {
        case 0: LoadTable<CaROM_SE>(data + 1, size - 1, "sound.csv"); break;
        case 1: LoadTable<CaROM_BGM>(data + 1, size - 1, "sound_bgm.csv"); break;
        default: ShopAddress(data + 1, size - 1); break;
    }
    return 0;
}
