#pragma once
// The status transfer: until its end time the player holds the parameter
// values soul_status_param.csv gives a job class at the player's level,
// scaled by (1000 - rate) / 1000. `CHartTransStatusMng` keeps the active
// transfer and writes the remaining-time warnings; the status window
// (`CHartTransStatusWnd`) shows the 19 values of the own transfer (with the
// time left) or of a candidate against it (OK sends the choice); the HUD
// icon (`CHartTransIcon`) opens the own view or releases the transfer.
// Main thread only.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

class CMsgBox;

inline constexpr int32_t kHartTransParams = 19;
using HartTransBlock = std::array<int32_t, kHartTransParams>;

// The values of (job class, level); all zero without a record or a class.
HartTransBlock HartTransParamsOf(int32_t jobClass, int32_t level);
// A value as shown with a rate: value x (1000 - rate) / 1000, in 64 bits so
// that large table values do not overflow, and a tenth of that for
// parameters 17 and 18.
int32_t HartTransDisplayValue(int32_t param, int32_t value, int32_t rate);

struct HartTransValueText {
    std::u16string text;
    uint32_t colour = 0;
    bool colourSet = false;  // false: the label keeps its colour
};
// The own view: "+d" of the shown value, "+1" for a positive value shown as
// 0 or less, empty for a value of 0 or less.
HartTransValueText HartTransOwnText(int32_t param, int32_t value, int32_t rate);
// The candidate view against the active transfer.
HartTransValueText HartTransCandidateText(int32_t param, int32_t current, int32_t currentRate, int32_t candidate,
                                          int32_t candidateRate);

class CHartTransStatusMng {
public:
    static constexpr std::array<int32_t, 4> kWarnings{3600, 1800, 600, 300};
    static CHartTransStatusMng& Instance();

    // Stores the transfer; the warnings already passed are skipped.
    void Set(int32_t endTime, int32_t rate, int32_t jobClass, int32_t now, int32_t ownLevel, bool hasOwnPlayer);
    void ReloadParams(int32_t ownLevel, bool hasOwnPlayer);
    void Reset() { *this = CHartTransStatusMng{}; }
    // The next warning's text when it is due (the index then advances).
    std::optional<std::u16string> CheckTimeWarnings(int32_t now);

    HartTransBlock block{};
    int32_t endTime = 0;
    int32_t warningIndex = 0;
    int32_t rate = 0;
    int32_t jobClass = -1;
};

class CHartTransStatusWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 10550;
    static constexpr int32_t kOkId = 10553, kCancelId = 10554, kFirstParamId = 10555;
    static CHartTransStatusWnd& Instance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void OnClose() override;
    void Draw() override;
    int32_t Update() override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

    // -1: the view of the stored target (own below 0, else the candidate).
    void RefreshParams(int32_t view);
    void SetLayoutMode(int32_t mode);
    // The time text of the own view at that server time.
    static std::u16string TimeText(int32_t endTime, int32_t now);

    int32_t targetId = -1;
    int32_t jobClass = 0;
    int32_t rate = 0;
    int32_t layoutMode = 0;
    vanta::CStatic title;
    std::array<vanta::CStatic, kHartTransParams> labels;
    std::array<vanta::CStatic, kHartTransParams> values;
    vanta::CStatic timeText;
    vanta::CButton okButton, cancelButton;

private:
    int32_t heights_[2] = {0, 0};
    vanta::Rect lineRects_[2]{};
    vanta::ImageRecord lineImages_[2]{};
};

class CHartTransIcon : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 10500;
    static constexpr int32_t kShowCommand = 10501, kReleaseCommand = 10502, kConfirmAnswer = 10503;
    static CHartTransIcon& Instance();

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    int32_t Update() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    // A menu choice (10501 own view, 10502 release with a confirmation).
    void Choose(int32_t command);
    // The confirmation's answer.
    void Answer(int32_t answer);
    bool ConfirmOpen() const { return confirm_ != nullptr; }
    bool soundPending = false;

private:
    vanta::ImageRecord image_{};
    CMsgBox* confirm_ = nullptr;
};

void OpenHartTransStatusWnd(int32_t targetId, int32_t jobClass, int32_t rate);
void CloseHartTransStatusWnd();
bool IsHartTransStatusWndOpen();
void OpenHartTransIcon();
void CloseHartTransIcon();
bool IsHartTransIconOpen();
// The handlers of 8883 and 8885, after their checks.
void StartHartTrans(int32_t endTime, int32_t rate, int32_t jobClass);
void EndHartTrans(int32_t result);
void RegisterHartTransWindows();
