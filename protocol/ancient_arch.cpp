/*
 * Carries a capture of the ancient arch from its selection through its stages. The handlers write
 * to two shared objects, ArchState for the environments and counters and CAncientArchInfoMng for
 * the stage, gimmicks and music, and then refresh the information window and the minimap. A
 * capture start puts both back to a state before any stage, and the stage messages then fill them.
 * Stage numbers on the wire start at 1 while stageIndex starts at 0, with -1 for no stage.
 * Messages with a bad stage number or unequal paired lists are logged and dropped before they
 * change anything.
 */
#include "protocol/ancient_arch.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "services/log/log_lines.h"
#include "app/scene_tasks.h"
#include "chara/my_player_entry.h"
#include "core/fs/client_log.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/area_tables.h"
#include "field/env_slots.h"
#include "field/field_map.h"
#include "field/map_services.h"
#include "game/chat_balloons.h"
#include "game/story_unit_state.h"
#include "game/member_manager.h"
#include "platform/os/clock.h"
#include "protocol/system_line.h"
#include "windows/guide/login_stamp.h"
#include "windows/guide/map_search.h"
#include "windows/guide/mini_map_room_layers.h"
#include "windows/guide/mini_map_state.h"
#include "windows/minigame/another_capture.h"
#include "windows/minigame/another_order_list.h"
#include "windows/minigame/another_world.h"
#include "windows/minigame/capture_talk_log.h"
#include "windows/status/chara_info_wnd.h"
#include "windows/war/ancient_arch_capture_wnd.h"
#include "windows/war/ancient_arch_info_wnd.h"
#include "windows/war/ancient_arch_state.h"
#include "windows/war/ancient_arch_visitor_wnd.h"

namespace {

constexpr size_t kLineChars = 255;
constexpr size_t kBalloonChars = 127;
// A zero-based index, so the stage number is 13. By the slot rule below that is group 12 / 5 = 2
// and slot 12 mod 5 = 2, the pair OnArchStageStart passes directly.
constexpr int32_t kArchStartStage = 12;

// Takes the text by value because it may shorten it to 255 UTF-16 units.
void Log(std::u16string text) {
    if (text.size() > kLineChars) text.resize(kLineChars);
    AddLogMessage(kSystemLogChannel, text.c_str());
}

// A stage's environment goes to the field; the stage is a room of the arch
// map's room grid (row = group, column = slot), whose picture is the value's
// map picture.
void ApplyArchRoomEnvironment(uint32_t value, int32_t group, int32_t slot) {
    ApplyEnvironmentValue(value, group, slot);
    // The environment is applied for any value, but the room picture is set only for values that
    // stay positive as int32_t. With 0 the room keeps the entry it had.
    if (value >= 1 && value <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
        CFieldMap::Instance().SetRoomEntry(group, slot, static_cast<int32_t>(value));
    }
}

// A stage's environment slot: group (number - 1) / 5 from stage 6 on, else
// 0; slot (number - 1) mod 5.
void ApplyStageEnvironment(int32_t stageNumber, uint32_t value) {
    // Stage 5 gives group 0, slot 4; stage 6 gives group 1, slot 0; stage 13 gives group 2, slot
    // 2.
    const int32_t group = stageNumber >= 6 ? (stageNumber - 1) / 5 : 0;
    ApplyArchRoomEnvironment(value, group, (stageNumber - 1) % 5);
}

// Must run before a received number is used: callers write straight through the pointer from
// Environment(number) and store number - 1 as the index, which 0 would turn into -1.
bool ValidStage(uint8_t number, const char* what) {
    if (number >= 1 && number <= ArchState::kStages) return true;
    WriteClientLogF(1, 0, "arch: %s for stage %u; dropped", what, number);
    return false;
}

// The instance's remaining time, and the information window's own copy.
void StoreSeconds(uint32_t seconds) {
    // Clamped before the cast so that a huge value does not turn negative: 0xFFFFFFFF becomes
    // 2147483647. The window gets the same seconds together with the clock reading they belong to.
    const auto s = static_cast<int32_t>(std::min<uint32_t>(seconds, 0x7FFFFFFF));
    CAncientArchInfoMng::Instance().secondsLeft = s;
    CAncientArchInfoWnd::Instance().SetTimeCopy(s, platform::TimeGetTime());
}

// Clears the stage maps along with the lists, so callers must run it before they add gimmicks or
// set a stage map.
void ResetLists() {
    CAncientArchInfoMng& mng = CAncientArchInfoMng::Instance();
    mng.ClearLists();
    mng.ResetStageMaps();
    mng.ResetCounts();
    mng.ResetScroll();
}

// AddGimmicks reads the values with the index of the ids, so unequal lengths would pair wrongly or
// run past the shorter list. The caller's text names the message in the log.
bool PairedIds(wire::Span<uint32_t> ids, wire::ByteSpan values, const char* what) {
    if (ids.count == values.count) return true;
    WriteClientLogF(1, 0, "arch: %s with %d ids for %d values; dropped", what, ids.count, values.count);
    return false;
}

// A null steps pointer is allowed and gives each gimmick step 0, which is how ids that come
// without values are added. The clock is read once, so a whole batch shares one time.
void AddGimmicks(int32_t section, wire::Span<uint32_t> ids, const uint8_t* steps) {
    const uint32_t now = platform::TimeGetTime();
    for (int32_t i = 0; i < ids.count; ++i) {
        CAncientArchInfoMng::Instance().SetGimmick(static_cast<int32_t>(ids[i]), section,
                                                   steps ? static_cast<int8_t>(steps[i]) : 0, 0, {}, now);
    }
}

}  // namespace

