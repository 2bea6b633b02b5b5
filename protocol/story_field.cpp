/*
 * Turns the story field records into changes of a few shared objects: StoryUnitState for units,
 * rows, time and music, StoryFieldState for the windows, and the entry, character and visitor
 * objects. A handler reads its fields, checks parallel lists before indexing them, stores the
 * values and then refreshes or opens the window that shows them. Records with the same fields go
 * through the Take templates. A room state can also take a detour through the event queue and come
 * back in RunStoryFieldRoomStateEvent. The handlers return 0 whether a record was used or dropped.
 */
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
#include "game/story_unit_state.h"
#include "platform/os/clock.h"
#include "protocol/event_words.h"
#include "protocol/record_lists.h"
#include "protocol/system_line.h"
#include "windows/minigame/another_capture.h"
#include "windows/status/chara_info_wnd.h"
#include "windows/war/story_field.h"
#include "windows/war/unit_setting_wnd.h"
#include "windows/war/story_field_entry.h"
#include "windows/war/story_field_wnd.h"
#include "windows/war/story_visitor_wnd.h"

namespace {

// Length limits handed to the text helpers: the first for the visit refusal that names a field,
// the second for the cleared-row balloon.
constexpr size_t kStoryFieldLineChars = 255;
constexpr size_t kStoryFieldAnnounceChars = 127;

// The information window's countdown base: the time and the tick now.
void SetInfoCountdown(int32_t seconds) {
    // Time and tick are written as a pair, because the seconds mean something only relative to the
    // moment they were received. With the information window closed neither changes; callers have
    // already put the seconds in remainTime, which does not depend on the window.
    StoryFieldState& state = GetStoryFieldState();
    if (!state.info.IsOpen()) return;
    state.infoCountdownTime = seconds;
    state.infoCountdownTick = platform::TimeGetTime();
}

// The formation (member ids with two attribute bytes each) and the three
// order lists of a unit table record; false when the lists do not match.
template <class M>
bool TakeFormation(const RecordView<M>& msg) {
    using namespace story_field;
    const wire::Span<uint32_t> members = msg.template Get<Members>();
    const wire::ByteSpan a = msg.template Get<BytesA>();
    const wire::ByteSpan b = msg.template Get<BytesB>();
    // Must come before SetFormation, which is given one count for all three lists and so relies on
    // both byte lists reaching as far as the ids.
    if (!ListsCover(members.count, {a.count, b.count}, "story field formation")) return false;
    std::array<int32_t, StoryUnitState::kSlots> ids{};
    // The record's count is capped at kSlots, the size of the local array; ids beyond that are
    // ignored, and places the record leaves out stay 0 in the array.
    const int32_t n = std::min<int32_t>(members.count, StoryUnitState::kSlots);
    for (int32_t i = 0; i < n; ++i) ids[static_cast<size_t>(i)] = static_cast<int32_t>(members[i]);
    StoryUnitState& units = StoryUnitState::Get();
    units.SetFormation(ids.data(), a.data, b.data, n);
    return true;
}

// Shared by 7357 and 9152. Both callers run it only after TakeFormation has accepted the same
// record, so a refused formation leaves the old orders in place too.
template <class M>
void TakeUnitOrders(const RecordView<M>& msg) {
    using story_field::BytesCDE;
    const wire::ByteSpan reaction = msg.template Get<BytesCDE>(0);
    const wire::ByteSpan battle = msg.template Get<BytesCDE>(1);
    const wire::ByteSpan move = msg.template Get<BytesCDE>(2);
    // The shortest list decides: counts of 3, 3 and 2 give n = 2, so no list is read past its end.
    // The old orders are cleared first, so that a unit beyond n does not keep an order from an
    // earlier record.
    const int32_t n = std::min({reaction.count, battle.count, move.count});
    StoryUnitState& units = StoryUnitState::Get();
    units.ClearUnitOrders();
    units.SetUnitOrders(reaction.data, battle.data, move.data, n);
}

// A unit's status (7364, 9153): kept when one of the unit's slots holds a
// member, and the unit window opens.
template <class M>
void TakeUnitStatus(const RecordView<M>& msg) {
    using namespace story_field;
    // The signed cast turns bytes from 128 up negative, for example 255 into -1, so the range
    // check below needs both of its sides.
    const auto unit = static_cast<int8_t>(msg.template Get<Slot>());
    StoryUnitState& units = StoryUnitState::Get();
    if (unit < 0 || unit >= StoryUnitState::kUnits) {
        WriteClientLogF(1, 0, "story field: unit %d; dropped", unit);
        return;
    }
    // An empty unit is skipped without a log line, unlike a unit number out of range. The test
    // depends on the formation stored earlier.
    if (!units.UnitHasMembers(unit)) return;
    std::array<int32_t, 3> values{};
    for (int k = 0; k < 3; ++k) values[static_cast<size_t>(k)] = static_cast<int32_t>(msg.template Get<SlotValues>(k));
    // The six SlotBytes are not in argument order by meaning: 3 to 5 are the three health values,
    // while 0 to 2 are passed singly below.
    const std::array<uint8_t, 3> health{msg.template Get<SlotBytes>(3), msg.template Get<SlotBytes>(4),
                                        msg.template Get<SlotBytes>(5)};
    // Byte 0 is passed signed, so 255 arrives as -1, the value OnStoryFieldUnitState passes in the
    // same place when it has nothing to give.
    units.UpdateUnitStatus(unit, values, static_cast<int8_t>(msg.template Get<SlotBytes>(0)),
                           msg.template Get<SlotBytes>(1), msg.template Get<SlotBytes>(2), health);
    OpenStoryFieldUnitWnd();
}

// A unit answer's line: the text of the key for the result with slot + 1,
// or the key of -1 when that text is empty.
void UnitAnswerLine(const char* family, int8_t result, uint8_t slot) {
    // The number is appended directly to the family: result 2 looks up a key ending in ERR2, and
    // result -1 one ending in ERR-1, which is also the fallback. Success is looked up the same
    // way, with 0. The slot counts from 0 on the wire and from 1 in the text, so slot 0 is shown
    // as 1.
    const std::u16string* text = &LookupTextF("%s%d", family, result);
    if (text->empty()) text = &LookupTextF("%s-1", family);
    LogSystemLine(FillTextArguments(*text, {TextArgument::Number(slot + 1)}));
}

}  // namespace

