#pragma once
// The character information plates show a character's gauges: the
// character manager calls this hook when values a plate shows change
// outside the status messages (the own pet's values); the plates install it
// (no hook: nothing to refresh).
#include <cstdint>
#include <functional>

struct MemberEntry;

inline std::function<void(int32_t objectId)>& CharaInfoUpdateHook() {
    static std::function<void(int32_t objectId)> hook;
    return hook;
}

// A character that leaves the field closes the information plates showing
// it: by its object id and, for a player, its character id (-1 otherwise).
inline std::function<void(int32_t objectId, int32_t charaId)>& CharaInfoCloseHook() {
    static std::function<void(int32_t objectId, int32_t charaId)> hook;
    return hook;
}

// Sets the open information windows of a character up again: by its object
// id (-1 none) or, for a party member, by its member entry (null none).
inline std::function<void(int32_t objectId, const MemberEntry* member)>& CharaInfoRefreshHook() {
    static std::function<void(int32_t objectId, const MemberEntry* member)> hook;
    return hook;
}

// A player's soul item changed (a soul character made, replaced or removed,
// or none for the item): the battle status window opens or refreshes and the
// player's information windows follow, by the player's object id and its
// character id (the party member entry's key).
inline std::function<void(int32_t objectId, int32_t charaId)>& SoulItemChangeHook() {
    static std::function<void(int32_t objectId, int32_t charaId)> hook;
    return hook;
}
