/*
 * Provides two shared objects, each built on first use, and a table lookup that never inserts a
 * row for a missing key.
 */
#include "windows/minigame/minigame_windows.h"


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

