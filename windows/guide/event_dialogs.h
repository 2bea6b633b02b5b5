#pragma once
// What the server event's talk, choice and text input commands open: the
// shell's event world forwards the commands here.
#include <cstdint>

#include "game/server_events.h"
#include "windows/guide/choice_window.h"
#include "windows/guide/string_input_window.h"
#include "windows/guide/talk_window.h"

// The sound the choice window opens with.
inline constexpr int32_t kChoiceOpenSound = 2030;

// The talk record of an event's talk line.
TalkRecord TalkRecordOf(const ReservedMessage& line);
// Feeds a talk line to the open talk window (nothing without one).
void AddEventTalkLine(const ReservedMessage& line);
