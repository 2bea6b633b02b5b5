/*
 * Keeps a process-wide map from names to routines, so that one window can trigger another's
 * routine without including its header. RegisterWindowAction fills or empties an entry,
 * RunWindowAction looks the name up at the moment of the call, and HasWindowAction asks without
 * running. A routine has to be registered before it is run, but the tables below may name it
 * earlier, since they hold plain text. Nothing here checks the tables against the map: a name
 * without a routine shows up as a false answer and one log line.
 */
#include "ui/framework/window_actions.h"

#include <map>
#include <set>

#include "core/fs/client_log.h"

namespace {

// Built on first use, so a registration made while other files' static objects are still being
// constructed finds the map ready.
std::map<std::string, std::function<void()>>& Actions() {
    static std::map<std::string, std::function<void()>> actions;
    return actions;
}

}  // namespace

void RegisterWindowAction(const std::string& name, std::function<void()> action) {
    // An empty function is not stored: HasWindowAction counts entries, so it would report the name
    // as present, and running it would throw std::bad_function_call. A second registration
    // replaces the first; removing an unknown name does nothing.
    if (action) {
        Actions()[name] = std::move(action);
    } else {
        Actions().erase(name);
    }
}

bool RunWindowAction(const std::string& name) {
    auto it = Actions().find(name);
    if (it == Actions().end()) {
        // Once per name: a family not built yet, or a misspelt name.
        static std::set<std::string, std::less<>> logged;
        // The insertion succeeds the first time a name goes in, so repeated calls stay quiet.
        // Registering the name later does not take it out of the set.
        if (logged.insert(name).second) WriteClientLogF(1, 0, "window routine %s: none registered\n", name.c_str());
        return false;
    }
    // A routine may also replace or remove its own entry, which would destroy the stored function
    // in the middle of its call; the copy lasts until the call has returned.
    const std::function<void()> action = it->second;  // the routine may register others
    action();
    // True says that a routine ran, not that it achieved anything: the routines return no result.
    return true;
}

bool HasWindowAction(const std::string& name) { return Actions().count(name) != 0; }

