#include "protocol/ancient_arch.h"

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
#include "game/chat_balloons.h"
#include "game/member_manager.h"
#include "platform/os/clock.h"
#include "protocol/system_line.h"
#include "windows/guide/login_stamp.h"
#include "windows/guide/map_search.h"
#include "windows/minigame/another_capture.h"
#include "windows/minigame/another_world.h"
#include "windows/status/chara_info_wnd.h"
#include "windows/war/ancient_arch.h"

namespace {

constexpr size_t kLineChars = 255;
constexpr size_t kBalloonChars = 127;

void Log(std::u16string text) {
    if (text.size() > kLineChars) text.resize(kLineChars);
    AddLogMessage(kSystemLogChannel, text.c_str());
}

// A stage's environment slot: group (number - 1) / 5 from stage 6 on, else
// 0; slot (number - 1) mod 5.
void ApplyStageEnvironment(int32_t stageNumber, uint32_t value) {
    const int32_t group = stageNumber >= 6 ? (stageNumber - 1) / 5 : 0;
    ApplyEnvironmentValue(value, group, (stageNumber - 1) % 5);
}

bool ValidStage(uint8_t number, const char* what) {
    if (number >= 1 && number <= ArchState::kStages) return true;
    WriteClientLogF(1, 0, "arch: %s for stage %u; dropped", what, number);
    return false;
}

void StoreTimeLimit(uint32_t limit) {
    GetArchState().timeLimit = limit;
    CAncientArchInfoWnd& window = CAncientArchInfoWnd::Instance();
    if (window.IsOpen()) window.SetTimeLimit(limit, platform::TimeGetTime());
}

// The reset of a stage's beginning (8108, 8114).
void ResetStage() {
    ResetEnvironmentEffects();
    ArchManager::Instance().Reset();
    ArchState& state = GetArchState();
    state.ResetEnvironments();
    state.stageWords = {};
}

bool PairedIds(wire::Span<uint32_t> ids, wire::ByteSpan values, const char* what) {
    if (ids.count == values.count) return true;
    WriteClientLogF(1, 0, "arch: %s with %d ids for %d values; dropped", what, ids.count, values.count);
    return false;
}

void AddEntries(int32_t list, wire::Span<uint32_t> ids, const uint8_t* values) {
    for (int32_t i = 0; i < ids.count; ++i) {
        ArchManager::Instance().AddEntry(list, ids[i], values ? values[i] : 0, 0, {}, 0);
    }
}

}  // namespace

int32_t OnArchVisitorIds(const RecordView<ArchVisitorIdsMsg>& msg) {
    const wire::Span<uint32_t> ids = msg.Get<arch::Ids>();
    GetArchState().visitorIds.assign(ids.data, ids.data + ids.count);
    return 0;
}

int32_t OnArchCaptureMode(const RecordView<ArchCaptureModeMsg>& msg) {
    ArchState& state = GetArchState();
    const bool another = msg.Get<arch::Mode>() == 1;
    if (another) {
        state.orderListValue = msg.Get<arch::Value>();
        GetAnotherWorldTeam().orderList.open = true;
    } else {
        CAArchCaptureWnd::Instance().Open();
    }
    state.another = another;
    return 0;
}

int32_t OnArchVisitorList(const RecordView<ArchVisitorListMsg>& msg) {
    const wire::Span<uint32_t> ids = msg.Get<arch::CharacterIds>();
    const wire::Span<uint16_t> values = msg.Get<arch::VisitorValues>();
    if (ids.count != values.count) {
        WriteClientLogF(1, 0, "arch: %d visitors for %d values; dropped", ids.count, values.count);
        return 0;
    }
    OpenAAVisitorListWnd();
    CAAVisitorListWnd& window = CAAVisitorListWnd::Instance();
    if (!window.IsOpen()) return 0;
    std::vector<ArchVisitor> visitors;
    for (int32_t i = 0; i < ids.count; ++i) visitors.push_back({ids[i], values[i]});
    window.Fill(msg.Get<arch::CaptureId>(), std::move(visitors));
    return 0;
}

