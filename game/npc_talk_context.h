#pragma once
// Which NPC portrait a talk's choice shows: the portrait group that game
// message 1514 put in force, else the group of the NPC whose event the
// player started last (its own id, the group its talk lines fall back to).
#include <cstdint>

// The talk context as a portrait group (-1 none).
int32_t GetTalkContext();
void SetEventNpcPortraitGroup(int32_t group);
int32_t GetEventNpcPortraitGroup();
// The session ends: no NPC is talked with and no portrait override is in force.
void ForgetNpcTalk();
