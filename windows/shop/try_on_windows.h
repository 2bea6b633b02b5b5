#pragma once
// The try-on windows: the equipment try-on window and the appearance
// try-on window (layout "UI_TEST2") show the own character wearing the
// items tried on in a 3D preview (window character 310000, or the
// furniture seat 310001) that turns, zooms and cycles through 17 motions;
// Reset goes back to the worn equipment. They place themselves beside the
// window that asked for them. The hair try-on window, the motion-try
// preview and the binder windows share the preview characters. Main thread
// only.
#include <array>
#include <cstdint>
#include <memory>

#include <functional>

#include "chara/own_player_info.h"
#include "chara/window_preview_view.h"
#include "game/try_on.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/shop/hair_try_on_model.h"
#include "windows/shop/preview_pane.h"

// Who asked for the equipment try-on window; the window places itself
// beside that window (0..6) or in the middle of the desktop (7).
namespace try_on_opener {
constexpr int32_t kShopBuy = 0;
constexpr int32_t kGolemSellShop = 1;
constexpr int32_t kStallSell = 2;
constexpr int32_t kChargeShop = 3;
constexpr int32_t kBrowser = 4;
constexpr int32_t kPointShop = 5;
constexpr int32_t kItemInfo = 6;
constexpr int32_t kCentred = 7;
}  // namespace try_on_opener

// A window that opens the try-on windows: where it is on the desktop while
// it is open (false when closed) and how its list is rebuilt after a
// try-on window reset or closed. The shell registers them at start-up.
struct TryOnOpener {
    std::function<bool(vanta::Rect* desktopRect)> rect;
    std::function<void()> refresh;
};
void RegisterTryOnOpener(int32_t type, TryOnOpener opener);
// The open openers' lists rebuilt: NPC shop, golem shop, stall, cash shop,
// point shop.
void RefreshTryOnOpeners();
// Whether one of those shops other than the opener type is open (they share
// the try-on windows).
bool OtherTryOnShopOpen(int32_t type);
// A closing shop's try-on windows: unless another of those shops is open,
// the equipment and appearance try-on windows and the motion preview close,
// and with withHair the hair try-on window too.
void CloseShopTryOnWindows(int32_t type, bool withHair);
// The top-left corner of a try-on window of size w x h for the opener type;
// opener is the named window's desktop rectangle (null: not open), the
// cache the item information position (-1: none).
platform::Point TryOnWindowPlace(int32_t type, const vanta::Rect* opener, int32_t w, int32_t h, int32_t desktopWidth,
                              int32_t desktopHeight, platform::Point itemInfoCache);
// The item information position cache (read from the settings once).
platform::Point& TryOnItemInfoPlace();

// The 17 motions the preview cycles through.
inline constexpr std::array<int32_t, 17> kTryOnMotions = {1, 2, 3, 4, 5, 6, 7, 9, 12, 13, 14, 15, 17, 18, 19, 20, 34};

// What the try-on previews share: the worn set (what the character wore
// when the window was built) and the working set the preview shows, the
// motion index, the preview's camera and selector (0 the outfit character,
// 1 the furniture seat) and the saved look of the own player.
class CTryOnPreviewWindow {
public:
    virtual bool IsOpen() const { return open_; }
    int32_t GetMode() const { return mode_; }
    LookSet& GetLookSet() { return lookSet_; }
    const LookSet& GetLookSet() const { return lookSet_; }
    void SetLookSet(const LookSet& set) { lookSet_ = set; }
    const LookSet& GetWornSet() const { return wornSet_; }
    // The motion the window plays on its character (1 standing).
    int32_t GetMotion() const { return kTryOnMotions[static_cast<size_t>(motionIndex_)]; }
    int32_t GetMotionIndex() const { return motionIndex_; }
    WindowPreviewView& PreviewView() { return *view_; }
    CCamera& GetCamera() { return view_->camera; }
    uint8_t GetSelector() const { return view_->selector; }
    void SetSelector(uint8_t selector) { view_->selector = selector; }
    int32_t Opens() const { return opens_; }
    const CharaBaseInfo& SavedLook() const { return savedLook_; }

protected:
    CTryOnPreviewWindow() = default;
    virtual ~CTryOnPreviewWindow() = default;
    CTryOnPreviewWindow(const CTryOnPreviewWindow&) = delete;
    CTryOnPreviewWindow& operator=(const CTryOnPreviewWindow&) = delete;
    // Opens (making the outfit character with makeOutfit and the seat) or,
    // when open, keeps what it shows.
    void OpenWith(int32_t mode, bool partsOutfit);
    void CloseAndRelease();
    void ResetState();
    void SetMode(int32_t mode) { mode_ = mode; }
    void SetMotionIndex(int32_t index) { motionIndex_ = index; }
    // Worn and working set from the own equipment places 6 + first ..
    // 6 + last (place index first..last).
    void ReadWornPlaces(int32_t first, int32_t last);
    void RestoreWorkingSet() { lookSet_ = wornSet_; }
    void SetWornPlace(size_t index, const LookPlace& place) { wornSet_[index] = lookSet_[index] = place; }
    // A copy of the own player's look when the own player exists.
    void SaveOwnLook();
    // The next motion played on the outfit character and the seat
    // (appearance: the try-on of appearance items).
    void NextMotion();
    void PlayCurrentMotion();
    void CountOpening() { ++opens_; }

private:
    bool open_ = false;
    int32_t mode_ = 0;
    int32_t motionIndex_ = 0;
    int32_t opens_ = 0;
    LookSet lookSet_{};
    LookSet wornSet_{};
    CharaBaseInfo savedLook_{};
    std::unique_ptr<WindowPreviewView> view_ = std::make_unique<WindowPreviewView>(0);
};

