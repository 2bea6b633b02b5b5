#include "game/slash_commands.h"

#include <map>

#include "chara/chara_manager.h"
#include "game/player_actions.h"
#include "session/game_send.h"

namespace {

std::map<std::u16string, std::function<void()>>& Commands() {
    static std::map<std::u16string, std::function<void()>> commands;
    return commands;
}

}  // namespace

void RegisterSlashCommand(const std::u16string& command, std::function<void()> action) {
    if (action) {
        Commands()[command] = std::move(action);
    } else {
        Commands().erase(command);
    }
}

bool DispatchSlashCommand(const std::u16string& line) {
    auto it = Commands().find(line);
    if (it == Commands().end()) return false;
    it->second();
    return true;
}

int32_t RunChatCommand(const std::u16string& line) {
    if (DispatchSlashCommand(line)) return 0;
    if (line.empty()) return -1;
    return SendChat(line.c_str());
}

bool TryUseSkill(int32_t skillId, int32_t level) {
    const CCharacter* player = CCharaMngForCli::GetMyPlayer();
    if (!CanMyPlayerUseSkill(player, skillId)) return false;
    return SendSkillUse(skillId, static_cast<int32_t>(GetCurrentAttackTarget()), level, 0, 0) == 0;
}
