/*
 * Builds the client's task tree at start, takes it down at the end, and in between returns it to
 * the startup task without rebuilding it. One root task carries the subsystem tasks and a scene
 * root, and under the scene root hangs the game task, which is replaced when a session ends. The
 * root's own exec routine polls the network, sends keep-alives and advances the interface
 * animations. InitGameTasks has to come first, since the other routines work on the task slots and
 * window registrations it fills.
 */
#include "app/game_init.h"

#include "app/event_world.h"
#include "app/chara_windows.h"
#include "app/item_windows.h"
#include "app/try_on_openers.h"
#include "app/window_menu_ids.h"
#include "app/screenshot_capture.h"
#include "game/item_task.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/desktop.h"
#include "app/desktop/desktop_tasks.h"
#include "app/frame_tick.h"
#include "app/loading_task.h"
#include "app/logout_sequence.h"
#include "app/main_wnd_proc.h"
#include "app/post_screenshot_task.h"
#include "app/shop_buttons.h"
#include "app/map_change.h"
#include "app/story_field_hooks.h"
#include "app/scene_tasks.h"
#include "app/server_change.h"
#include "services/settings/client_settings.h"
#include "services/shell_requests.h"
#include "services/shell_state.h"
#include "services/window_registry.h"
#include "chara/chara_mng_services.h"
#include "chara/chara_tasks.h"
#include "core/text/banned_word_list.h"
#include "core/thread/frame_timer.h"
#include "effect/effect_manager.h"
#include "effect/effect_tasks.h"
#include "effect/hit_effects.h"
#include "effect/skill_presentation.h"
#include "field/field_tasks.h"
#include "field/world_node_manager.h"
#include "game/ground_skill_objects.h"
#include "game/item_store.h"
#include "game/mannequin_store.h"
#include "game/member_lists.h"
#include "game/npc_talk_context.h"
#include "game/server_events.h"
#include "media/sound_manager.h"
#include "nmw/core.h"
#include "session/account_session.h"
#include "session/game_send.h"
#include "session/game_session.h"
#include "session/lobby_session.h"
#include "session/ranking_requests.h"
#include "session/sessions.h"
#include "ui/framework/hud_windows.h"
#include "windows/golem/golem_hock_windows.h"
#include "windows/golem/golem_search_list.h"
#include "windows/golem/golem_sell_shop_windows.h"
#include "windows/garden/fly_garden_windows.h"
#include "windows/castle/castle_list_wnd.h"
#include "windows/castle/castle_windows.h"
#include "windows/garden/labo_window.h"
#include "windows/castle/fcastle_equip_view_wnds.h"
#include "windows/castle/farm_windows.h"
#include "windows/castle/fcastle_info_wnd.h"
#include "windows/garden/furniture_list_wnd.h"
#include "windows/garden/furniture_set_wnd.h"
#include "windows/golem/golem_warehouse.h"
#include "windows/appearance/free_shop_window.h"
#include "windows/appearance/iris_gacha_window.h"
#include "windows/appearance/look_change_extend.h"
#include "windows/appearance/look_change_window.h"
#include "windows/appearance/mannequin_ex_window.h"
#include "windows/appearance/mannequin_mng_window.h"
#include "windows/appearance/mannequin_window.h"
#include "windows/shop/shop_windows.h"
#include "ui/framework/shortcut_tool.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ui_manager_globals.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tooltip.h"
#include "windows/guide/mission_windows.h"
#include "windows/guide/mob_search_list.h"
#include "windows/partner/actcube_info.h"
#include "windows/partner/ai_custom_setting_wnd.h"
#include "windows/partner/partner_catalog_wnd.h"
#include "windows/partner/partner_detail_wnd.h"
#include "windows/partner/partner_proof.h"
#include "windows/partner/simple_ai_setting_wnd.h"
#include "windows/war/abyss_mission.h"
#include "windows/war/ancient_arch_info_wnd.h"
#include "windows/war/daily_dungeon.h"
#include "windows/war/group_battle_wnd.h"
#include "windows/war/war_result_windows.h"
#include "windows/war/story_field_room_list_wnd.h"
#include "windows/partner/partner_protect_windows.h"
#include "windows/partner/partner_talk_preview.h"
#include "windows/guide/monster_guide.h"
#include "windows/guide/quest_windows.h"
#include "windows/guide/talk_window.h"
#include "windows/status/attribute_confirm_wnd.h"
#include "windows/status/battle_status.h"
#include "windows/status/bonus_state_wnd.h"
#include "windows/status/chara_equip_info.h"
#include "windows/status/chara_info_wnd.h"
#include "windows/status/chara_title_notify.h"
#include "windows/status/chara_title_wnd.h"
#include "windows/status/element_win.h"
#include "windows/status/dual_job_wnd.h"
#include "windows/status/job_switch.h"
#include "windows/status/trans_migration_wnd.h"
#include "windows/status/motion_try_wnd.h"
#include "windows/status/trans_windows.h"
#include "windows/status/status_up_wnd.h"
#include "windows/status/emotion_wnd.h"
#include "windows/status/equip_window.h"
#include "windows/status/skill_info_wnd.h"
#include "windows/status/skill_wnd.h"
#include "windows/login/opening.h"
#include "windows/login/startup_task.h"
#include "windows/login/system_wnd.h"
#include "windows/guide/mini_map.h"
#include "windows/minigame/adventure_wnd.h"
#include "windows/minigame/pvp_ranking_wnd.h"
#include "windows/minigame/another_talk_wnd.h"
#include "windows/minigame/another_world.h"
#include "windows/minigame/bingo_wnd.h"
#include "windows/minigame/hart_trans_status.h"
#include "windows/minigame/theater_list.h"
#include "windows/minigame/millionaire_wnd.h"
#include "windows/minigame/minigame_balloons.h"
#include "game/chat_balloons.h"
#include "windows/minigame/minigame_info.h"
#include "windows/minigame/minigame_rec_set_wnd.h"
#include "protocol/lobby_card_game.h"
#include "windows/item/item_info.h"
#include "windows/card/dem_part_switch_view.h"
#include "windows/item/item_info_preview.h"
#include "windows/shop/try_on_preview.h"
#include "windows/shop/try_on_windows.h"
#include "windows/status/status_previews.h"
#include "windows/social/browser_window.h"
#include "windows/social/chat_input.h"
#include "windows/social/chatroom_pwd_wnd.h"
#include "windows/social/job_chat_log_window.h"
#include "windows/social/log_window.h"
#include "windows/social/macro_mng.h"
#include "windows/social/friend_list_wnd.h"
#include "windows/social/macro_wnd.h"
#include "windows/social/bbs_wnd.h"
#include "windows/social/post_windows.h"
#include "windows/social/mail_windows.h"
#include "windows/social/recruit_board.h"
#include "windows/social/recruit_set_wnd.h"
#include "windows/social/room_windows.h"
#include "windows/social/whisper_windows.h"

