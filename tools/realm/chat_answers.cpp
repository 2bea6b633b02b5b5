/*
 * Decodes a client's chat record into id, channel and text, then builds the server's line for the
 * same kind of chat. Both switches work on the same ids, so a new kind of chat needs a case in
 * each. The remaining functions give the lobby its fixed players, friends, mail and gifts, taking
 * names and ids from shared constants so that these agree.
 */
#include "tools/realm/chat_answers.h"

#include "nmw/pack.h"
#include "tools/realm/field_characters.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/service_records.h"
#include "tools/realm/social_records.h"

namespace realm {

namespace {

// Ends the text at the first zero byte, and treats a negative count as empty.
std::string TextOf(const uint8_t* bytes, int count) {
    std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count > 0 ? count : 0));
    const size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
}

}  // namespace

std::optional<ChatHeard> ReadClientChat(const std::vector<uint8_t>& record) {
    if (record.size() < 2) return std::nullopt;
    const auto id = static_cast<uint16_t>((record[0] << 8) | record[1]);
    const auto length = static_cast<int>(record.size());
    ChatHeard heard;
    heard.id = id;
    int pos = 2;
    switch (id) {
        case 1000:
            break;
        case 1030:
        case 1040: {  // an (empty) name before the text
            uint8_t name[128];
            int count = sizeof name;
            // The name is read only to move the position to the text. A failed read makes the
            // position negative, which is caught after the switch.
            pos = nmw_get_bytes(record.data(), length, pos, name, &count);
            break;
        }
        case 1060:
            if (record.size() < 3) return std::nullopt;
            heard.channel = record[2];
            // The channel byte sits right behind the id, so the text starts one byte later than in
            // a plain chat line.
            pos = 3;
            break;
        default:
            return std::nullopt;
    }
    if (pos < 0) return std::nullopt;
    uint8_t text[512];
    // Holds the buffer's capacity going in and the text's length coming out.
    int count = sizeof text;
    if (nmw_get_bytes(record.data(), length, pos, text, &count) < 0) return std::nullopt;
    heard.text = TextOf(text, count);
    return heard;
}

// Expects a result of ReadClientChat; a default ChatHeard has id 0 and gives an empty record.
std::vector<uint8_t> ChatAnswerRecord(const ChatHeard& heard, uint32_t ownObjectId, const std::string& ownName) {
    switch (heard.id) {
        case 1000: return ChatRecord(ownObjectId, heard.text);
        case 1030: return NamedChatRecord(1031, ownName, heard.text);
        case 1040: return NamedChatRecord(1041, ownName, heard.text);
        case 1060: return ChannelChatRecord(1061, heard.channel, ownName, heard.text);
        default: return {};
    }
}

std::vector<LobbyPeer::Player> SocialLobbyPlayers() {
    std::vector<LobbyPeer::Player> players;
    for (const FieldPlayer& p : kFieldPlayers) players.push_back({p.id, p.name});
    return players;
}

// The sender is the first field player, who is also the friend on line in SocialLobbyFriends.
std::vector<LobbyPeer::WaitingMail> SocialWaitingMail() {
    return {{4101, 1765000000, kFieldPlayers[0].name, "Meet at the river",
             "The fish bite at dusk.\r\nBring the long rod and some bread."}};
}

std::vector<LobbyPeer::WaitingGift> SocialWaitingGifts() {
    // The last two lists pair by position: three of item 5001, an empty middle slot, five of item
    // 100.
    return {{71, 1765003600, kOfflineFriendName, "For the road ahead. Stay safe!", {5001, 0, 100}, {3, 0, 5}}};
}

std::vector<LobbyPeer::StartFriend> SocialLobbyFriends() {
    return {{kFieldPlayers[0].id, kFieldPlayers[0].name, 2, 11, 24, 7, 10010000, "Hunting by the river"},
            {kOfflineFriendId, kOfflineFriendName, 0, 0, 0, 0, 0, ""}};
}

}  // namespace realm
