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
#include "windows/partner/partner_protect_rooms.h"

namespace {

constexpr size_t kPartnerProtectTextChars = 256;
constexpr int32_t kPictureSpeaker = -8;
constexpr int32_t kPictureFade = 25;
constexpr int32_t kKickBoxAnswerId = 8446;
constexpr int32_t kResultWindowEarly = 254;
constexpr int32_t kResultWindowFull = 255;

std::u16string TextOf(const wire::ByteSpan& bytes) { return ReceivedText(bytes.Text(), kPartnerProtectTextChars); }

// A listed room text; one holding a banned word shows the caution text.
std::u16string ListedText(const wire::Span<const char*>& list, int32_t i) {
    std::u16string text = ReceivedText(list[i], kPartnerProtectTextChars);
    if (ContainsBannedWord(text, true)) text = LookupTextF("GAME_NGWORD_CAUTION");
    return text;
}

std::u16string WithNames(const char* key, std::initializer_list<TextArgument> names) {
    return FillTextArguments(LookupTextF("%s", key), names);
}

int32_t OwnCharaId() {
    CCharaMngForCli* charas = CCharaMngForCli::Get();
    const CMyPlayerChara* me = charas ? charas->GetMyPlayerChara() : nullptr;
    return me ? me->GetCharaId() : 0;
}

void RefreshRoomViews() {
    CPPMemberMng::GetInstance().RefreshWindow();
    GetPartnerProtectWindows().menu.Refresh();
}

// The answer of a create or join: the room is entered for results of 0 or above.
void EnterRoom(int32_t result) {
    PartnerProtectRooms& rooms = GetPartnerProtectRooms();
    PartnerProtectWindows& windows = GetPartnerProtectWindows();
    rooms.busy = false;
    if (result < 0) return;
    windows.list.Close();
    rooms.current = rooms.joined;
    rooms.inRoom = true;
    CPPMemberMng::GetInstance().RefreshWindow();
    windows.menu.Open();
    const std::u16string& text = LookupTextF("GAME_PARTNERPROTECT_LIST_WARNING");
    ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
}

// The player left the room or it broke up.
void LeaveRoom(const char* key, int32_t result, const std::u16string& roomName) {
    LogSystemLine(FillTextArguments(LookupTextF("%s%d", key, result), {TextArgument::Text(roomName.c_str())}));
    CPPMemberMng::GetInstance().Clear();
    PartnerProtectRooms& rooms = GetPartnerProtectRooms();
    rooms.current = PartnerProtectRoom{};
    rooms.joined = PartnerProtectRoom{};
    rooms.inRoom = false;
    PartnerProtectWindows& windows = GetPartnerProtectWindows();
    if (windows.list.IsOpen()) ++windows.listRefreshCommands;
}

void PlayEventSound(uint32_t soundId) {
    EventWords().Word(OwnPlayerIdOrZero()).Word(0).Word(soundId).Zeros(16).Post(COMM_JINGLE);
}

std::u16string WithoutReturns(std::u16string text) {
    for (size_t at = text.find(u"$R"); at != std::u16string::npos; at = text.find(u"$R", at)) text.erase(at, 2);
    return text;
}

}  // namespace

int32_t OnPartnerProtectListReload(const RecordView<PartnerProtectListReloadMsg>&) {
    const ReplySends& sends = GetReplySends();
    if (sends.partnerProtectList) sends.partnerProtectList(0, -1, 0xFF);
    return 0;
}

