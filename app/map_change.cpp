#include "app/map_change.h"

#include <atomic>
#include <cmath>

#include "app/desktop/desktop.h"
#include "services/shell_state.h"
#include "app/desktop/desktop_tasks.h"
#include "app/game_init.h"
#include "services/ingame_utils.h"
#include "chara/own_player_checks.h"
#include "services/input_snapshot.h"
#include "app/loading_task.h"
#include "services/log/log_lines.h"
#include "app/main_wnd_proc.h"
#include "app/server_change.h"
#include "services/settings/client_settings.h"
#include "services/window_registry.h"
#include "chara/chara_manager.h"
#include "chara/chara_tasks.h"
#include "chara/chara_world.h"
#include "chara/map_load_services.h"
#include "chara/my_player.h"
#include "chara/my_player_entry.h"
#include "chara/player.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "effect/effect_manager.h"
#include "field/camera.h"
#include "field/camera_task.h"
#include "field/field_map.h"
#include "field/light.h"
#include "field/field_tasks.h"
#include "field/ground_attribute.h"
#include "field/map_render.h"
#include "field/map_services.h"
#include "field/weather.h"
#include "game/partner_protect.h"
#include "game/game_input_task.h"
#include "game/ground_skill_objects.h"
#include "game/item_store.h"
#include "game/member_lists.h"
#include "game/recycle_npc_figures.h"
#include "game/server_events.h"
#include "game/story_unit_state.h"
#include "media/voice_manager.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "protocol/chara_entry.h"
#include "session/game_send.h"
#include "protocol/lobby_social.h"
#include "ui/framework/main_win.h"
#include "ui/toolkit/ctrl_base.h"
#include "ui/framework/shortcut_menu_wnd.h"
#include "ui/framework/shortcut_slots.h"
#include "ui/framework/shortcut_tool.h"
#include "ui/framework/shortcut_wnd.h"
#include "ui/framework/window_actions.h"
#include "ui/toolkit/ctrl_window.h"
#include "windows/castle/fcastle_equip_view_wnds.h"
#include "windows/minigame/another_book.h"
#include "windows/minigame/another_talk_wnd.h"
#include "windows/minigame/capture_talk_log.h"
#include "windows/login/loading_model.h"
#include "windows/login/status_icon_presets.h"
#include "windows/status/chara_titles.h"
#include "windows/war/ancient_arch_info_wnd.h"
#include "windows/war/ancient_arch_state.h"
#include "windows/war/story_field.h"
#include "ui/framework/msg_box.h"

namespace {

constexpr float kShortFadeSeconds = 0.3f;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
constexpr uint32_t kGameStateKeptOverMapChange = 0x10;
constexpr uint32_t kSettingsKeepCameraYaw = 0x10000000;
constexpr uint32_t kOptionBlockFriendNotice = 0x800;
constexpr int32_t kAnswerFriendBlock = 15000;
constexpr int32_t kAnswerFriendOffline = 15001;
constexpr int32_t kMsgCommand = 273;
constexpr int32_t kMotionIdle = 1;

constexpr uint32_t kGameModeNoOtpNotice = 0x2;
constexpr uint32_t kGameModeBingo = 0x8;
constexpr int32_t kSystemChannel = -1;
constexpr size_t kMapNameLogChars = 127;
constexpr int32_t kAnotherWorldMapKind = 11;

MapChangeRequest& g_request = MapChangeRequestState();
bool g_otpNoticeShown = false;
// The game entry ends with its first map change: the title book's entry
// step (and the notices of titles earned before it) waits for the field.
bool g_titleEntryPending = false;
// The map change of the game entry runs (from the start-up until its end).
bool g_enteringGame = false;
std::atomic<int32_t> g_loadingHold{0};
TaskNode* g_gameEntryTask = nullptr;

struct LoginNotices {
    bool friendBlockShown = false;
    bool offlineShown = false;
};
LoginNotices g_notices;


bool OwnPlayerCanChangeMap() {
    const CCharacter* player = CCharaMngForCli::GetMyPlayer();
    return !player || player->GetActionState() == 0 || player->GetActionState() == 4;
}

// The own player's aura follows its look.
void RefreshOwnAuraEffect() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (CMyPlayerChara* me = manager ? manager->GetMyPlayerChara() : nullptr) me->RefreshAuraEffect(true);
}

// The character pass: the manager queues its characters and draws them.
void DrawFieldCharacters() {
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) {
        manager->DrawCharacters(nullptr, nullptr);
    } else {
        DrawCharacters();
    }
}

