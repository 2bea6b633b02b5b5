#include "windows/item/fusion_windows.h"

CFusionReleaseWnd& CFusionReleaseWnd::Instance() {
    static CFusionReleaseWnd window;
    return window;
}