namespace {

constexpr double kKeepAliveSeconds = 20.0;
constexpr int32_t kBannedWordArchive = 1;
constexpr int32_t kDesktopToolTipId = 3800;
constexpr int32_t kSessionStateIdle = 1;

// Menu ids with shell-side work around the window's own routine.
constexpr int32_t kMenuAdventure = 0;
constexpr int32_t kMenuPvpRanking = 23;
constexpr int32_t kMenuFishRanking = 28;
constexpr int32_t kAdventureTopAboveBottom = 286;

// These are references to slots held elsewhere: assigning to one of these names changes what other
// users of the slot see, so a slot must be cleared when its task goes.
TaskNode*& g_rootTask = RootTaskSlot();
TaskNode*& g_sceneRoot = SceneRootTaskSlot();
TaskNode*& g_gameTask = GameTaskSlot();
CCtrl_SndSE*& g_uiSoundControl = UiSoundControlSlot();

void CreateGameTask() { g_gameTask = Task_CreateStarted(g_sceneRoot, kTagVyr, 0); }

// Removes the node at once instead of leaving it to the frame's removal walk, so that a new game
// task can be created straight after. The cleared slot makes a second call return early.
void KillGameTask() {
    if (!g_gameTask) return;
    Task_Kill(g_gameTask);
    Task_RemoveDead(g_gameTask);
    g_gameTask = nullptr;
}

void CreateSubsystemTasks(TaskNode* root) {
    CreateDesktopTask(root);
    CreateLogoutTimerTask(root);
    CreateLoadingBackgroundTask(root);
    CreateMouseCursorTask(root);
    CreateSoundTask(root);
    CreateMapTask(root);
    CreateItemTask(root);
    CreateCharaTask(root);
    CreateCharaLoaderTask(root);
    // The effect hooks are set before CreateEffectTask, so that the task starts with them in
    // place.
    SetEffectLoadingTest(&IsLoadingComplete);
    SetPlacedEffectTable(PlacedEffectTable{&ClearGroundSkillObjects, &UpdateGroundSkillObjects});
    // Hit numbers and the lighter hit effects stay off with the interface
    // hidden and while an event's motion flags ask for a clean view.
    SetHitDisplaySuppressedTest([] { return ScreenshotMode != 0 || (GetPlayerMotionFlags(0) & 0x100) != 0; });
    SetBattleStanceSender(&SendBattleStance);
    // Gives the shorter of the character and map object ranges; with 40 and 25 the answer is 25.
    // The settings are read on each call, so a changed range needs no new installation.
    SetEffectRangeSetting([] {
        const SettingsBlock& b = GetClientSettings().block;
        return std::min(b.RenderRangeChara, b.RenderRangeMapObj);
    });
    CreateEffectTask(root);
    CreateWeatherTasks(root);
    InstallSceneScriptServices();
    ClearEventTaskList();
    CreateEventTaskListTask(root);
    PrepareCharaLoadParser();
    if (CMouseCursor* cursor = GetMouseCursor()) cursor->LoadSprites();
}

// The control belongs to the sound manager, so this pointer is only borrowed and is not freed
// here. The toolkit is handed the same one, and KillRootTask has to clear both.
void CreateUiSoundControl() {
    g_uiSoundControl = CMgr_3DSound::GetInstance().CreateSEControl();
    SetToolkitSoundControl(g_uiSoundControl);
}

bool AnySessionLoggedIn(const SessionStateBlock& s) {
    return s.accountState == kSessionLoggedIn || s.lobbyState == kSessionLoggedIn ||
           s.gameState == kSessionLoggedIn;
}

// Closes the game session, then the lobby, then the account session unless it is to be kept. After
// a logout by the server, or while leaving the game server, accountState stays as it is, so the
// account can remain logged in while the other two go idle. If none of the three is logged in,
// nothing is closed or changed.
void LogoutSessions() {
    SessionStateBlock& s = GetSessionStateBlock();
    if (!AnySessionLoggedIn(s)) return;
    LogoutGameServer();
    CloseLobbySession();
    if (!GetLogoutByServer() && !IsLeavingGameServer()) {
        CloseAccountSession();
        s.accountState = kSessionStateIdle;
    }
    s.lobbyState = kSessionStateIdle;
    s.gameState = kSessionStateIdle;
}

void ResetGameWideState() {
    // Read before the resets, so that RunWindowLogoutResets at the end gets the answer as it stood
    // on entry.
    const bool leaving = IsLeavingGameServer();
    ResetLoginNotices();
    CancelMapChange();
    GetDesktop().SetFadeHold(0);
    StopSpecialBgm();
    GameStateFlags = 0;
    // Otherwise events left over from the ended session could still be run by
    // ProcessDeferredEvents in a later NetTaskExec.
    ResetDeferredEvents();
    ReleaseServerEventRecords();
    ResetFieldMap();
    // The mannequin figures left with the field's characters.
    MannequinStore::Instance().ClearObjectIds();
    ResetCharaMng();
    SetPlayerMotionFlags(0, 0, 0);
    SetDesktopOverlayColour(0, 0.0f);
    ResetItemStoreMapItems();
    if (CMouseCursor* cursor = GetMouseCursor()) cursor->ResetToDefault();
    ResetEffectManager();
    CloseDesktopMsgBoxes();
    ResetMemberManagers();
    // The talk target, the macro entry, the mail manager, the card holder
    // lists, the windows' cached lists and the war-order and gauge state
    // belong to their windows.
    RunWindowLogoutResets(leaving);
    CWorldNodeManager::Instance().ClearRoute();
}

}  // namespace

