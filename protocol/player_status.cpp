/*
 * Turns status messages into stored player values and window updates. Handlers that write the own
 * player's records first check that this player exists and otherwise drop the message; the preview
 * and element values go straight to their windows, and second names and rings go to whichever
 * character the id finds. Values are stored before the windows that read them are refreshed, as
 * the refresh calls take no data. Every handler returns 0, whether or not the message was used.
 */
#include "protocol/player_status.h"

#include <algorithm>
#include <array>
#include <string>

#include "services/log/log_lines.h"
#include "chara/chara_manager.h"
#include "chara/chara_relations.h"
#include "chara/my_player.h"
#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "chara/own_player_values.h"
#include "chara/own_status_points.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "field/free_camera.h"
#include "game/member_manager.h"
#include "platform/os/clock.h"
#include "protocol/system_line.h"
#include "session/server_link.h"
#include "ui/framework/main_win.h"
#include "windows/minigame/another_book.h"
#include "windows/minigame/another_world.h"
#include "windows/social/friend_list_wnd.h"
#include "windows/status/element_win.h"
#include "windows/status/equip_window.h"
#include "windows/status/bonus_state_wnd.h"
#include "windows/status/status_up_wnd.h"
#include "windows/status/status_windows.h"

namespace {

constexpr size_t kPlayerStatusNameChars = 64;

// Gives null both without a manager and for an unknown id, so callers have one case to test.
CPlayer* FindPlayer(uint32_t id) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr ? manager->FindPlayer(static_cast<int32_t>(id)) : nullptr;
}

std::u16string NameOf(wire::ByteSpan text) {
    // An empty field becomes an empty string without a call to ReceivedText.
    return text.count != 0 ? ReceivedText(text.Text(), kPlayerStatusNameChars) : std::u16string();
}

}  // namespace

int32_t OnExperienceValues(const RecordView<ExperienceValuesMsg>& msg) {
    using namespace player_status;
    if (!OwnPlayerExists()) return 0;
    PlayerHoldings& h = GetOwnPlayerInfo().holdings;
    const uint32_t a = msg.Get<ExpA>();
    const uint32_t b = msg.Get<ExpB>();
    // The mode decides how the same two fields are read: non-zero means per mille, so 250 is 25
    // percent, and 0 means plain amounts. The pair not sent is set to -1, so that a reader can
    // tell which one holds and no old figure is left beside the new.
    if (msg.Get<ExpMode>() != 0) {
        h.baseExpPerMille = static_cast<int32_t>(a);
        h.jobExpPerMille = static_cast<int32_t>(b);
        h.baseExp = h.jobExp = -1;
    } else {
        h.baseExp = static_cast<int32_t>(a);
        h.jobExp = static_cast<int32_t>(b);
        h.baseExpPerMille = h.jobExpPerMille = -1;
    }
    OwnPlayerValues& v = GetOwnPlayerValues();
    v.experienceValue = msg.Get<ExpD>();
    RefreshStatusWindows();
    v.talewindPoints = msg.Get<Talewind>();
    // The book keeps its own copy of the points, which must be set before its forms are refreshed.
    GetAnotherTalewindBook().experiencePool = static_cast<int64_t>(v.talewindPoints);
    if (v.talewindPoints > 0) RefreshAnotherBookForms();
    RefreshTransMigrationAddWnd();
    return 0;
}

int32_t OnStatusUpValues(const RecordView<StatusUpValuesMsg>& msg) {
    using namespace player_status;
    const auto values = msg.Get<PreviewValues>();
    const auto wide = msg.Get<PreviewWide>();
    StatusPreview preview;
    // Bounded by what arrived and by what the array holds; slots without a received value keep
    // what StatusPreview starts with.
    std::copy_n(values.data, std::min<size_t>(values.count, preview.values.size()), preview.values.begin());
    // At most three, because slots 3 and 4 are filled from the two single fields below.
    std::copy_n(wide.data, std::min<size_t>(wide.count, 3), preview.wide.begin());
    // Both fields have the type Single, so they are fetched by position, 2 and 3, rather than by
    // type.
    preview.wide[3] = msg.Get<2>();
    preview.wide[4] = msg.Get<3>();
    CStatusUpWin& window = CStatusUpWin::Instance();
    // A preview that arrives after the window was closed is dropped; nothing else keeps it.
    if (window.IsOpen()) {
        window.SetPreviewResult(preview);
        window.Refresh();
    }
    return 0;
}

