#pragma once
// Music requests to the shell's sound task (tag "PELD", id 10, under the
// root task), which owns the streamed music and serialises its changes
// through task messages (message 0x8000, a = the request).
#include <cstdint>

constexpr int32_t kSoundTaskId = 10;
constexpr int32_t kSoundTaskMessage = 0x8000;
constexpr int32_t kSoundMsgPlayBgm = 1170;
constexpr int32_t kSoundMsgRestartBgm = 1171;

// Asks the sound task for music n (nothing without the task); a request for
// the music already playing changes nothing.
void PlayBgm(int32_t number);
// Plays the current music again from its start, without a fade-in.
void RestartBgm();
