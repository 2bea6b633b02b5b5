// The ring's questions and notices, apart from the lists so that the block
// list's readers need no chat log.
#include "services/log/log_lines.h"
#include "core/text/text_table.h"
#include "game/member_manager.h"

// Returns the text key to show, or null for an unknown member or an own rank without bit 0x1 or
// 0x8. The target's rank is tested first: 2 & 0x3 is not 0, so that member is refused with a log
// line whatever ownRank is.
const char* CRingMng::Request(int32_t id, int32_t ownRank) {
    const MemberEntry* e = FindMember(id);
    if (!e) return nullptr;
    if (e->rank & 0x3) {
        AddLogMessage(-1, LookupTextF("%s", "GAME_RING_CANT_KICK_MASTER").c_str());
        return "GAME_RING_CANT_KICK_MASTER";
    }
    if ((ownRank & 0x9) == 0) return nullptr;
    return "GAME_RING_KICK_Q";
}

// The fields are stored before the refresh, and for any code; codes other than 0 and 1 log nothing
// and return null.
const char* CRingMng::Joined(int32_t code, int32_t id, int32_t a, int32_t b, int32_t cap) {
    ringId = id;
    valueA = a;
    valueB = b;
    capacity = cap;
    RefreshWindow();
    const char* key = code == 0 ? "GAME_RING_ORGANIZE" : code == 1 ? "GAME_RING_ENTER" : nullptr;
    if (key) AddLogMessage(-1, LookupTextF("%s", key).c_str());
    return key;
}

// Clears and refreshes even for a code without a message.
const char* CRingMng::Left(int32_t code) {
    Clear();
    RefreshWindow();
    const char* key = code == 1 ? "GAME_RING_DISSOLVE" : code == 2 ? "GAME_RING_LEAVE" : code == 3 ? "GAME_RING_KICK" : nullptr;
    if (key) AddLogMessage(-1, LookupTextF("%s", key).c_str());
    return key;
}

