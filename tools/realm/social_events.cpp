/*
 * Builds the timed game records of the social script and, apart from them, the whisper that
 * travels over the lobby connection. The events stand in order of their due times, and the quest's
 * state goes out before its counts.
 */
#include "tools/realm/social_events.h"

#include "session/lobby_msg_ids.h"
#include "tools/realm/field_characters.h"
#include "tools/realm/social_records.h"

namespace realm {

namespace {

constexpr uint32_t kQuestTarget = 40001;  // the field's monsters

RealmQuestState QuestUpdate() {
    RealmQuestState q;
    q.questId = kSocialQuestId;
    q.npcs = {kFieldNpcId, 0, 0};
    q.state = 1;
    q.targets = {kQuestTarget};
    q.counts = {3};
    q.timeLimit = 0xFFFFFFFFu;  // no limit
    return q;
}

}  // namespace

std::vector<FieldEvent> SocialEventScript(const FieldEventPlace&) {
    std::vector<FieldEvent> events;
    events.push_back({5000, ChatRecord(kSocialSpeakerId, kSocialChatLine)});
    events.push_back({7500, PartyInviteRecord(kSocialSpeakerId, kSocialSpeakerName, kSocialPartyName)});
    events.push_back({8500, QuestStateRecord(QuestUpdate())});
    // The 2 belongs with the 3 in QuestUpdate and the "2 of 3" of the notice; change them
    // together.
    events.push_back({9000, QuestCountsRecord({2})});
    events.push_back({9000, SystemAnnounceRecord(kSocialQuestNotice)});
    return events;
}

RealmRecord SocialWhisperRecord() {
    RealmRecord r(kLobbyMsgWhisperReceived);
    r.Text(kSocialSpeakerName).Text(kSocialWhisper);
    return r;
}

}  // namespace realm
