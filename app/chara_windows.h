#pragma once
// The windows the character manager feeds, as the shell has them: the
// furniture list refreshes when pieces come and go, the furniture setting
// window shows the placing furniture's height and placement values, and the
// bonus state window shows the timed items' remaining seconds.
void InstallCharaWindowHooks();