// Replaces the available captures as a whole; an empty message passes on an empty list.
int32_t OnArchVisitorIds(const RecordView<ArchVisitorIdsMsg>& msg) {
    const wire::Span<uint32_t> ids = msg.Get<arch::Ids>();
    std::vector<int32_t> captures;
    for (int32_t i = 0; i < ids.count; ++i) captures.push_back(static_cast<int32_t>(ids[i]));
    GetAArchCaptureSelection().SetAvailableCaptures(captures);
    return 0;
}

int32_t OnArchCaptureMode(const RecordView<ArchCaptureModeMsg>& msg) {
    const uint8_t world = msg.Get<arch::Mode>();
    // Keeps the received mode as it is. OnArchCaptureStart later overwrites it with 0 or 1 from
    // the chosen capture's own record.
    CAncientArchInfoMng::Instance().another = world;
    if (world == 1) {
        // The value matters only in mode 1, where the order list and the team state each keep a
        // copy before the window opens. In other modes it is ignored.
        GetArchState().orderListValue = msg.Get<arch::Value>();
        GetAnotherWorldTeam().captureMode = static_cast<int32_t>(msg.Get<arch::Value>());
        OpenAnotherOrderListWnd();
    } else {
        OpenAArchCaptureWnd();
    }
    return 0;
}

int32_t OnArchVisitorList(const RecordView<ArchVisitorListMsg>& msg) {
    const wire::Span<uint32_t> ids = msg.Get<arch::CharacterIds>();
    const wire::Span<uint16_t> values = msg.Get<arch::VisitorValues>();
    // Values are paired with visitors by index, so unequal counts drop the message before the
    // window opens.
    if (ids.count != values.count) {
        WriteClientLogF(1, 0, "arch: %d visitors for %d values; dropped", ids.count, values.count);
        return 0;
    }
    OpenAAVisitorListWnd();
    CAAVisitorListWnd& window = CAAVisitorListWnd::Instance();
    // Opening may leave no window, so its existence is checked before it is filled.
    if (!window.IsCreated()) return 0;
    std::vector<int32_t> members;
    std::vector<uint16_t> conditions;
    for (int32_t i = 0; i < ids.count; ++i) {
        members.push_back(static_cast<int32_t>(ids[i]));
        conditions.push_back(values[i]);
    }
    window.FillVisitors(static_cast<int32_t>(msg.Get<arch::CaptureId>()), members, conditions);
    return 0;
}

