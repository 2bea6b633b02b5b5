#pragma once
// The adventure window and adventure mode, as the desktop asks about them.
// This client has no adventure window yet: it is never shown and adventure
// mode never runs, so the desktop's buttons always act.

class CAdventureWnd {
public:
    // The adventure window is on screen.
    static bool IsShown() { return false; }
    // Adventure mode runs (the window may be hidden meanwhile).
    static bool IsActive() { return false; }
};
