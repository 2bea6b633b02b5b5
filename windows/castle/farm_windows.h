#pragma once
// The farm's and the fishing spots' windows as their messages reach them:
// sowing, crop information and crop list, the farm and fish guide books,
// the bait window and the fish ranking (each in its own header). Main
// thread only.
#include "windows/castle/crop_info_wnd.h"
#include "windows/castle/farm_guide_book_wnd.h"
#include "windows/castle/fish_bait_wnd.h"
#include "windows/castle/fish_guide_book_wnd.h"
#include "windows/castle/fish_ranking_wnd.h"
#include "windows/castle/sow_seed_wnd.h"

// The harvest box is in windows/golem/golem_warehouse.h, the golem warehouse's twin.

// The farm and fishing windows' actions, close-all entries, the bed's click
// and the window menu's farm entry.
void RegisterFarmWindows();
