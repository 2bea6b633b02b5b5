#include "windows/minigame/another_capture.h"
