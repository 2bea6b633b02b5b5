#pragma once
// The small item windows that follow a changed or removed item (the timed-item
// confirmation is item_use_msg_wnd.h; the fishing bait window is
// windows/castle/fish_bait_wnd.h). Main thread only.

#include "windows/item/item_use_msg_wnd.h"

void ResetItemChangeWindows();
