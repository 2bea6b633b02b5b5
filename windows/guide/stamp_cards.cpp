#include "windows/guide/stamp_cards.h"

StampCardWindows& GetStampCardWindows() {
    static StampCardWindows windows;
    return windows;
}