// Second half of a deferred room state: the values are the three words posted by
// OnStoryFieldRoomState, read back in the same order. A word that is absent counts as 0, and the
// command is completed even then, after the state has been applied.
void RunStoryFieldRoomStateEvent(const std::vector<int64_t>& values) {
    const auto at = [&](size_t i) { return i < values.size() ? static_cast<uint32_t>(values[i]) : 0u; };
    ApplyStoryFieldRoomState(at(0), at(1), at(2));
    SetEventCommandCompletion(kEventStoryFieldRoomState, nullptr, 0);
}

// Without a character manager the pair is dropped, and the handler still returns 0.
int32_t OnTargetPair(const RecordView<TargetPairMsg>& msg) {
    if (CCharaMngForCli* charas = CCharaMngForCli::Get()) {
        charas->SetTargetPair(static_cast<int32_t>(msg.Get<story_field::ValueA>()),
                              static_cast<int32_t>(msg.Get<story_field::ValueB>()));
    }
    return 0;
}

// Clearing is done by setting both ids to 0, through the same call that sets a pair.
int32_t OnTargetPairClear(const RecordView<TargetPairClearMsg>&) {
    if (CCharaMngForCli* charas = CCharaMngForCli::Get()) charas->SetTargetPair(0, 0);
    return 0;
}

int32_t OnStoryFieldListClear(const RecordView<StoryFieldListClearMsg>&) {
    StoryFieldEntryState::Get().ClearOpenFields();
    return 0;
}

int32_t OnStoryFieldList(const RecordView<StoryFieldListMsg>& msg) {
    const wire::Span<uint32_t> values = msg.Get<story_field::Values>();
    // The count is signed; the max keeps a negative one from becoming a huge size_t and a failing
    // allocation. An empty list is still passed on, with a count of 0.
    std::vector<int32_t> ids(static_cast<size_t>(std::max(values.count, 0)));
    for (int32_t i = 0; i < values.count; ++i) ids[static_cast<size_t>(i)] = static_cast<int32_t>(values[i]);
    StoryFieldEntryState::Get().SetOpenFields(ids.data(), values.count);
    return 0;
}