int32_t OnPartnerProtectRoomList(const RecordView<PartnerProtectRoomListMsg>& msg) {
    using namespace partner_protect;
    PartnerProtectRooms& rooms = GetPartnerProtectRooms();
    PartnerProtectWindows& windows = GetPartnerProtectWindows();
    rooms.list.clear();
    const auto result = static_cast<int8_t>(msg.Get<Result>());
    const int32_t n = msg.Get<RoomIds>().count;
    if (result >= 0 &&
        !ListsCover(n,
                    {msg.Get<RoomNames>().count, msg.Get<MasterNames>().count, msg.Get<FlagsABC>(0).count,
                     msg.Get<FlagsABC>(1).count, msg.Get<FlagsABC>(2).count, msg.Get<ValuesD>().count,
                     msg.Get<Comments>().count, msg.Get<FlagsE>().count},
                    "partner protect room list")) {
        rooms.busy = false;
        return 0;
    }
    if (result < 0) {
        LogSystemLine(LookupTextF("GAME_PARTNERPROTECT_ROOM_LIST_ERR%d", result));
        rooms.busy = false;
        return 0;
    }
    windows.list.Open();
    rooms.pageCount = msg.Get<PageCount>();
    rooms.page = msg.Get<Page>();
    for (int32_t i = 0; i < n; ++i) {
        PartnerProtectRoomEntry e;
        e.name = ListedText(msg.Get<RoomNames>(), i);
        e.masterName = ReceivedText(msg.Get<MasterNames>()[i], kPartnerProtectTextChars);
        e.comment = ListedText(msg.Get<Comments>(), i);
        e.roomId = msg.Get<RoomIds>()[i];
        e.flags = {msg.Get<FlagsABC>(0).data[i], msg.Get<FlagsABC>(1).data[i], msg.Get<FlagsABC>(2).data[i]};
        e.valueD = msg.Get<ValuesD>()[i];
        e.flagE = msg.Get<FlagsE>().data[i];
        rooms.list.push_back(std::move(e));
    }
    rooms.busy = false;
    windows.listSearchLine = LookupTextF(rooms.searchActive ? "GAME_PARTNERPROTECT_LIST_SEARCH_ON"
                                                            : "GAME_PARTNERPROTECT_LIST_SEARCH_OFF");
    windows.listPageLine = FillTextArguments(u"%d/%d", {TextArgument::Number(rooms.page + 1),
                                                        TextArgument::Number(rooms.pageCount)});
    windows.list.Refresh();
    return 0;
}

int32_t OnPartnerProtectCreateOpen(const RecordView<PartnerProtectCreateOpenMsg>& msg) {
    const auto result = static_cast<int8_t>(msg.Get<partner_protect::Result>());
    if (result < 0) LogSystemLine(LookupTextF("GAME_PARTNERPROTECT_ROOM_OPENCREATE_ERR%d", result));
    GetPartnerProtectRooms().busy = false;
    if (result >= 0) GetPartnerProtectWindows().set.Open();
    return 0;
}

int32_t OnPartnerProtectRoomCreateResult(const RecordView<PartnerProtectRoomCreateResultMsg>& msg) {
    const auto result = static_cast<int8_t>(msg.Get<partner_protect::Result>());
    LogSystemLine(LookupTextF("GAME_PARTNERPROTECT_ROOM_CREATE_ERR%d", result));
    CPPMemberMng::GetInstance().masterId = OwnCharaId();
    EnterRoom(result);
    return 0;
}

int32_t OnPartnerProtectRoomEditResult(const RecordView<PartnerProtectRoomEditResultMsg>& msg) {
    using namespace partner_protect;
    const auto result = static_cast<int8_t>(msg.Get<Result>());
    PartnerProtectRooms& rooms = GetPartnerProtectRooms();
    rooms.busy = false;
    if (result < 0) {
        LogSystemLine(LookupTextF("GAME_PARTNERPROTECT_ROOM_EDIT_ERR%d", result));
        return 0;
    }
    rooms.current.name = TextOf(msg.Get<RoomName>());
    rooms.current.comment = TextOf(msg.Get<Comment>());
    rooms.current.flag1 = msg.Get<Flag1>();
    rooms.current.value = msg.Get<Value>();
    rooms.current.flag2 = msg.Get<Flag2>();
    CPPMemberMng::GetInstance().SetAllReady(0);
    RefreshRoomViews();
    GetPartnerProtectWindows().edit.Close();
    const std::u16string& text = LookupTextF("GAME_PARTNERPROTECT_ROOMEDIT_NOTIFY");
    ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
    return 0;
}