int32_t OnArchVisitError(const RecordView<ArchVisitErrorMsg>& msg) {
    const uint16_t flags = msg.Get<arch::HelpFlags>();
    if (flags == 0) return 0;
    const CaptureRecord* capture = CCaptureContainer::Instance().Find(static_cast<int32_t>(msg.Get<arch::CaptureId>()));
    if (capture) {
        Log(FillTextArguments(LookupTextF("GAME_AARCHVISITOR_ERR"), {TextArgument::Text(capture->title.c_str())}));
    } else {
        Log(LookupTextF("GAME_AARCHVISITOR_ERR2"));
    }
    if (flags & 1) Log(LookupTextF("GAME_AARCHVISITOR_ERR_HELP0"));
    if (flags & 2) Log(LookupTextF("GAME_AARCHVISITOR_ERR_HELP1"));
    if (flags & 4) {
        Log(capture && !capture->text63.empty() ? capture->text63 : LookupTextF("GAME_AARCHVISITOR_ERR_HELP2"));
    }
    return 0;
}

int32_t OnArchCaptureStart(const RecordView<ArchCaptureStartMsg>& msg) {
    ArchState& state = GetArchState();
    const auto captureId = static_cast<int32_t>(msg.Get<arch::CaptureId>());
    state.stageCounter = -1;
    state.stageIndex = -1;
    state.ResetEnvironments();
    state.lock = 0;
    state.stageStart = 0;
    state.captureId = captureId;
    StoreTimeLimit(msg.Get<arch::TimeLimit>());
    GetMinimapMarks().stageMap = false;
    state.another = false;
    if (const CaptureRecord* capture = CCaptureContainer::Instance().Find(captureId)) {
        state.another = capture->side == 1;
    }
    return 0;
}

int32_t OnArchStageReset(const RecordView<ArchStageResetMsg>& msg) {
    const wire::Span<uint32_t> ids = msg.Get<arch::StageEntryIds>();
    const wire::ByteSpan values = msg.Get<arch::StageEntryValues>();
    if (!PairedIds(ids, values, "stage reset")) return 0;
    CloseLoginStampWnds();
    ResetStage();
    ArchState& state = GetArchState();
    state.stageCounter = msg.Get<arch::StageNumber>();
    AddEntries(0, ids, values.data);
    state.clearAnnounce = -1;
    ArchManager::Instance().ResetSelections();
    return 0;
}

int32_t OnArchStage(const RecordView<ArchStageMsg>& msg) {
    using namespace arch;
    const uint8_t number = msg.Get<StageNumber>();
    const wire::Span<uint32_t> ids = msg.Get<EntryIds>();
    const wire::ByteSpan values = msg.Get<EntryValues>();
    if (!ValidStage(number, "stage") || !PairedIds(ids, values, "stage")) return 0;
    ArchState& state = GetArchState();
    for (size_t i = 1; i < state.stageWords.size(); ++i) state.stageWords[i] = 0;
    *state.Environment(number) = static_cast<int32_t>(CurrentEnvironmentValue());
    state.stageIndex = number - 1;
    ApplyStageEnvironment(number, msg.Get<Environment>());
    CPartyMng::GetInstance().SetMemberArchValue(static_cast<int32_t>(GetMyPlayerEntryValues().characterId),
                                                state.stageIndex);
    state.musicStarted = false;
    const auto music = static_cast<int32_t>(msg.Get<MusicId>());
    if (music > 0 && state.lock == 0) {
        PlayBgm(music);
        state.musicStarted = true;
        state.musicId = music;
    }
    ArchManager& manager = ArchManager::Instance();
    manager.ClearLists();
    AddEntries(1, ids, values.data);
    AddEntries(2, msg.Get<GimmickIds>(), nullptr);
    state.clearAnnounce = -1;
    CAncientArchInfoWnd& window = CAncientArchInfoWnd::Instance();
    if (window.IsOpen()) {
        window.Redraw(false);
        if (window.Compact()) window.Redraw(true);
    }
    return 0;
}