// The controls and preview of both try-on windows (layout "UI_TEST2").
class CTryOnDialogBase : public CCtrlDialog, public CTryOnPreviewWindow {
public:
    static constexpr int32_t kWindowId = 3500;
    static constexpr int32_t kZoomIn = 3501, kZoomOut = 3502, kReset = 3503, kMotion = 3504, kComment = 3505;
    bool IsOpen() const override { return IsCreated(); }
    const vanta::Rect& PreviewRect() const { return preview_; }
    const vanta::CButton& ZoomInButton() const { return zoomIn_; }
    const vanta::CButton& ResetButton() const { return reset_; }

    int32_t OnCommand(int32_t command) override;
    int32_t Update() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    void Draw() override;

protected:
    // Opens the window for the opener type (placed beside it) or, when
    // open, activates it.
    bool OpenDialog(int32_t type);
    // Destroys the window when open, then lets the try-on characters go.
    void CloseDialog();
    // The preview, camera and controls.
    void BuildPreviewAndControls();
    // Stage, target and capture let go; the working set back to the worn one;
    // the openers refreshed.
    void ClosePreview();
    // The reset button: back to the worn equipment.
    virtual void ResetPreview() = 0;

private:
    vanta::CButton ok_, reset_, motion_, zoomIn_, zoomOut_;
    vanta::CPicBox comment_;
    vanta::Rect preview_{}, separator_{};
    PreviewDrag drag_;
};

// The equipment try-on window, with the remembered preview hair colours
// of the tried dyed item (255: none).
class CTryOnWindow : public CTryOnDialogBase {
public:
    static CTryOnWindow& Instance();
    // OpenTryOnWindow (type): opens beside the opener, or activates the open
    // window and takes the new type.
    void Open(int32_t type);
    // CloseTryOnWindow.
    void Close() { CloseDialog(); }
    // The state of a fresh start: closed, nothing tried.
    void Reset();
    std::array<int32_t, 2> previewHairColours{255, 255};
    bool HasPreviewHairColours() const;

    int32_t OnCreate() override;
    void OnClose() override;

protected:
    void ResetPreview() override;
};

// The appearance try-on window: appearance items on the outfit character.
class CPartTryOnWindow : public CTryOnDialogBase {
public:
    static CPartTryOnWindow& Instance();
    void Open(int32_t type);
    void Close() { CloseDialog(); }
    void Reset();

    int32_t OnCreate() override;
    void OnClose() override;

protected:
    void ResetPreview() override;
};

// The closers the shell and the other windows call.
void CloseTryOnWindow();
void ClosePartTryOnWindow();
// Joins the try-on windows to the shell's close-all routine.
void RegisterTryOnWindows();
// The web browser's hand-off of an item to try on.
void TryOnItemFromBrowser(int32_t itemId);

// The hair try-on window's list: the wheel scrolls it only while the
// cursor is inside it.
class CHairListBox : public vanta::CListBox {
public:
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
};

