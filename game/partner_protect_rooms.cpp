/*
 * Sends the room requests, handles their answers and formats the stage text. A request checks
 * IsBusy, encodes its texts, calls a sender from a table and, if that went out, sets the busy flag
 * through Sent. The answer's handler clears the flag, updates the room state and runs window
 * hooks. The flag is shared, so one request blocks the others until an answer, the time limit or
 * the closing of the list. OnMapEntered and Reset bring the room state back in step with the map
 * and the session.
 */
#include "game/partner_protect_rooms.h"

#include <algorithm>
#include <array>

#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "core/fs/code_page.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "data/partner_tables.h"
#include "game/partner_protect.h"
#include "media/bgm_requests.h"
#include "platform/os/clock.h"
#include "session/game_send.h"

namespace partner_protect_rooms {
namespace {

// The since value has a meaning only while on is true.
struct BusyFlag {
    bool on = false;
    uint32_t since = 0;
};
BusyFlag g_busy;

PartnerProtectRoomState& State() {
    static PartnerProtectRoomState state;
    return state;
}

// A text as UTF-8 with its zero byte in a fixed buffer that is wiped when it
// goes (the password passes through one).
class Utf8Field {
public:
    // An empty text skips the conversion and counts as 1: the single zero byte that bytes_ already
    // starts with.
    explicit Utf8Field(const std::u16string& text) {
        // A text too long for the buffer is reported as over every limit.
        count_ = text.empty() ? 1 : WideToUtf8(text.c_str(), bytes_.data(), static_cast<int>(bytes_.size()));
        // A result of zero or less becomes 513, one more than the buffer holds, so Fits refuses it
        // for any limit up to 512.
        if (count_ <= 0) count_ = static_cast<int32_t>(bytes_.size()) + 1;
    }
    ~Utf8Field() {
        // Writing through a volatile pointer keeps the compiler from dropping these writes to a
        // buffer that is about to go away.
        volatile char* p = bytes_.data();
        for (size_t i = 0; i < bytes_.size(); ++i) p[i] = 0;
    }
    // Without copies, the text stays in the one buffer that its own destructor wipes.
    Utf8Field(const Utf8Field&) = delete;
    Utf8Field& operator=(const Utf8Field&) = delete;
    const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(bytes_.data()); }
    int32_t Count() const { return count_; }
    // The zero byte counts against the limit, so even an empty text uses one byte of it.
    bool Fits(int32_t limit) const { return count_ <= limit; }

private:
    std::array<char, 512> bytes_{};
    int32_t count_ = 1;
};

// A negative result means nothing went out, and the flag stays as it was. Zero and above count as
// sent and start the time limit from now.
PPRequest Sent(int32_t result) {
    if (result < 0) return PPRequest::kNotSent;
    g_busy.on = true;
    g_busy.since = platform::TimeGetTime();
    return PPRequest::kSent;
}

// A sender that is not set gives -1, which Sent turns into kNotSent, so the flag is not raised for
// a request that has no way out.
template <class Fn, class... Args>
int32_t Call(const Fn& fn, Args&&... args) {
    return fn ? fn(std::forward<Args>(args)...) : -1;
}

template <class Fn>
void Run(const Fn& fn) {
    if (fn) fn();
}

void Notice(const char* key);

// Shared by create and edit, which differ only in the sender. A busy flag is reported before a
// long text, and neither refusal changes the flag. The pointers handed to the sender hold only
// during the call, because the three buffers are wiped when this returns.
PPRequest SendRoomSettings(bool edit, const std::u16string& name, const std::u16string& comment,
                           const std::u16string& password, int32_t stageEntryId, int32_t memberLimit) {
    if (CPartnerProtectMng::IsBusy()) return PPRequest::kBusy;
    const Utf8Field n(name), c(comment), p(password);
    if (!n.Fits(kNameBytes) || !c.Fits(kCommentBytes) || !p.Fits(kPasswordBytes)) return PPRequest::kTooLong;
    const PartnerProtectRoomSenders& s = GetPartnerProtectRoomSenders();
    const auto& send = edit ? s.edit : s.create;
    return Sent(Call(send, n.Data(), n.Count(), c.Data(), c.Count(), p.Data(), p.Count(), stageEntryId, memberLimit));
}

void Notice(const char* key) {
    const PartnerProtectWindowHooks& hooks = GetPartnerProtectWindowHooks();
    if (hooks.notice) hooks.notice(key);
}

// Gives 0 without a manager or an own character. Callers must treat 0 as nobody and not compare it
// with stored ids.
int32_t OwnCharaId() {
    CCharaMngForCli* charas = CCharaMngForCli::Get();
    const CMyPlayerChara* me = charas ? charas->GetMyPlayerChara() : nullptr;
    return me ? me->GetCharaId() : 0;
}

}  // namespace
}  // namespace partner_protect_rooms