// The weather of both managers starts over on the new map.
void ResetWeather() {
    if (CWeatherManager* weather = GetWeatherManager()) weather->ResetForMapChange();
    if (CWeatherManager* weather = GetWeatherManager2()) weather->ResetForMapChange();
}

}  // namespace

// The field teardown before a map load.
void ReleaseFieldForMapChange() {
    if (IsKeyDown(platform::VK_LBUTTON)) vanta::ReleaseCtrlCapture();
    if (CMouseCursor* cursor = GetMouseCursor()) cursor->ResetToDefault();
    StoryUnitState::Get().StopWallEffects();
    ReleaseMapEffects();
    CharaMngMapChangeReset(0);
    ReleaseMapGroupEffects();
    WriteClientLog(u"キャラクタデータ解放 : ok\n", 1, 0);
    ReleaseMapData();
    WriteClientLog(u"シアターモデル解放 : ok\n", 1, 0);
    ResetWeather();
    CGroundAttribute::SetGridSize(0, 0);
    // The ground items stay: the server removes them by its own records, and
    // only logout and the server change empty them (with the owned items).
    RunWindowAction("ResetMiniMapInfo");
    // The another-world talk log starts afresh on the way into the another
    // world; between its own maps it keeps what was said. The game entry
    // leaves no map: the log of an earlier session goes.
    const bool intoAnotherWorld = GetMapKind(GetCurrentMapId()) != kAnotherWorldMapKind &&
                                  GetMapKind(g_request.mapId) == kAnotherWorldMapKind;
    if (g_enteringGame || intoAnotherWorld) {
        ClearAnotherTalkLog();
    }
    if (CCharacter* player = CCharaMngForCli::GetMyPlayer()) player->SetActionState(0);
    SetDesktopOverlayColour(0, 0.0f);
}

// The windows bound to the map being left: those that close before the
// field and partner windows, then the rest. The flying-garden equipment
// window stays for a map load with flag 1 or above 2.
void CloseWindowsForMapChange() {
    RunWindowCloses(WindowCloseSet::MapChange);
    for (const char* name : MapChangeClosedWindows(false)) CloseGameWindow(name);
    if (g_request.loadFlag == 0 || g_request.loadFlag == 2) CloseGameWindow("FlyGardenEquipWnd");
    CloseFieldWindows();
    ClosePartnerWindowsForMapChange();
    RunWindowCloses(WindowCloseSet::MapChangeLate);
    for (const char* name : MapChangeClosedWindows(true)) CloseGameWindow(name);
}

std::span<const char* const> MapChangeClosedWindows(bool afterFieldWindows) {
    // The families that close by name here rather than by a place in the
    // registry's map-change order, in the order the map change closes them.
    static constexpr const char* kBeforeField[] = {"SimpleImage", "CGroupBattleWnd", "CGroupBattleRegWnd",
                                                   "CGroupBattleResultWnd", "CCSWarRegWnd"};
    static constexpr const char* kAfterField[] = {
        "CTryOnWindow",     "CPartTryOnWindow",    "MotionTryWindow",   "CPointShopWindow",
        "CItemUseMsgWnd",   "CardHolderWnd",       "CardHolderResultWnd", "CDemChipShopWnd",
        "AnotherTalkWnd",   "StoryFieldRoomWnd",   "CStoryFieldRoomEditWnd"};
    if (afterFieldWindows) return kAfterField;
    return kBeforeField;
}

// The own player stands idle on its cell of the new map, the camera on it.
void PlaceOwnPlayerAfterMapChange() {
    const MapChangeRequest& r = g_request;
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (manager && manager->PlaceMyPlayer(r.cellX, r.cellY, r.direction)) {
        float x = 0, y = 0, z = 0;
        CCharaMngForCli::GetMyPlayer()->GetPosition(&x, &y, &z);
        GetMainCamera().SetTarget(x, y, z);
    } else if (CCharacter* player = CCharaMngForCli::GetMyPlayer()) {
        // A player the manager does not hold (the shell's own tests).
        player->ReturnToIdle();
        player->PlayMotion(kMotionIdle, true);
        const float x = r.cellX * 100.0f + 50.0f;
        const float z = r.cellY * 100.0f + 50.0f;
        player->SetPosition(x, 0.0f, z);
        player->SetDirection(r.direction * 45.0f);
        player->SetCellPos(r.cellX, r.cellY);
        GetMainCamera().SetTarget(x, 0.0f, z);
    }
    RunWindowAction("RefreshMonsterGuideOverlay");
}

