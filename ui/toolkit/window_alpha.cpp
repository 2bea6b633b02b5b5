#include "ui/toolkit/window_alpha.h"

WindowAlphaValues& GetWindowAlphaValues() {
    static WindowAlphaValues values;
    return values;
}