int32_t OnStatusBonusValues(const RecordView<StatusBonusValuesMsg>& msg) {
    using namespace player_status;
    CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return 0;
    const auto a = msg.Get<BonusTables>(0);
    const auto b = msg.Get<BonusTables>(1);
    const auto c = msg.Get<BonusTables>(2);
    // Each table goes in with its own count, so a short one is passed on as short.
    me->SetStatBlock(a.data, a.count, b.data, b.count, c.data, c.count);
    // The third table's last two values: the unspent status points and the
    // sheet's extra value.
    if (c.count > 6) GetOwnStatusPoints().points = static_cast<int16_t>(c.data[6]);
    // The two values are tested separately: a third table of 7 values updates the points at index
    // 6 and leaves the extra value alone. The casts make them signed, so 65535 would be stored as
    // -1.
    if (c.count > 7) GetOwnStatusPoints().extraValue = static_cast<int16_t>(c.data[7]);
    RefreshStatusWindows();
    CStatusUpWin::Instance().Refresh();
    return 0;
}

int32_t OnBaseStatusValues(const RecordView<BaseStatusValuesMsg>& msg) {
    using namespace player_status;
    CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return 0;
    const auto values = msg.Get<BaseValues>();
    me->SetStatusValues(values.data, values.count);
    RefreshStatusWindows();
    CStatusUpWin::Instance().Refresh();
    // Kept last, so that the new base values are stored and the window is refreshed before a
    // preview is sent.
    CStatusUpWin::Instance().SendPreviewIfDirty();
    return 0;
}

int32_t OnElementValues(const RecordView<ElementValuesMsg>& msg) {
    // Both rows share the type ElementRow, so position tells them apart; row 0 is the first field
    // and row 1 the second.
    const auto first = msg.Get<0>();
    const auto second = msg.Get<1>();
    CElementWin::Instance().SetElementValues(0, first.data, first.count);
    CElementWin::Instance().SetElementValues(1, second.data, second.count);
    return 0;
}

int32_t OnStatusFlags(const RecordView<StatusFlagsMsg>& msg) {
    using namespace player_status;
    if (!OwnPlayerExists()) return 0;
    const uint8_t flags = msg.Get<Flags>();
    GetOwnPlayerValues().statusFlags = flags;
    CStatusUpWin& window = CStatusUpWin::Instance();
    // ReadStatLimitFlags takes no argument, so the flags are stored above before it runs. With the
    // window closed they just stay stored.
    if (window.IsOpen()) window.ReadStatLimitFlags();
    return 0;
}

int32_t OnJobValue(const RecordView<JobValueMsg>& msg) {
    using namespace player_status;
    if (!OwnPlayerExists()) return 0;
    // The byte and the eight words ahead of this value in the record are not read.
    GetOwnPlayerValues().jobValue = msg.Get<Value16>();
    CStatusUpWin::Instance().Refresh();
    RefreshStatusDualJobWin();
    return 0;
}

int32_t OnPlayerValue2541(const RecordView<PlayerValue2541Msg>& msg) {
    using namespace player_status;
    if (OwnPlayerExists()) GetOwnPlayerValues().value2541 = msg.Get<Value32>();
    return 0;
}

int32_t OnPlayerValues529(const RecordView<PlayerValues529Msg>& msg) {
    if (!OwnPlayerExists()) return 0;
    // Both fields are of type Byte, hence the access by position.
    GetOwnPlayerValues().values529 = {msg.Get<0>(), msg.Get<1>()};
    return 0;
}

