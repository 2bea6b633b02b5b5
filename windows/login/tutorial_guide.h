#pragma once
// The tutorial guide overlay. Its window is not built yet: the closer closes
// the window family of that name when one is registered.
void CloseTutorialGuideWnd();