int32_t OnPartnerProtectRoomInfo(const RecordView<PartnerProtectRoomInfoMsg>& msg) {
    using namespace partner_protect;
    const auto result = static_cast<int8_t>(msg.Get<Result>());
    PartnerProtectRooms& rooms = GetPartnerProtectRooms();
    PartnerProtectWindows& windows = GetPartnerProtectWindows();
    LogSystemLine(LookupTextF("GAME_PARTNERPROTECT_ROOM_INFO_ERR%d", result));
    if (result >= 0) {
        const wire::Span<const char*> names = msg.Get<MemberNames>();
        if (!ListsCover(names.count,
                        {msg.Get<MemberIds>().count, msg.Get<MemberFlags>(0).count, msg.Get<MemberFlags>(1).count,
                         msg.Get<MemberFlags>(2).count, msg.Get<MemberFlags>(3).count},
                        "partner protect room information")) {
            rooms.busy = false;
            return 0;
        }
        rooms.infoValue = msg.Get<InfoValue>();
        rooms.preview.clear();
        for (int32_t i = 0; i < names.count; ++i) {
            PartnerProtectPreviewMember m;
            m.name = ReceivedText(names[i], kPartnerProtectTextChars);
            m.id = msg.Get<MemberIds>()[i];
            for (int k = 0; k < 4; ++k) m.flags[static_cast<size_t>(k)] = msg.Get<MemberFlags>(k).data[i];
            rooms.preview.push_back(std::move(m));
        }
        rooms.busy = false;
        windows.member.Open();
        windows.member.Refresh();
    } else if (result == -2 && rooms.infoRoomId != 0) {
        rooms.infoRoomId = 0;
        windows.member.Close();
        const std::u16string& text = LookupTextF("GAME_PARTNERPROTECT_ROOM_INFO_BREAK_MSG");
        ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
    }
    rooms.busy = false;
    return 0;
}

int32_t OnPartnerProtectRoomJoinResult(const RecordView<PartnerProtectRoomJoinResultMsg>& msg) {
    using namespace partner_protect;
    const auto result = static_cast<int8_t>(msg.Get<Result>());
    if (result != 0) {
        LogSystemLine(LookupTextF("GAME_PARTNERPROTECT_ROOM_JOIN_ERR%d", result));
    } else {
        PartnerProtectRooms& rooms = GetPartnerProtectRooms();
        rooms.joined = PartnerProtectRoom{};
        rooms.joined.name = TextOf(msg.Get<RoomName>());
        rooms.joined.comment = TextOf(msg.Get<Comment>());
        rooms.joined.flag1 = msg.Get<Flag>();
        LogSystemLine(WithNames("GAME_PARTNERPROTECT_ROOM_JOIN_ERR0", {TextArgument::Text(rooms.joined.name.c_str())}));
        CPPMemberMng& members = CPPMemberMng::GetInstance();
        if (const MemberEntry* master = members.FindByKey(msg.Get<MemberKey>())) members.masterId = master->charaId;
    }
    EnterRoom(result);
    return 0;
}

int32_t OnPartnerProtectRoomOut(const RecordView<PartnerProtectRoomOutMsg>& msg) {
    LeaveRoom("GAME_PARTNERPROTECT_ROOM_OUT_ERR", static_cast<int8_t>(msg.Get<partner_protect::Result>()),
              TextOf(msg.Get<partner_protect::RoomName>()));
    return 0;
}

int32_t OnPartnerProtectRoomBreak(const RecordView<PartnerProtectRoomBreakMsg>& msg) {
    LeaveRoom("GAME_PARTNERPROTECT_ROOM_BREAK_ERR", static_cast<int8_t>(msg.Get<partner_protect::Result>()),
              TextOf(msg.Get<partner_protect::RoomName>()));
    return 0;
}

int32_t OnPartnerProtectMemberJoin(const RecordView<PartnerProtectMemberJoinMsg>& msg) {
    using namespace partner_protect;
    MemberEntry e;
    e.charaId = static_cast<int32_t>(msg.Get<CharaId>());
    e.head = msg.Get<MemberKey>();
    e.name = TextOf(msg.Get<MemberName>());
    e.partnerItemId = static_cast<int32_t>(msg.Get<Value1>());
    e.partnerLevel = msg.Get<MemberFlagBytes>(0);
    e.partnerTransformed = msg.Get<MemberFlagBytes>(1);
    e.partnerByte = msg.Get<MemberFlagBytes>(2);
    e.partnerEquipLevel = msg.Get<MemberFlagBytes>(3);
    e.ready = msg.Get<MemberFlagBytes>(4);
    if (GetPartnerProtectRooms().inRoom && e.charaId != OwnCharaId()) {
        LogSystemLine(WithNames("GAME_PARTNERPROTECT_ROOM_JOIN", {TextArgument::Text(e.name.c_str())}));
    }
    CPPMemberMng& members = CPPMemberMng::GetInstance();
    members.RemoveByHead(e.head);
    members.RemoveById(e.charaId);
    members.Append(std::move(e));
    RefreshRoomViews();
    return 0;
}