// Logs one heading line and then one line for each condition text the flags yield. Flags of 0 mean
// there is nothing to report.
int32_t OnArchVisitError(const RecordView<ArchVisitErrorMsg>& msg) {
    const uint16_t flags = msg.Get<arch::HelpFlags>();
    if (flags == 0) return 0;
    const auto captureId = static_cast<int32_t>(msg.Get<arch::CaptureId>());
    const CaptureRecord* capture = CCaptureContainer::Instance().Find(captureId);
    // The capture may be unknown to the client; then a heading without a title is used and the
    // conditions are still listed.
    if (capture) {
        Log(FillTextArguments(LookupTextF("GAME_AARCHVISITOR_ERR"), {TextArgument::Text(capture->title.c_str())}));
    } else {
        Log(LookupTextF("GAME_AARCHVISITOR_ERR2"));
    }
    for (std::u16string& line : ArchVisitorConditionTexts(flags, captureId)) Log(std::move(line));
    return 0;
}

// Puts the shared state back to before the first stage, so nothing from an earlier capture carries
// over. No gimmick is added here; those come with the stage messages.
int32_t OnArchCaptureStart(const RecordView<ArchCaptureStartMsg>& msg) {
    ArchState& state = GetArchState();
    CAncientArchInfoMng& mng = CAncientArchInfoMng::Instance();
    const auto captureId = static_cast<int32_t>(msg.Get<arch::CaptureId>());
    // Starts at -1 because OnArchStageStart increments before use, which makes the first start 0.
    state.stageCounter = -1;
    state.ResetEnvironments();
    StoreSeconds(msg.Get<arch::TimeLimit>());
    mng.captureId = captureId;
    mng.stageIndex = -1;
    mng.ResetStageMaps();
    mng.warning = false;
    mng.startPhase = false;
    MiniMapState::Instance().largeRoom = false;
    const CaptureRecord* capture = CCaptureContainer::Instance().Find(captureId);
    // Follows the capture's side: 1 for side 1, otherwise 0, also when the capture is not found.
    // Later messages use it to choose the environment and the announcement text.
    mng.another = capture != nullptr && capture->side == 1 ? 1 : 0;
    // A capture starts its units afresh: none is down or counting.
    StoryUnitState::Get().ResetUnitOrders();
    // Comes last so that the minimap sees the reset index and maps.
    OnMiniMapRoomsChanged(mng.stageIndex);
    return 0;
}

int32_t OnArchStageReset(const RecordView<ArchStageResetMsg>& msg) {
    const wire::Span<uint32_t> ids = msg.Get<arch::StageEntryIds>();
    const wire::ByteSpan values = msg.Get<arch::StageEntryValues>();
    // Checked before the resets, so a bad message leaves the current stage as it was.
    if (!PairedIds(ids, values, "stage reset")) return 0;
    CloseLoginStampWnds();
    ResetEnvironmentEffects();
    ArchState& state = GetArchState();
    state.ResetEnvironments();
    state.stageWords = {};
    state.stageCounter = msg.Get<arch::StageNumber>();
    // Has to precede AddGimmicks, which fills section 0; the other way round the new entries would
    // be cleared.
    ResetLists();
    AddGimmicks(0, ids, values.data);
    // Drops an announcement still waiting, so it does not appear in the next stage.
    CAncientArchInfoMng::Instance().pendingAnnounce = -1;
    CAncientArchInfoWnd::Instance().ExpandOrRelayout();
    return 0;
}

