#pragma once
// The partner's simple AI setting window `CSimpleAISettingWnd`: the five AI
// types of the partner worn in equipment place 18 as picture buttons, the
// current one shown pressed. A press of another type asks the server for it
// (8576) and waits for the answer (8577) before it takes another; the fold
// button opens the descriptions of the first four types below the buttons;
// the caption's help icon asks for the custom AI data (8578), whose answer
// opens the custom AI window. Position and whether it was open are kept in
// the settings under "SimpleAISetWin". One global window; main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"

inline constexpr int32_t kSimpleAIWndId = 10100;
inline constexpr int32_t kSimpleAIExpandId = 10101;
inline constexpr int32_t kSimpleAIFirstTypeId = 10102;
inline constexpr int32_t kSimpleAIDetailBarId = 10107;
inline constexpr int32_t kSimpleAITypes = 5;
inline constexpr int32_t kSimpleAIDetailTypes = 4;
inline constexpr int32_t kSimpleAIWidth = 271;

// The description of a type as shown in a box of `lines` text lines: "$R"
// marks break it; in a box of one to three lines a marked piece longer than
// 32 characters also breaks every 32 characters (the text after the last
// mark is left whole); no lines at all leave nothing.
std::u16string SimpleAIDetailText(const std::u16string& text, int32_t lines);

// A type button: its tooltip region is the button itself, keyed by its id.
class CSimpleAIButton : public vanta::CButton {
public:
    int32_t Create(uint32_t style, const vanta::Rect& rect, vanta::CCtrlBase* parent, int32_t id);
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
};

class CSimpleAISettingWnd : public CCtrlDialog {
public:
    static CSimpleAISettingWnd& Instance();
    ~CSimpleAISettingWnd() override;

    bool IsOpen() const { return IsCreated() != 0; }
    // Closed, and nothing remembered of the partner or the position (tests, logout).
    void Reset();

    int32_t OnCreate() override;
    void Draw() override;
    int32_t Update() override;
    void OnClose() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnButtonIcon(int32_t type) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

    void RefreshButtons();
    void ToggleDetails();

    // What the partner messages tell it. The partner record changed (8570,
    // 8596): the open window takes its type and first-AI flag again.
    void TakePartnerRecord();
    // The server changed the type (8577 without failure).
    void TakeType(int32_t type);
    // The answer to a change arrived, whatever it said.
    void EndRequest() { requestPending_ = false; }

    // What the tests and the gallery read.
    int32_t CurrentType() const { return currentType_; }
    bool RequestPending() const { return requestPending_; }
    bool FifthTypeAllowed() const { return fifthTypeAllowed_; }
    bool Expanded() const { return expanded_; }
    int32_t ItemId() const { return itemId_; }
    int32_t CollapsedHeight() const { return collapsedHeight_; }
    int32_t ExpandedHeight() const { return expandedHeight_; }
    CSimpleAIButton& TypeButton(int32_t k) { return typeButtons_[static_cast<size_t>(k)]; }
    vanta::CButton& ExpandButton() { return expandButton_; }
    vanta::CStatic& TypeLabel(int32_t t) { return typeLabels_[static_cast<size_t>(t)]; }
    vanta::CStatic& DetailText(int32_t t) { return detailTexts_[static_cast<size_t>(t)]; }
    vanta::CScrollBar& DetailBar(int32_t t) { return detailBars_[static_cast<size_t>(t)]; }
    const std::u16string& DetailString(int32_t t) const { return detailStrings_[static_cast<size_t>(t)]; }

private:
    void CreateControls();
    void ShowDetails(bool shown);
    void BuildDetail(int32_t t);
    void ScrollDetailsWithWheel();

    std::array<CSimpleAIButton, kSimpleAITypes> typeButtons_;
    vanta::CButton expandButton_;
    std::array<vanta::CStatic, kSimpleAIDetailTypes> typeLabels_;
    std::array<vanta::CStatic, kSimpleAIDetailTypes> detailTexts_;
    std::array<vanta::CScrollBar, kSimpleAIDetailTypes> detailBars_;
    std::array<std::u16string, kSimpleAIDetailTypes> detailStrings_;
    int32_t collapsedHeight_ = 0;
    int32_t expandedHeight_ = 0;
    bool expanded_ = false;
    int32_t itemId_ = -1;
    int32_t currentType_ = 0;
    bool requestPending_ = false;
    bool fifthTypeAllowed_ = false;
    std::u16string tip_;
};

// "/ui_simple_ai", a key and the shortcut menu: the checks of the worn
// partner, then opens or closes it; 0 when no partner is worn.
int32_t ToggleSimpleAISettingWnd();
// Opens or closes it without checks (shortcut bar, partner information).
void SwitchSimpleAISettingWnd();
void OpenSimpleAISettingWnd();
void CloseSimpleAISettingWnd();
bool IsSimpleAISettingWndOpen();
void ResetSimpleAISettingWndPosition();
void SaveSimpleAISettingWndVisible();
// The partner information arrived for the worn partner: the window takes the
// record's values, and opens when it was open before the partner windows were closed
// for a map change, or (once a run) when the last session ended with it open.
void OnSimpleAIPartnerInfo();
// The family's close routine, window actions, slash command and the hook
// that opens it when a partner is put on.
void RegisterSimpleAISettingWnd();
