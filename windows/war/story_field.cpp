#include "windows/war/story_field.h"

#include "windows/war/story_field_rooms.h"

StoryFieldState& GetStoryFieldState() {
    static StoryFieldState state;
    return state;
}

void ResetStoryFieldState() { GetStoryFieldState() = StoryFieldState{}; }

void ApplyStoryFieldRoomState(uint32_t a, uint32_t b, uint32_t c, const std::u16string& title) {
    StoryFieldState& state = GetStoryFieldState();
    state.roomState = {a, b, c};
    const StoryFieldRoomWindows& rooms = GetStoryFieldRoomWindows();
    if (rooms.list.open || rooms.room.open) return;
    if (state.storyField.IsOpen()) {
        state.storyField.Refresh();
        return;
    }
    state.storyField.title = title;
    state.storyField.Open();
}
