#include "protocol/story_field.h"

#include <algorithm>
#include <string>

#include "app/scene_tasks.h"
#include "chara/chara_manager.h"
#include "core/fs/client_log.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/story_tables.h"
#include "game/chat_balloons.h"
#include "game/member_manager.h"
#include "game/server_events.h"
#include "platform/os/clock.h"
#include "protocol/event_words.h"
#include "protocol/record_lists.h"
#include "protocol/system_line.h"
#include "windows/minigame/another_capture.h"
#include "windows/war/story_field.h"

namespace {

constexpr size_t kStoryFieldLineChars = 255;
constexpr size_t kStoryFieldAnnounceChars = 127;
constexpr size_t kUnitSlots = 9;
constexpr size_t kUnitTimers = 3;

void StorePhase(uint32_t phase) {
    StoryFieldState& state = GetStoryFieldState();
    state.phase = phase;
    if (state.info.IsOpen()) state.phaseStart = platform::TimeGetTime();
}

void RebuildInfo() {
    StoryFieldState& state = GetStoryFieldState();
    if (state.info.IsOpen()) state.info.Refresh();
}

// The unit table takes the members (three per slot) with bytes A and B,
// then bytes C, D and E.
template <class M>
bool TakeUnitTable(const RecordView<M>& msg) {
    using namespace story_field;
    const wire::Span<uint32_t> members = msg.template Get<Members>();
    const wire::ByteSpan a = msg.template Get<BytesA>();
    const wire::ByteSpan b = msg.template Get<BytesB>();
    if (!ListsCover(members.count, {a.count, b.count}, "story field unit table")) return false;
    StoryUnitTable& table = GetStoryFieldState().units;
    for (size_t i = 0; i < kUnitSlots; ++i) {
        StoryUnitSlot& slot = table.slots[i];
        const bool listed = static_cast<int32_t>(i) < members.count;
        slot.members = {};
        slot.members[0].values[0] = listed ? members[static_cast<int32_t>(i)] : 0;
        slot.byteA = listed ? a.data[i] : 0;
        slot.byteB = listed ? b.data[i] : 0;
    }
    table.pending = false;
    ++table.updates;
    for (int k = 0; k < 3; ++k) {
        const wire::ByteSpan bytes = msg.template Get<BytesCDE>(k);
        std::array<uint8_t, 3>& out = table.bytesCDE[static_cast<size_t>(k)];
        out = {};
        for (int32_t i = 0; i < bytes.count && i < 3; ++i) out[static_cast<size_t>(i)] = bytes.data[i];
    }
    return true;
}

template <class M>
void TakeUnitSlot(const RecordView<M>& msg) {
    using namespace story_field;
    const auto slot = static_cast<int8_t>(msg.template Get<Slot>());
    StoryFieldState& state = GetStoryFieldState();
    if (slot < 0 || static_cast<size_t>(slot) >= kUnitSlots) {
        WriteClientLogF(1, 0, "story field: unit slot %d; dropped", slot);
        return;
    }
    StoryUnitSlot& unit = state.units.slots[static_cast<size_t>(slot)];
    if (!unit.HoldsUnit()) return;
    for (int k = 0; k < 3; ++k) unit.slotValues[static_cast<size_t>(k)] = msg.template Get<SlotValues>(k);
    for (int k = 0; k < 6; ++k) unit.slotBytes[static_cast<size_t>(k)] = msg.template Get<SlotBytes>(k);
    if (state.unit.IsOpen()) state.unit.Refresh();
    state.unit.Open();
}

// A unit answer's line: the text of the key for the result with slot + 1,
// or the key of -1 when that text is empty.
void UnitAnswerLine(const char* family, int8_t result, uint8_t slot) {
    const std::u16string* text = &LookupTextF("%s%d", family, result);
    if (text->empty()) text = &LookupTextF("%s-1", family);
    LogSystemLine(FillTextArguments(*text, {TextArgument::Number(slot + 1)}));
}

}  // namespace

void RunStoryFieldRoomStateEvent(const std::vector<int64_t>& values) {
    const auto at = [&](size_t i) { return i < values.size() ? static_cast<uint32_t>(values[i]) : 0u; };
    ApplyStoryFieldRoomState(at(0), at(1), at(2), LookupTextF("GAME_STORYFIELDWND_TITLE"));
    SetEventCommandCompletion(kEventStoryFieldRoomState, nullptr, 0);
}