// The windows that follow the map: the skill window and shortcut icons, the
// map information, minimap, world map, auto-run and the event navigation's
// field marks, and those that belong to other kinds of map.
void RefreshWindowsAfterMapChange() {
    RunWindowAction("RefreshSkillWnd");
    RefreshShortcutIcons(0xFFFFFFFFu);
    if (IsShortcutWndOpen()) CShortcutWnd::Instance().LayoutIcons();
    RunWindowAction("RefreshMapInformation");
    RunWindowAction("ReloadMiniMap");
    RunWindowAction("RefreshWorldMap");
    RunWindowAction("RefreshAutoRunMap");
    RunWindowAction("UpdateEventNaviMarks");
    GetAnotherTalewindBook().RequestCurrentPage();  // an open book follows the server again
    const int32_t kind = GetMapKind(g_request.mapId);
    CloseGameWindow("CAICustomSettingWnd");
    if (kind != 12 && kind != 13) CloseGameWindow("FlyCastleEquipWnd");
    UpdateFCastleViewWnds();
    if (kind != 16) CloseGameWindow("AbyssMissionWnd");
    UpdateAncientArchInfoWnd(kind);
    ForgetHeardTalksOnMapChange(kind);
}

namespace {

// "< name >" in the chat log when the new map has a name.
void LogMapName() {
    std::u16string name = CFieldMap::Instance().GetMapName(g_request.mapId);
    if (name.empty()) return;
    if (name.size() > kMapNameLogChars) name.resize(kMapNameLogChars);
    const std::u16string line = u"< " + name + u" >";
    AddLogMessage(0, line.c_str());
}

void StartFieldAfterLoading() {
    CDesktop& desktop = GetDesktop();
    const int32_t hold = GetLoadingHoldValue();
    if (hold <= 0) KillLoadingTask();
    ResetDeferredEvents();
    GameStateFlags &= kGameStateKeptOverMapChange;
    GetMainCamera().SetMode(CFieldMap::Instance().GetLoadCameraMode());
    GetMainCamera().SetHeading(((g_request.cameraDirection + 4) % 8) * 45);
    if (g_request.turnCameraToPlayer && (GetClientSettings().block.SettingsFlags & kSettingsKeepCameraYaw) == 0) {
        GetMainCamera().SetYaw(g_request.direction * 45.0f * kDegreesToRadians);
    }
    if (hold <= 0 && desktop.GetFadeHold() == 0) desktop.StartFade(1, kShortFadeSeconds, 0, 0);
    desktop.SetFadeHold(0);
    desktop.ShowAllWindows(true);
    ScreenshotMode = 0;
    vanta::ReleaseCtrlCapture();
    WindowMoving = 0;
    PlaceOwnPlayerAfterMapChange();
    RefreshWindowsAfterMapChange();
    RunWindowAction("ResetStoryFieldWnd");
    RunWindowAction("EmptyBaitEquipWnd");
    StoryUnitState::Get().ShowWallEffects();
    OpenStoryFieldWindows(GetMapKind(GetCurrentMapId()));
    CPartnerProtectMng::OnMapEntered(GetMapKind(g_request.mapId));
    LogMapName();
    if (GetShellState().openPartnerCatalog) {
        GetShellState().openPartnerCatalog = false;
        RunWindowAction("OpenPartnerCatalogWindow");
    }
}

// The one-time-password notice, once per client start, where the channel
// allows it and the game mode does not turn it off.
void ShowOneTimePasswordNotice() {
    if ((GetOwnEntryValues().charaFlags & kGameModeNoOtpNotice) != 0 || g_otpNoticeShown) return;
    if (IsChannelFeatureAllowed()) {
        for (const char* key : {"GAME_SMSG_LOGIN_OTP_MSG_0", "GAME_SMSG_LOGIN_OTP_MSG_1", "GAME_SMSG_LOGIN_OTP_MSG_2"}) {
            AddLogMessage(kSystemChannel, LookupTextF("%s", key).c_str());
        }
    }
    g_otpNoticeShown = true;
}

// The own party entry learns the new map and the cell the player arrived on.
void UpdateOwnPartyLocation() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    const CMyPlayerChara* own = manager ? manager->GetMyPlayerChara() : nullptr;
    if (!own || !own->HasPartyName()) return;
    CPartyMng::GetInstance().SetMemberLocation(static_cast<int32_t>(GetMyPlayerEntryValues().characterId),
                                               GetCurrentMapId(), g_request.cellX, g_request.cellY);
}

