/*
 * Holds the single instances of the event navigation data and its two window states, created on
 * first use, and resets the three together to their defaults.
 */
#include "windows/guide/navigation_windows.h"

EventNavigation& EventNavigation::Instance() {
    static EventNavigation navigation;
    return navigation;
}

EventNaviWindow& GetEventNaviWnd() {
    static EventNaviWindow window;
    return window;
}

NavigationDataWindow& GetNavigationWnd() {
    static NavigationDataWindow window;
    return window;
}

void ResetNavigationWindows() {
    EventNavigation::Instance().Reset();
    GetEventNaviWnd() = EventNaviWindow{};
    GetNavigationWnd() = NavigationDataWindow{};
}
