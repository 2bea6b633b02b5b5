/*
 * Applies the received room and stage messages of partner protect to the room state, the member
 * list and the windows. Room handlers turn the result byte into a signed code, store the data when
 * the code allows it, and then pass the code to CPartnerProtectMng, which is told of failures as
 * well. Member handlers look an entry up by its key, change it and have the views redrawn. Stage
 * handlers take stagePhase to 1 at the start and to 2 at the end, with wave and point updates in
 * between. Windows are reached through hooks that may be unset, so these are tested before they
 * are called.
 */
#include "protocol/partner_protect.h"

#include <string>

#include "services/log/log_lines.h"
#include "app/scene_tasks.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "core/text/banned_word_list.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/partner_tables.h"
#include "game/chat_balloons.h"
#include "game/member_manager.h"
#include "game/server_events.h"
#include "platform/os/clock.h"
#include "protocol/event_words.h"
#include "protocol/record_lists.h"
#include "protocol/reply_sends.h"
#include "protocol/system_line.h"
#include "session/server_link.h"
#include "ui/framework/msg_box.h"
#include "game/partner_protect.h"
#include "windows/login/info_images.h"
#include "windows/social/friend_list_wnd.h"

namespace {

constexpr size_t kPartnerProtectTextChars = 256;
constexpr int32_t kPictureSpeaker = -8;
constexpr int32_t kPictureTopOffset = 25;  // below the screen's top edge

std::u16string TextOf(const wire::ByteSpan& bytes) { return ReceivedText(bytes.Text(), kPartnerProtectTextChars); }

// A room text shown to the player; one holding a banned word shows the caution text.
std::u16string Screened(std::u16string text) {
    // The whole text is replaced, not just the word that was found.
    if (ContainsBannedWord(text, true)) text = LookupTextF("GAME_NGWORD_CAUTION");
    return text;
}

// The key is passed as an argument of "%s" and not as the format itself, so a percent sign in it
// would not be read as a format.
std::u16string WithNames(const char* key, std::initializer_list<TextArgument> names) {
    return FillTextArguments(LookupTextF("%s", key), names);
}

// Gives 0 while there is no character manager or no player, so callers have to read 0 as "no own
// id".
int32_t OwnCharaId() {
    CCharaMngForCli* charas = CCharaMngForCli::Get();
    const CMyPlayerChara* me = charas ? charas->GetMyPlayerChara() : nullptr;
    return me ? me->GetCharaId() : 0;
}

// Makes the byte signed, so 0xFF becomes -1 and its text key ends in -1.
int32_t CodeOf(uint8_t code) { return static_cast<int8_t>(code); }

// The player left the room or it broke up.
void LeaveRoomWith(const char* key, int32_t result, const std::u16string& roomName) {
    // The key is a prefix that the code completes: a prefix ending in ERR with code 2 looks up the
    // entry ending in ERR2.
    LogSystemLine(FillTextArguments(LookupTextF("%s%d", key, result), {TextArgument::Text(roomName.c_str())}));
    // The members are dropped and the room is left before the list update runs, so the list is not
    // updated while the client still counts as being in the room.
    CPPMemberMng::GetInstance().Clear();
    CPartnerProtectMng::LeaveRoom();
    const PartnerProtectWindowHooks& hooks = GetPartnerProtectWindowHooks();
    if (hooks.isListOpen && hooks.isListOpen() && hooks.runListUpdate) hooks.runListUpdate();
}

std::u16string WithoutReturns(std::u16string text) {
    // The search goes on from the same place, because erasing pulls the rest of the text back to
    // it. In "a$R$Rb" both marks are found at index 1, which leaves "ab".
    for (size_t at = text.find(u"$R"); at != std::u16string::npos; at = text.find(u"$R", at)) text.erase(at, 2);
    return text;
}

// The sound is requested through a posted event. The order of the words is part of that event's
// format and must stay as it is.
void PlayEventSound(uint32_t soundId) {
    EventWords().Word(OwnPlayerIdOrZero()).Word(0).Word(soundId).Zeros(16).Post(COMM_JINGLE);
}

// Lets callers run a hook without testing it first; an unset one does nothing.
void Run(const std::function<void()>& fn) {
    if (fn) fn();
}

}  // namespace

