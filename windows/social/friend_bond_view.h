#pragma once
// The friend window's bond tab as the bond handlers reach it: whenever the
// own bond list changes, the tab is enabled while the own player is in a
// bond (its bond value), else disabled with the window going back to the
// friends tab, and the tab shows the list again. Nothing while the window
// is closed.
void RefreshFriendBondView();