int32_t OnPartnerProtectMemberLeave(const RecordView<PartnerProtectMemberLeaveMsg>& msg) {
    using namespace partner_protect;
    CPPMemberMng& members = CPPMemberMng::GetInstance();
    const MemberEntry* leaver = members.FindByKey(msg.Get<MemberKey>());
    if (!leaver) return 0;
    const std::u16string leaverName = leaver->name;
    const MemberEntry* master = members.FindByKey(msg.Get<NewMasterKey>());
    if (master && master != leaver && master->charaId != members.masterId) {
        LogSystemLine(WithNames("GAME_PARTNERPROTECT_ROOM_CHANGE_MASTER",
                                {TextArgument::Text(leaverName.c_str()), TextArgument::Text(master->name.c_str())}));
    } else {
        LogSystemLine(WithNames("GAME_PARTNERPROTECT_ROOM_DELETE", {TextArgument::Text(leaverName.c_str())}));
    }
    members.RemoveByHead(msg.Get<MemberKey>());
    if (MemberEntry* newMaster = members.FindByKey(msg.Get<NewMasterKey>())) {
        newMaster->ready = 0;
        members.masterId = newMaster->charaId;
    }
    RefreshRoomViews();
    return 0;
}

int32_t OnPartnerProtectMemberValues(const RecordView<PartnerProtectMemberValuesMsg>& msg) {
    using namespace partner_protect;
    if (MemberEntry* e = CPPMemberMng::GetInstance().FindByKey(msg.Get<MemberKey>())) {
        e->partnerItemId = static_cast<int32_t>(msg.Get<Value1>());
        e->partnerLevel = msg.Get<MemberValueFlags>(0);
        e->partnerTransformed = msg.Get<MemberValueFlags>(1);
        e->partnerByte = msg.Get<MemberValueFlags>(2);
        e->partnerEquipLevel = msg.Get<MemberValueFlags>(3);
    }
    RefreshRoomViews();
    return 0;
}

int32_t OnPartnerProtectMemberReady(const RecordView<PartnerProtectMemberReadyMsg>& msg) {
    using namespace partner_protect;
    if (MemberEntry* e = CPPMemberMng::GetInstance().FindByKey(msg.Get<MemberKey>())) e->ready = msg.Get<Ready>();
    RefreshRoomViews();
    return 0;
}

int32_t OnPartnerProtectKickResult(const RecordView<PartnerProtectKickResultMsg>& msg) {
    const auto result = static_cast<int8_t>(msg.Get<partner_protect::Result>());
    const std::u16string& name = GetPartnerProtectRooms().kickName;
    LogSystemLine(FillTextArguments(LookupTextF("GAME_PARTNERPROTECT_LIST_KICK_ERROR%d", result),
                                    {TextArgument::Text(name.c_str())}));
    const std::u16string box = WithNames("GAME_PARTNERPROTECT_LIST_BL", {TextArgument::Text(name.c_str())});
    ShowMsgBox(nullptr, box.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, nullptr, kKickBoxAnswerId);
    return 0;
}

int32_t OnPartnerProtectReadyResult(const RecordView<PartnerProtectReadyResultMsg>& msg) {
    const auto result = static_cast<int8_t>(msg.Get<partner_protect::Result>());
    CPPMemberMng& members = CPPMemberMng::GetInstance();
    const int32_t ownId = OwnCharaId();
    MemberEntry* own = ownId != 0 ? members.FindMember(ownId) : nullptr;
    if (result < 0) {
        if (members.masterId != 0 && own) {
            LogSystemLine(LookupTextF(ownId == members.masterId ? "GAME_PARTNERPROTECT_ROOM_READY_ERR_MASTER%d"
                                                                : "GAME_PARTNERPROTECT_ROOM_READY_ERR_MEMBER%d",
                                      result));
        }
    } else if (own) {
        own->ready = result;
    }
    GetPartnerProtectRooms().busy = false;
    RefreshRoomViews();
    return 0;
}

