#pragma once
// Chat commands the client runs itself ("/ui_main" and the others that the
// windows register), the skill use rule of the shortcuts, and the chat
// command runner. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

// Registers (or with a null action removes) a local command, matched exactly.
void RegisterSlashCommand(const std::u16string& command, std::function<void()> action);
// Runs the line's local command; false when the line is none.
bool DispatchSlashCommand(const std::u16string& line);
// A local command runs locally; any other non-empty text is sent as a chat line.
int32_t RunChatCommand(const std::u16string& line);

// Checks and starts the own player's use of a skill at a level; false when
// the player may not use it now.
bool TryUseSkill(int32_t skillId, int32_t level);