// A world route hands over to its next gate once the player stands on the
// new map (a map change without a route leaves the player as it is).
void ContinueWorldRouteAfterMapChange() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    CMyPlayerChara* me = manager != nullptr ? manager->GetMyPlayerChara() : nullptr;
    const WorldRouteState& route = GetCharaWorld().WorldRoute();
    if (me != nullptr && (!route.gates.empty() || route.followMode)) me->AdvanceWorldRoute(true);
}

void FinishMapChange() {
    CCharacter* player = CCharaMngForCli::GetMyPlayer();
    if (player) player->EndMapChange();
    ContinueWorldRouteAfterMapChange();
    g_request.state = 0;
    g_enteringGame = false;
    CFieldMap::Instance().SpawnCastleCoreFurniture();
    SendMapEntryComplete();
    if (player && !player->GetSignBoardText().empty()) SendSignBoardText(player->GetSignBoardText().c_str());
    RunWindowAction("RefreshItemWindow");
    RunWindowAction("OpenPostIconWnd");
    if (GetMapKind(GetCurrentMapId()) == CAncientArchInfoMng::kMapKind && CAncientArchInfoMng::Instance().startPhase &&
        IsAncientArchInfoWndOpen()) {
        PlayAncientArchStartEffect();
    }
    const int32_t hold = GetLoadingHoldValue();
    if (hold > 0) SendMapEnter8202(hold);
    ShowOneTimePasswordNotice();
    RunWindowAction((GetOwnEntryValues().charaFlags & kGameModeBingo) != 0 ? "OpenBingoIconWnd" : "CloseBingoIconWnd");
    ShowLoginNotices();
    RunWindowAction("RefreshTitleWindows");
    if (g_titleEntryPending) {
        g_titleEntryPending = false;
        CCharaTitleMng::Instance().OnEnterGame();
    }
    ApplyRecycleNpcFigures();
    UpdateOwnPartyLocation();
}

void AdvanceMapChange() {
    CDesktop& desktop = GetDesktop();
    switch (g_request.state) {
        case 1: {
            if (!OwnPlayerCanChangeMap() || !IsServerChangeEffectDone()) return;
            if (g_request.loadFlag != 0 && GetMapKind(GetCurrentMapId()) == 1 && desktop.GetFadeMode() != 0 &&
                IsKeyPressed(platform::VK_LBUTTON) && desktop.GetFadeRemaining() > kShortFadeSeconds) {
                desktop.StartFade(2, kShortFadeSeconds, 0, 0);
            }
            if (desktop.GetFadeMode() != 0) return;
            g_request.state = 2;
            CRingMng::GetInstance().ClearEmblemRequests();
            StopLoadingJob();
            GetVoiceManager().StopAll();
            ReleaseFieldForMapChange();
            CloseWindowsForMapChange();
            RequestMapLoad(g_request.mapId, g_request.areaX, g_request.areaY, g_request.loadFlag);
            CreateLoadingTask();
            return;
        }
        case 2:
            if (!IsLoadingComplete()) return;
            g_request.state = 3;
            StartFieldAfterLoading();
            return;
        case 3:
            if (desktop.GetFadeMode() == 0 || GetLoadingHoldValue() > 0) FinishMapChange();
            return;
        default:
            return;
    }
}

}  // namespace

int32_t GetLoadingHoldValue() { return g_loadingHold.load(); }
void SetLoadingHoldValue(int32_t value) { g_loadingHold.store(value); }

void StartInGame() {
    CleanUpFinishedEffects();
    // Skill objects left on the ground by an earlier entry stop showing.
    StopGroundSkillEffects();
    CreateInputTask();
    CreateCameraTask(GetGameTask());
    CreateLightTask(GetGameTask());
    CreateGameEntryTask();
    WriteClientLog(u"ゲームタスク作成 : ok\n", 1, 0);
    WriteClientLog(u"自キャラデータの初期化 : ok\n", 1, 0);

    RunWindowAction("OpenChatLineWnd");
    GameStateFlags |= 0x1;
    OpenShortcutWnd();
    OpenShortcutToolWnd();
    RunWindowAction("LoadMacros");
    WriteClientLog(u"マクロ情報読み込み : ok\n", 1, 0);

    RunWindowAction("OpenChatLogWnd");
    OpenMainWin();
    OpenDefaultWindows();
    GetLoadingModel().ChooseLoadingScene(-1);
    LoadStatusIconPresetAtGameStart();
    g_titleEntryPending = true;
    g_enteringGame = true;

    uint8_t cellX = 0, cellY = 0, direction = 0;
    if (const CCharacter* player = CCharaMngForCli::GetMyPlayer()) {
        cellX = static_cast<uint8_t>(player->GetCellX());
        cellY = static_cast<uint8_t>(player->GetCellY());
        direction = static_cast<uint8_t>(static_cast<int32_t>(player->GetDirection()) / 45);
    }
    RefreshOwnAuraEffect();
    const float yawDegrees = GetMainCamera().GetYaw() / kDegreesToRadians;
    const auto cameraCode = static_cast<uint8_t>(static_cast<int32_t>(yawDegrees / 45.0f) % 8);
    SetMapChange(PackMapChangeWord(1, cellX, cellY, direction), PackMapChangeWord(cameraCode, 0xff, 0, 0),
                 GetCurrentMapId(), 0, 0);

    PrepareCharaLoadParser();
    RunWindowAction("OpenAttributeConfirmWnd");
    OpenShortcutMenuWnd();
}

