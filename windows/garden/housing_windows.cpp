#include "windows/garden/housing_windows.h"

CFlyGardenEquipWnd& CFlyGardenEquipWnd::Instance() {
    static CFlyGardenEquipWnd window;
    return window;
}

CFlyGardenWnd& CFlyGardenWnd::Instance() {
    static CFlyGardenWnd window;
    return window;
}

CMannequinMngWindow& CMannequinMngWindow::Instance() {
    static CMannequinMngWindow window;
    return window;
}

CMannequinWindow& CMannequinWindow::Instance() {
    static CMannequinWindow window;
    return window;
}

CMannequinExWindow& CMannequinExWindow::Instance() {
    static CMannequinExWindow window;
    return window;
}