using namespace partner_protect_rooms;

// A hook may be left unset: Run skips it, and hooks called directly are tested first.
PartnerProtectWindowHooks& GetPartnerProtectWindowHooks() {
    static PartnerProtectWindowHooks hooks;
    return hooks;
}

// The lambdas are matched to the fields by position, so their order must follow the struct's. The
// create and edit lambdas take the same arguments, so swapping them would still compile. The
// reference is not const, which lets a caller replace a sender.
PartnerProtectRoomSenders& GetPartnerProtectRoomSenders() {
    static PartnerProtectRoomSenders senders{
        [](int32_t page, int32_t stage, int32_t difficulty) { return SendPartnerProtectList(page, stage, difficulty); },
        [] { return SendPartnerProtectListOpen(); },
        [](const uint8_t* n, int32_t nc, const uint8_t* c, int32_t cc, const uint8_t* p, int32_t pc, int32_t entry,
           int32_t limit) { return SendPartnerProtectRoomCreate(n, nc, c, cc, p, pc, entry, limit); },
        [](const uint8_t* n, int32_t nc, const uint8_t* c, int32_t cc, const uint8_t* p, int32_t pc, int32_t entry,
           int32_t limit) { return SendPartnerProtectRoomEdit(n, nc, c, cc, p, pc, entry, limit); },
        [](int32_t roomId) { return SendPartnerProtectInfo(roomId); },
        [](int32_t roomId, const uint8_t* p, int32_t count) { return SendPartnerProtectJoin(roomId, p, count); },
        // 9076 carries the ready value.
        [](int32_t value) { return SendPartnerProtectStart(value); },
        [] { return SendPartnerProtectListClose(); },
    };
    return senders;
}

PartnerProtectRoomState& CPartnerProtectMng::Rooms() { return State(); }

// Asking also ends an overdue wait, so no timer is needed. The unsigned subtraction stays right
// when the clock wraps: since 0xFFFFFF00 and now 0x100 give 512 ms. A wait of exactly kBusyLimitMs
// already counts as over.
bool CPartnerProtectMng::IsBusy() {
    if (g_busy.on && platform::TimeGetTime() - g_busy.since >= kBusyLimitMs) g_busy.on = false;
    return g_busy.on;
}

void CPartnerProtectMng::ClearBusy() { g_busy.on = false; }

// The test for 0 keeps a missing own character from matching a masterId of 0.
bool CPartnerProtectMng::IsRoomMaster() {
    const int32_t own = OwnCharaId();
    return own != 0 && own == CPPMemberMng::GetInstance().masterId;
}

MemberEntry* CPartnerProtectMng::OwnMember() {
    const int32_t own = OwnCharaId();
    return own != 0 ? CPPMemberMng::GetInstance().FindMember(own) : nullptr;
}

PPRequest CPartnerProtectMng::RequestList(int32_t page, int32_t stageNumber, int32_t difficulty) {
    if (IsBusy()) return PPRequest::kBusy;
    // Only the low byte of the difficulty is passed on, so -1 goes out as 255.
    return Sent(Call(GetPartnerProtectRoomSenders().list, page, stageNumber, difficulty & 0xFF));
}

PPRequest CPartnerProtectMng::RequestCreateOpen() {
    if (IsBusy()) return PPRequest::kBusy;
    return Sent(Call(GetPartnerProtectRoomSenders().createOpen));
}

PPRequest CPartnerProtectMng::RequestCreate(const std::u16string& name, const std::u16string& comment,
                                            const std::u16string& password, int32_t stageEntryId,
                                            int32_t memberLimit) {
    return SendRoomSettings(false, name, comment, password, stageEntryId, memberLimit);
}