// Returns false without playing while there is no control, as before InitGameTasks and after
// KillRootTask.
bool PlayUiSound(int32_t soundId) {
    return g_uiSoundControl != nullptr && g_uiSoundControl->CreateAndPlay(soundId, 0, 1.0f, 0.0f);
}

// Looks the task up by tag and id at the moment of sending, so the caller holds no pointer that
// could outlive the owner. If the owner has gone, the message is dropped and the caller is not
// told.
void SendToOwnerTask(uint32_t tag, int32_t id, uint32_t message, intptr_t a, intptr_t b) {
    if (TaskNode* task = Task_Find(GetRootTask(), tag, id)) Task_SendMessage(task, 0, static_cast<int32_t>(message), a, b);
}

void InstallShellRequests() {
    ShellRequests requests;
    requests.postExit = &PostExitCommand;
    requests.closeAllWindows = &CloseAllWindows;
    requests.startInGame = &StartInGame;
    requests.closeShopButtons = [] {
        CloseChargeShopButton();
        CloseLotteryButton();
    };
    requests.postScreenshotActive = &IsPostScreenshotTaskActive;
    requests.stopMusic = &StopBgm;
    SetShellRequests(requests);
}

// The order matters at several points. The root comes first because the subsystem tasks are
// created under it. The sound task, made in CreateSubsystemTasks, precedes the interface's sound
// control, and the scene root precedes the game task that hangs below it. The opening task comes
// last, when the windows are registered.
void InitGameTasks() {
    // The root is a working task as well: FrameTick's exec walk reaches NetTaskExec through it,
    // and killing it brings in NetTaskKill.
    g_rootTask = Task_CreateStarted(nullptr, kTagVyr, 0, NetTaskExec, NetTaskKill);
    ResetDeferredEvents();
    InstallShellRequests();
    InstallShellEventWorld();
    InstallScreenshotCapture();
    InstallItemWindowHooks();
    InstallItemActionRules();
    RegisterShopWindowFamily();
    RegisterGolemShopWindows();
    RegisterGolemHockWindows();
    RegisterGolemSearchWindows();
    RegisterGolemWarehouseWindows();
    RegisterFlyGardenWindows();
    RegisterFurnitureListWindows();
    RegisterFurnitureSetWindow();
    RegisterFCastleInfoWindow();
    RegisterCastleListWindow();
    RegisterGetExpansionWindow();
    RegisterFCastleEquipViewWindows();
    RegisterFarmWindows();
    InstallCharaWindowHooks();
    InstallStoryFieldWindowHooks();
    CreateSubsystemTasks(g_rootTask);
    CreateUiSoundControl();
    RegisterHudWindows();
    RegisterWindowMenuIds();
    RegisterSystemWindows();
    RegisterEquipWindow();
    RegisterSkillWnd();
    RegisterElementWin();
    RegisterCharaTitleWnd();
    RegisterCharaTitleNotifyWnd();
    RegisterSkillInfoWnd();
    RegisterQuestWindows();
    RegisterMissionWindows();
    RegisterMonsterGuideWindows();
    RegisterMobSearchListWnd();
    RegisterPartnerDetailWnd();
    RegisterAICustomSettingWnd();
    RegisterSimpleAISettingWnd();
    RegisterActcubeInfoWnd();
    RegisterPartnerProofWnd();
    RegisterElekitelLaboWnd();
    RegisterAncientArchWindows();
    RegisterStoryFieldWindows();
    RegisterDailyDungeonWindows();
    RegisterAbyssWindows();
    RegisterKnightWarWindows();
    RegisterWarResultWindows();
    RegisterPartnerProtectWindows();
    RegisterPartnerTalkWnd();
    RegisterPartnerCatalogWindow();
    RegisterFreeShopWindow();
    RegisterIrisGachaWindows();
    RegisterLookChangeWindow();
    RegisterMannequinWindow();
    RegisterMannequinMngWindow();
    RegisterMannequinExWindow();
    RegisterLookChgExtendWindows();
    RegisterCharaEquipInfoWnd();
    RegisterBattleStatusWnd();
    RegisterBonusStateWnd();
    RegisterCharaInfoWnds();
    // A double click on the friend window's party row opens the member's window.
    SetPartyMemberWindowOpener([](const MemberEntry& e) { OpenCharaInfoWnd(-1, &e); });
    RegisterEmotionWnd();
    RegisterDualJobWnd();
    RegisterStatusUpWin();
    RegisterJobSwitchWindows();
    RegisterTransWindows();
    RegisterTransMigrationWindows();
    RegisterMotionTryWindow();
    RegisterAttributeConfirmWnd();
    RegisterChatLogWindow();
    RegisterChatLineWindow();
    RegisterWhisperWindows();
    RegisterMacroRoutines();
    RegisterJobChatLogWindow();
    RegisterRoomWindows();
    RegisterRecruitBoard();
    RegisterRecruitSetWin();
    RegisterChatroomPwdInput();
    RegisterMacroWnd();
    RegisterMailWindows();
    RegisterBbsWindows();
    RegisterPostWindows();
    RegisterFriendWnd();
    InstallHelpPageBrowser();
    RegisterBrowserWindow();
    InstallItemInformationWindows();
    RegisterShopPreviews();
    InstallTryOnWindowHooks();
    InstallTryOnOpeners();
    RegisterDemPartSwitchPreviews();
    RegisterStatusPreviews();
    RegisterMonsterGuidePreview();
    RegisterItemInfoPreview();
    RegisterPartnerTalkPreview();
    RegisterAnotherWorldWindows();
    RegisterAnotherTalkWindow();
    RegisterAdventureWindow();
    RegisterMillionaireWindows();
    RegisterMinigameLobbyWindows();
    RegisterPVPRankingWnd();
    RegisterBingoWindows();
    RegisterTheaterListWindow();
    RegisterHartTransWindows();
    LoadMinigameInfo();
    InstallMillionaireButtons();
    RegisterMapWindows();
    RegisterNpcDialogWindows();
    LoadBannedWordList(kBannedWordArchive, "ngword.csv", u"\t\r\n");
    g_sceneRoot = Task_CreateStarted(g_rootTask, kTagVyr, 0);
    CreateWindowRenderTask(g_rootTask);
    CreateGameTask();
    CreateOpeningTask();
}

