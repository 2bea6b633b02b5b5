#pragma once
// Least versions of the character windows the server's messages open and
// refresh: the motion try window, the transmigration view and add windows,
// and the title list. Each keeps
// what it was given so that the handlers' effects can be seen.
#include <cstdint>
#include <string>
#include <vector>

class CCamera;

class CMotionTryWindow {
public:
    static CMotionTryWindow& Instance();
    void Reset() { *this = CMotionTryWindow{}; }
    void Open(uint32_t motion, const std::u16string& title);
    void Close() { open = false; }

    bool open = false;
    bool busy = false;  // a try was sent and waits for its answer
    uint32_t motion = 0;
    std::u16string title;
};

class CTransMigrationViewWnd {
public:
    static CTransMigrationViewWnd& Instance();
    // The camera of its preview (window character 320006).
    static CCamera& GetPreviewCamera();
    void Reset() { *this = CTransMigrationViewWnd{}; }
    void Open(const char* layout, int32_t level);
    void Refresh() {
        if (open) ++refreshes;
    }

    bool open = false;
    std::string layout;
    int32_t level = 0;
    std::vector<uint8_t> rewards;
    int32_t refreshes = 0;
};

// A window the handlers only refresh while it is open.
struct RefreshedWindow {
    bool open = false;
    int32_t refreshes = 0;
    void Refresh() {
        if (open) ++refreshes;
    }
};

RefreshedWindow& GetTransMigrationAddWnd();



