#include "windows/login/tutorial_guide.h"

#include "app/window_registry.h"

void CloseTutorialGuideWnd() { CloseGameWindow("TutorialGuideWnd"); }