int32_t OnStoryFieldRoomState(const RecordView<StoryFieldRoomStateMsg>& msg) {
    using namespace story_field;
    const uint32_t a = msg.Get<RoomA>(), b = msg.Get<RoomB>(), c = msg.Get<RoomC>();
    // A nonzero flag hands the state to the event queue instead of applying it now. The words must
    // be posted as a, b, c, since RunStoryFieldRoomStateEvent reads them by position.
    if (msg.Get<Deferred>() != 0) {
        EventWords().Word(a).Word(b).Word(c).Post(kEventStoryFieldRoomState);
        return 0;
    }
    ApplyStoryFieldRoomState(a, b, c);
    return 0;
}

int32_t OnStoryFieldVisitors(const RecordView<StoryFieldVisitorsMsg>& msg) {
    using namespace story_field;
    const wire::Span<uint32_t> ids = msg.Get<CharaIds>();
    const wire::Span<uint16_t> values = msg.Get<VisitorValues>();
    // The loop below indexes the values by the id count, so the lists have to match before
    // anything is opened.
    if (!ListsCover(ids.count, {values.count}, "story field visitors")) return 0;
    OpenStoryVisitorListWnd();
    // Opening may not succeed; the window's instance is used only once it is known to be open.
    if (!IsStoryVisitorListWndOpen()) return 0;
    std::vector<int32_t> charaIds(static_cast<size_t>(ids.count));
    std::vector<int16_t> flags(static_cast<size_t>(ids.count));
    for (int32_t i = 0; i < ids.count; ++i) {
        charaIds[static_cast<size_t>(i)] = static_cast<int32_t>(ids[i]);
        flags[static_cast<size_t>(i)] = static_cast<int16_t>(values[i]);
    }
    CStoryVisitorListWnd::Instance().SetVisitors(static_cast<int32_t>(msg.Get<Value>()), charaIds.data(), flags.data(),
                                                 ids.count);
    return 0;
}

// The window gets its input back before the flags are looked at, so a refusal without flags also
// ends the wait, just without any text.
int32_t OnStoryFieldVisitError(const RecordView<StoryFieldVisitErrorMsg>& msg) {
    using namespace story_field;
    // The refusal answers the window's choice (7353): the window that waited
    // for it takes input again.
    GiveStoryFieldWndBack();
    const uint16_t flags = msg.Get<HelpFlags>();
    if (flags == 0) return 0;
    // An id with no table record leaves this null; the line then does without the name, and the
    // text9 test below has to check the pointer again.
    const StoryCaptureRecord* field =
        CStoryFieldContainer::Instance().Find(static_cast<int32_t>(msg.Get<FieldId>()));
    if (field) {
        LogSystemLine(FillTextArguments(LookupTextF("GAME_STORYFIELDVISITOR_ERR"),
                                        {TextArgument::Text(field->name.c_str())}, kStoryFieldLineChars));
    } else {
        LogSystemLine(LookupTextF("GAME_STORYFIELDVISITOR_ERR2"));
    }
    // The bits are independent and each adds its own line. Flags of 5, for example, write HELP0
    // and then the field's own text9, or HELP2 if the field is unknown or that text is empty.
    if (flags & 1) LogSystemLine(LookupTextF("GAME_STORYFIELDVISITOR_ERR_HELP0"));
    if (flags & 2) LogSystemLine(LookupTextF("GAME_STORYFIELDVISITOR_ERR_HELP1"));
    if (flags & 4) {
        LogSystemLine(field && !field->text9.empty() ? field->text9 : LookupTextF("GAME_STORYFIELDVISITOR_ERR_HELP2"));
    }
    return 0;
}