int32_t OnPartnerProtectListReload(const RecordView<PartnerProtectListReloadMsg>&) {
    const ReplySends& sends = GetReplySends();
    // Nothing is read from the message: it just makes the client request the list, provided a
    // sender has been set.
    if (sends.partnerProtectList) sends.partnerProtectList(0, -1, 0xFF);
    return 0;
}

int32_t OnPartnerProtectRoomList(const RecordView<PartnerProtectRoomListMsg>& msg) {
    using namespace partner_protect;
    PartnerProtectRoomState& rooms = CPartnerProtectMng::Rooms();
    // Emptied before the result is looked at, so a failure or a dropped message leaves an empty
    // page and not the rooms of an earlier one.
    rooms.page.clear();
    const int32_t result = CodeOf(msg.Get<Result>());
    const int32_t n = msg.Get<RoomIds>().count;
    // The lists run in parallel and are read by one index up to n, so their lengths are checked
    // first. Five room ids with four names would otherwise read past the names. A failure skips
    // the check, as its lists are not used.
    if (!IsPartnerProtectFailure(result) &&
        !ListsCover(n,
                    {msg.Get<RoomNames>().count, msg.Get<MasterNames>().count, msg.Get<FlagsABC>(0).count,
                     msg.Get<FlagsABC>(1).count, msg.Get<FlagsABC>(2).count, msg.Get<ValuesD>().count,
                     msg.Get<Comments>().count, msg.Get<FlagsE>().count},
                    "partner protect room list")) {
        // This way out does not reach OnRoomListResult, so the busy state has to be ended here.
        CPartnerProtectMng::ClearBusy();
        return 0;
    }
    if (IsPartnerProtectFailure(result)) {
        LogSystemLine(LookupTextF("GAME_PARTNERPROTECT_ROOM_LIST_ERR%d", result));
    } else {
        // The window opens before the rooms are added; OnRoomListResult runs after the page is
        // complete.
        Run(GetPartnerProtectWindowHooks().openList);
        rooms.pageCount = msg.Get<PageCount>();
        rooms.currentPage = msg.Get<Page>();
        for (int32_t i = 0; i < n; ++i) {
            RoomRecord r;
            // Room names and comments are screened for banned words; the master's name is taken as
            // received.
            r.name = Screened(ReceivedText(msg.Get<RoomNames>()[i], kPartnerProtectTextChars));
            r.masterName = ReceivedText(msg.Get<MasterNames>()[i], kPartnerProtectTextChars);
            r.comment = Screened(ReceivedText(msg.Get<Comments>()[i], kPartnerProtectTextChars));
            r.roomId = static_cast<int32_t>(msg.Get<RoomIds>()[i]);
            // One repeated field holds three parallel byte lists: members, limit and password
            // flag.
            r.memberCount = msg.Get<FlagsABC>(0).data[i];
            r.memberLimit = msg.Get<FlagsABC>(1).data[i];
            r.passwordFlag = msg.Get<FlagsABC>(2).data[i];
            r.stageEntryId = static_cast<int32_t>(msg.Get<ValuesD>()[i]);
            r.inStage = msg.Get<FlagsE>().data[i];
            rooms.page.push_back(std::move(r));
        }
    }
    CPartnerProtectMng::OnRoomListResult(result);
    return 0;
}

int32_t OnPartnerProtectCreateOpen(const RecordView<PartnerProtectCreateOpenMsg>& msg) {
    const int32_t result = CodeOf(msg.Get<partner_protect::Result>());
    // Only a failure is logged, but the code is passed on in either case.
    if (IsPartnerProtectFailure(result)) LogSystemLine(LookupTextF("GAME_PARTNERPROTECT_ROOM_OPENCREATE_ERR%d", result));
    CPartnerProtectMng::OnOpenCreateResult(result);
    return 0;
}