// Polls the network before it runs the deferred events, so an event queued by the poll can be
// handled in the same frame.
int32_t NetTaskExec(TaskNode*) {
    nmw_poll();
    ProcessDeferredEvents();
    const double now = GetFrameTimer().Now();
    // One clock serves all three servers and moves on only when the keep-alives go out: sent at
    // 100, they are due again past 120. The absolute difference also covers a clock that jumps
    // back: from 100 to 10 makes 90, so they go out at once instead of waiting for the old time to
    // be reached.
    if (std::fabs(now - GetKeepAliveClock()) > kKeepAliveSeconds) {
        SendAccountServerKeepAlive();
        SendLobbyServerKeepAlive();
        SendGameServerKeepAlive();
        SetKeepAliveClock(now);
    }
    RunDelayedGameSends();
    // This is the time of the previous frame, because LimitFrameRateAndPresent sets it after the
    // tasks have run. It is in seconds, while the balloons take milliseconds: 0.016 becomes 16.
    const float delta = GetFrameDeltaTime();
    GetSessionStateBlock().runningTime += delta;
    // Minigame chat balloons run out whether or not the card table shows them.
    AgeChatBalloons(delta * 1000.0f);
    if (vanta::vntUIAnimationManager* animations = vanta::GetUIAnimationManager()) {
        animations->Update(delta);
    }
    return 0;
}