int32_t OnStoryFieldUnits(const RecordView<StoryFieldUnitsMsg>& msg) {
    using namespace story_field;
    // A refused formation drops the whole record: field id, time, points and orders all keep their
    // earlier values.
    if (!TakeFormation(msg)) return 0;
    StoryUnitState& units = StoryUnitState::Get();
    units.fieldId = static_cast<int32_t>(msg.Get<PhaseValues>(0));
    units.remainTime = static_cast<int32_t>(msg.Get<PhaseValues>(1));
    units.fieldPoints = static_cast<int32_t>(msg.Get<PhaseValues>(2));
    SetInfoCountdown(units.remainTime);
    // With this flag down, a following OnStoryFieldInfo may take its music again; while it is up,
    // that handler ignores the music it is sent.
    units.timeWarned = false;
    units.fieldEnded = false;
    TakeUnitOrders(msg);
    // An id of 0 or less means there is no field to command, so the unit window closes. The
    // formation and orders have been stored by then.
    if (units.fieldId <= 0) CloseStoryFieldUnitWnd();
    return 0;
}

int32_t OnStoryFieldInfo(const RecordView<StoryFieldInfoMsg>& msg) {
    using namespace story_field;
    const wire::Span<uint32_t> ids = msg.Get<EntryIds>();
    const wire::ByteSpan kinds = msg.Get<EntryBytes>();
    // Only the ids and their bytes run in parallel. MoreIds stands alone and is not part of this
    // check.
    if (!ListsCover(ids.count, {kinds.count}, "story field information")) return 0;
    StoryUnitState& units = StoryUnitState::Get();
    units.reservedValue = static_cast<int32_t>(msg.Get<Summary>(0));
    units.wallSetId = static_cast<int32_t>(msg.Get<Summary>(1));
    units.scrollTop = {};
    units.fieldBgmSet = false;
    units.gimmickBgmPriority = 0;
    const auto music = static_cast<int32_t>(msg.Get<Summary>(2));
    // The field's music is remembered even when it is not started: while a gimmick speaker holds
    // the music, PlayBgm is skipped but fieldBgm still gets the new number.
    if (music > 0 && !units.timeWarned) {
        if (units.gimmickBgmSpeaker <= 0) PlayBgm(music);
        units.fieldBgmSet = true;
        units.fieldBgm = music;
    }
    // The record carries the full set of rows, so both lists are emptied before they are filled;
    // otherwise rows from the previous field would remain.
    units.rows[0].clear();
    units.rows[1].clear();
    units.rowCount = {};
    for (int32_t i = 0; i < ids.count; ++i) {
        // The second argument is the row kind: 0 for these entries, which have a state byte, and 1
        // for MoreIds below, which have none and pass 0.
        units.UpdateGimmickRow(static_cast<int32_t>(ids[i]), 0, static_cast<int8_t>(kinds.data[i]), 0, nullptr, 0);
    }
    const wire::Span<uint32_t> more = msg.Get<MoreIds>();
    for (int32_t i = 0; i < more.count; ++i) units.UpdateGimmickRow(static_cast<int32_t>(more[i]), 1, 0, 0, nullptr, 0);
    // Drops any announcement pending after the rebuild, so that the next OnStoryFieldEntryAdd does
    // not show a balloon for it.
    units.pendingClearAnnounce = -1;
    RefreshStoryFieldInfo();
    units.ResetUnitOrders();
    return 0;
}

// Wipes what the previous field left: rows, hidden rows, open sections, scroll positions and music
// memory. The formation and unit orders are not touched here; they come with 7357 and 9152.
int32_t OnStoryFieldStart(const RecordView<StoryFieldStartMsg>& msg) {
    StoryUnitState& units = StoryUnitState::Get();
    units.rows[0].clear();
    units.rows[1].clear();
    units.hiddenRows.clear();
    units.openSections = 0;
    units.fieldBgm = 0;
    units.bgmToRestore = 0;
    units.gimmickBgmPriority = 0;
    units.rowCount = {};
    units.scrollTop = {};
    units.remainTime = static_cast<int32_t>(msg.Get<story_field::Value>());
    SetInfoCountdown(units.remainTime);
    // Stays true until the next OnStoryFieldUnits sets it back to false.
    units.fieldEnded = true;
    PlayBgm(kStoryFieldStartMusic);
    units.timeWarned = false;
    units.wallSetId = 0;
    RefreshStoryFieldInfo();
    return 0;
}