int32_t OnPartnerProtectRoomCreateResult(const RecordView<PartnerProtectRoomCreateResultMsg>& msg) {
    const int32_t result = CodeOf(msg.Get<partner_protect::Result>());
    // Logged for success too, so the text table needs an entry for code 0 as well.
    LogSystemLine(LookupTextF("GAME_PARTNERPROTECT_ROOM_CREATE_ERR%d", result));
    // An own id of 0 is not stored, because OnPartnerProtectReadyResult reads a masterId of 0 as
    // "no master".
    if (const int32_t own = OwnCharaId(); own != 0) CPPMemberMng::GetInstance().masterId = own;
    CPartnerProtectMng::OnEnterRoomResult(result);
    return 0;
}

int32_t OnPartnerProtectRoomEditResult(const RecordView<PartnerProtectRoomEditResultMsg>& msg) {
    using namespace partner_protect;
    const int32_t result = CodeOf(msg.Get<Result>());
    // After a failure the current room keeps its old values, and the manager still gets the code.
    if (IsPartnerProtectFailure(result)) {
        LogSystemLine(LookupTextF("GAME_PARTNERPROTECT_ROOM_EDIT_ERR%d", result));
    } else {
        RoomRecord& current = CPartnerProtectMng::Rooms().current;
        current.name = TextOf(msg.Get<RoomName>());
        current.comment = TextOf(msg.Get<Comment>());
        current.passwordFlag = msg.Get<Flag1>();
        current.stageEntryId = static_cast<int32_t>(msg.Get<Value>());
        current.memberLimit = msg.Get<Flag2>();
    }
    CPartnerProtectMng::OnEditResult(result);
    return 0;
}

int32_t OnPartnerProtectRoomInfo(const RecordView<PartnerProtectRoomInfoMsg>& msg) {
    using namespace partner_protect;
    const int32_t result = CodeOf(msg.Get<Result>());
    PartnerProtectRoomState& rooms = CPartnerProtectMng::Rooms();
    LogSystemLine(LookupTextF("GAME_PARTNERPROTECT_ROOM_INFO_ERR%d", result));
    if (!IsPartnerProtectFailure(result)) {
        const wire::Span<const char*> names = msg.Get<MemberNames>();
        // The number of names sets how many members are read, so the other five lists have to be
        // at least as useful up to that index.
        if (!ListsCover(names.count,
                        {msg.Get<MemberIds>().count, msg.Get<MemberFlags>(0).count, msg.Get<MemberFlags>(1).count,
                         msg.Get<MemberFlags>(2).count, msg.Get<MemberFlags>(3).count},
                        "partner protect room information")) {
            CPartnerProtectMng::ClearBusy();
            return 0;
        }
        // Cleared after the length check, so a dropped message keeps the members shown before.
        rooms.viewedMembers.clear();
        for (int32_t i = 0; i < names.count; ++i) {
            MemberEntry m;
            m.name = ReceivedText(names[i], kPartnerProtectTextChars);
            m.partnerItemId = static_cast<int32_t>(msg.Get<MemberIds>()[i]);
            m.partnerLevel = msg.Get<MemberFlags>(0).data[i];
            m.partnerTransformed = msg.Get<MemberFlags>(1).data[i];
            m.partnerByte = msg.Get<MemberFlags>(2).data[i];
            m.partnerEquipLevel = msg.Get<MemberFlags>(3).data[i];
            rooms.viewedMembers.push_back(std::move(m));
        }
        // The count is taken from the names, which keeps it equal to the size of viewedMembers.
        // The other fields of the viewed room are left alone.
        rooms.viewed.memberCount = names.count;
        rooms.viewed.inStage = msg.Get<InfoValue>();
    }
    CPartnerProtectMng::OnRoomInfoResult(result);
    return 0;
}

int32_t OnPartnerProtectRoomJoinResult(const RecordView<PartnerProtectRoomJoinResultMsg>& msg) {
    using namespace partner_protect;
    const int32_t result = CodeOf(msg.Get<Result>());
    // Here a code other than 0 is a failure, a stricter test than IsPartnerProtectFailure in the
    // other room handlers.
    if (result != 0) {
        LogSystemLine(LookupTextF("GAME_PARTNERPROTECT_ROOM_JOIN_ERR%d", result));
    } else {
        // The room's texts go to the pending record, not to the current one, and have to be there
        // before OnEnterRoomResult is told of the success.
        RoomRecord& pending = CPartnerProtectMng::Rooms().pending;
        pending.name = TextOf(msg.Get<RoomName>());
        pending.comment = TextOf(msg.Get<Comment>());
        pending.passwordFlag = msg.Get<Flag>();
        LogSystemLine(WithNames("GAME_PARTNERPROTECT_ROOM_JOIN_ERR0", {TextArgument::Text(pending.name.c_str())}));
        CPPMemberMng& members = CPPMemberMng::GetInstance();
        // Works only if the master's entry is already in the member list; otherwise masterId keeps
        // its value.
        if (const MemberEntry* master = members.FindByKey(msg.Get<MemberKey>())) members.masterId = master->charaId;
    }
    CPartnerProtectMng::OnEnterRoomResult(result);
    return 0;
}

