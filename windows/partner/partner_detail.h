#pragma once
// The partner windows as the item messages reach them: the partner detail
// window's refresh after an item change, and the partner information and
// setting windows' refresh after a change of the worn partner. Least
// version: the refreshes are counted until the windows are built. Main
// thread only.
#include <cstdint>

void RefreshPartnerDetailWnd();
int32_t GetPartnerDetailRefreshes();
// The partner information and the partner setting windows.
void RefreshPartnerWindows();
int32_t GetPartnerWindowRefreshes();
void ResetPartnerDetailRecords();