PPRequest CPartnerProtectMng::RequestEdit(const std::u16string& name, const std::u16string& comment,
                                          const std::u16string& password, int32_t stageEntryId, int32_t memberLimit) {
    return SendRoomSettings(true, name, comment, password, stageEntryId, memberLimit);
}

PPRequest CPartnerProtectMng::RequestRoomInfo(int32_t roomId, bool fromMemberWindow) {
    if (IsBusy()) return PPRequest::kBusy;
    const PPRequest sent = Sent(Call(GetPartnerProtectRoomSenders().roomInfo, roomId));
    // Noted only once the request is out, so a refused one does not change what OnRoomInfoResult
    // will assume about the request still waiting.
    if (sent == PPRequest::kSent) State().memberWindowRefresh = fromMemberWindow;
    return sent;
}

// The password is measured before sending, and its buffer is wiped on every way out after that
// point.
PPRequest CPartnerProtectMng::RequestJoin(int32_t roomId, const std::u16string& password) {
    if (IsBusy()) return PPRequest::kBusy;
    const Utf8Field p(password);
    if (!p.Fits(kPasswordBytes)) return PPRequest::kTooLong;
    return Sent(Call(GetPartnerProtectRoomSenders().join, roomId, p.Data(), p.Count()));
}

PPRequest CPartnerProtectMng::RequestReady(int32_t value) {
    if (IsBusy()) return PPRequest::kBusy;
    return Sent(Call(GetPartnerProtectRoomSenders().ready, value));
}

// Goes out even while busy and does not pass through Sent, so closing never raises the flag.
// Clearing it lets the next request start without waiting for an answer still on its way.
void CPartnerProtectMng::OnListClosed() {
    Call(GetPartnerProtectRoomSenders().listClose);
    ClearBusy();
}

// The flag is cleared for failures too, or the next request would have to wait for the time limit.
// A failure leaves the list as it is.
void CPartnerProtectMng::OnRoomListResult(int32_t code) {
    ClearBusy();
    if (!IsPartnerProtectFailure(code)) Run(GetPartnerProtectWindowHooks().refreshList);
}

void CPartnerProtectMng::OnOpenCreateResult(int32_t code) {
    ClearBusy();
    if (!IsPartnerProtectFailure(code)) Run(GetPartnerProtectWindowHooks().openCreate);
}

void CPartnerProtectMng::OnEnterRoomResult(int32_t code) {
    ClearBusy();
    // Only a plain success enters: a failure or an unknown code leaves the
    // player where he was.
    if (static_cast<int8_t>(code) != 0) return;
    PartnerProtectRoomState& s = State();
    const PartnerProtectWindowHooks& hooks = GetPartnerProtectWindowHooks();
    if (hooks.isListOpen && hooks.isListOpen()) Run(hooks.closeList);
    // The pending room becomes the current one and inRoom is set before the windows are refreshed
    // and opened, so they already find the new room. The pending data must be complete by the time
    // this answer arrives.
    s.current.Assign(s.pending);
    s.inRoom = true;
    CPPMemberMng::GetInstance().RefreshWindow();
    Run(hooks.openMenu);
    Notice("GAME_PARTNERPROTECT_LIST_WARNING");
}

void CPartnerProtectMng::OnEditResult(int32_t code) {
    ClearBusy();
    if (IsPartnerProtectFailure(code)) return;
    // Changed settings take back every member's ready mark. This comes before RefreshWindow so
    // that the window shows the cleared marks.
    CPPMemberMng::GetInstance().SetAllReady(0);
    CPPMemberMng::GetInstance().RefreshWindow();
    const PartnerProtectWindowHooks& hooks = GetPartnerProtectWindowHooks();
    Run(hooks.reloadMenuSkills);
    Run(hooks.closeEdit);
    Notice("GAME_PARTNERPROTECT_ROOMEDIT_NOTIFY");
}