// Renews only the time; rows, points and music stay as they are. The effect starts after the new
// countdown base has been set.
int32_t OnStoryFieldPhase(const RecordView<StoryFieldPhaseMsg>& msg) {
    StoryUnitState& units = StoryUnitState::Get();
    units.remainTime = static_cast<int32_t>(msg.Get<story_field::Value>());
    SetInfoCountdown(units.remainTime);
    StartStoryFieldInfoTimeEffect();
    return 0;
}

// Replaces the points total rather than adding to it, and redraws only the points.
int32_t OnStoryFieldPhase2(const RecordView<StoryFieldPhase2Msg>& msg) {
    StoryUnitState::Get().fieldPoints = static_cast<int32_t>(msg.Get<story_field::Value>());
    ShowStoryFieldInfoPoints();
    return 0;
}

int32_t OnStoryFieldEntryAdd(const RecordView<StoryFieldEntryAddMsg>& msg) {
    using namespace story_field;
    StoryUnitState& units = StoryUnitState::Get();
    const wire::Span<uint32_t> values = msg.Get<EntryValues>();
    std::array<int32_t, 3> given{};
    // Bounds the copy to the local array of three. The real count goes along with it, so fewer
    // values are not mistaken for zeros.
    const int32_t count = std::min<int32_t>(values.count, 3);
    for (int32_t i = 0; i < count; ++i) given[static_cast<size_t>(i)] = static_cast<int32_t>(values[i]);
    units.UpdateGimmickRow(static_cast<int32_t>(msg.Get<EntryId>()), static_cast<int8_t>(msg.Get<Kind>()),
                           static_cast<int8_t>(msg.Get<EntryByte>()), static_cast<int32_t>(msg.Get<Value>()),
                           given.data(), count);
    RefreshStoryFieldInfo();
    // Tested after the row update and reset to -1 once shown, so one pending announcement gives
    // one balloon. A value of 2 picks the text whose key ends in CLEAR_2; 0 is a valid number,
    // hence the test for >= 0.
    if (units.pendingClearAnnounce >= 0) {
        const std::u16string text = CutText(
            LookupTextF("GAME_STORYFIELDINFO_ANNOUNCE_CLEAR_%d", units.pendingClearAnnounce), kStoryFieldAnnounceChars);
        ShowChatBalloon(0, text, 1, nullptr, 0);
        units.pendingClearAnnounce = -1;
    }
    return 0;
}

int32_t OnStoryFieldEntry(const RecordView<StoryFieldEntryMsg>& msg) {
    using namespace story_field;
    const auto kind = static_cast<int8_t>(msg.Get<CharaA>());
    const int32_t index = msg.Get<CharaB>();
    const auto objectId = static_cast<int32_t>(msg.Get<CharaId>());
    // For kind 1 the variant is fixed at 1 and the record's first byte is ignored; other kinds
    // take that byte.
    const int32_t variant = kind == 1 ? 1 : msg.Get<CharaBytes>(0);
    const int32_t present = msg.Get<CharaBytes>(1);
    StoryUnitState::Get().UpdateCast(objectId, kind, index, variant, present, msg.Get<CharaBytes>(2),
                                     msg.Get<CharaBytes>(3), msg.Get<CharaBytes>(4));
    // An object that is no longer present also loses its information windows, after the cast has
    // been updated.
    if (present == 0) CloseCharaInfoWndsFor(objectId, nullptr, false);
    return 0;
}

int32_t OnStoryFieldUnitSlot(const RecordView<StoryFieldUnitSlotMsg>& msg) {
    TakeUnitStatus(msg);
    return 0;
}

// Same fields as 7364 under another number, so both end in TakeUnitStatus.
int32_t OnStoryFieldUnitSlot2(const RecordView<StoryFieldUnitSlot2Msg>& msg) {
    TakeUnitStatus(msg);
    return 0;
}

int32_t OnAnotherTalkLine(const RecordView<AnotherTalkLineMsg>& msg) {
    // Set before the window is opened, so talk counts as active even if the window does not open;
    // the line itself is queued only in an open window.
    GetStoryFieldState().anotherTalkActive = true;
    OpenAnotherTalkWnd(1);
    if (IsAnotherTalkWndOpen())
        CAnotherTalkWnd::Instance().QueueTalk(static_cast<int16_t>(msg.Get<story_field::Line>()));
    return 0;
}

