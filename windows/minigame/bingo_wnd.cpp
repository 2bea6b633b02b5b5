#include "windows/minigame/bingo_wnd.h"

CBingoWnd& CBingoWnd::Instance() {
    static CBingoWnd window;
    return window;
}