void CPartnerProtectMng::OnRoomInfoResult(int32_t code) {
    ClearBusy();
    PartnerProtectRoomState& s = State();
    const PartnerProtectWindowHooks& hooks = GetPartnerProtectWindowHooks();
    if (!IsPartnerProtectFailure(code)) {
        Run(hooks.showMember);
        return;
    }
    // Only -2 (a low byte of 254) closes the member window, and only if the request came from it.
    // Clearing the flag afterwards keeps a second such answer from closing it and showing the
    // notice again. Other failures change nothing.
    if (s.memberWindowRefresh && static_cast<int8_t>(code) == -2) {
        Run(hooks.closeMember);
        Notice("GAME_PARTNERPROTECT_ROOM_INFO_BREAK_MSG");
        s.memberWindowRefresh = false;
    }
}

void CPartnerProtectMng::OnReadyResult() {
    ClearBusy();
    CPPMemberMng::GetInstance().RefreshWindow();
    Run(GetPartnerProtectWindowHooks().refreshMenuStatus);
}

// The value -1 stands for no room in both ids. The rest of the state, such as points and waves, is
// left as it is. The state is changed before the closeMenu hook runs, so the hook already sees the
// player outside.
void CPartnerProtectMng::LeaveRoom() {
    PartnerProtectRoomState& s = State();
    s.current.stageEntryId = -1;
    s.current.roomId = -1;
    s.inRoom = false;
    Run(GetPartnerProtectWindowHooks().closeMenu);
}

void CPartnerProtectMng::SetWave(int32_t wave) {
    PartnerProtectRoomState& s = State();
    s.currentWave = wave;
    // With a waveCount of 10 the music changes at wave 10. The test for above 0 keeps wave 0 from
    // matching a count that is not set yet.
    if (s.waveCount > 0 && wave == s.waveCount) PlayBgm(kLastWaveMusic);
}

// Entries are kept in order of arrival, and repeated ones are not merged.
void CPartnerProtectMng::AddResultEntry(int32_t kind, int32_t id, int32_t value) {
    State().result.push_back({kind, id, value});
}

void CPartnerProtectMng::StartRespawnWait(int32_t seconds) {
    const PartnerProtectWindowHooks& hooks = GetPartnerProtectWindowHooks();
    if (hooks.startRespawn) hooks.startRespawn(seconds);
}

void CPartnerProtectMng::RefreshMemberViews() {
    CPPMemberMng::GetInstance().RefreshWindow();
    const PartnerProtectWindowHooks& hooks = GetPartnerProtectWindowHooks();
    Run(hooks.refreshMenuStatus);
    Run(hooks.updateMenuLayout);
}

// Values tied to the old map are cleared first, then the two kinds of map part ways: a stage map
// opens its windows and returns early, any other map ends the stage.
void CPartnerProtectMng::OnMapEntered(int32_t mapKind) {
    PartnerProtectRoomState& s = State();
    const PartnerProtectWindowHooks& hooks = GetPartnerProtectWindowHooks();
    CPPMemberMng& members = CPPMemberMng::GetInstance();
    // Object ids belong to their map: the protected target is looked for
    // again among the combat NPCs already shown.
    s.protectedTarget = 0;
    s.lastHp = 0;
    s.damagePhase = 0;
    // Combat NPCs may have appeared before this call, so they are reported again here. This must
    // follow the reset of protectedTarget, which would otherwise wipe what NoteCombatNpc finds.
    if (CCharaMngForCli* charas = CCharaMngForCli::Get()) {
        for (const auto& [id, chara] : charas->Map(CCharacterManager::kCombatNpcs)) {
            if (chara != nullptr) NoteCombatNpc(id, chara->GetTypeId());
        }
    }
    CountPlacedObjects();
    if (mapKind == kStageMapKind) {
        for (const MemberEntry& e : members.Entries()) {
            if (e.ready == 0) {
                // The loop sees the entries as const, so the change goes through FindMember by id.
                // A ready value other than 0 is kept.
                if (MemberEntry* m = members.FindMember(e.charaId)) m->ready = 1;
            }
        }
        Run(hooks.openCamera);
        Run(hooks.openMenu);
        members.RefreshWindow();
        // Each stage starts in the player view. The return leaves the points and wave values
        // alone, which the lines below clear for other maps.
        SetState(0);
        return;
    }
    s.points = 0;
    s.waveCount = 0;
    s.currentWave = 0;
    s.stagePhase = 0;
    SetPartnerProtectStageRunning(false);
    // Only the own entry is taken back here, and the window is refreshed only if that changed
    // something.
    if (MemberEntry* own = OwnMember(); own != nullptr && own->ready > 0) {
        own->ready = 0;
        members.RefreshWindow();
    }
    // Outside the stage the menu is opened only for a player who is still in a room.
    if (s.inRoom) Run(hooks.openMenu);
    Run(hooks.closeRespawn);
    LeaveStageView();
}

