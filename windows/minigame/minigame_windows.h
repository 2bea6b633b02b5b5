#pragma once
// The minigame room list window and the minigame option table, as far as
// the lobby's minigame messages drive them, and the seat balloons.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "windows/social/room_windows.h"

struct MiniGameRoomListEntry {
    int32_t roomId = 0;
    int32_t capacity = 0;
    int32_t members = 0;
    int32_t fourth = 0;
    uint8_t flag1 = 0;
    uint8_t flag2 = 0;
    uint32_t value = 0;
    std::u16string owner;
    std::u16string title;
    std::u16string text;
};

class MiniGameRoomListWnd : public RoomList<MiniGameRoomListEntry> {
public:
    static MiniGameRoomListWnd& GetInstance();
    // The kind of list the window shows (and asks for).
    uint8_t currentKind = 0;
};

// Per minigame kind: the value of the row whose first column is the key.
class MiniGameOptionTable {
public:
    static MiniGameOptionTable& GetInstance();
    void Set(int32_t kind, int32_t key, int32_t value) { rows_[{kind, key}] = value; }
    // The value, or 0 without a row.
    int32_t Lookup(int32_t kind, int32_t key) const;
    void Clear() { rows_.clear(); }

private:
    std::map<std::pair<int32_t, int32_t>, int32_t> rows_;
};

// A minigame chat line shown as a balloon over the speaker's seat at the
// card table.
void ShowMiniGameSeatBalloon(const std::u16string& name, const std::u16string& text);