int32_t OnTargetPair(const RecordView<TargetPairMsg>& msg) {
    if (CCharaMngForCli* charas = CCharaMngForCli::Get()) {
        charas->SetTargetPair(static_cast<int32_t>(msg.Get<story_field::ValueA>()),
                              static_cast<int32_t>(msg.Get<story_field::ValueB>()));
    }
    return 0;
}

int32_t OnTargetPairClear(const RecordView<TargetPairClearMsg>&) {
    if (CCharaMngForCli* charas = CCharaMngForCli::Get()) charas->SetTargetPair(0, 0);
    return 0;
}

int32_t OnStoryFieldListClear(const RecordView<StoryFieldListClearMsg>&) {
    GetStoryFieldState().indexMap.clear();
    return 0;
}

int32_t OnStoryFieldList(const RecordView<StoryFieldListMsg>& msg) {
    const wire::Span<uint32_t> values = msg.Get<story_field::Values>();
    std::map<int32_t, uint32_t>& map = GetStoryFieldState().indexMap;
    for (int32_t i = 0; i < values.count; ++i) map[i] = values[i];
    return 0;
}

int32_t OnStoryFieldRoomState(const RecordView<StoryFieldRoomStateMsg>& msg) {
    using namespace story_field;
    const uint32_t a = msg.Get<RoomA>(), b = msg.Get<RoomB>(), c = msg.Get<RoomC>();
    if (msg.Get<Deferred>() != 0) {
        EventWords().Word(a).Word(b).Word(c).Post(kEventStoryFieldRoomState);
        return 0;
    }
    ApplyStoryFieldRoomState(a, b, c, LookupTextF("GAME_STORYFIELDWND_TITLE"));
    return 0;
}

int32_t OnStoryFieldVisitors(const RecordView<StoryFieldVisitorsMsg>& msg) {
    using namespace story_field;
    const wire::Span<uint32_t> ids = msg.Get<CharaIds>();
    const wire::Span<uint16_t> values = msg.Get<VisitorValues>();
    if (!ListsCover(ids.count, {values.count}, "story field visitors")) return 0;
    StoryFieldState& state = GetStoryFieldState();
    if (!state.visitorList.IsOpen()) {
        state.visitorList.title = LookupTextF("GAME_STORYFIELDVISITOR_TITLE");
        state.visitorList.Open();
    }
    state.visitorList.Refresh();
    state.visitors.clear();
    const CPartyMng& party = CPartyMng::GetInstance();
    for (int32_t i = 0; i < ids.count; ++i) {
        if (party.Contains(static_cast<int32_t>(ids[i]))) state.visitors.push_back({ids[i], values[i]});
    }
    return 0;
}

int32_t OnStoryFieldVisitError(const RecordView<StoryFieldVisitErrorMsg>& msg) {
    using namespace story_field;
    const uint16_t flags = msg.Get<HelpFlags>();
    if (flags == 0) return 0;
    const StoryCaptureRecord* field =
        CStoryFieldContainer::Instance().Find(static_cast<int32_t>(msg.Get<FieldId>()));
    if (field) {
        LogSystemLine(FillTextArguments(LookupTextF("GAME_STORYFIELDVISITOR_ERR"),
                                        {TextArgument::Text(field->name.c_str())}, kStoryFieldLineChars));
    } else {
        LogSystemLine(LookupTextF("GAME_STORYFIELDVISITOR_ERR2"));
    }
    if (flags & 1) LogSystemLine(LookupTextF("GAME_STORYFIELDVISITOR_ERR_HELP0"));
    if (flags & 2) LogSystemLine(LookupTextF("GAME_STORYFIELDVISITOR_ERR_HELP1"));
    if (flags & 4) {
        LogSystemLine(field && !field->text9.empty() ? field->text9 : LookupTextF("GAME_STORYFIELDVISITOR_ERR_HELP2"));
    }
    return 0;
}