// Closes the windows, system ones included, before the game task goes. It still needs the game
// task slot, so the slot must not be cleared ahead of the kill.
void NetTaskKill(TaskNode*) {
    CloseAllWindows(0);
    KillGameTask();
}

// The slots are cleared only after the removal, because NetTaskKill uses one of them on the way
// down. The scene root and the game task lie below the root and go with it, so their slots would
// otherwise dangle. The steps after the block run even when there is no root.
void KillRootTask() {
    if (g_rootTask) {
        Task_Kill(g_rootTask);
        Task_RemoveDead(g_rootTask);
        g_rootTask = nullptr;
        g_sceneRoot = nullptr;
        g_gameTask = nullptr;
    }
    // The sound task's end released the sound manager and with it every controller.
    g_uiSoundControl = nullptr;
    SetToolkitSoundControl(nullptr);
    ReleaseServerEventRecords();
}

// Ends the session but keeps the root and its subsystem tasks; the game task is replaced, and the
// startup task follows instead of the opening. LogoutSessions and ResetGameWideState both ask
// IsLeavingGameServer, so that answer has to hold until the second has read it.
void ResetToStartup() {
    // The session ends: open windows keep their places, also those the
    // closes below take down without their own close step.
    WindowPlacement::WriteOpenPlaces();
    // The next session's talks show no portrait of this one's NPC.
    ForgetNpcTalk();
    // Nor its balloons and chat lines (the chat log files keep them).
    ClearChatBalloons();
    CloseAllWindows(0);
    for (int32_t i = 0; i < ShortcutToolNotice::kCount; ++i) ShortcutToolNotice::Set(i, 0);
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop && desktop->ToolTip()) {
        desktop->ToolTip()->SetToolRect(desktop, kDesktopToolTipId, 0, 0, 0, 0);
    }
    KillGameTask();
    LogoutSessions();
    ResetGameWideState();
    // The game task needs the scene root as its parent, so without one it is left out.
    if (g_sceneRoot) CreateGameTask();
    CreateStartupTask();
}