// Leaving and breaking up take the same path through LeaveRoomWith and differ just in the text
// key.
int32_t OnPartnerProtectRoomOut(const RecordView<PartnerProtectRoomOutMsg>& msg) {
    LeaveRoomWith("GAME_PARTNERPROTECT_ROOM_OUT_ERR", CodeOf(msg.Get<partner_protect::Result>()),
                  TextOf(msg.Get<partner_protect::RoomName>()));
    return 0;
}

int32_t OnPartnerProtectRoomBreak(const RecordView<PartnerProtectRoomBreakMsg>& msg) {
    LeaveRoomWith("GAME_PARTNERPROTECT_ROOM_BREAK_ERR", CodeOf(msg.Get<partner_protect::Result>()),
                  TextOf(msg.Get<partner_protect::RoomName>()));
    return 0;
}

int32_t OnPartnerProtectMemberJoin(const RecordView<PartnerProtectMemberJoinMsg>& msg) {
    using namespace partner_protect;
    MemberEntry e;
    e.charaId = static_cast<int32_t>(msg.Get<CharaId>());
    // The message's key is stored as head, and the later member messages find and remove the entry
    // by it.
    e.head = msg.Get<MemberKey>();
    e.name = TextOf(msg.Get<MemberName>());
    e.partnerItemId = static_cast<int32_t>(msg.Get<Value1>());
    e.partnerLevel = msg.Get<MemberFlagBytes>(0);
    e.partnerTransformed = msg.Get<MemberFlagBytes>(1);
    e.partnerByte = msg.Get<MemberFlagBytes>(2);
    e.partnerEquipLevel = msg.Get<MemberFlagBytes>(3);
    e.ready = msg.Get<MemberFlagBytes>(4);
    // A line is logged just for other players and once the client is in the room, so entries that
    // arrive earlier are added silently.
    if (CPartnerProtectMng::IsInRoom() && e.charaId != OwnCharaId()) {
        LogSystemLine(WithNames("GAME_PARTNERPROTECT_ROOM_JOIN", {TextArgument::Text(e.name.c_str())}));
    }
    CPPMemberMng& members = CPPMemberMng::GetInstance();
    // Old entries with the same key or the same character id are removed before the new one is
    // added. A repeated join therefore replaces the member, even if the key or the id has changed
    // since.
    members.RemoveByHead(e.head);
    members.RemoveById(e.charaId);
    members.Append(std::move(e));
    CPartnerProtectMng::RefreshMemberViews();
    return 0;
}

int32_t OnPartnerProtectMemberLeave(const RecordView<PartnerProtectMemberLeaveMsg>& msg) {
    using namespace partner_protect;
    CPPMemberMng& members = CPPMemberMng::GetInstance();
    const MemberEntry* leaver = members.FindByKey(msg.Get<MemberKey>());
    // For a key that is not in the list nothing happens, and the master stays the same too.
    if (!leaver) return 0;
    const std::u16string leaverName = leaver->name;
    const MemberEntry* master = members.FindByKey(msg.Get<NewMasterKey>());
    // The line about a new master needs someone other than the leaver who is not master yet. If
    // master 10 leaves and the key names 12, the change is logged; if 11 leaves and 10 stays
    // master, the plain leaving line is used.
    if (master && master != leaver && master->charaId != members.masterId) {
        LogSystemLine(WithNames("GAME_PARTNERPROTECT_ROOM_CHANGE_MASTER",
                                {TextArgument::Text(leaverName.c_str()), TextArgument::Text(master->name.c_str())}));
    } else {
        LogSystemLine(WithNames("GAME_PARTNERPROTECT_ROOM_DELETE", {TextArgument::Text(leaverName.c_str())}));
    }
    members.RemoveByHead(msg.Get<MemberKey>());
    // Looked up again because the removal may have moved the entries, which would make the earlier
    // pointers stale.
    if (MemberEntry* newMaster = members.FindByKey(msg.Get<NewMasterKey>())) {
        newMaster->ready = 0;
        members.masterId = newMaster->charaId;
    }
    CPartnerProtectMng::RefreshMemberViews();
    return 0;
}