int32_t OnPartnerProtectStart(const RecordView<PartnerProtectStartMsg>& msg) {
    PartnerProtectRooms& rooms = GetPartnerProtectRooms();
    rooms.startValue = msg.Get<partner_protect::Value>();
    rooms.stage = msg.Get<partner_protect::Stage>();
    rooms.wave = 0;
    rooms.playState = PartnerProtectRooms::kPlaying;
    CPPMemberMng::GetInstance().SetAllReady(2);
    RefreshRoomViews();
    return 0;
}

int32_t OnPartnerProtectWave(const RecordView<PartnerProtectWaveMsg>& msg) {
    PartnerProtectRooms& rooms = GetPartnerProtectRooms();
    PartnerProtectWindows& windows = GetPartnerProtectWindows();
    rooms.wave = msg.Get<partner_protect::Wave>();
    if (rooms.bgmWave >= 0 && rooms.bgmWave == rooms.wave) PlayBgm(kPartnerProtectWaveMusic);
    windows.menu.Refresh();
    const auto id = static_cast<int32_t>(msg.Get<partner_protect::AnnounceId>());
    const PartnerProtectAnnounce* row = CPartnerProtectAnnounceContainer::Instance().Find(id);
    if (!row) return 0;
    if (row->notice.empty() || row->value <= 0) {
        ShowChatBalloon(0, row->message, 1, nullptr, 0);
        return 0;
    }
    const std::u16string line = WithoutReturns(row->message);
    AddLogMessage(kPictureSpeaker, line.c_str());
    if (windows.picture.IsOpen()) windows.pictureFade = kPictureFade;
    windows.picture.Open();
    windows.picturePath = row->notice;
    windows.pictureMs = static_cast<uint32_t>(row->value);
    return 0;
}

int32_t OnPartnerProtectValue(const RecordView<PartnerProtectValueMsg>& msg) {
    GetPartnerProtectRooms().value = msg.Get<partner_protect::Value>();
    GetPartnerProtectWindows().menu.Refresh();
    return 0;
}

int32_t OnPartnerProtectEnd(const RecordView<PartnerProtectEndMsg>& msg) {
    using namespace partner_protect;
    const wire::Span<uint32_t> items = msg.Get<ItemIds>();
    const wire::Span<uint16_t> counts = msg.Get<ItemCounts>();
    if (!ListsCover(items.count, {counts.count}, "partner protect result")) return 0;
    PartnerProtectRooms& rooms = GetPartnerProtectRooms();
    PartnerProtectWindows& windows = GetPartnerProtectWindows();
    rooms.endedEarly = msg.Get<EndedEarly>();
    rooms.endValue1 = msg.Get<Value1>();
    rooms.endValue2 = msg.Get<Value2>();
    rooms.playState = PartnerProtectRooms::kEnded;
    rooms.results.clear();
    rooms.results.push_back({rooms.endedEarly ? kResultWindowEarly : kResultWindowFull, 0, msg.Get<FirstCount>()});
    rooms.results.push_back({0, 0, msg.Get<SecondCount>()});
    for (int32_t i = 0; i < items.count; ++i) rooms.results.push_back({1, items[i], counts[i]});
    if (rooms.endedEarly) ShowChatBalloon(0, LookupTextF("GAME_PARTNERPROTECT_END"), 1, nullptr, 0);
    windows.result.Open();
    windows.picture.Close();
    PlayEventSound(rooms.endedEarly ? kPartnerProtectEarlyEndSound : kPartnerProtectEndSound);
    return 0;
}

int32_t OnPartnerProtectRespawnWait(const RecordView<PartnerProtectRespawnWaitMsg>& msg) {
    PartnerProtectRooms& rooms = GetPartnerProtectRooms();
    rooms.respawnWait = msg.Get<partner_protect::Wait>();
    rooms.respawnStart = platform::TimeGetTime();
    GetPartnerProtectWindows().respawn.Open();
    return 0;
}
