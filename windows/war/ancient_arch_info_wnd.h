#pragma once
// `CAncientArchInfoWnd`: the tool window of an ancient arch map. The caption
// is the capture's name, a time line counts the instance down, and three
// sections list the gimmicks of `CAncientArchInfoMng` with their kill and
// time additions, a locate button for those with minimap markers and a hint
// tooltip. Sections open and close with toggle buttons; the window stacks
// the open ones, collapses to its caption (icon 9) and is widened between
// its minimum and maximum width; the wheel scrolls a section. Its frame also
// drives the gimmick countdowns, their effects' expiry and the boss music.
// One global window; main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/client_list_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/war/window_time_effect.h"

class CAncientArchInfoWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 8600;
    static constexpr int32_t kToggleFirstId = 8601;
    static constexpr int32_t kBarFirstId = 8604;
    static constexpr int32_t kTipFirstKey = 8607;
    static constexpr int32_t kLocateFirstId = 8620;
    static constexpr int32_t kCollapseIcon = 9;

    static CAncientArchInfoWnd& Instance();
    ~CAncientArchInfoWnd() override;

    void Relayout();
    void RefreshRows(int32_t width);
    // Expands a collapsed window, else lays it out again (8109, 8113, 8114).
    void ExpandOrRelayout();
    void ToggleCollapse();
    // The flash over the time line when the server adds time (8112).
    void PlayTimeAddedEffect();
    bool TimeAddedEffectRunning() const { return timeEffect_.Running(); }
    // The seconds the time line counts down from, starting now.
    void SetTimeCopy(int32_t seconds, uint32_t nowMs);
    // The timer step of a frame at now (the remaining time, the low-time
    // warning, the countdowns, the boss music).
    void Timer(uint32_t nowMs);
    // Opens the section of a new gimmick (from the state's hook).
    void OnGimmickAdded(int32_t section);

    bool Collapsed() const { return collapsed_; }
    const std::u16string& TimeText() const { return timeText_; }
    uint32_t TimeColour() const { return timeValue_.textColour; }
    bool SectionShown(int32_t s) const { return header_[static_cast<size_t>(s)].IsVisible(); }
    bool ToggleEnabled(int32_t s) const { return toggle_[static_cast<size_t>(s)].IsEnabled(); }
    bool BarShown(int32_t s) const { return bar_[static_cast<size_t>(s)].IsVisible(); }
    const std::u16string RowText(int32_t s, int32_t r) const;
    uint32_t RowColour(int32_t s, int32_t r) const;
    bool LocateShown(int32_t s, int32_t r) const { return locate_[Index(s, r)].IsVisible(); }
    const vanta::CStatic& Row(int32_t s, int32_t r) const { return rows_[Index(s, r)]; }
    int32_t Width() const { return width_; }
    int32_t MinWidth() const { return minWidth_; }
    int32_t MaxWidth() const { return maxWidth_; }

    int32_t OnCreate() override;
    int32_t Update() override;
    void Draw() override;
    void OnClose() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnButtonIcon(int32_t icon) override;
    void OnSizing(int32_t* width, int32_t* height) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;

private:
    static size_t Index(int32_t s, int32_t r) { return static_cast<size_t>(s * 4 + r); }
    int32_t GetOpenMask() const;
    void FillRows(int32_t s, bool place, int32_t& rowTop);
    void HideRows(int32_t s);
    void Locate(int32_t s, int32_t r);
    void DrawBands();

    std::array<vanta::CPicBox, 3> header_;
    std::array<vanta::CButton, 3> toggle_;
    std::array<vanta::CStatic, 12> rows_;
    std::array<vanta::CButton, 12> locate_;
    std::array<vanta::CScrollBar, 3> bar_;
    vanta::CStatic timeLabel_, timeValue_;
    vanta::ImageRecord band_{};
    vanta::Rect tab_{}, rowTemplate_{}, barTemplate_{};
    int32_t sectionStep_ = 0, rowStep_ = 0;
    int32_t timeCopy_ = 0;
    uint32_t tick_ = 0;
    int32_t width_ = 0, height_ = 0, collapsedWidth_ = 0, collapsedHeight_ = 0;
    bool collapsed_ = false;
    int32_t minWidth_ = 0, maxWidth_ = 0, minHeight_ = 0;
    int32_t rowWidth_ = 0, barX_ = 0, barRight_ = 0;
    std::u16string timeText_;
    std::u16string tip_;
    WindowTimeEffect timeEffect_;
};

// Creates the window on an ancient arch map (kind 11) and destroys it on
// any other; called on every map change.
void UpdateAncientArchInfoWnd(int32_t mapKind);
void CloseAncientArchInfoWnd();
bool IsAncientArchInfoWndOpen();
// Registers the close-all entry and the state's hooks.
void RegisterAncientArchWindows();
