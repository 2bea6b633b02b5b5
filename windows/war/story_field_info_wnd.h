#pragma once
// `CStoryFieldInfoWnd` ("UI_STORYFIELD_INFOWND", settings "StoryFieldInfo"):
// the story field's progress window. The caption is the field's name, a
// time line counts the field down (red in its last five minutes), the field
// points stand below it, and two sections list the gimmick rows of the story
// field state with their counts and times, each with a button that marks the
// gimmick on the minimap. Sections open and close with toggle buttons;
// section 0 grows with the window's height; the caption icon 9 folds the
// window to its caption. Its frame drives the story field's timers (row
// times, gimmick music, the expiry of timed gimmick effects). It sends
// nothing. One global window; main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "windows/war/window_time_effect.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_slider.h"

class CStoryFieldInfoWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 16400;
    static constexpr int32_t kToggleFirstId = 16401;
    static constexpr int32_t kTipFirstKey = 16403;
    static constexpr int32_t kRowButtonFirstId = 16423;
    static constexpr int32_t kFoldIcon = 9;
    static constexpr int32_t kSlots = 10;
    static constexpr int32_t kRowPitch = 16;

    static CStoryFieldInfoWnd& Instance();
    ~CStoryFieldInfoWnd() override;

    void RefreshLists();
    void RefreshRowTexts();
    void ToggleFold();
    void ShowFieldPoints();
    // The short flash on the time line when the server sets the time anew.
    void StartTimeEffect();
    // A row came to a section (from the state): its toggle shows open, the
    // lists are rebuilt and the section scrolls to its end.
    void OnRowAdded(int32_t section);
    // The countdown, the row timers, the music and the effects' expiry.
    void RunFrame(uint32_t nowMs);

    bool Folded() const;
    int32_t VisibleRows(int32_t section) const { return visibleRows_[Index(section)]; }
    bool SectionShown(int32_t s) const { return sections_[Index(s)].header.IsVisible(); }
    bool ToggleEnabled(int32_t s) const { return sections_[Index(s)].toggle.IsEnabled(); }
    bool BarShown(int32_t s) const { return sections_[Index(s)].bar.IsVisible(); }
    int32_t BarPosition(int32_t s) const { return sections_[Index(s)].bar.position; }
    std::u16string RowText(int32_t s, int32_t slot) const;
    uint32_t RowColour(int32_t s, int32_t slot) const;
    bool RowButtonShown(int32_t s, int32_t slot) const;
    std::u16string TimeText() const;
    uint32_t TimeColour() const { return timeValue_.textColour; }
    std::u16string PointText() const;
    bool TimeEffectRunning() const { return timeEffect_.Running(); }

    int32_t OnCreate() override;
    int32_t Update() override;
    void Draw() override;
    void OnClose() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnButtonIcon(int32_t icon) override;
    void OnSizing(int32_t* width, int32_t* height) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

private:
    struct Section {
        vanta::CTabCtrl header;
        std::array<vanta::CStatic, kSlots> rows;
        std::array<vanta::CButton, kSlots> buttons;
        vanta::CButton toggle;
        vanta::CScrollBar bar;
    };
    static size_t Index(int32_t s) { return static_cast<size_t>(s == 0 ? 0 : 1); }
    int32_t ToggleMask() const;
    void HideSection(int32_t s);
    void ScrollToEnd(int32_t s);
    void MarkRow(int32_t s, int32_t slot);
    std::u16string FieldName() const;

    std::array<Section, 2> sections_;
    vanta::CStatic timeLabel_, timeValue_, pointLabel_, pointValue_;
    vanta::ImageRecord line_{};
    std::array<int32_t, 2> visibleRows_{4, 4};
    // Layout values.
    int32_t sectionStep_ = 90, baseWidth_ = 0, baseHeight_ = 0, minWidth_ = 0, minHeight_ = 0;
    int32_t minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0, rowWidth_ = 0, subY_ = 0, sub_ = 0;
    vanta::Rect tab_{}, row_{}, bar_{};
    std::array<vanta::Rect, 2> toggleRects_{};
    std::array<vanta::Rect, 2> pointRects_{};
    WindowTimeEffect timeEffect_;
    std::u16string tip_;
};

// The handlers' side.
bool IsStoryFieldInfoWndOpen();
// Creates the window at its kept place (centred the first time), or
// unfolds it when it is open and folded.
void OpenStoryFieldInfoWnd();
void DestroyStoryFieldInfoWnd();
// Unfolds the window when it is folded, else rebuilds its lists.
void RefreshStoryFieldInfoWnd();
