#pragma once
// The tutorial guide: a transparent overlay over the whole screen that shows
// the keys, mouse buttons, wheel turns and drags the server asks for as a
// row of key pictures joined by plus signs, and markers (arrows, frames and
// symbols) at screen positions. CTutorialMng holds the requested inputs and
// decides when all are made in one frame; the guide then tells the server.
// While inputs are requested the chat line takes no input.
#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine3d/texture.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/frame.h"

// Input codes beside the virtual keys (1, 2 and 4 are the mouse buttons).
constexpr int32_t kTutorialWheelUp = 150;     // wheel total at least +600
constexpr int32_t kTutorialWheelDown = 151;   // at most -600
constexpr int32_t kTutorialWheelEither = 152; // at least 600 either way
constexpr int32_t kTutorialGuideWndId = 3584;

class CTutorialMng {
public:
    static CTutorialMng& Instance();

    // Marks every input satisfied or not in this frame; true only when the
    // manager is active, inputs are requested and all are satisfied.
    bool CheckInputs();
    bool HasMouseButtonInput() const;

    std::vector<std::pair<int32_t, int32_t>> inputs;  // {code, satisfied}
    int32_t active = 1;
    int32_t mouseDrag = 0;
    int32_t wheelTotal = 0;
};

struct TutorialMarker {
    int32_t kind = 0;  // 0 arrow, 1 frame, 2..4 symbols
    int32_t x = 0, y = 0;
    int32_t a = 0, b = 0;
    float angle = 0;
};

class CTutorialGuideWnd : public CCtrlDialog {
public:
    static CTutorialGuideWnd& Instance();
    ~CTutorialGuideWnd() override;

    int32_t OnCreate() override;
    int32_t Update() override;
    void Draw() override;
    void DrawAlt() override { Draw(); }
    void OnClose() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    // Device loss and restore.
    void ReleaseTextures();
    void RestoreTextures();

    // Where each picture went in the last Draw (for the key row: one entry
    // per requested input, the key picture's rectangle and whether it was lit).
    struct DrawnKey {
        int32_t code = 0;
        vanta::Rect rect{};
        bool lit = false;
        bool drag = false;
    };
    std::vector<DrawnKey> drawnKeys;
    std::vector<vanta::Rect> drawnPlus;

    int32_t rowX = 0, rowY = 0;
    int32_t dragSatisfied = 0;
    double dragTime = 0;
    double dragIdle = 0;
    int32_t reloadTextures = 0;
    double completionTimer = 0;
    int32_t wheelTotal = 0;
    double wheelIdle = 0;
    std::map<int32_t, TutorialMarker> markers;

private:
    void LoadPlusAndDrag();
    void LoadKey(int32_t code);
    void DrawMarkers();
    void DrawKeyRow();

    std::array<dxMHTexCache, 256> keys_;
    std::array<dxMHTexCache, 256> keysLit_;
    dxMHTexCache plus_, plusLit_, drag_, dragLit_;
    vanta::FrameImageSet frame_{};
    std::array<vanta::ImageRecord, 3> symbols_{};
    vanta::ImageRecord arrow_{};
};

void OpenTutorialGuideWnd();
void CloseTutorialGuideWnd();
bool IsTutorialGuideWndOpen();
void SetTutorialKeyRowPosition(int32_t x, int32_t y);
void AddTutorialKey(int32_t code);
void AddTutorialMarker(int32_t id, int32_t kind, int32_t x, int32_t y, int32_t a, int32_t b);
void RemoveTutorialMarker(int32_t id);
// The server's requests (messages 1554 and 1556, or their event commands):
// the guide opens with the row at (x, y), the drag flag and the codes; a
// marker is added, or removed when show is 0.
void RequestTutorialInputs(int32_t x, int32_t y, int32_t mouseDrag, const std::vector<int32_t>& codes);
void RequestTutorialMarker(int32_t show, int32_t id, int32_t kind, int32_t x, int32_t y, int32_t a, int32_t b);
// Mouse messages the desktop passes on while the guide exists.
void PassMouseToTutorialGuide(uint32_t message, uint64_t wParam);
// Registers the guide with the shell (close-all, device loss, the desktop's
// mouse messages).
void RegisterTutorialGuide();
