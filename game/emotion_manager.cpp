#include "game/emotion_manager.h"

#include <algorithm>

#include "core/text/text_table.h"
#include "game/slash_commands.h"
#include "core/text/text_arguments.h"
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

namespace {

// Command and display names hold at most 31 characters.
constexpr size_t kCommandNameChars = 31;

std::u16string CommandName(std::u16string text) {
    if (text.size() > kCommandNameChars) text.resize(kCommandNameChars);
    return text;
}

std::u16string NumberedText(const char* key, int32_t number) {
    return FillTextArguments(LookupTextF("%s", key), {TextArgument::Number(number)}, kCommandNameChars);
}

bool IsTextNamedCommand(int32_t id) {
    return (id >= kPartnerMotionFirstId && id < kPartnerMotionFirstId + kPartnerMotions) ||
           (id >= kSpecialMotionFirstId && id < kSpecialMotionFirstId + kSpecialMotions);
}

}  // namespace

void CEmotionManager::RebuildCommandList() {
    std::erase_if(entries_, [](const EmotionEntry& e) { return IsTextNamedCommand(e.id); });
    for (int32_t n = 1; n <= kPartnerMotions; ++n) {
        entries_.push_back(EmotionEntry{kPartnerMotionFirstId + n - 1, kEmotionKindAction,
                                        CommandName(NumberedText("GAME_PARTNERMOTION_CMD1", n)),
                                        CommandName(NumberedText("GAME_PARTNERMOTION_CMD", n)), true, true});
    }
    constexpr const char* kSpecial[kSpecialMotions][2] = {{"GAME_OTPMOTION0_CMD", "GAME_OTPMOTION0_CMD1"},
                                                          {"GAME_OTPMOTION1_CMD", "GAME_OTPMOTION1_CMD1"}};
    for (int32_t i = 0; i < kSpecialMotions; ++i) {
        entries_.push_back(EmotionEntry{kSpecialMotionFirstId + i, kEmotionKindAction,
                                        CommandName(LookupTextF("%s", kSpecial[i][0])),
                                        CommandName(LookupTextF("%s", kSpecial[i][1])), true, true});
    }
}
