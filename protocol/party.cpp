/*
 * Handles the server's party messages: each handler reads its fields, updates the shared party
 * list or the own character, and reports through the system log or a request box. Invitations open
 * a box tied to the inviter's id, which a later withdrawal uses to close it. Joining stores the
 * party's name, id and loot rule, member messages then fill and update entries, and leaving clears
 * them again. Presence and job updates go to the ring list too, and changes that matter to the
 * visitor list refresh that window at the end.
 */
#include "protocol/party.h"

#include <array>
#include <string>

#include "services/log/log_lines.h"
#include "game/member_lists.h"
#include "services/util/shared_helpers.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/my_player_entry.h"
#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "field/map_services.h"
#include "game/member_manager.h"
#include "protocol/system_line.h"
#include "session/server_link.h"
#include "ui/framework/answer_sender.h"
#include "ui/framework/request_boxes.h"
#include "windows/guide/mission_windows.h"
#include "windows/guide/quest_windows.h"
#include "windows/war/ancient_arch_visitor_wnd.h"

namespace {

constexpr size_t kPartyNameChars = 64;

// Both character and party names pass through this limit; one more than the 64 characters is
// handed over.
std::u16string NameText(wire::ByteSpan bytes) { return ReceivedText(bytes.Text(), kPartyNameChars + 1); }

// The text key of a result in a table of (result, key); null when absent.
struct ResultKey {
    int32_t result;
    const char* key;
};
// The table size is deduced from the array, so a new row needs no count. The first match wins, and
// null lets the caller choose between silence and an unknown-error line.
template <size_t N>
const char* KeyOf(const ResultKey (&table)[N], int32_t result) {
    for (const ResultKey& r : table) {
        if (r.result == result) return r.key;
    }
    return nullptr;
}

// A new own entry takes the own player's gauges, its eleven state words
// (kept on its character, not among the status values) and the map.
void FillOwnEntry(MemberEntry& own) {
    // Words 0 and 2 are the hit points and their maximum, 4 to 7 the two gauges with theirs; words
    // 1 and 3 are skipped.
    const CharaStatusInfo& status = GetOwnPlayerInfo().status;
    own.hp = status.words[0];
    own.hpMax = status.words[2];
    own.gauge1 = status.words[4];
    own.gauge1Max = status.words[5];
    own.gauge2 = status.words[6];
    own.gauge2Max = status.words[7];
    const CMyPlayerChara* me = OwnPlayerChara();
    for (size_t i = 0; i < own.statusWords.size(); ++i)
        own.statusWords[i] = me != nullptr ? me->GetStatusWord(static_cast<int32_t>(i)) : 0u;
    // The map comes from the client's current map, so the own entry has one before any position
    // message arrives.
    own.mapId = GetCurrentMapId();
}

// Walks the present entries, so it has to run before the party is cleared; afterwards there would
// be nothing left to close. An unset hook makes it do nothing.
void CloseMemberInfoWindows(const CPartyMng& party) {
    const auto& close = GetMemberWindowHooks().closeInfoWindows;
    if (!close) return;
    for (const MemberEntry& e : party.Entries()) close(e);
}

}  // namespace

int32_t OnPartyInvite(const RecordView<PartyInviteMsg>& msg) {
    const uint32_t inviter = msg.Get<party::InviterId>();
    const std::u16string name = NameText(msg.Get<party::InviterName>());
    const std::u16string partyName = NameText(msg.Get<party::PartyName>());
    // A blocked inviter is declined at once with the inviter's id, and the player sees no box.
    if (IsBlockedName(name.c_str())) {
        SendGameAnswer(kPartyInviteDeclineMsg, {inviter});
        return 0;
    }
    // An empty party name selects the text with one argument, the inviter. Otherwise the party
    // name fills the first place and the inviter the second, so the order here must match the
    // text.
    const std::u16string text =
        partyName.empty()
            ? FillTextArguments(LookupTextF("%s", "GAME_PARTY_REQ"), {TextArgument::Text(name.c_str())})
            : FillTextArguments(LookupTextF("%s", "GAME_PARTY_REQ_PARTY"),
                                {TextArgument::Text(partyName.c_str()), TextArgument::Text(name.c_str())});
    const std::u16string title = LookupTextF("%s", "GAME_PARTY_REQ_TITLE");
    // The inviter's id is the key by which OnPartyInviteWithdrawn finds this box again.
    ShowPartyMsgBox(inviter, title.c_str(), text.c_str());
    return 0;
}