// Enters a numbered stage. The number, one-based on the wire, selects the environment slot, and
// number - 1 becomes the index for the window, the party and the minimap: stage 7 has index 6 and
// goes to group 1, slot 1.
int32_t OnArchStage(const RecordView<ArchStageMsg>& msg) {
    using namespace arch;
    const uint8_t number = msg.Get<StageNumber>();
    const wire::Span<uint32_t> ids = msg.Get<EntryIds>();
    const wire::ByteSpan values = msg.Get<EntryValues>();
    if (!ValidStage(number, "stage") || !PairedIds(ids, values, "stage")) return 0;
    ArchState& state = GetArchState();
    CAncientArchInfoMng& mng = CAncientArchInfoMng::Instance();
    // Starts at 1, so word 0 survives a change of stage; a stage reset or stage start clears all
    // words.
    for (size_t i = 1; i < state.stageWords.size(); ++i) state.stageWords[i] = 0;
    *state.Environment(number) = static_cast<int32_t>(CurrentEnvironmentValue());
    mng.ResetScroll();
    mng.stageIndex = number - 1;
    mng.SetStageMap(number, GetCurrentMapId());
    // Comes after the current environment value has been saved in the stage's slot just above;
    // applying first would risk saving the new value instead.
    ApplyStageEnvironment(number, msg.Get<Environment>());
    // The own character's stage is set here directly, while OnArchMemberStage sets it for the
    // character a message names.
    CPartyMng::GetInstance().SetMemberArchValue(static_cast<int32_t>(GetMyPlayerEntryValues().characterId),
                                                mng.stageIndex);
    mng.stageMusic = false;
    const auto music = static_cast<int32_t>(msg.Get<MusicId>());
    // While a warning is on, the stage music is neither played nor noted. With a boss present it
    // is noted but not started. Without either, it plays at once.
    if (music > 0 && !mng.warning) {
        if (mng.bossId == 0) PlayBgm(music);
        mng.stageMusic = true;
        mng.stageMusicNumber = music;
    }
    // The old entries go before the new ones are added. Section 1 receives the ids that have
    // steps, section 2 those without.
    mng.ClearStageSections();
    AddGimmicks(1, ids, values.data);
    AddGimmicks(2, msg.Get<GimmickIds>(), nullptr);
    mng.pendingAnnounce = -1;
    CAncientArchInfoWnd::Instance().ExpandOrRelayout();
    OnMiniMapRoomsChanged(mng.stageIndex);
    return 0;
}

int32_t OnArchStageEnvironment(const RecordView<ArchStageEnvironmentMsg>& msg) {
    const uint8_t number = msg.Get<arch::StageNumber>();
    if (!ValidStage(number, "environment")) return 0;
    const uint32_t value = msg.Get<arch::Environment>();
    *GetArchState().Environment(number) = static_cast<int32_t>(value);
    CAncientArchInfoMng::Instance().SetStageMap(number, static_cast<int32_t>(value));
    // Only the environment is rounded down to a full thousand, by taking off the remainder:
    // 80010123 becomes 80010000. The stored value and the stage map keep the full number.
    ApplyStageEnvironment(number, value - value % 1000);
    OnMiniMapRoomsChanged(CAncientArchInfoMng::Instance().stageIndex);
    return 0;
}

int32_t OnArchMemberStage(const RecordView<ArchMemberStageMsg>& msg) {
    // Converts to the zero-based index. A received 0 gives -1, the same value used for no stage.
    CPartyMng::GetInstance().SetMemberArchValue(static_cast<int32_t>(msg.Get<arch::CharacterId>()),
                                                msg.Get<arch::StageNumber>() - 1);
    return 0;
}

int32_t OnArchTimeLimit(const RecordView<ArchTimeLimitMsg>& msg) {
    // The received seconds replace the old time and are not added to it, although an effect for
    // added time is played.
    StoreSeconds(msg.Get<arch::TimeLimit>());
    CAncientArchInfoWnd::Instance().PlayTimeAddedEffect();
    return 0;
}

