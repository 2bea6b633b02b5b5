#pragma once
// How the realm's world answers what the client says: a chat line (1000),
// party line (1030), ring line (1040) or job chat line (1060) the client
// sends comes back as the server's line of that channel (1001 from the own
// player, 1031, 1041, 1061 with the own name), so the player sees it in the
// chat log as on a live server. The field players are players of the world
// that the lobby knows, so a whisper to one of them is answered.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/realm/lobby_peer.h"

namespace realm {

struct ChatHeard {
    uint16_t id = 0;
    uint8_t channel = 0;  // job chat only
    std::string text;
};

// The chat line of a received game record; nothing for another record or a
// malformed one.
std::optional<ChatHeard> ReadClientChat(const std::vector<uint8_t>& record);
// The record the world answers with; empty when there is none.
std::vector<uint8_t> ChatAnswerRecord(const ChatHeard& heard, uint32_t ownObjectId, const std::string& ownName);
// The world's standing chat room.
inline constexpr char kSocialRoomTitle[] = "Wayfarers' tavern";
inline constexpr char kSocialRoomText[] = "Stories, trades and company";
// A chat room with a password.
inline constexpr char kLockedRoomTitle[] = "Moonlit garden";
inline constexpr char kLockedRoomText[] = "Quiet talk among friends";
inline constexpr char kLockedRoomPassword[] = "rose";
// The field players as the lobby's players of the world.
std::vector<LobbyPeer::Player> SocialLobbyPlayers();
inline constexpr uint32_t kOfflineFriendId = 2101;
inline constexpr char kOfflineFriendName[] = "Ilse";
// The friends of the played character: a field player on line, another
// player off line.
std::vector<LobbyPeer::StartFriend> SocialLobbyFriends();
// The mail from Brandt and the gift from Ilse (three healing potions
// and apples) waiting for the player at the game login.
std::vector<LobbyPeer::WaitingMail> SocialWaitingMail();
std::vector<LobbyPeer::WaitingGift> SocialWaitingGifts();

}  // namespace realm
