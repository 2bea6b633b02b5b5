#include "windows/minigame/another_world.h"

TalewindPage* TalewindBook::FindPage(uint16_t id) {
    for (TalewindPage& page : pages) {
        if (page.id == id) return &page;
    }
    return nullptr;
}

TalewindBook& GetTalewindBook() {
    static TalewindBook book;
    return book;
}

uint64_t& TalewindPoints() {
    static uint64_t points = 0;
    return points;
}

AnotherWindow& GetAnotherTalewindWnd() {
    static AnotherWindow window;
    return window;
}

AnotherWindow& GetAnotherTalewindMiniWnd() {
    static AnotherWindow window;
    return window;
}

AnotherWindow& GetAnotherDistributeWnd() {
    static AnotherWindow window;
    return window;
}

void ResetAnotherWorld() {
    GetTalewindBook() = TalewindBook{};
    TalewindPoints() = 0;
    GetAnotherTalewindWnd() = AnotherWindow{};
    GetAnotherTalewindMiniWnd() = AnotherWindow{};
    GetAnotherDistributeWnd() = AnotherWindow{};
}
