#pragma once
// The permanent in-game tasks under the root task: the sound task, which
// owns the music and serialises music changes through task messages, and
// the two weather tasks; and the loader of a map's scene scripts.
#include <cstdint>
#include <string>

#include "core/task/task.h"

constexpr int32_t kSoundTaskId = 10;
constexpr int32_t kWeatherTaskId = 23;   // manager B
constexpr int32_t kWeatherTask2Id = 28;  // manager A

// Task message numbers of the sound task (message 0x8000, a = the request).
constexpr int32_t kSoundMsgPlayBgm = 1170;
constexpr int32_t kSoundMsgRestartBgm = 1171;

TaskNode* CreateSoundTask(TaskNode* parent);
// The two weather tasks (23 and 28).
void CreateWeatherTasks(TaskNode* parent);

// The sound directory: the base directory followed by "\data/sound".
const std::string& GetSoundDirectory();

// Asks the sound task for music n (nothing without the task); a request for
// the music already playing changes nothing.
void PlayBgm(int32_t number);
// Plays the current music again from its start, without a fade-in.
void RestartBgm();
// Stops the streamed music at once.
void StopBgm();

// The special music: one sound played through the UI sound-effect player
// while the streamed music pauses (GameStateFlags bit 0x10 while it plays).
void PlaySpecialBgm(int32_t number);
void StopSpecialBgm();
bool IsSpecialBgmFinished();

// Hands the scene-script list the services its objects use: the effect
// manager, the ground grid, the character model loader and the navigation
// mesh.
void InstallSceneScriptServices();
// Reads the named scene script from the scene-script archive (109) under the
// Load and Container locks, builds it into a new root of the script list and
// starts it at the game clock's whole seconds. 0 for a null name, a missing
// file or a text that is no script (its empty root stays in the list until
// the list is cleared); 1 when the script started.
int32_t LoadMapSceneScript(const char* name);

// The shell's instances of the long-attack gauge and the furniture sprite.
class CLongAtkGauge& GetLongAtkGauge();
class CNotSetFurnitureSprt& GetNotSetFurnitureSprt();