// The hair try-on window (layout "UI_HAIRTRYON"): a hair style and its
// variant picked in three rows (item, style, variant) and previewed on the
// own character; in modes 0 and 1 the confirmed choice goes to the server
// (1559), whose answer (1560) closes the window, and a close without it
// sends the cancel form.
class CHairTryOnWindow : public CCtrlDialog, public CTryOnPreviewWindow {
public:
    static constexpr int32_t kWindowId = 3510, kConfirmAnswer = 3510, kScroll = 3511;
    static constexpr int32_t kZoomIn = 3512, kZoomOut = 3513, kReset = 3514, kMotion = 3515, kComment = 3516;
    static constexpr int32_t kRowLeft = 3517, kRowRight = 3520, kRows = 3;
    static CHairTryOnWindow& Instance();
    // OpenHairTryOnWindow: mode 1 takes (style, second part), the others
    // (item id, group); -1 none. An open window in mode 2 or 3 switches to
    // the new mode; in modes 0 and 1 it keeps its mode.
    void Open(int32_t mode, int32_t a, int32_t b);
    // CloseHairTryOnWindow: destroyed when open, the try-on characters let go.
    void Close();
    bool IsOpen() const override { return IsCreated(); }
    // The state of a fresh start: closed, nothing chosen.
    void Reset();

    const HairTryOnModel& Model() const { return model_; }
    std::u16string RowName(int32_t row) const;
    std::u16string MessageText() const;
    bool SameNoteShown() const { return same_.IsCreated() && same_.IsVisible(); }
    bool OkEnabled() const { return ok_.IsCreated() && ok_.IsVisible() && ok_.IsEnabled(); }
    bool RowButtonEnabled(int32_t row) const { return rowLeft_[static_cast<size_t>(row)].IsEnabled(); }
    bool RequestSent() const { return requestSent_; }
    vanta::CListBox& List() { return list_; }
    vanta::CScrollBar& MessageBar() { return messageBar_; }
    int32_t AddX() const { return addX_; }
    // The preview's area in the window.
    const vanta::Rect& PreviewBox() const { return preview_; }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t Update() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t GetToolTip(int32_t index, void* out, int32_t size) override;
    void Draw() override;
    void OnOK() override;
    void OnClose() override;

private:
    void ApplyMode(int32_t mode, int32_t a, int32_t b);
    void LayOut();
    void FillList();
    void ApplySelection();
    void ShowMessagePage();
    void DressPreview(int32_t style, int32_t secondPart);
    void Confirmed();

    HairTryOnModel model_;
    vanta::CButton ok_, cancel_, reset_, motion_, zoomIn_, zoomOut_;
    vanta::CPicBox comment_;
    std::array<vanta::CButton, kRows> rowLeft_, rowRight_;
    std::array<vanta::CStatic, kRows> tags_, names_;
    vanta::CStatic message_, same_;
    vanta::CScrollBar messageBar_, listBar_;
    CHairListBox list_;
    CMsgBoxAnswerRelay relay_;
    vanta::Rect preview_{};
    PreviewDrag drag_;
    std::vector<std::u16string> messageLines_;
    int32_t baseW_ = 0, baseH_ = 0, addX_ = 0, addY_ = 0, rowStep_ = 0;
    int32_t messageTop_ = 0, listSelTracker_ = 0, listTopTracker_ = 0;
    bool requestSent_ = false;
};

// The server's and the shops' entry points.
void OpenHairTryOnWindow(int32_t mode, int32_t a, int32_t b);
void CloseHairTryOnWindow();
// The server's 1560 success: the window destroyed and, for the own player,
// the entry's talk text shown in the NPC talk window.
void ShowHairChangeTalk(int32_t ignored, int32_t itemId, int32_t style, int32_t secondPart);

// The motion-try window's preview; its open state is the motion-try
// window's own.
class CMotionTryPreview : public CTryOnPreviewWindow {
public:
    static CMotionTryPreview& Instance();
    // Opens the motion-try window (mode 1) with the item's motion.
    void Open(int32_t mode, int32_t itemId);
    bool IsOpen() const override;
    void Reset() { ResetState(); }
};

// The open try-on window whose look set the try-on replaces: the equipment
// try-on window, else the part try-on window, else the motion-try window,
// else the hair try-on window; null when none is open.
CTryOnPreviewWindow* OpenTryOnWindowForLookSet();
// The window whose motion and selector the try-on preview uses: the
// equipment try-on window when open, else the part try-on window when open,
// else the motion-try window when open, else the hair try-on window.
CTryOnPreviewWindow& ActiveTryOnWindow();

// The look-change window's preview camera and target.
WindowPreviewView& LookChangePreviewView();
// The face change view's.
WindowPreviewView& FaceChangePreviewView();

// The try-on pair's preview as the frame's preview passes draw it.
WindowPreviewEntry TryOnPreviewEntry();
// Gives the preview passes the try-on, binder, face change and look change
// previews.
void RegisterShopPreviews();