// Reference data: RunWindowAction does not consult it, and a listed name without a routine is
// logged like any other. Two of the position resets further down, ResetShortcutWndPosition and
// ResetShortcutMenuWndPosition, are not in it. The static vector is built once, so the reference
// stays valid between calls.
const std::vector<std::string>& WindowActionsNotBuilt() {
    static const std::vector<std::string> kNames = {
        "ApplyTalkFrameStyle",
        "AskAbyssTeamBreak",
        "AskAbyssTeamLeave",
        "CancelSignBoardTextWnd",
        "CancelTranceTextWnd",
        "CloseBingoIconWnd",
        "CloseCropInfoWnd",
        "CloseFCastleInfoWnd",
        "CloseFarmGuideBookWnd",
        "CloseHarvestBoxWnd",
        "CloseMonsterGuideWnd",
        "ClosePostIconWnd",
        "CloseSowSeedWnd",
        "ConfirmHartTrans",
        "EmptyBaitEquipWnd",
        "HideFurnitureSetWnd",
        "LoadMacros",
        "OpenAttributeConfirmWnd",
        "OpenBattleStatusWnd",
        "OpenBingoIconWnd",
        "OpenChatLineWnd",
        "OpenChatLogWnd",
        "OpenChatroomWin",
        "OpenFriendWndTab0",
        "OpenFriendWndTab1",
        "OpenFriendWndTab2",
        "OpenFriendWndTab3",
        "OpenFriendWndTab4",
        "OpenFriendWndTab5",
        "OpenFriendWndTab6",
        "OpenFurnitureSetWnd",
        "OpenGardenIconWnd",
        "OpenItemWindow",
        "OpenJobChatLogWin",
        "OpenMapIconWnd",
        "OpenMiniGameChatroomWin",
        "OpenMonsterGuideWnd",
        "OpenPartnerDetailWnd",
        "OpenPartnerTalkWnd",
        "OpenPartyBreakUpBox",
        "OpenPartnerCatalogWindow",
        "OpenPartyLeaveBox",
        "OpenPartyNameWnd",
        "OpenPostIconWnd",
        "OpenRecruitCommentWnd",
        "OpenRecruitSetupWnd",
        "OpenRecruitWinChatroom",
        "OpenSystemWnd",
        "OpenTransCatalogWnd",
        "OpenWhisperWnd",
        "RefreshAllCharaInfoWnds",
        "RefreshAutoRunMap",
        "RefreshCardAssemblyWnd",
        "RefreshCardExtensionWnd",
        "RefreshCastleGardenModels",
        "RefreshCastleListWnd",
        "RefreshFriendWnd",
        "RefreshFurnitureListIcon",
        "RefreshGolemWarehouse",
        "RefreshHartTransStatusWnd",
        "RefreshItemWindow",
        "RefreshLogFontSize",
        "RefreshMapInformation",
        "RefreshMonsterGuideOverlay",
        "RefreshMonsterGuideWnd",
        "RefreshPartnerDetailWnd",
        "RefreshPartnerProtectWnd",
        "RefreshPotentialForceWnd",
        "RefreshReinforceWnd",
        "RefreshRingWnd",
        "RefreshShortcutMenu",
        "RefreshSkillIconStates",
        "RefreshSkillWnd",
        "RefreshStatusDualJobWin",
        "RefreshStatusUpWin",
        "RefreshSynthesisWnd",
        "RefreshTitleWindows",
        "RefreshWorldMap",
        "ReloadMiniMap",
        "ReloadMiniMapIfOpen",
        "RequestDailyDungeon",
        "ResetAICustomSettingWndPosition",
        "ResetAllWindowPositions",
        "ResetBaitEquipWndPosition",
        "ResetBattleStatusWndPosition",
        "ResetBonusStateWnd",
        "ResetCharaEquipInfoWndPosition",
        "ResetCharaInfoWndPosition",
        "ResetCharaTitleWndPosition",
        "ResetCollectStampWndPosition",
        "ResetEmotionWndPosition",
        "ResetEquipWindowPosition",
        "ResetItemWindowPosition",
        "ResetLineChatPosition",
        "ResetLogWinPosition",
        "ResetMacroWndPosition",
        "ResetMailWndPosition",
        "ResetMapInfoWndPosition",
        "ResetMilitaryGageWndPosition",
        "ResetMiniMapInfo",
        "ResetMiniMapPosition",
        "ResetMonsterGuideSearchWndPosition",
        "ResetMonsterGuideWndPosition",
        "ResetPartnerDetailWndPosition",
        "ResetPartnerProtectWndPosition",
        "ResetQuestWndPosition",
        "ResetRecycleWndPosition",
        "ResetSimpleAISettingWndPosition",
        "ResetSkillWndPosition",
        "ResetStampCardWndPosition",
        "ResetStatusIconWndPosition",
        "ResetStatusUpWinPosition",
        "ResetStoryFieldWnd",
        "ResetSystemWndPosition",
        "ResetTransCatalogWndPosition",
        "ReturnToAnotherCaptureWnd",
        "RunMacroCtrlC",
        "RunMacroCtrlX",
        "SaveEquipWindowState",
        "SaveItemWindowVisible",
        "SaveJobChatLogVisible",
        "SaveMapInfoWndVisibility",
        "SaveMiniMapVisibility",
        "SaveMissionWndVisible",
        "SaveQuestWndVisible",
        "SaveSimpleAISettingWndVisible",
        "SaveSkillWndVisible",
        "SaveStatusUpWinVisible",
        "SaveTransCatalogWndVisible",
        "SetEquipWindowExtendedStyle",
        "SetStatusPointNotice",
        "ShowOwnCharaPopupMenu2",
        "ShowOwnCharaPopupMenu3",
        "ShowOwnCharaPopupMenu6",
        "SwitchSimpleAISettingWnd",
        "ToggleAICustomSettingWnd",
        "ToggleAnotherTalewindWnd",
        "ToggleAutoRunWnd",
        "ToggleCharaTitleWnd",
        "ToggleCollectStampWnd",
        "ToggleElementWin",
        "ToggleEmotionWnd",
        "ToggleEquipWindow",
        "ToggleEventNaviWnd",
        "ToggleFCastleInfoWnd",
        "ToggleItemWindow",
        "ToggleJobChatLogWnd",
        "ToggleMacroWnd",
        "ToggleMailWnd",
        "ToggleMiniMap",
        "ToggleMissionWnd",
        "TogglePartnerDetailWnd",
        "TogglePrivilegeWnd",
        "ToggleQuestWnd",
        "ToggleRecruitWnd",
        "ToggleSimpleAISettingWnd",
        "ToggleSkillWnd",
        "ToggleStatusIconWnd",
        "ToggleStatusUpWin",
        "ToggleSystemWnd",
        "ToggleTransCatalogWnd",
        "ToggleWorldMap",
        "UpdateEventNaviMarks",
    };
    return kNames;
}

