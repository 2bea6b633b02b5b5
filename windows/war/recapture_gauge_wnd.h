#pragma once
// The recapture gauge windows: how far each contested map of a recapture
// war has been taken back. The large `CRecaptureGaugeWnd` shows the map the
// player stands on with a big gauge and the other three maps below it; the
// small `CRecaptureGaugeMiniWnd` shows one row per map. One of them is open
// at a time: the caption icon 9 switches (not in pass-through mode), and the
// shared state (war_gauge_windows.h) remembers which was shown last and its
// pass-through state. Both keep their place under "RecaptureGaugeWin". The
// maps come from the war order data (war_orders.h). They send nothing. Main
// thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

inline constexpr int32_t kRecaptureGaugeId = 10800;
inline constexpr uint32_t kRecaptureOwnColour = 0xFF0088FF;
inline constexpr uint32_t kRecaptureOtherColour = 0xFF9E0E0E;

// A gauge's bar: its width in a rectangle of `width` pixels and whether the
// full sprite draws it (above 99 percent); a width of 0 or less draws none.
struct RecaptureBar {
    int32_t width = 0;
    bool full = false;
};
RecaptureBar RecaptureGaugeBar(int32_t width, int32_t percent);

// The maps after the current one, in index order and skipping it; at most
// three (the rows the windows have for them).
std::vector<int32_t> RecaptureOtherMaps();

// The caption at nowMs: the war order timer's minutes left, its last minute,
// or the plain title when no timer runs.
std::u16string RecaptureGaugeTitle(bool large, uint32_t nowMs);

// One row of names: the map's name and colour (empty for no map).
struct RecaptureName {
    std::u16string text;
    uint32_t colour = kRecaptureOwnColour;
};
// The names the windows show: the current map first, then (four-map mode)
// the other maps, coloured by their owners.
std::vector<RecaptureName> RecaptureGaugeNames();

class CRecaptureGaugeWndBase : public CCtrlDialog {
public:
    static constexpr int32_t kSwitchIcon = 9;
    ~CRecaptureGaugeWndBase() override;

    void SetGaugeMapNames();
    // For the tests: a name static's text and colour.
    std::u16string NameText(size_t i) const;
    uint32_t NameColour(size_t i) const;
    size_t NameCount() const { return nameCount_; }

    void OnClose() override;

protected:
    void DrawGauge(const vanta::Rect& rect, int32_t percent, int32_t partial, int32_t full, int32_t cover,
                   bool bar) const;
    void DrawTitle(bool large);
    void CreateNames(const vanta::Rect& first, int32_t step, size_t count, bool firstCentred);
    void DrawSprite(int32_t id, int32_t left, int32_t top, int32_t right, int32_t bottom) const;

    std::array<vanta::CStatic, 4> names_;
    size_t nameCount_ = 0;
    std::u16string title_;
    bool keepPlace_ = true;
};

class CRecaptureGaugeWnd : public CRecaptureGaugeWndBase {
public:
    static CRecaptureGaugeWnd& Instance();

    void Draw() override;
    int32_t OnButtonIcon(int32_t type) override;
    int32_t OnCreate() override;

private:
    vanta::Rect gauge_{}, subGauge_{}, subFrame_{}, subLine_{};
    int32_t subGaugeStep_ = 0, subLineStep_ = 0;
};

class CRecaptureGaugeMiniWnd : public CRecaptureGaugeWndBase {
public:
    static constexpr int32_t kTipFirstKey = 10801;
    static CRecaptureGaugeMiniWnd& Instance();

    void Draw() override;
    int32_t OnButtonIcon(int32_t type) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t OnCreate() override;

private:
    vanta::Rect gauge_{};
    int32_t gaugeStep_ = 0;
    std::u16string tip_;
};

void OpenRecaptureGaugeWnd();
void OpenRecaptureGaugeMiniWnd();
void CloseRecaptureGaugeWnd();
void CloseRecaptureGaugeMiniWnd();
bool IsRecaptureGaugeWndOpen();
bool IsRecaptureGaugeMiniWndOpen();
// The open gauge window (the small one first) shows the maps' names again.
void RefreshRecaptureGaugeNames();
