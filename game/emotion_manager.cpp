#include "game/emotion_manager.h"

#include <algorithm>

#include "game/slash_commands.h"
#include "session/game_send.h"

CEmotionManager& CEmotionManager::Instance() {
    static CEmotionManager manager;
    return manager;
}

const EmotionEntry* CEmotionManager::Find(int32_t id) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const EmotionEntry& e) { return e.id == id; });
    return it == entries_.end() ? nullptr : &*it;
}

bool CEmotionManager::IsEmotionOwned(int32_t id) const {
    const EmotionEntry* e = Find(id);
    return e && e->owned;
}

bool CEmotionManager::IsActionOwned(int32_t id) const { return IsEmotionOwned(id); }

void CEmotionManager::SwapEmotions(int32_t a, int32_t b) {
    auto find = [this](int32_t id) {
        return std::find_if(entries_.begin(), entries_.end(), [id](const EmotionEntry& e) { return e.id == id; });
    };
    auto x = find(a), y = find(b);
    if (x != entries_.end() && y != entries_.end()) std::iter_swap(x, y);
}

bool CEmotionManager::Perform(int32_t id) {
    const EmotionEntry* e = Find(id);
    if (!e || !e->owned || e->command.empty()) return false;
    if (DispatchSlashCommand(e->command)) return true;
    return SendChat(e->command.c_str()) == 0;
}