// Null entries hold their places, so inserting or removing a name shifts everything after it:
// ToggleMacroWnd is at index 10 because 8 and 9 are null. The order follows no pattern to rely on;
// OpenFriendWndTab2 is at 17 and OpenFriendWndTab1 at 18. Test an entry for null before passing it
// to RunWindowAction, whose std::string parameter cannot be made from a null pointer. A list that
// is too short still compiles, its tail filled with nulls.
const std::array<const char*, 48> kShortcutMenuWindowActions = {
        "ToggleStatusUpWin", "ToggleSkillWnd", "ToggleItemWindow", "ToggleEquipWindow", "OpenFriendWndTab0",
        "ToggleQuestWnd", "ToggleMailWnd", "ToggleRecruitWnd", nullptr, nullptr,
        "ToggleMacroWnd", "ToggleSystemWnd", nullptr, nullptr, nullptr,
        nullptr, nullptr, "OpenFriendWndTab2", "OpenFriendWndTab1", "OpenFriendWndTab3",
        "OpenFriendWndTab4", "OpenFriendWndTab5", "ToggleMissionWnd", "ToggleAutoRunWnd", nullptr,
        "ToggleWorldMap", "ShowOwnCharaPopupMenu2", nullptr, "ShowOwnCharaPopupMenu3", "ToggleTransCatalogWnd",
        "ConfirmHartTrans", nullptr, nullptr, nullptr, "ShowOwnCharaPopupMenu6",
        nullptr, nullptr, "TogglePartnerDetailWnd", "ToggleSimpleAISettingWnd",
        "ToggleAICustomSettingWnd", "ToggleCollectStampWnd", "OpenFriendWndTab6", "TogglePrivilegeWnd", nullptr,
        nullptr, "ToggleStatusIconWnd", nullptr, "ToggleCharaTitleWnd"};

// Close to the first fifteen entries of the menu table but not interchangeable with them: index 8
// is ToggleEventNaviWnd and index 14 OpenMonsterGuideWnd here, where the menu has null. Entries
// need the same null test before they are run.
const std::array<const char*, 15> kShortcutToolWindowActions = {
    "ToggleStatusUpWin", "ToggleSkillWnd",   "ToggleItemWindow", "ToggleEquipWindow", "OpenFriendWndTab0",
    "ToggleQuestWnd",    "ToggleMailWnd",    "ToggleRecruitWnd", "ToggleEventNaviWnd", nullptr,
    "ToggleMacroWnd",    "ToggleSystemWnd",  nullptr,            nullptr,             "OpenMonsterGuideWnd"};

// The settings key cannot be derived from the routine's name, as "StatusWin" with
// "ToggleStatusUpWin" shows, so each pair spells out both. No entry is null.
const std::array<std::pair<const char*, const char*>, 6> kDefaultWindowToggles = {{
    {"ItemWin", "ToggleItemWindow"},   {"SkillWin", "ToggleSkillWnd"},     {"QuestWin", "ToggleQuestWnd"},
    {"MissionWin", "ToggleMissionWnd"}, {"StatusWin", "ToggleStatusUpWin"}, {"JobChatLogWin", "ToggleJobChatLogWnd"}}};

// No entry is null, so the table can be run from end to end. It is not simply every name that
// starts with "Reset": ResetMiniMapInfo, ResetBonusStateWnd and ResetStoryFieldWnd, for example,
// are left out. A new entry needs the size raised here and in the header.
const std::array<const char*, 31> kPositionResetActions = {
        "ResetBattleStatusWndPosition", "ResetMiniMapPosition", "ResetQuestWndPosition", "ResetSkillWndPosition",
        "ResetShortcutWndPosition", "ResetItemWindowPosition", "ResetLogWinPosition", "ResetLineChatPosition",
        "ResetStatusUpWinPosition", "ResetMailWndPosition", "ResetEmotionWndPosition", "ResetMapInfoWndPosition",
        "ResetTransCatalogWndPosition", "ResetBaitEquipWndPosition", "ResetStatusIconWndPosition",
        "ResetSimpleAISettingWndPosition", "ResetAICustomSettingWndPosition", "ResetPartnerDetailWndPosition",
        "ResetRecycleWndPosition", "ResetCharaEquipInfoWndPosition", "ResetMonsterGuideWndPosition",
        "ResetMonsterGuideSearchWndPosition", "ResetShortcutMenuWndPosition", "ResetPartnerProtectWndPosition",
        "ResetCharaTitleWndPosition", "ResetStampCardWndPosition", "ResetCollectStampWndPosition",
        "ResetSystemWndPosition", "ResetMacroWndPosition", "ResetMilitaryGageWndPosition",
        "ResetCharaInfoWndPosition"};