int32_t OnCharaSubName(const RecordView<CharaSubNameMsg>& msg) {
    using namespace player_status;
    CPlayer* player = FindPlayer(msg.Get<CharaId>());
    if (player == nullptr) {
        WriteClientLogF(1, 0, "second name for unknown player %u, dropped", msg.Get<CharaId>());
        return 0;
    }
    // An empty text is passed on as an empty name, so it replaces an earlier one.
    player->SetSubName(NameOf(msg.Get<Text64>()));
    return 0;
}

namespace {

// A character that carries a ring name: a player, a pet or a partner pet.
CPlayer* FindRingHolder(uint32_t id) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    const auto objectId = static_cast<int32_t>(id);
    CCharacter* found = manager != nullptr ? manager->FindChara(objectId) : nullptr;
    // One of the three kind flags is enough. The id's kind is tested as well as the lookup, so a
    // found character of another kind still gives null.
    if (found == nullptr || (GetObjectKindFlags(objectId) & (kKindPlayers | kKindPets | kKindPartnerPets)) == 0)
        return nullptr;
    // Gives null if the object is not a CPlayer, which the caller handles like an unknown id.
    return dynamic_cast<CPlayer*>(found);
}

}  // namespace

// The ring of a player or pet: its id and name; the own player's friend list
// shows the ring on its page 1.
int32_t OnCharaRing(const RecordView<CharaRingMsg>& msg) {
    using namespace player_status;
    CPlayer* player = FindRingHolder(msg.Get<CharaId>());
    if (player == nullptr) {
        WriteClientLogF(1, 0, "ring for unknown player %u, dropped", msg.Get<CharaId>());
        return 0;
    }
    const std::u16string name = NameOf(msg.Get<Text64>());
    // Id and name are set even when the name is empty; an empty name merely skips the friend
    // window step below.
    player->SetRingId(static_cast<int32_t>(msg.Get<RingId>()));
    player->SetRingName(&name);
    if (player == OwnPlayerChara() && !name.empty()) {
        // The own ring named: the open friend window offers its ring tab.
        EnableFriendTab(friend_wnd::kRing, true);
        CRingMng::GetInstance().RefreshWindow();
    }
    return 0;
}

// Switching the god soul off clears its end time too, so that the next
// switch on is announced again.
int32_t OnGodSoul(const RecordView<GodSoulMsg>& msg) {
    using namespace player_status;
    if (!OwnPlayerExists()) return 0;
    OwnPlayerValues& v = GetOwnPlayerValues();
    const uint32_t state = msg.Get<State>();
    const uint32_t duration = msg.Get<Duration>();
    // Off needs both fields at 0. A state of 0 with a duration still counts as on.
    const bool off = state == 0 && duration == 0;
    if (off) {
        LogSystemKey("GAME_GODSOUL_OFF");
    } else if (v.godSoulState == 0 && v.godSoulEndMs == 0) {
        // Told only when both stored values were 0, so a renewal or a change of state while it
        // runs adds no line. The test needs the old values, which are overwritten just below.
        LogSystemKey("GAME_GODSOUL_ON");
    }
    v.godSoulState = state;
    // The duration is in seconds and the end time in milliseconds of the platform clock: 30 puts
    // the end 30,000 ms after now.
    v.godSoulEndMs = off ? 0 : platform::GetClock().Milliseconds() + duration * 1000u;
    // The state names the timed bonus item that the bonus strip shows last.
    if (CCharaMngForCli* manager = CCharaMngForCli::Get())
        manager->SetHeldTimedItem(static_cast<int32_t>(state), v.godSoulEndMs);
    // Comes after the held item and its end time are set, so the strip opens with the new state.
    OpenBonusStateWnd();
    return 0;
}

int32_t OnCameraLock(const RecordView<CameraLockMsg>& msg) {
    using namespace player_status;
    const uint8_t mode = msg.Get<Mode>();
    // Any other mode is ignored and leaves the camera as it is.
    if (mode == 0 || mode == 1) SwitchFreeCamera(mode);
    return 0;
}
