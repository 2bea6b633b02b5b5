#pragma once
// The minigame room list window, the minigame option table and the card-game
// windows, as far as the lobby's minigame messages drive them.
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

// The card-game window and its companions (close check, time count).
struct CardGameWindows {
    bool gameOpen = false;
    bool closeCheckOpen = false;
    // The card-game window's flags (0x40 and 0x80 mark a pending choice of
    // its buttons).
    uint32_t gameFlags = 0;
    int32_t closeCalls = 0;
    // Seat balloons shown: (name, text).
    std::pair<std::u16string, std::u16string> lastSeatBalloon;
    int32_t seatBalloons = 0;
};
CardGameWindows& GetCardGameWindows();
void CloseMiniGameWindows();
// A speech bubble at the seat of the named player.
void ShowMiniGameSeatBalloon(const std::u16string& name, const std::u16string& text);
