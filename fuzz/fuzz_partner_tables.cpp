// The three partner tables over arbitrary bytes: loading never reads past
// the input, kept rows keep their invariants (a partner id other than 0, a
// ride class of -1, 0 or 1, bit 0 of the type bits, a race from the list).
// The first input byte picks the table.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "chara/partner_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::vector<char> text(data + 1, data + size);  // exact size: overreads are caught
    CPartnerTables& tables = CPartnerTables::Instance();
    tables.Clear();
    switch (data[0] % 3) {
        case 0: tables.LoadPartnerTable(text.data(), text.size()); break;
        case 1: tables.LoadPartnerMotionTable(text.data(), text.size()); break;
        default: tables.LoadPartnerSoulTable(text.data(), text.size()); break;
    }
    for (int32_t id = -2; id < 64; ++id) {
        if (const PartnerTableRow* row = tables.FindPartner(id)) {
            if (row->partnerId != id || id == 0) std::abort();
            if (row->rideClass < -1 || row->rideClass > 1) std::abort();
            if ((row->typeBits & 1u) == 0 || row->typeBits > 0x7Fu || row->race > 10) std::abort();
        }
        if (tables.FindMotions(0) != nullptr) std::abort();
    }
    tables.Clear();
    return 0;
}