int32_t OnPartnerProtectMemberValues(const RecordView<PartnerProtectMemberValuesMsg>& msg) {
    using namespace partner_protect;
    // Changes the partner values of a known member; name, id and ready state stay. An unknown key
    // changes no entry, but the window and the menu are still refreshed.
    if (MemberEntry* e = CPPMemberMng::GetInstance().FindByKey(msg.Get<MemberKey>())) {
        e->partnerItemId = static_cast<int32_t>(msg.Get<Value1>());
        e->partnerLevel = msg.Get<MemberValueFlags>(0);
        e->partnerTransformed = msg.Get<MemberValueFlags>(1);
        e->partnerByte = msg.Get<MemberValueFlags>(2);
        e->partnerEquipLevel = msg.Get<MemberValueFlags>(3);
    }
    CPPMemberMng::GetInstance().RefreshWindow();
    Run(GetPartnerProtectWindowHooks().updateMenuLayout);
    return 0;
}

int32_t OnPartnerProtectMemberReady(const RecordView<PartnerProtectMemberReadyMsg>& msg) {
    using namespace partner_protect;
    // An unknown key leaves the list as it is; the views are redrawn either way.
    if (MemberEntry* e = CPPMemberMng::GetInstance().FindByKey(msg.Get<MemberKey>())) e->ready = msg.Get<Ready>();
    CPartnerProtectMng::RefreshMemberViews();
    return 0;
}

int32_t OnPartnerProtectKickResult(const RecordView<PartnerProtectKickResultMsg>& msg) {
    ShowPPKickError(CodeOf(msg.Get<partner_protect::Result>()));
    return 0;
}

int32_t OnPartnerProtectReadyResult(const RecordView<PartnerProtectReadyResultMsg>& msg) {
    const int32_t result = CodeOf(msg.Get<partner_protect::Result>());
    CPPMemberMng& members = CPPMemberMng::GetInstance();
    MemberEntry* own = CPartnerProtectMng::OwnMember();
    if (IsPartnerProtectFailure(result)) {
        // The error is logged only while a master is known and the player has an own entry. The
        // master and the other members get different texts for the same code.
        if (members.masterId != 0 && own) {
            LogSystemLine(LookupTextF(CPartnerProtectMng::IsRoomMaster() ? "GAME_PARTNERPROTECT_ROOM_READY_ERR_MASTER%d"
                                                                         : "GAME_PARTNERPROTECT_ROOM_READY_ERR_MEMBER%d",
                                      result));
        }
    } else if (own) {
        // A code that is not a failure is itself the new ready state, so 1 sets ready to 1.
        own->ready = result;
    }
    // Called after failure and success alike.
    CPartnerProtectMng::OnReadyResult();
    return 0;
}

int32_t OnPartnerProtectStart(const RecordView<PartnerProtectStartMsg>& msg) {
    PartnerProtectRoomState& rooms = CPartnerProtectMng::Rooms();
    rooms.points = static_cast<int32_t>(msg.Get<partner_protect::Value>());
    rooms.waveCount = msg.Get<partner_protect::Stage>();
    // The stage begins at wave 0, and later wave messages set the number. Wave, phase and ready
    // states are in place before the views are redrawn.
    CPartnerProtectMng::SetWave(0);
    rooms.stagePhase = 1;
    SetPartnerProtectStageRunning(true);
    CPPMemberMng::GetInstance().SetAllReady(2);
    CPartnerProtectMng::RefreshMemberViews();
    return 0;
}