int32_t OnStoryFieldUnitSetting(const RecordView<StoryFieldUnitSettingMsg>& msg) {
    using namespace story_field;
    // The answer concerns only the setting window; if that has been closed meanwhile, there is
    // nothing to update.
    if (!IsUnitSettingWndOpen()) return 0;
    CUnitSettingWnd::Instance().OnSlotAnswer(static_cast<int8_t>(msg.Get<Setting1>()), msg.Get<Setting2>(),
                                             msg.Get<Setting3>(), msg.Get<Setting4>());
    return 0;
}

// The formation and orders of 7357 without its phase values, so field id, time and points stay
// untouched.
int32_t OnStoryFieldUnitTable(const RecordView<StoryFieldUnitTableMsg>& msg) {
    if (TakeFormation(msg)) TakeUnitOrders(msg);
    return 0;
}

int32_t OnStoryFieldUnitThink(const RecordView<StoryFieldUnitThinkMsg>& msg) {
    using story_field::Answer;
    StoryFieldState& state = GetStoryFieldState();
    const auto result = static_cast<int8_t>(msg.Get<Answer>(0));
    const uint8_t unit = msg.Get<Answer>(1);
    // With the unit window open, any answer ends its wait, but only result 0 stores the order,
    // closes the menu and redraws. The text line follows in every case, window or not.
    if (state.unit.IsOpen()) {
        state.unit.pending = false;
        if (result == 0) {
            StoryUnitState::Get().SetUnitOrder(unit, msg.Get<Answer>(2), msg.Get<Answer>(3), msg.Get<Answer>(4));
            state.orderMenu.Close();
            state.unit.Refresh();
        }
    }
    UnitAnswerLine("GAME_STORYFIELDUNIT_THINK_ERR", result, unit);
    return 0;
}

int32_t OnStoryFieldUnitMove(const RecordView<StoryFieldUnitMoveMsg>& msg) {
    using story_field::MoveAnswer;
    StoryFieldState& state = GetStoryFieldState();
    const auto result = static_cast<int8_t>(msg.Get<MoveAnswer>(0));
    state.unitMove.pending = false;
    // A refusal leaves the window open with pending cleared, so the player can choose again.
    if (result == 0) state.unitMove.Close();
    UnitAnswerLine("GAME_STORYFIELDUNIT_MOVESETWND_ERR", result, msg.Get<MoveAnswer>(1));
    return 0;
}

int32_t OnStoryFieldUnitTimer(const RecordView<StoryFieldUnitTimerMsg>& msg) {
    using namespace story_field;
    // The signed cast lets 65535 arrive as -1, the value OnStoryFieldUnitState uses when a unit
    // has no countdown.
    StoryUnitState::Get().SetReviveCountdown(msg.Get<TimerEntry>(), static_cast<int16_t>(msg.Get<TimerValue>()));
    StoryFieldState& state = GetStoryFieldState();
    if (state.unit.IsOpen()) state.unit.Refresh();
    return 0;
}

int32_t OnStoryFieldUnitState(const RecordView<StoryFieldUnitStateMsg>& msg) {
    using story_field::MoveAnswer;
    StoryFieldState& state = GetStoryFieldState();
    // The wait ends before the result is tested, so a refused request does not leave the window
    // locked. Unlike the two answers above, a refusal here writes no line.
    if (state.unit.IsOpen()) state.unit.pending = false;
    if (msg.Get<MoveAnswer>(0) != 0) return 0;
    const int32_t unit = msg.Get<MoveAnswer>(1);
    StoryUnitState& units = StoryUnitState::Get();
    // The record carries only two status bytes: -1 is passed for the values it lacks, and the
    // three health values are set to 100. The revive countdown is then set to -1, and the redraw
    // comes last so that it shows both changes.
    units.UpdateUnitStatus(unit, {-1, -1, -1}, -1, msg.Get<MoveAnswer>(2), msg.Get<MoveAnswer>(3), {100, 100, 100});
    units.SetReviveCountdown(unit, -1);
    if (state.unit.IsOpen()) state.unit.Refresh();
    return 0;
}