int32_t OnPartyJoinResult(const RecordView<PartyJoinResultMsg>& msg) {
    static constexpr ResultKey kKeys[] = {
        {-1, "GAME_SMSG_PARTY_JOINERR1"},   {-2, "GAME_SMSG_PARTY_JOINERR2"},   {-3, "GAME_SMSG_PARTY_JOINERR3"},
        {-10, "GAME_SMSG_PARTY_JOINERR10"}, {-11, "GAME_SMSG_PARTY_JOINERR11"}, {-12, "GAME_SMSG_PARTY_JOINERR12"},
    };
    // The field is unsigned on the wire, so the cast brings back the sign: 0xFFFFFFFD becomes -3
    // and picks JOINERR3. Zero and above is silent, and -7, which has no row, gives the unknown
    // line with its number.
    const auto result = static_cast<int32_t>(msg.Get<party::Result>());
    if (result >= 0) return 0;
    if (const char* key = KeyOf(kKeys, result)) {
        LogSystemKey(key);
    } else {
        const std::u16string line = FillTextArguments(u"Party enter unknown err(%d)", {TextArgument::Number(result)});
        AddLogMessage(kSystemLogChannel, line.c_str());
    }
    return 0;
}

int32_t OnPartyLeaveResult(const RecordView<PartyLeaveResultMsg>& msg) {
    // Only -1 is reported; other results pass without a line.
    if (static_cast<int32_t>(msg.Get<party::Result>()) == -1) LogSystemKey("GAME_SMSG_PARTY_LEAVEERR1");
    return 0;
}

int32_t OnPartyInviteWithdrawn(const RecordView<PartyInviteWithdrawnMsg>& msg) {
    // The result of the search goes straight to the close call, so both lookup values must equal
    // those used when the box was shown.
    CloseMsgBox(FindMsgBox(kPartyMsgBoxKind, msg.Get<party::InviterId>()));
    return 0;
}

int32_t OnPartyInviteResult(const RecordView<PartyInviteResultMsg>& msg) {
    static constexpr ResultKey kKeys[] = {
        {-1, "GAME_SMSG_PARTYINV_E_NOTFOUND"},
        {-2, "GAME_SMSG_PARTYINV_E_SVERR"},
        {-3, "GAME_SMSG_PARTYINV_E_DENY"},
        {-4, "GAME_SMSG_PARTYINV_FALSE"},
    };
    const auto result = static_cast<int32_t>(msg.Get<party::Result>());
    // Only 0 is silent here, unlike the join result: a positive 5 is absent from the table and is
    // logged as unknown.
    if (result == 0) return 0;
    if (const char* key = KeyOf(kKeys, result)) {
        LogSystemKey(key);
    } else {
        const std::u16string line = FillTextArguments(u"Party inv unknown err(%d)", {TextArgument::Number(result)});
        AddLogMessage(kSystemLogChannel, line.c_str());
    }
    return 0;
}

int32_t OnPartyKickResult(const RecordView<PartyKickResultMsg>& msg) {
    if (static_cast<int32_t>(msg.Get<party::Result>()) == -1) LogSystemKey("GAME_SMSG_PARTY_KICKERR1");
    return 0;
}

int32_t OnPartyJoined(const RecordView<PartyJoinedMsg>& msg) {
    const uint32_t kind = msg.Get<party::Kind>();
    // Kinds other than 0 and 1 log nothing, yet the party data below is still stored.
    if (kind == 0) LogSystemKey("GAME_SMSG_PARTY_CREATE");
    if (kind == 1) LogSystemKey("GAME_SMSG_PARTY_JOIN");
    CPartyMng& party = CPartyMng::GetInstance();
    // Name and id are stored only when the own character exists, while the loot rule is set in
    // either case.
    if (CMyPlayerChara* own = OwnPlayerChara()) {
        const std::u16string name = NameText(msg.Get<party::PartyName>());
        own->SetPartyName(&name);
        // Set ahead of the window refresh, so that the refresh works with the new id.
        party.partyId = static_cast<int32_t>(msg.Get<party::PartyId>());
        party.RefreshWindow();
    }
    party.SetDropRule(msg.Get<party::LootRule>());
    return 0;
}

int32_t OnPartyMemberLeft(const RecordView<PartyMemberLeftMsg>& msg) {
    static constexpr ResultKey kKeys[] = {
        {1, "GAME_SMSG_PARTY_DISSOLVE"}, {2, "GAME_SMSG_PARTY_LEAVE"}, {3, "GAME_SMSG_PARTY_KICK"}};
    // The message also has a character id, but it is not read: the whole party state is dropped,
    // as for the own player's departure.
    const auto reason = static_cast<int32_t>(msg.Get<party::Reason>());
    if (const char* key = KeyOf(kKeys, reason)) LogSystemKey(key);
    CPartyMng& party = CPartyMng::GetInstance();
    if (CMyPlayerChara* own = OwnPlayerChara()) {
        // Needs the entries that Clear removes, so the windows are closed first.
        CloseMemberInfoWindows(party);
        const std::u16string none;
        own->SetPartyName(&none);
        party.Clear();
        party.partyId = 0;
        party.SetDropRule(0);
    }
    // Tests the number, not the table: reason 0 clears the party but keeps the mission state,
    // while an unlisted reason such as 4 resets it without a line.
    if (reason != 0) {
        ResetMissionState();
        RefreshQuestWnd();
    }
    RefreshAAVisitorListWnd();
    return 0;
}

