#pragma once
// Least versions of the character windows the server's messages open and
// refresh: the motion try window, the transmigration view and add windows,
// the equipment and skill windows' refreshes and the title list. Each keeps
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

// The equipment window (least version): its refreshes and the picture its
// pet place (icon 12) shows while the own pet of race 14 is out.
class CEquipWindow : public RefreshedWindow {
public:
    static constexpr const char* kPetPlacePicture = "10000002p.tga";
    static CEquipWindow& Instance();
    void Reset() { *this = CEquipWindow{}; }
    // Shows the pet place's picture, or clears it.
    void SetPetPlacePicture(bool show) { petPlacePicture_ = show ? kPetPlacePicture : ""; }
    const std::string& GetPetPlacePicture() const { return petPlacePicture_; }

private:
    std::string petPlacePicture_;
};
// The equipment window: its slot states and item icons updated for all slots.
RefreshedWindow& GetEquipWindow();
// The skill window with the shortcut bar's skills and layout.
RefreshedWindow& GetSkillWindow();

// The character title windows' list (least version).
struct TitleListWindow {
    bool running = false;  // a list request runs
    uint32_t value = 0;
    std::vector<uint64_t> entries;
    int32_t refreshes = 0;
};
TitleListWindow& GetTitleListWindow();