TaskNode* CreateGameEntryTask() {
    TaskNode* game = GetGameTask();
    if (!game) return nullptr;
    const TaskDesc desc{.parent = game, .tag = kTagPeld, .id = kGameEntryTaskId, .exec = GameEntryTaskExec,
                        .draw = GameEntryTaskDraw};
    g_gameEntryTask = Task_CreateStarted(desc);
    return g_gameEntryTask;
}

int32_t GameEntryTaskExec(TaskNode*) {
    if ((g_request.changeMode == 1 || g_request.changeMode == 2) && IsServerChangeEffectDone()) {
        KillServerChangeEffectTask();
        g_request.changeMode = 0;
    }
    if (IsSpecialLeave() && IsServerChangeEffectDone()) {
        KillServerChangeEffectTask();
        LeaveGameServer(1, 0);
    }
    AdvanceMapChange();
    CheckReturnToSavePointTimer();
    return 0;
}

int32_t GameEntryTaskDraw(TaskNode*, int32_t pass, int32_t) {
    if (!IsLoadingComplete()) return 0;
    switch (pass) {
        case 0:
        case 6:
            DrawMapEffectsLayer(pass);
            DrawEffectLists(pass);
            break;
        case 2:
            DrawMapTerrain();
            break;
        case 3:
            DrawCharactersPass(3);
            DrawMapObjects();
            break;
        case 4:
            DrawFieldCharacters();
            break;
        case 5:
            DrawCharactersTranslucent();
            break;
        case 8:
            DrawMapObjectsTranslucent();
            break;
        case 10:
            DrawCharactersPass(10);
            if (g_request.state != 2) {
                DrawNamePlates();
                DrawMapObjectIcons();
            }
            break;
        default:
            break;
    }
    return 0;
}

namespace {

// The owner control of the log-in notice boxes: never shown, it only hears
// their answers.
class CDummyWnd final : public vanta::CCtrl {
public:
    int32_t OnMessage(uint32_t message, uint64_t answer, int64_t, int64_t*) override {
        return OnLoginNoticeAnswer(static_cast<int32_t>(message), static_cast<int32_t>(answer));
    }
};

CDummyWnd& LoginNoticeOwner() {
    static CDummyWnd owner;
    return owner;
}

void ShowLoginNotice(const char* textKey, int32_t answerId) {
    ShowMsgBox2(nullptr, nullptr, LookupTextF(textKey).c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &LoginNoticeOwner(),
                answerId);
}

}  // namespace

void ShowLoginNotices() {
    if (!g_notices.friendBlockShown) {
        g_notices.friendBlockShown = true;
        if (GetPlayerOptionFlags() & kOptionBlockFriendNotice) {
            ShowLoginNotice("GAME_SMSG_LOGIN_FRIEND_BLOCK", kAnswerFriendBlock);
            return;
        }
    }
    if (!g_notices.offlineShown) {
        g_notices.offlineShown = true;
        if (GetFriendOfflineState() == 0) ShowLoginNotice("GAME_SMSG_LOGIN_FRIEND_OFFLINE", kAnswerFriendOffline);
    }
}

int32_t OnLoginNoticeAnswer(int32_t message, int32_t answer) {
    if (message != kMsgCommand) return 0;
    if (answer == kAnswerFriendBlock) {
        const uint32_t flags = GetPlayerOptionFlags() & ~kOptionBlockFriendNotice;
        SetPlayerOptionFlags(flags);
        SendPlayerOptionFlags(static_cast<int32_t>(flags));
    } else if (answer == kAnswerFriendOffline) {
        // The friend list's offline state goes to the lobby as the own
        // friend status.
        SetFriendOfflineState(1);
        SendFriendStatus(1);
    }
    ShowLoginNotices();
    return 1;
}

void ResetLoginNotices() { g_notices = LoginNotices{}; }

