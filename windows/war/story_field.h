#pragma once
// What the story field windows keep beside the story field state
// (game/story_unit_state.h): the links to the information, unit, order menu,
// unit move, story field and visitor list windows (the unit setting window
// is in unit_setting_wnd.h); the choice of a field lives in
// story_field_entry.h. Drawing comes with the windows.
// Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ui/framework/window_record.h"

class StoryFieldWindow : public WindowRecord {
public:
    void Reset() { *this = StoryFieldWindow{}; }
    bool pending = false;  // a request waits for its answer
    std::u16string title;
};

// A drawn window of the family as the handlers reach it: its open test,
// opener, closer and refresh are the window's own; the request flag stays
// with the state.
struct StoryWindowOps {
    bool (*isOpen)();
    void (*open)();
    void (*close)();
    void (*refresh)();
};
class StoryWindowLink {
public:
    explicit StoryWindowLink(const StoryWindowOps& ops) : ops_(&ops) {}
    bool IsOpen() const { return ops_->isOpen(); }
    void Open() { ops_->open(); }
    void Close() { ops_->close(); }
    void Refresh() { ops_->refresh(); }
    bool pending = false;  // a request waits for its answer

private:
    const StoryWindowOps* ops_;
};
extern const StoryWindowOps kStoryInfoWndOps;
extern const StoryWindowOps kStoryUnitWndOps;
extern const StoryWindowOps kStoryFieldWndOps;
extern const StoryWindowOps kStoryVisitorWndOps;
extern const StoryWindowOps kStoryOrderMenuOps;
extern const StoryWindowOps kStoryUnitMoveOps;

struct StoryFieldState {
    // The information window's countdown: the time last reported and the
    // tick it was reported at; time effects started on its time field.
    int32_t infoCountdownTime = 0;
    uint32_t infoCountdownTick = 0;
    int32_t infoTimeEffects = 0;
    std::u16string infoTimeText;  // the countdown as the window shows it
    uint32_t infoTimeColour = 0;
    bool infoFolded = false;
    bool anotherTalkActive = false;
    // The windows.
    StoryWindowLink info{kStoryInfoWndOps};            // `CStoryFieldInfoWnd`
    StoryWindowLink unit{kStoryUnitWndOps};            // `CStoryFieldUnitWnd`
    StoryWindowLink orderMenu{kStoryOrderMenuOps};     // the unit order menu
    StoryWindowLink unitMove{kStoryUnitMoveOps};       // `CUnitMoveWnd`
    StoryWindowLink visitorList{kStoryVisitorWndOps};  // `CStoryVisitorListWnd`
    StoryWindowLink storyField{kStoryFieldWndOps};     // `CStoryFieldWnd`
};
StoryFieldState& GetStoryFieldState();
void ResetStoryFieldState();
// The information window's refresh after a story field record: unfolded
// when folded, else its lists rebuilt; nothing while it is closed.
void RefreshStoryFieldInfo();
// The unit window: opened (or refreshed when open) while the story field
// state holds units; closed.
void OpenStoryFieldUnitWnd();
void CloseStoryFieldUnitWnd();
// The story field windows after a map change: on a story field map the
// information window opens (its countdown from the state's time) and the
// unit window with it; on any other map both close.
void OpenStoryFieldWindows(int32_t mapKind);
// Closes the information window: the state's time and the countdown end.
void CloseStoryFieldInfoWnd();
// The time effect on the information window's time line (a new time came).
void StartStoryFieldInfoTimeEffect();
// New field points: the open information window's points field shows them
// (folded or not; nothing else changes).
void ShowStoryFieldInfoPoints();
// A gimmick row came to a section: the open, unfolded window opens it.
void StoryFieldInfoRowAdded(int32_t section);
// Applies a room state record {kind, category, field id} to the entry state
// (story_field_entry.h); the story field window opens (or is activated)
// unless the room list or a room window is open.
void ApplyStoryFieldRoomState(uint32_t kind, uint32_t category, uint32_t fieldId);