int32_t OnArchEntryState(const RecordView<ArchEntryStateMsg>& msg) {
    using namespace arch;
    const uint8_t section = msg.Get<ListIndex>();
    const wire::Span<uint32_t> extras = msg.Get<Extras>();
    std::vector<int32_t> values;
    for (int32_t i = 0; i < extras.count; ++i) values.push_back(static_cast<int32_t>(extras[i]));
    CAncientArchInfoMng& mng = CAncientArchInfoMng::Instance();
    // The section comes from the message, so it is checked before SetGimmick receives it. An
    // unknown section is logged and changes nothing.
    if (section >= CAncientArchInfoMng::kSections) {
        WriteClientLogF(1, 0, "arch: gimmick for section %u; dropped", section);
        return 0;
    }
    mng.SetGimmick(static_cast<int32_t>(msg.Get<EntryId>()), section, static_cast<int8_t>(msg.Get<EntryValue>()),
                   static_cast<int32_t>(msg.Get<Flags>()), values, platform::TimeGetTime());
    CAncientArchInfoWnd::Instance().ExpandOrRelayout();
    // Looked at only after the gimmick is stored, and set back to -1 once shown, so a waiting
    // announcement appears a single time. A number of 2 selects the key ending in CLEAR_2, from
    // the set that matches the kind of capture.
    if (mng.pendingAnnounce >= 0) {
        std::u16string text = LookupTextF(mng.another != 0 ? "GAME_AARCH_ANOTHER_ANNOUNCE_CLEAR_%d"
                                                            : "GAME_AARCH_ANNOUNCE_CLEAR_%d",
                                          mng.pendingAnnounce);
        if (text.size() > kBalloonChars) text.resize(kBalloonChars);
        ShowChatBalloon(0, text, 1, nullptr, 0);
        mng.pendingAnnounce = -1;
    }
    return 0;
}

// Starts the fixed stage with index 12; the message carries only a time limit, so number and
// environment come from constants.
int32_t OnArchStageStart(const RecordView<ArchStageStartMsg>& msg) {
    ResetEnvironmentEffects();
    ArchState& state = GetArchState();
    state.ResetEnvironments();
    state.stageWords = {};
    // Counts on from -1 after a capture start, or from the number that a stage reset stored.
    ++state.stageCounter;
    CAncientArchInfoMng& mng = CAncientArchInfoMng::Instance();
    // Clears the stage maps too, so the map of stage 13 must be set after it.
    ResetLists();
    mng.SetStageMap(kArchStartStage + 1, GetCurrentMapId());
    mng.stageIndex = kArchStartStage;
    StoreSeconds(msg.Get<arch::TimeLimit>());
    mng.startPhase = true;
    mng.warning = false;
    MiniMapState::Instance().largeRoom = false;
    *state.Environment(kArchStartStage + 1) = static_cast<int32_t>(CurrentEnvironmentValue());
    // The previous environment value has just been saved in the slot of stage 13. The 2, 2 are its
    // group and slot.
    ApplyArchRoomEnvironment(mng.another != 0 ? kArchAnotherEnvironment : kArchEnvironment, 2, 2);
    OnMiniMapRoomsChanged(mng.stageIndex);
    PlayBgm(kArchStageStartMusic);
    CAncientArchInfoWnd::Instance().ExpandOrRelayout();
    SaveCaptureTalkLog(mng.captureId);
    return 0;
}

int32_t OnArchEntryDetail(const RecordView<ArchEntryDetailMsg>& msg) {
    using namespace arch;
    const uint8_t kind = msg.Get<Kind>();
    const auto charaId = static_cast<int32_t>(msg.Get<ObjectId>());
    const uint8_t present = msg.Get<StateValues>(1);
    // Only kind 0 carries a state of its own in the first value; every other kind counts as state
    // 1.
    const int32_t state = kind != 0 ? 1 : msg.Get<StateValues>(0);
    // A failed update is logged but does not end the handler, so the check on present below still
    // runs.
    if (!CAncientArchInfoMng::Instance().UpdateCast(charaId, kind, msg.Get<Slot>(), state, present,
                                                    msg.Get<StateValues>(2), msg.Get<StateValues>(3),
                                                    msg.Get<StateValues>(4))) {
        WriteClientLogF(1, 0, "arch: cast kind %u slot %u of capture %d unknown; dropped", kind, msg.Get<Slot>(),
                        CAncientArchInfoMng::Instance().captureId);
    }
    // A character that is no longer present must not keep an open information window.
    if (present == 0) CloseCharaInfoWndsFor(charaId, nullptr, false);
    return 0;
}

int32_t OnArchTalk(const RecordView<ArchTalkMsg>& msg) {
    OpenAnotherTalkWnd(0);
    // Opening can fail, so the talk is queued only if the window is there.
    if (IsAnotherTalkWndOpen())
        CAnotherTalkWnd::Instance().QueueTalk(static_cast<int16_t>(msg.Get<arch::TalkNumber>()));
    return 0;
}
