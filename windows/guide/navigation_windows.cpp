#include "windows/guide/navigation_windows.h"

MissionData& GetMissionData() {
    static MissionData data;
    return data;
}

NavigationWindow& GetMissionListWnd() {
    static NavigationWindow window;
    return window;
}

void ResetNavigationWindows() {
    GetMissionData() = MissionData{};
    GetMissionListWnd() = NavigationWindow{};
}
