#pragma once
// The permanent in-game tasks under the root task: the sound task, which
// owns the music and serialises music changes through task messages, and
// the two weather tasks; and the loader of a map's scene scripts.
#include <cstdint>
#include <string>

#include "core/task/task.h"
#include "game/efi_sprites.h"     // GetLongAtkGauge, GetNotSetFurnitureSprt
#include "media/bgm_requests.h"  // the sound task's id and messages, PlayBgm, RestartBgm

constexpr int32_t kWeatherTaskId = 23;   // manager B
constexpr int32_t kWeatherTask2Id = 28;  // manager A

TaskNode* CreateSoundTask(TaskNode* parent);
// The two weather tasks (23 and 28).
void CreateWeatherTasks(TaskNode* parent);

// The sound directory: the base directory followed by "\data/sound".
const std::string& GetSoundDirectory();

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
