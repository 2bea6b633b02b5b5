/*
 * Lets handlers drive the story field windows without knowing their classes. Each table of four
 * functions serves one window, and the links in the single shared StoryFieldState call through
 * those tables, so whether a window is open is asked of the window and not stored here. A map
 * change enters through OpenStoryFieldWindows, which starts the countdown and opens or closes the
 * information and unit windows.
 */
#include "windows/war/story_field.h"

#include "game/story_unit_state.h"
#include "platform/os/clock.h"
#include "windows/war/story_field_entry.h"
#include "windows/war/story_field_info_wnd.h"
#include "windows/war/story_field_room_list_wnd.h"
#include "windows/war/story_field_room_wnd.h"
#include "windows/war/story_field_wnd.h"
#include "windows/war/story_unit_wnd.h"
#include "windows/war/story_visitor_wnd.h"

// The entries are positional: open test, opener, closer, refresh. Links keep only a table's
// address, so the tables must live as long as the state.
const StoryWindowOps kStoryInfoWndOps{IsStoryFieldInfoWndOpen, OpenStoryFieldInfoWnd, DestroyStoryFieldInfoWnd,
                                      RefreshStoryFieldInfoWnd};
const StoryWindowOps kStoryUnitWndOps{IsStoryFieldUnitWndOpen, CreateStoryFieldUnitWnd, DestroyStoryFieldUnitWnd,
                                      RefreshStoryFieldUnitWnd};
const StoryWindowOps kStoryFieldWndOps{IsStoryFieldWndOpen, OpenStoryFieldWnd, CloseStoryFieldWnd,
                                       RefreshStoryFieldWnd};
const StoryWindowOps kStoryVisitorWndOps{IsStoryVisitorListWndOpen, OpenStoryVisitorListWnd, CloseStoryVisitorListWnd,
                                         [] {
                                             // The open test keeps a refresh from reaching the
                                             // instance while the list is closed.
                                             if (IsStoryVisitorListWndOpen()) CStoryVisitorListWnd::Instance().Refresh();
                                         }};
const StoryWindowOps kStoryOrderMenuOps{IsStoryUnitOrderMenuOpen, OpenStoryUnitOrderMenuNow, CloseStoryUnitOrderMenu,
                                        RefreshStoryUnitOrderMenu};
const StoryWindowOps kStoryUnitMoveOps{IsStoryUnitMoveWndOpen, OpenStoryUnitMoveWndNow, CloseStoryUnitMoveWnd,
                                       RefreshStoryUnitMoveWnd};

StoryFieldState& GetStoryFieldState() {
    static StoryFieldState state;
    return state;
}

// Only the kept values and request flags start afresh; a window that is open stays open.
void ResetStoryFieldState() { GetStoryFieldState() = StoryFieldState{}; }

void RefreshStoryFieldInfo() {
    StoryFieldState& state = GetStoryFieldState();
    if (state.info.IsOpen()) state.info.Refresh();
}

void OpenStoryFieldUnitWnd() {
    StoryFieldState& state = GetStoryFieldState();
    if (StoryUnitState::Get().units.empty()) {
        state.unit.Close();
        return;
    }
    if (state.unit.IsOpen()) {
        state.unit.Refresh();
        return;
    }
    state.unit.Open();
}

// The order menu and unit move window go with the unit window. None is tested for being open
// first, so their closers must cope with a closed window.
void CloseStoryFieldUnitWnd() {
    StoryFieldState& state = GetStoryFieldState();
    state.unit.Close();
    state.orderMenu.Close();
    state.unitMove.Close();
}

void CloseStoryFieldInfoWnd() {
    StoryFieldState& state = GetStoryFieldState();
    // With the window already closed, the state's remaining time is left alone; it is zeroed only
    // when a shown countdown ends.
    if (!state.info.IsOpen()) return;
    StoryUnitState::Get().remainTime = 0;
    state.infoCountdownTime = 0;
    state.infoCountdownTick = platform::TimeGetTime();
    state.info.Close();
}

void StartStoryFieldInfoTimeEffect() {
    if (!GetStoryFieldState().info.IsOpen()) return;
    ++GetStoryFieldState().infoTimeEffects;
    CStoryFieldInfoWnd::Instance().StartTimeEffect();
}

void ShowStoryFieldInfoPoints() {
    if (GetStoryFieldState().info.IsOpen()) CStoryFieldInfoWnd::Instance().ShowFieldPoints();
}

void StoryFieldInfoRowAdded(int32_t section) {
    if (GetStoryFieldState().info.IsOpen()) CStoryFieldInfoWnd::Instance().OnRowAdded(section);
}

void OpenStoryFieldWindows(int32_t mapKind) {
    StoryFieldState& state = GetStoryFieldState();
    if (mapKind != StoryUnitState::kMapKindStoryField) {
        CloseStoryFieldInfoWnd();
        CloseStoryFieldUnitWnd();
        return;
    }
    if (!state.info.IsOpen()) {
        state.infoFolded = false;
        // The countdown copies the state's time, so that must be set before this call. An
        // information window already open keeps its running countdown and is refreshed only if
        // folded.
        state.infoCountdownTime = StoryUnitState::Get().remainTime;
        state.infoCountdownTick = platform::TimeGetTime();
        state.info.Open();
    } else if (state.infoFolded) {
        state.info.Refresh();
    }
    OpenStoryFieldUnitWnd();
}

void ApplyStoryFieldRoomState(uint32_t kind, uint32_t category, uint32_t fieldId) {
    // Stored before the test below, so the values are kept even when an open room window stops the
    // story field window from opening.
    StoryFieldEntryState::Get().ApplyRoomState(kind, category, fieldId);
    if (IsStoryFieldRoomListWndOpen() || IsStoryFieldRoomWndOpen()) return;
    GetStoryFieldState().storyField.Open();
}
