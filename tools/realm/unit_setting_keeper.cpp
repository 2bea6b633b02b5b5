/*
 * Decodes the slot requests of the unit setting window, keeps the nine slots they fill and builds
 * the replies. Answer and Describe share one reader, so they agree on what counts as a request; of
 * the two, just Answer changes the formation and the request count. ValuesOf derives its two
 * numbers from a partner's position in the serial list.
 */
#include "tools/realm/unit_setting_keeper.h"

#include <algorithm>
#include <cstdio>

#include "tools/realm/game_peer.h"
#include "tools/unit_setting_samples.h"

namespace realm {

namespace {

constexpr uint16_t kUnitSlotRequest = 9150;
constexpr uint16_t kUnitSlotAnswer = 9151;
constexpr uint8_t kUnitSlotRefused = 0xFF;
constexpr size_t kUnitSlotRecordSize = 8;  // id, unit, member, serial

struct UnitSlotRequest {
    uint8_t unit = 0;
    uint8_t member = 0;
    uint32_t serial = 0;
};

bool ReadUnitSlotRequest(const std::vector<uint8_t>& r, UnitSlotRequest* out) {
    if (r.size() < kUnitSlotRecordSize || (r[0] << 8 | r[1]) != kUnitSlotRequest) return false;
    out->unit = r[2];
    out->member = r[3];
    // The serial is big-endian. The casts keep a byte of 0x80 or more from being shifted into an
    // int's sign bit.
    out->serial = static_cast<uint32_t>(r[4]) << 24 | static_cast<uint32_t>(r[5]) << 16 |
                  static_cast<uint32_t>(r[6]) << 8 | r[7];
    return true;
}

bool IsRealmPartner(uint32_t serial) {
    return std::find(kRealmUnitPartnerSerials.begin(), kRealmUnitPartnerSerials.end(), serial) !=
           kRealmUnitPartnerSerials.end();
}

}  // namespace

std::vector<RealmItem> UnitSettingKeeper::BagItems() {
    std::vector<RealmItem> items;
    // k indexes two arrays, so kUnitSampleItemIds needs an id for each partner serial, in the same
    // order.
    for (size_t k = 0; k < kRealmUnitPartnerSerials.size(); ++k) {
        items.push_back(RealmItemOf(kRealmUnitPartnerSerials[k], tools::kUnitSampleItemIds[k], 2));
    }
    return items;
}

std::array<uint8_t, 2> UnitSettingKeeper::ValuesOf(uint32_t serial) {
    const auto it = std::find(kRealmUnitPartnerSerials.begin(), kRealmUnitPartnerSerials.end(), serial);
    if (it == kRealmUnitPartnerSerials.end()) return {0, 0};
    const auto k = static_cast<uint8_t>(it - kRealmUnitPartnerSerials.begin());
    // Serial 1762 has k = 2 and gives 4 + 3 x 2 = 10 and 1 + 2 = 3.
    return {static_cast<uint8_t>(4 + 3 * k), static_cast<uint8_t>(1 + k)};
}

UnitSettingKeeper::Records UnitSettingKeeper::Answer(const std::vector<uint8_t>& record) {
    UnitSlotRequest request;
    if (!ReadUnitSlotRequest(record, &request)) return {};
    ++requests_;
    // Serial 0 passes and empties the slot, with 0, 0 as its values. A refused request still
    // counts in requests_ but leaves the formation alone.
    if (request.unit > 2 || request.member > 2 || (request.serial != 0 && !IsRealmPartner(request.serial))) {
        return {GameRecordWriter(kUnitSlotAnswer).U8(kUnitSlotRefused).U32(request.serial).U8(0).U8(0).Record()};
    }
    // Unit 2, member 1 lands in slot 7; the range check above keeps the index at 8 or less.
    formation_[static_cast<size_t>(request.unit) * 3 + request.member] = request.serial;
    const std::array<uint8_t, 2> values = ValuesOf(request.serial);
    return {GameRecordWriter(kUnitSlotAnswer).U8(0).U32(request.serial).U8(values[0]).U8(values[1]).Record()};
}

std::string UnitSettingKeeper::Describe(const std::vector<uint8_t>& record) {
    UnitSlotRequest request;
    if (!ReadUnitSlotRequest(record, &request)) return {};
    char line[96];
    std::snprintf(line, sizeof line, "game server: unit %u member %u set to %u", request.unit + 1u, request.member + 1u,
                  request.serial);
    return line;
}

}  // namespace realm
