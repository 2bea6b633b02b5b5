#pragma once
// The social part of the realm's scripted session, once the client has
// entered the map: a field player's chat line, a whisper over the lobby, the
// same player's party invitation and an update of the own quest. The game
// records are due that many milliseconds after the map entry.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/realm/field_characters.h"
#include "tools/realm/field_events.h"
#include "tools/realm/realm_peer.h"

namespace realm {

// Fixed values of the script, for tests that check what arrived.
inline constexpr uint32_t kSocialSpeakerId = kFieldPlayers[0].id;  // a field player of field_characters
inline constexpr const char* kSocialSpeakerName = kFieldPlayers[0].name;
inline constexpr char kSocialChatLine[] = "Well met! Fine weather for a hunt.";
inline constexpr char kSocialWhisper[] = "Psst, meet me by the well.";
inline constexpr char kSocialPartyName[] = "Wayfarers";
inline constexpr uint32_t kSocialQuestId = 2;  // "Second errand": field rabbits
inline constexpr char kSocialQuestNotice[] = "Quest updated: rabbits 2 of 3";
inline constexpr uint32_t kSocialWhisperAtMs = 6500;

std::vector<FieldEvent> SocialEventScript(const FieldEventPlace& place);
// The lobby's whisper from the script's player (message 206).
RealmRecord SocialWhisperRecord();

// Plays the script from the client's first map entry: the game records
// through `sendGame`, the whisper through `sendLobby` (each false while the
// connection has no room; the record then waits for the next tick).
class SocialSession {
public:
    template <typename SendGame, typename SendLobby>
    void Tick(uint32_t nowMs, bool mapEntered, SendGame&& sendGame, SendLobby&& sendLobby) {
        if (!mapEntered && !player_.Started()) return;
        if (!player_.Started()) {
            player_.Start(nowMs, SocialEventScript({}));
            startMs_ = nowMs;
        }
        player_.Tick(nowMs, sendGame);
        if (!whispered_ && nowMs - startMs_ >= kSocialWhisperAtMs) whispered_ = sendLobby(SocialWhisperRecord());
    }
    bool Done() const { return player_.Done() && whispered_; }

private:
    FieldEventPlayer player_;
    uint32_t startMs_ = 0;
    bool whispered_ = false;
};

}  // namespace realm
