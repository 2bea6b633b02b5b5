#pragma once
// Chat slash commands: a line that starts with "/" runs one command of the
// fixed table of 64 names, or, when its first word is no command, is tried
// as an emotion, motion, wait-motion, partner-motion and special-motion
// command name. Commands that act on windows run the step their window
// family or the interface registers; the others act here. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/skill_use.h"

// The table's command names in order.
const std::vector<std::u16string>& SlashCommandNames();

// Registers (or with a null action removes) the window step of a table
// command; the step gets the words after the command. False for a name the
// table lacks.
using SlashAction = std::function<void(const std::vector<std::u16string>& words)>;
bool RegisterSlashAction(const std::u16string& name, SlashAction action);
bool RegisterSlashCommand(const std::u16string& name, std::function<void()> action);

// True when a command, emotion or motion matched.
bool DispatchSlashCommand(const std::u16string& line);
// The chat line's runner: a matched command runs; any other non-empty text
// is sent as a chat line.
int32_t RunChatCommand(const std::u16string& line);

// The words after the command (single spaces apart) and a word as a decimal
// number (0 when it is none).
std::vector<std::u16string> SlashWords(const std::u16string& line);
int32_t SlashNumber(const std::u16string& word);

// Flips the own player's run flag.
void ToggleWalkRun();

// What the commands read and change outside the settings and the item
// manager; the shell and the character code install them.
struct SlashHooks {
    std::function<bool()> hasOwnPlayer;
    std::function<int32_t()> playerDirection;                       // degrees
    std::function<void(int32_t degrees)> turnPlayer;                // and its position report
    std::function<bool()> toggleRun;                                // true when the player now runs
    std::function<std::u16string()> mapName;
    std::function<std::pair<int32_t, int32_t>()> playerCell;
    std::function<void(int32_t type)> setShadowType;
    std::function<void(int32_t mode)> setOutlineMode;
    std::function<int32_t()> cameraMode;
    std::function<void(bool on)> setSatelliteView;
    std::function<void(bool on)> setCameraHit;
    std::function<void()> reapplyCamera;
    std::function<bool()> partnerWindowsRefused;                    // the player state that refuses them
    std::function<bool(int32_t index)> partnerHasMotion;
    std::function<bool()> channelFeatureAllowed;
    std::function<int32_t(const std::u16string& name, int32_t level)> findSkill;  // -1 when none
    std::function<bool(int32_t skill, int32_t level)> skillAllowed;
    std::function<std::pair<size_t, size_t>(const std::u16string& title, const std::u16string& text)> chatRoomFit;
    std::function<std::pair<std::u16string, std::u16string>()> chatRoom;  // title, text
    // Sends.
    std::function<int32_t(int32_t motion, int32_t loop)> playMotion;       // 4635
    std::function<int32_t()> skillAction5050;
    std::function<int32_t(int32_t index)> partnerMotion;                  // 8609
    std::function<int32_t(uint32_t serial, int32_t mode)> simpleAi;        // 8576
    std::function<int32_t(const std::u16string& title, const std::u16string& text)> chatRoomUpdate;  // 302
    std::function<int32_t(int32_t skill, int32_t level)> useSkill;  // TryUseSkill
    std::function<int32_t(const std::u16string& line)> chat;              // 1000
};
SlashHooks& GetSlashHooks();
// The session's senders and the character manager's state.
SlashHooks DefaultSlashHooks();
