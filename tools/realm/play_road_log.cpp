/*
 * Words one client record as a line of text, chosen by the big-endian id in its first two bytes,
 * and returns an empty string when the id has no line here or the record is too short for the
 * fields its line reads.
 */
#include "tools/realm/play_road_log.h"

#include <cstdio>

#include "session/game_msg_ids.h"

namespace realm {

namespace {

constexpr uint16_t kLogoutFinish = 28;
constexpr uint16_t kPartyDecline = 6607;
constexpr uint8_t kLogoutCancel = 0xFF;

uint32_t RoadLineBe32(const std::vector<uint8_t>& r, size_t at) {
    return static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
           static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
}

}  // namespace

std::string PlayRoadLine(const std::vector<uint8_t>& r) {
    if (r.size() < 2) return {};
    const int id = r[0] << 8 | r[1];
    char line[96];
    switch (id) {
        case kGameMsgLogoutRequest:
            if (r.size() < 3) return {};
            // The byte after the id is either the cancel mark or a mode: 0xFF gives the cancel
            // line, while 2 prints as "(mode 2)".
            if (r[2] == kLogoutCancel) return "game server: logout cancelled";
            std::snprintf(line, sizeof line, "game server: logout requested (mode %d)", r[2]);
            return line;
        case kLogoutFinish:
            return "game server: logout countdown ended, logout done sent";
        case kGameMsgLogout:
            return "game server: game logout received";
        case kGameMsgPartyInviteAnswer:
        case kPartyDecline:
            // Two id bytes and a four-byte inviter make six; with fewer, RoadLineBe32 at offset 2
            // would read past the end.
            if (r.size() < 6) return {};
            std::snprintf(line, sizeof line, "game server: party invitation %s (inviter %u)",
                          id == kPartyDecline ? "declined" : "accepted", RoadLineBe32(r, 2));
            return line;
        default:
            return {};
    }
}

}  // namespace realm
