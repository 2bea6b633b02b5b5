#include "windows/minigame/minigame_windows.h"

#include "windows/minigame/card_game_state.h"

MiniGameRoomListWnd& MiniGameRoomListWnd::GetInstance() {
    static MiniGameRoomListWnd wnd;
    return wnd;
}

MiniGameOptionTable& MiniGameOptionTable::GetInstance() {
    static MiniGameOptionTable table;
    return table;
}

int32_t MiniGameOptionTable::Lookup(int32_t kind, int32_t key) const {
    const auto it = rows_.find({kind, key});
    return it != rows_.end() ? it->second : 0;
}

CardGameWindows& GetCardGameWindows() {
    static CardGameWindows windows;
    return windows;
}

void CloseMiniGameWindows() {
    CardGameWindows& w = GetCardGameWindows();
    w.gameOpen = false;
    w.closeCheckOpen = false;
    CloseTimeCountWindow();
    ++w.closeCalls;
}

void ShowMiniGameSeatBalloon(const std::u16string& name, const std::u16string& text) {
    CardGameWindows& w = GetCardGameWindows();
    w.lastSeatBalloon = {name, text};
    ++w.seatBalloons;
}