int32_t OnPartnerProtectWave(const RecordView<PartnerProtectWaveMsg>& msg) {
    CPartnerProtectMng::SetWave(msg.Get<partner_protect::Wave>());
    Run(GetPartnerProtectWindowHooks().refreshMenuStatus);
    const auto id = static_cast<int32_t>(msg.Get<partner_protect::AnnounceId>());
    const PartnerProtectAnnounce* row = CPartnerProtectAnnounceContainer::Instance().Find(id);
    // The wave is already set at this point, so an announcement id without a row costs only the
    // announcement.
    if (!row) return 0;
    // Without a picture name or a positive display time the message appears as a balloon, and no
    // picture is opened.
    if (row->notice.empty() || row->value <= 0) {
        ShowChatBalloon(0, row->message, 1, nullptr, 0);
        return 0;
    }
    // The log line gets the message without its "$R" marks; the balloon above is given the text
    // unchanged.
    const std::u16string line = WithoutReturns(row->message);
    AddLogMessage(kPictureSpeaker, line.c_str());
    // An open picture is reused: its time starts again with the new one.
    OpenSimpleImage(row->notice, static_cast<uint32_t>(row->value));
    SetSimpleImagePlacement(kSimpleImageTop, 0, kPictureTopOffset);
    return 0;
}

int32_t OnPartnerProtectValue(const RecordView<PartnerProtectValueMsg>& msg) {
    // The received number replaces the points and is not added to them.
    CPartnerProtectMng::Rooms().points = static_cast<int32_t>(msg.Get<partner_protect::Value>());
    Run(GetPartnerProtectWindowHooks().refreshMenuStatus);
    return 0;
}

int32_t OnPartnerProtectEnd(const RecordView<PartnerProtectEndMsg>& msg) {
    using namespace partner_protect;
    const wire::Span<uint32_t> items = msg.Get<ItemIds>();
    const wire::Span<uint16_t> counts = msg.Get<ItemCounts>();
    // Items and counts are read by one index. The check comes before any state is touched, so a
    // mismatch leaves the stage and the old result as they were.
    if (!ListsCover(items.count, {counts.count}, "partner protect result")) return 0;
    PartnerProtectRoomState& rooms = CPartnerProtectMng::Rooms();
    // Reduced to 0 or 1. Despite its name the field tells whether the stage ended early, and it
    // picks the first result entry, the balloon and the sound below.
    rooms.cleared = msg.Get<EndedEarly>() != 0 ? 1 : 0;
    rooms.resultNumber2 = static_cast<int32_t>(msg.Get<Value1>());
    rooms.resultNumber1 = static_cast<int32_t>(msg.Get<Value2>());
    rooms.stagePhase = 2;
    SetPartnerProtectStageRunning(false);
    rooms.result.clear();
    // The result starts with an entry of type -2 for an early end or -1 otherwise, followed by one
    // of type 0 and then one of type 1 for each item. The old entries are cleared first, since
    // these calls add to the list.
    CPartnerProtectMng::AddResultEntry(rooms.cleared ? -2 : -1, 0, msg.Get<FirstCount>());
    CPartnerProtectMng::AddResultEntry(0, 0, static_cast<int32_t>(msg.Get<SecondCount>()));
    for (int32_t i = 0; i < items.count; ++i) {
        CPartnerProtectMng::AddResultEntry(1, static_cast<int32_t>(items[i]), counts[i]);
    }
    if (rooms.cleared) ShowChatBalloon(0, LookupTextF("GAME_PARTNERPROTECT_END"), 1, nullptr, 0);
    const PartnerProtectWindowHooks& hooks = GetPartnerProtectWindowHooks();
    // Opened once the result entries are complete, so the window does not start with a partial
    // list.
    Run(hooks.openResult);
    CloseSimpleImage();
    PlayEventSound(rooms.cleared ? kPartnerProtectEarlyEndSound : kPartnerProtectEndSound);
    return 0;
}

int32_t OnPartnerProtectRespawnWait(const RecordView<PartnerProtectRespawnWaitMsg>& msg) {
    // The handler keeps no countdown itself; it passes the received wait to the manager as a
    // signed number.
    CPartnerProtectMng::StartRespawnWait(static_cast<int32_t>(msg.Get<partner_protect::Wait>()));
    return 0;
}