// LeaveRoom comes after the fresh state is assigned, since it writes the -1 ids and they would
// otherwise be overwritten. It also closes the menu.
void CPartnerProtectMng::Reset() {
    PartnerProtectRoomState& s = State();
    s = PartnerProtectRoomState{};
    ClearBusy();
    SetState(0);
    ResetSavedFreeView();
    SetPartnerProtectStageRunning(false);
    LeaveRoom();
}

namespace partner_protect_rooms {
namespace {
constexpr size_t kStageInfoChars = 1023;
constexpr size_t kSearchTipChars = 255;
constexpr size_t kLevelTextChars = 32;
}  // namespace
}  // namespace partner_protect_rooms

// The output is cleared first, so each false return leaves it empty. A negative difficulty takes
// the name from the stage's first entry, and any other must match an entry's key exactly.
bool CPartnerProtectMng::FormatStageInfo(int32_t stageNumber, int32_t difficulty, std::u16string* out) {
    out->clear();
    const CPartnerProtectContainer& stages = CPartnerProtectContainer::Instance();
    const PartnerProtectGroup* stage = stages.FindGroup(stageNumber);
    if (stage == nullptr || stage->entries.empty()) return false;
    if (difficulty < 0) {
        *out = stage->entries.begin()->second.name;
        return true;
    }
    const auto found = stage->entries.find(difficulty);
    if (found == stage->entries.end()) return false;
    const PartnerProtectEntry& e = found->second;
    std::u16string reward;
    // The fourth value is the key of the reward row, which leads to the item. Without a row or a
    // known item the reward stays empty and the rest is still formatted.
    if (const PartnerProtectReward* row = CPartnerProtectRewardContainer::Instance().Find(e.values[3])) {
        const ItemMasterRecord* item = CItemContainer::Instance().Find(row->itemId);
        // A lookup can also hand back the default record, whose name must not be shown as a
        // reward.
        if (item != nullptr && item != &CItemContainer::DefaultRecord()) reward = item->name;
    }
    // The first value becomes part of the text key: 2 looks up GAME_PARTNERDETAILWND_PARAM_TRANS2.
    const std::u16string partnerClass = LookupTextF("GAME_PARTNERDETAILWND_PARAM_TRANS%d", e.values[0]);
    // The second value is filled in as a number, and the result is cut to 32 characters before it
    // goes into the whole text.
    const std::u16string level =
        FillTextArguments(LookupTextF("GAME_PARTNERPROTECT_STAGE_INFO_LV"), {TextArgument::Number(e.values[1])})
            .substr(0, kLevelTextChars);
    // The parts stay in named locals because the arguments below are given raw pointers to them.
    // Their order (name, class, level, point, reward, text) has to fit the places in the
    // GAME_PARTNERPROTECT_STAGE_INFO text.
    const std::u16string point = LookupTextF("GAME_PARTNERPROTECT_STAGE_INFO_POINT");
    *out = FillTextArguments(LookupTextF("GAME_PARTNERPROTECT_STAGE_INFO"),
                             {TextArgument::Text(e.name.c_str()), TextArgument::Text(partnerClass.c_str()),
                              TextArgument::Text(level.c_str()), TextArgument::Text(point.c_str()),
                              TextArgument::Text(reward.c_str()), TextArgument::Text(e.text.c_str())})
               .substr(0, kStageInfoChars);
    return true;
}

// There is one string for all users, so formatting another stage changes the text behind every
// reference already handed out.
std::u16string& CPartnerProtectMng::StageInfoBuffer() {
    static std::u16string buffer;
    return buffer;
}

// Separate from the stage text, so filling one does not disturb the other.
std::u16string& CPartnerProtectMng::SearchTipBuffer() {
    static std::u16string buffer;
    return buffer;
}
