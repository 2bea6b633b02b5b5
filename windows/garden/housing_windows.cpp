/*
 * Holds one instance of each mannequin window, built on the first Instance() call and shared by
 * all callers.
 */
#include "windows/garden/housing_windows.h"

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