int32_t OnPartyMember(const RecordView<PartyMemberMsg>& msg) {
    CPartyMng& party = CPartyMng::GetInstance();
    const auto position = static_cast<int32_t>(msg.Get<party::Position>());
    const auto id = static_cast<int32_t>(msg.Get<party::CharaId>());
    // Asked before SetMember, because afterwards the member would no longer count as new. A
    // negative position, such as 0xFFFFFFFF read as -1, is never fresh.
    const bool fresh = position >= 0 && !party.Contains(id);
    party.SetMember(position, id, NameText(msg.Get<party::MemberName>()));
    // Only the own entry is filled from local data, and only when it is new, so a repeated member
    // message does not overwrite its gauges.
    if (fresh && OwnPlayerChara() && id == static_cast<int32_t>(GetMyPlayerEntryValues().characterId)) {
        if (MemberEntry* own = party.FindMember(id)) FillOwnEntry(*own);
    }
    RefreshAAVisitorListWnd();
    return 0;
}

int32_t OnPartyMemberOnline(const RecordView<PartyMemberOnlineMsg>& msg) {
    const auto id = static_cast<int32_t>(msg.Get<party::CharaId>());
    const auto online = static_cast<int32_t>(msg.Get<party::Online>());
    CPartyMng::GetInstance().SetMemberOnline(id, online);
    // The same character can stand in both lists, so presence is passed to each.
    CRingMng::GetInstance().SetMemberOnline(id, online);
    RefreshAAVisitorListWnd();
    return 0;
}

int32_t OnPartyMemberGauges(const RecordView<PartyMemberGaugesMsg>& msg) {
    // Fields are numbered from 0, so 2 is the group of six words after Ignored and CharaId. Adding
    // a field before it would shift this number.
    const auto v = [&msg](int k) { return static_cast<int32_t>(msg.Get<2>(k)); };
    CPartyMng::GetInstance().SetMemberGauges(static_cast<int32_t>(msg.Get<party::CharaId>()), v(0), v(1), v(2), v(3),
                                             v(4), v(5));
    return 0;
}

int32_t OnPartyMemberPosition(const RecordView<PartyMemberPositionMsg>& msg) {
    // Fields 3 and 4 are the two untagged words after the map id.
    CPartyMng::GetInstance().SetMemberLocation(static_cast<int32_t>(msg.Get<party::CharaId>()),
                                               static_cast<int32_t>(msg.Get<party::MapId>()),
                                               static_cast<int32_t>(msg.Get<3>()), static_cast<int32_t>(msg.Get<4>()));
    RefreshAAVisitorListWnd();
    return 0;
}

int32_t OnPartyMemberJob(const RecordView<PartyMemberJobMsg>& msg) {
    const auto id = static_cast<int32_t>(msg.Get<party::CharaId>());
    // Field 3 is the group of three words: job, level and job level in that order. The ring list
    // gets the same three but not the state byte.
    const auto job = static_cast<int32_t>(msg.Get<3>(0));
    const auto level = static_cast<int32_t>(msg.Get<3>(1));
    const auto jobLevel = static_cast<int32_t>(msg.Get<3>(2));
    CPartyMng::GetInstance().SetMemberJob(id, msg.Get<party::State>(), job, level, jobLevel);
    CRingMng::GetInstance().SetMemberJob(id, job, level, jobLevel);
    return 0;
}

int32_t OnPartyMemberStatus(const RecordView<PartyMemberStatusMsg>& msg) {
    std::array<uint32_t, 11> words{};
    // The 11 matches both the array and the repeat count in the message type; all three have to
    // change together.
    for (int k = 0; k < 11; ++k) words[static_cast<size_t>(k)] = msg.Get<2>(k);
    CPartyMng::GetInstance().SetMemberStatusWords(static_cast<int32_t>(msg.Get<party::CharaId>()), words);
    return 0;
}

int32_t OnPartyLootRule(const RecordView<PartyLootRuleMsg>& msg) {
    const uint8_t rule = msg.Get<party::LootRule>();
    CPartyMng::GetInstance().SetDropRule(rule);
    // The rule number completes the text key: rule 2 looks up GAME_SMSG_PARTY_DROP_RULE_2. That
    // text then becomes the argument of the line, which is limited to 1023 characters.
    const std::u16string ruleText = LookupTextF("GAME_SMSG_PARTY_DROP_RULE_%d", rule);
    const std::u16string line = FillTextArguments(LookupTextF("%s", "GAME_SMSG_PARTY_DROP_RULE_CHANGED"),
                                                  {TextArgument::Text(ruleText.c_str())}, 1023);
    AddLogMessage(kSystemLogChannel, line.c_str());
    return 0;
}
