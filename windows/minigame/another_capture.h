#pragma once
// The another-world capture window and the talk window it replays into.
#include "windows/minigame/another_talk_wnd.h"
