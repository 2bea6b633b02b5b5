/*
 * Ring messages change the own player's ring name and id, the member and value records in
 * CRingMng, and the castle state; windows are then updated through named actions. Joining and
 * leaving mirror each other: one stores the name and id and may set inOwnCastle, the other clears
 * them. Later value records are accepted just for the ring whose id the own player holds, so that
 * id must be set first. Invitations stay apart from this state and live in message boxes found by
 * the inviter's id.
 */
#include "protocol/ring.h"

#include <string>

#include "services/log/log_lines.h"
#include "game/member_lists.h"
#include "services/util/shared_helpers.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/own_player.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "field/map_services.h"
#include "game/castle_state.h"
#include "game/member_manager.h"
#include "game/own_castle.h"
#include "protocol/lobby_emblem.h"
#include "protocol/system_line.h"
#include "session/server_link.h"
#include "ui/framework/answer_sender.h"
#include "ui/framework/request_boxes.h"
#include "ui/framework/window_actions.h"

namespace {

// The ring lost its castle: the castle information of it goes, and so does
// its castle state in the ring's record. The ring id of the castle on the
// current field stays: it says whose field the player stands on.
void ResetRingCastleRecord() {
    FCastleInfo& info = GetFCastleInfo();
    // Starting from a default record clears every field except the two copied back, so a field
    // added to FCastleInfo is cleared here too unless it is also copied.
    FCastleInfo reset;
    reset.ringId = info.ringId;
    reset.hideNoticeShown = info.hideNoticeShown;
    info = std::move(reset);
    CRingMng& ring = CRingMng::GetInstance();
    ring.castleState = 0;
    // The refresh follows the change so that the window does not draw the old castle state.
    ring.RefreshWindow();
}

bool OnCastleMap() {
    const int32_t kind = GetMapKind(GetCurrentMapId());
    return kind == 12 || kind == 13 || kind == 14;
}

}  // namespace

int32_t OnRingInvite(const RecordView<RingInviteMsg>& msg) {
    const uint32_t inviter = msg.Get<ring::InviterId>();
    const std::u16string name = ReceivedText(msg.Get<ring::InviterName>().Text(), 32 + 1);
    // An invitation from a blocked name is declined at once with the inviter's id, and no box
    // appears.
    if (IsBlockedName(name.c_str())) {
        SendGameAnswer(kRingInviteDeclineMsg, {inviter});
        return 0;
    }
    const std::u16string ringName = ReceivedText(msg.Get<ring::RingName>().Text(), 64 + 1);
    const std::u16string text = FillTextArguments(LookupTextF("%s", "GAME_RING_INVITED"),
                                                  {TextArgument::Text(name.c_str()), TextArgument::Text(ringName.c_str())});
    const std::u16string title = LookupTextF("%s", "GAME_RING_INVITED_TITLE");
    // The inviter's id goes with the box, and OnRingInviteWithdrawn uses the same id to find and
    // close it.
    ShowRingMsgBox(0, inviter, title.c_str(), text.c_str(), false, kMsgBoxOkCancel, kRequestBoxMs);
    return 0;
}

int32_t OnRingInviteResult(const RecordView<RingInviteResultMsg>& msg) {
    // The first argument picks the group of texts: 0 for invitation results, 1 for join results in
    // the handler below.
    LogSystemKey(CRingMng::ErrorKey(0, static_cast<int32_t>(msg.Get<ring::Result>())));
    return 0;
}

int32_t OnRingJoinResult(const RecordView<RingJoinResultMsg>& msg) {
    LogSystemKey(CRingMng::ErrorKey(1, static_cast<int32_t>(msg.Get<ring::Result>())));
    return 0;
}

int32_t OnRingInviteWithdrawn(const RecordView<RingInviteWithdrawnMsg>& msg) {
    CloseMsgBox(FindMsgBox(kRingMsgBoxKind, msg.Get<ring::InviterId>()));
    return 0;
}

int32_t OnRingCastleLost(const RecordView<RingCastleLostMsg>&) {
    // The castle window closes before its record is reset, so it is not left open on emptied data.
    RunWindowAction("CloseFCastleInfoWnd");
    ResetRingCastleRecord();
    RunWindowAction("CloseSowSeedWnd");
    RunWindowAction("CloseCropInfoWnd");
    RunWindowAction("CloseHarvestBoxWnd");
    RunWindowAction("CloseFarmGuideBookWnd");
    return 0;
}

