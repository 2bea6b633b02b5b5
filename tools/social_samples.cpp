#include "tools/social_samples.h"

namespace tools {

std::string SocialSampleTexts() {
    return "GAME_PARTY_REQ_TITLE,\"Party invitation\"\r\n"
           "GAME_PARTY_REQ,\"%s invites you to a party.\"\r\n"
           "GAME_PARTY_REQ_PARTY,\"Join the party %s? (invited by %s)\"\r\n"
           "GAME_SMSG_PARTY_CREATE,\"You formed a party.\"\r\n"
           "GAME_SMSG_PARTY_JOIN,\"You joined the party.\"\r\n"
           "GAME_SMSG_PARTY_LEAVE,\"You left the party.\"\r\n"
           "GAME_SMSG_PARTY_DISSOLVE,\"The party was dissolved.\"\r\n"
           "GAME_SMSG_PARTY_KICK,\"You were removed from the party.\"\r\n"
           "GAME_RING_INVITED_TITLE,\"Ring invitation\"\r\n"
           "GAME_RING_INVITED,\"%s invites you to the ring %s.\"\r\n"
           "GAME_SMSG_RECV_SAVEPOINT_TEXT,\"Your save point was recorded.\"\r\n";
}

}  // namespace tools
