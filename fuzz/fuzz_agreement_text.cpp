// The guest-id agreement file over arbitrary bytes: UTF-16LE text with an
// optional byte-order mark, ending at the first zero character; the text is
// never longer than the file's units and holds no zero.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "windows/login/guest_id_window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);  // exact size: overreads are caught
    const std::u16string text = DecodeAgreementText(bytes.data(), bytes.size());
    if (text.size() > (size + 1) / 2) std::abort();  // a last odd byte becomes a replacement character
    if (text.find(u'\0') != std::u16string::npos) std::abort();
    return 0;
}