// Any nonzero argument spares the system windows. The reopen marks are cleared in either case, so
// a mark set by ClosePartnerWindowsForMapChange does not outlast this call.
void CloseAllWindows(int32_t keepSystemWindows) {
    RunWindowCloses(keepSystemWindows ? WindowCloseSet::AllButSystem : WindowCloseSet::All);
    ClearWindowReopenMarks();
    ResetCameraWorkBand();
}

// Unlike CloseAllWindows, this does not wipe the reopen marks as a whole; here a mark goes only
// with its window's own close.
void CloseFieldWindows() {
    RunWindowCloses(WindowCloseSet::Field);
    ResetCameraWorkBand();
}

// The marks are kept by name, so they outlast the windows they stand for. If none of the open
// windows is one that reopens, the list is empty and only the closes happen.
void ClosePartnerWindowsForMapChange() {
    // A window's own close clears its mark: the ones open now are marked
    // once they have closed.
    const std::vector<std::string> reopen = OpenWindowsThatReopen();
    RunWindowCloses(WindowCloseSet::PartnerMapChange);
    for (const std::string& name : reopen) SetWindowReopenMark(name, true);
}

// An id without a handler comes back unchanged and nothing else happens; otherwise the handler's
// own result is returned. The position passed in is used as it is except when the adventure window
// opens.
int32_t OpenWindowById(int32_t open, int32_t id, int32_t x, int32_t y) {
    const MenuWindowHandler* handler = FindMenuWindow(id);
    if (!handler) return id;
    if (open && id == kMenuAdventure) {
        // Centred horizontally, its top a fixed distance above the bottom.
        const platform::Rect desktop = GetShellState().clientRect;
        // Adding the left edge keeps the window centred when the client rectangle does not start
        // at 0. With the bottom at 768 the top lands at 768 - 286 = 482.
        x = desktop.left + (desktop.Width() - kAdventureWidth) / 2;
        y = desktop.bottom - kAdventureTopAboveBottom;
    }
    const int32_t result = (*handler)(open, id, x, y);
    // Both rankings are asked for after the handler has run, and only on opening; closing a
    // ranking window sends no request.
    if (open && id == kMenuPvpRanking) RequestPvpRanking();
    if (open && id == kMenuFishRanking) RequestFishRanking();
    return result;
}

// A null task is ignored, so none enters the list here. CreateSubsystemTasks empties the list, so
// a task added before InitGameTasks would be dropped from it.
void AddEventTask(CEventTask* task) {
    if (!task) return;
    GetEventTaskList().emplace_back(task);
}