int32_t OnRingJoined(const RecordView<RingJoinedMsg>& msg) {
    CMyPlayerChara* own = OwnPlayerChara();
    // Without an own player the whole record is skipped, the castle list refresh included.
    if (!own) return 0;
    const auto ringId = static_cast<int32_t>(msg.Get<ring::RingId>());
    const std::u16string name = ReceivedText(msg.Get<ring::RingName>().Text(), 64 + 1);
    const auto kind = static_cast<int32_t>(msg.Get<ring::Kind>());
    own->SetRingName(&name);
    own->SetRingId(ringId);
    // The last two values have no tag type and are read by position, counted from 0: ring id 0,
    // name 1, a byte 2, kind 3, the ignored field 4, ValueA 5, then 6 and 7.
    CRingMng::GetInstance().Joined(kind, ringId, static_cast<int32_t>(msg.Get<ring::ValueA>()),
                                   static_cast<int32_t>(msg.Get<6>()), static_cast<int32_t>(msg.Get<7>()));
    OwnCastleState& castle = GetOwnCastleState();
    // The player may already stand in the castle of the ring just joined, so the flag is raised
    // here without a map change. If either test fails, the flag keeps its value.
    if (OnCastleMap() && ringId == castle.castleRingId) {
        castle.inOwnCastle = true;
        if (kind == 1) RunWindowAction("RefreshCastleGardenModels");
    }
    RunWindowAction("RefreshCastleListWnd");
    return 0;
}

int32_t OnRingLeft(const RecordView<RingLeftMsg>& msg) {
    // The player and the ring manager are updated if the own player exists; the castle flag and
    // the castle list are handled either way.
    if (CMyPlayerChara* own = OwnPlayerChara()) {
        const std::u16string none;
        own->SetRingName(&none);
        own->SetRingId(0);
        CRingMng::GetInstance().Left(static_cast<int32_t>(msg.Get<ring::Reason>()));
    }
    GetOwnCastleState().inOwnCastle = false;
    RunWindowAction("RefreshCastleListWnd");
    return 0;
}

int32_t OnRingMember(const RecordView<RingMemberMsg>& msg) {
    // Positions 3 and 4 are the two untagged bytes between the member's name and the rights.
    CRingMng::GetInstance().SetMember(static_cast<int32_t>(msg.Get<ring::Position>()),
                                      static_cast<int32_t>(msg.Get<ring::CharaId>()),
                                      ReceivedText(msg.Get<ring::MemberName>().Text(), 64 + 1), msg.Get<3>(), msg.Get<4>(),
                                      static_cast<int32_t>(msg.Get<ring::Rights>()));
    return 0;
}

int32_t OnRingRights(const RecordView<RingRightsMsg>& msg) {
    CRingMng& ring = CRingMng::GetInstance();
    const auto id = static_cast<int32_t>(msg.Get<ring::CharaId>());
    ring.SetMemberRank(id, static_cast<int32_t>(msg.Get<ring::Rights>()));
    // Refreshed after the rank is stored, so the window shows the new one.
    ring.RefreshWindow();
    return 0;
}

int32_t OnRingValues(const RecordView<RingValuesMsg>& msg) {
    const CMyPlayerChara* own = OwnPlayerChara();
    const auto ringId = static_cast<int32_t>(msg.Get<ring::RingId>());
    // Zero is refused on its own because leaving a ring sets the player's ring id to 0; the
    // comparison alone would let a record for ring 0 match a player without a ring.
    if (!own || ringId == 0 || own->GetRingId() != ringId) return 0;
    CRingMng::GetInstance().SetRingValues(ringId, static_cast<int32_t>(msg.Get<ring::ValueA>()), msg.Get<2>(),
                                          msg.Get<3>());
    return 0;
}

int32_t OnRingEmblemResult(const RecordView<RingEmblemResultMsg>& msg) {
    // The result is unsigned on the wire, and the cast lets the negative cases match. Codes
    // without a case are passed over silently.
    switch (static_cast<int32_t>(msg.Get<ring::Result>())) {
        case 0: {
            const CMyPlayerChara* own = OwnPlayerChara();
            // Success is also reported to the lobby with the own ring's id, or 0 when there is no
            // own player.
            SendLobbyAnswer(kLobbyMsgRingEmblemUploaded, {static_cast<uint32_t>(own ? own->GetRingId() : 0)});
            LogSystemKey("GAME_RINGEMB_UPLOAD_OK");
            break;
        }
        case -1: LogSystemKey("GAME_RINGEMB_UPLOAD_ERR_1"); break;
        case -2: LogSystemKey("GAME_RINGEMB_UPLOAD_ERR_2"); break;
        case -3: LogSystemKey("GAME_RINGEMB_UPLOAD_ERR_3"); break;
        case -99: LogSystemKey("GAME_RINGEMB_UPLOAD_ERR_99"); break;
        default: break;
    }
    return 0;
}

int32_t OnRingEmblemChanged(const RecordView<RingEmblemChangedMsg>& msg) {
    // The ring named in the message need not be the own one; no comparison is made.
    DropRingEmblem(msg.Get<ring::RingId>());
    return 0;
}