int32_t OnArchStageEnvironment(const RecordView<ArchStageEnvironmentMsg>& msg) {
    const uint8_t number = msg.Get<arch::StageNumber>();
    if (!ValidStage(number, "environment")) return 0;
    const uint32_t value = msg.Get<arch::Environment>();
    *GetArchState().Environment(number) = static_cast<int32_t>(value);
    ApplyStageEnvironment(number, value - value % 1000);
    return 0;
}

int32_t OnArchMemberStage(const RecordView<ArchMemberStageMsg>& msg) {
    CPartyMng::GetInstance().SetMemberArchValue(static_cast<int32_t>(msg.Get<arch::CharacterId>()),
                                                msg.Get<arch::StageNumber>() - 1);
    return 0;
}

int32_t OnArchTimeLimit(const RecordView<ArchTimeLimitMsg>& msg) {
    StoreTimeLimit(msg.Get<arch::TimeLimit>());
    CAncientArchInfoWnd& window = CAncientArchInfoWnd::Instance();
    if (window.IsOpen()) window.RefreshClock();
    return 0;
}

int32_t OnArchEntryState(const RecordView<ArchEntryStateMsg>& msg) {
    using namespace arch;
    const uint8_t list = msg.Get<ListIndex>();
    const wire::Span<uint32_t> extras = msg.Get<Extras>();
    if (!ArchManager::Instance().AddEntry(list, msg.Get<EntryId>(), msg.Get<EntryValue>(), msg.Get<Flags>(),
                                          std::vector<uint32_t>(extras.data, extras.data + extras.count),
                                          platform::TimeGetTime())) {
        WriteClientLogF(1, 0, "arch: entry for list %u; dropped", list);
        return 0;
    }
    CAncientArchInfoWnd& window = CAncientArchInfoWnd::Instance();
    if (window.IsOpen()) window.RedrawSelected();
    ArchState& state = GetArchState();
    if (state.clearAnnounce >= 0) {
        std::u16string text = LookupTextF(state.another ? "GAME_AARCH_ANOTHER_ANNOUNCE_CLEAR_%d"
                                                        : "GAME_AARCH_ANNOUNCE_CLEAR_%d",
                                          state.clearAnnounce);
        if (text.size() > kBalloonChars) text.resize(kBalloonChars);
        ShowChatBalloon(0, text, 1, nullptr, 0);
        state.clearAnnounce = -1;
    }
    return 0;
}

int32_t OnArchStageStart(const RecordView<ArchStageStartMsg>& msg) {
    ResetStage();
    StoreTimeLimit(msg.Get<arch::TimeLimit>());
    ArchState& state = GetArchState();
    ++state.stageCounter;
    state.stageStart = 1;
    GetMinimapMarks().stageMap = false;
    state.stageIndex = 12;
    *state.Environment(13) = static_cast<int32_t>(CurrentEnvironmentValue());
    ApplyEnvironmentValue(state.another ? kArchAnotherEnvironment : kArchEnvironment, 2, 2);
    PlayBgm(kArchStageStartMusic);
    state.lock = 0;
    CAncientArchInfoWnd& window = CAncientArchInfoWnd::Instance();
    if (window.IsOpen()) window.RedrawSelected();
    OpenCaptureTalkLog(state.captureId);
    return 0;
}

int32_t OnArchEntryDetail(const RecordView<ArchEntryDetailMsg>& msg) {
    using namespace arch;
    ArchEntryState state;
    state.objectId = msg.Get<ObjectId>();
    state.kind = msg.Get<Kind>();
    state.slot = msg.Get<Slot>();
    state.first = state.kind == 0 ? msg.Get<StateValues>(0) : 1;
    for (int32_t i = 0; i < 4; ++i) state.values[static_cast<size_t>(i)] = msg.Get<StateValues>(i + 1);
    ArchManager::Instance().SetEntryState(state);
    if (msg.Get<StateValues>(1) == 0) CloseCharaInfoWndsFor(static_cast<int32_t>(state.objectId), nullptr, false);
    return 0;
}

int32_t OnArchTalk(const RecordView<ArchTalkMsg>& msg) {
    OpenAnotherTalkWnd();
    CAnotherTalkWnd& window = CAnotherTalkWnd::Instance();
    if (window.IsOpen()) window.ShowTalk(msg.Get<arch::TalkNumber>());
    return 0;
}