int32_t OnStoryFieldUnits(const RecordView<StoryFieldUnitsMsg>& msg) {
    using namespace story_field;
    StoryFieldState& state = GetStoryFieldState();
    if (!TakeUnitTable(msg)) return 0;
    StorePhase(msg.Get<PhaseValues>(1));
    state.valueX = msg.Get<PhaseValues>(0);
    state.phase2 = msg.Get<PhaseValues>(2);
    if (static_cast<int32_t>(state.valueX) <= 0) state.unitMove.Close();
    return 0;
}

int32_t OnStoryFieldInfo(const RecordView<StoryFieldInfoMsg>& msg) {
    using namespace story_field;
    const wire::Span<uint32_t> ids = msg.Get<EntryIds>();
    const wire::ByteSpan bytes = msg.Get<EntryBytes>();
    if (!ListsCover(ids.count, {bytes.count}, "story field information")) return 0;
    StoryFieldState& state = GetStoryFieldState();
    state.summary1 = msg.Get<Summary>(0);
    state.summary2 = msg.Get<Summary>(1);
    state.bgmPlaying = false;
    const auto bgm = static_cast<int32_t>(msg.Get<Summary>(2));
    if (bgm > 0 && !state.bgmSuppressed) {
        PlayBgm(bgm);
        state.bgmPlaying = true;
        state.bgmNumber = bgm;
    }
    state.entries.clear();
    for (int32_t i = 0; i < ids.count; ++i) state.entries.push_back({ids[i], 0, bytes.data[i], 0, {}});
    const wire::Span<uint32_t> more = msg.Get<MoreIds>();
    for (int32_t i = 0; i < more.count; ++i) state.entries.push_back({more[i], 1, 0, 0, {}});
    state.pendingAnnouncement = -1;
    RebuildInfo();
    std::stable_sort(state.entries.begin(), state.entries.end(),
                     [](const StoryFieldEntry& x, const StoryFieldEntry& y) { return x.id < y.id; });
    return 0;
}

int32_t OnStoryFieldStart(const RecordView<StoryFieldStartMsg>& msg) {
    StoryFieldState& state = GetStoryFieldState();
    state.entries.clear();
    state.summary1 = 0;
    state.summary2 = 0;
    StorePhase(msg.Get<story_field::Value>());
    PlayBgm(kStoryFieldStartMusic);
    RebuildInfo();
    return 0;
}

int32_t OnStoryFieldPhase(const RecordView<StoryFieldPhaseMsg>& msg) {
    StoryFieldState& state = GetStoryFieldState();
    StorePhase(msg.Get<story_field::Value>());
    if (state.info.IsOpen()) ++state.info.phaseRefreshes;
    return 0;
}

int32_t OnStoryFieldPhase2(const RecordView<StoryFieldPhase2Msg>& msg) {
    StoryFieldState& state = GetStoryFieldState();
    state.phase2 = msg.Get<story_field::Value>();
    if (state.info.IsOpen()) ++state.info.secondRefreshes;
    return 0;
}

int32_t OnStoryFieldEntryAdd(const RecordView<StoryFieldEntryAddMsg>& msg) {
    using namespace story_field;
    StoryFieldState& state = GetStoryFieldState();
    StoryFieldEntry entry;
    entry.kind = static_cast<int8_t>(msg.Get<Kind>());
    entry.id = msg.Get<EntryId>();
    entry.byte = msg.Get<EntryByte>();
    entry.value = msg.Get<Value>();
    entry.values = PaddedList<uint32_t, 3>(msg.Get<EntryValues>());
    state.entries.push_back(entry);
    RebuildInfo();
    if (state.pendingAnnouncement >= 0) {
        const std::u16string text =
            CutText(LookupTextF("GAME_STORYFIELDINFO_ANNOUNCE_CLEAR_%d", state.pendingAnnouncement), kStoryFieldAnnounceChars);
        ShowChatBalloon(0, text, 1, nullptr, 0);
        state.pendingAnnouncement = -1;
    }
    return 0;
}

int32_t OnStoryFieldEntry(const RecordView<StoryFieldEntryMsg>& msg) {
    using namespace story_field;
    StoryFieldState& state = GetStoryFieldState();
    const uint32_t id = msg.Get<CharaId>();
    StoryFieldCharaEntry& e = state.charaEntries[id];
    e.a = msg.Get<CharaA>();
    e.b = msg.Get<CharaB>();
    e.d = e.a != 0 ? 1 : msg.Get<CharaBytes>(0);
    e.state = msg.Get<CharaBytes>(1);
    e.f = msg.Get<CharaBytes>(2);
    e.g = msg.Get<CharaBytes>(3);
    e.h = msg.Get<CharaBytes>(4);
    if (e.state == 0) state.closedInfoWindows.push_back(id);
    return 0;
}

int32_t OnStoryFieldUnitSlot(const RecordView<StoryFieldUnitSlotMsg>& msg) {
    TakeUnitSlot(msg);
    return 0;
}

int32_t OnStoryFieldUnitSlot2(const RecordView<StoryFieldUnitSlot2Msg>& msg) {
    TakeUnitSlot(msg);
    return 0;
}

int32_t OnAnotherTalkLine(const RecordView<AnotherTalkLineMsg>& msg) {
    GetStoryFieldState().anotherTalkActive = true;
    CAnotherTalkWnd& window = CAnotherTalkWnd::Instance();
    if (window.IsOpen()) window.ShowTalk(msg.Get<story_field::Line>());
    return 0;
}

int32_t OnStoryFieldUnitSetting(const RecordView<StoryFieldUnitSettingMsg>& msg) {
    using namespace story_field;
    StoryFieldState& state = GetStoryFieldState();
    if (!state.unitSetting.IsOpen()) return 0;
    state.unitSettingRecord = {msg.Get<Setting1>(), msg.Get<Setting2>(), msg.Get<Setting3>(), msg.Get<Setting4>()};
    state.unitSetting.Refresh();
    return 0;
}

int32_t OnStoryFieldUnitTable(const RecordView<StoryFieldUnitTableMsg>& msg) {
    TakeUnitTable(msg);
    return 0;
}

int32_t OnStoryFieldUnitThink(const RecordView<StoryFieldUnitThinkMsg>& msg) {
    using story_field::Answer;
    StoryFieldState& state = GetStoryFieldState();
    const auto result = static_cast<int8_t>(msg.Get<Answer>(0));
    const uint8_t slot = msg.Get<Answer>(1);
    if (state.unit.IsOpen()) {
        state.unit.pending = false;
        if (result == 0 && slot < kUnitSlots) {
            state.units.slots[slot].think = {msg.Get<Answer>(2), msg.Get<Answer>(3), msg.Get<Answer>(4)};
            state.unit.Refresh();
        }
    }
    UnitAnswerLine("GAME_STORYFIELDUNIT_THINK_ERR", result, slot);
    return 0;
}

int32_t OnStoryFieldUnitMove(const RecordView<StoryFieldUnitMoveMsg>& msg) {
    using story_field::MoveAnswer;
    StoryFieldState& state = GetStoryFieldState();
    const auto result = static_cast<int8_t>(msg.Get<MoveAnswer>(0));
    if (state.unit.IsOpen()) {
        ++state.unit.moveResets;
        if (result == 0) state.unitMove.Refresh();
    }
    UnitAnswerLine("GAME_STORYFIELDUNIT_MOVESETWND_ERR", result, msg.Get<MoveAnswer>(1));
    return 0;
}

int32_t OnStoryFieldUnitTimer(const RecordView<StoryFieldUnitTimerMsg>& msg) {
    using namespace story_field;
    const uint8_t entry = msg.Get<TimerEntry>();
    if (entry >= kUnitTimers) return 0;
    StoryFieldState& state = GetStoryFieldState();
    StoryUnitTimer& timer = state.units.timers[entry];
    timer.value = msg.Get<TimerValue>();
    timer.start = platform::TimeGetTime();
    timer.idle = timer.value == 0;
    if (state.unit.IsOpen()) state.unit.Refresh();
    return 0;
}

int32_t OnStoryFieldUnitState(const RecordView<StoryFieldUnitStateMsg>& msg) {
    using story_field::MoveAnswer;
    StoryFieldState& state = GetStoryFieldState();
    if (state.unit.IsOpen()) state.unit.pending = false;
    const uint8_t entry = msg.Get<MoveAnswer>(1);
    if (msg.Get<MoveAnswer>(0) == 0 && entry < kUnitTimers) {
        StoryUnitTimer& timer = state.units.timers[entry];
        timer.value = -1;
        timer.start = platform::TimeGetTime();
        if (state.unit.IsOpen()) state.unit.Refresh();
    }
    return 0;
}
