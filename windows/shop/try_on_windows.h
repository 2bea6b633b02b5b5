#pragma once
// The try-on windows (least versions): the equipment try-on, part try-on
// and hair try-on windows as the item manager's try-on and the character
// manager's previews use them: whether they are open, the look set they show,
// the motion they chose, and their preview (camera, render target, which of
// the two try-on characters shows). Opening one makes the try-on characters,
// closing it deactivates them. The hair and face binder windows keep their
// four previews and the table of looks they offer. Main thread only.
#include <array>
#include <cstdint>
#include <memory>

#include "chara/window_preview_view.h"
#include "game/try_on.h"

// What the three try-on windows share.
class CTryOnPreviewWindow {
public:
    virtual bool IsOpen() const { return open_; }
    int32_t GetMode() const { return mode_; }
    LookSet& GetLookSet() { return lookSet_; }
    const LookSet& GetLookSet() const { return lookSet_; }
    void SetLookSet(const LookSet& set) { lookSet_ = set; }
    // The motion the window plays on its character (1 standing).
    int32_t GetMotion() const { return motion_; }
    void SetMotion(int32_t motion) { motion_ = motion; }
    WindowPreviewView& PreviewView() { return *view_; }
    CCamera& GetCamera() { return view_->camera; }
    uint8_t GetSelector() const { return view_->selector; }
    void SetSelector(uint8_t selector) { view_->selector = selector; }
    int32_t Opens() const { return opens_; }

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

private:
    bool open_ = false;
    int32_t mode_ = 0;
    int32_t motion_ = 1;
    int32_t opens_ = 0;
    LookSet lookSet_{};
    std::unique_ptr<WindowPreviewView> view_ = std::make_unique<WindowPreviewView>(0);
};

// The equipment try-on window, with the remembered preview hair colours
// (255 or -1: none).
class CTryOnWindow : public CTryOnPreviewWindow {
public:
    static CTryOnWindow& Instance();
    // Mode 4 opens it beside the shop browser.
    void Open(int32_t mode) { OpenWith(mode, false); }
    void Close() { CloseAndRelease(); }
    void Reset();
    std::array<int32_t, 2> previewHairColours{255, 255};
    bool HasPreviewHairColours() const;
};

// The part try-on window: DEM parts on the outfit character.
class CPartTryOnWindow : public CTryOnPreviewWindow {
public:
    static CPartTryOnWindow& Instance();
    void Open(int32_t mode) { OpenWith(mode, true); }
    void Close() { CloseAndRelease(); }
    void Reset() { ResetState(); }
};

// What the hair try-on window shows: the hair set it was opened for, its two
// values and the hair the server applied.
struct HairTryOnWindow {
    bool open = false;
    int32_t hairSet = -1;
    int32_t first = -1;
    int32_t second = -1;
    // The hair shown after the server applied it.
    int32_t shownSet = -1;
    int32_t shownEntry = -1;
    int32_t shownStyle = -1;
    int32_t shownColour = -1;
};
HairTryOnWindow& GetHairTryOnWindow();

// The hair try-on window's preview; its open state and the hair it shows
// are the record's (GetHairTryOnWindow).
class CHairTryOnWindow : public CTryOnPreviewWindow {
public:
    static CHairTryOnWindow& Instance();
    // Closes the equipment and part try-on windows, the motion try window
    // and the face change view (they share the try-on characters), then
    // opens for the hair set with the try-on characters made; while open it
    // only takes the new values.
    void Open(int32_t mode, int32_t hairSet, int32_t second);
    // Closes and releases the try-on characters.
    void Close();
    bool IsOpen() const override;
    void Reset() { ResetState(); }
};

// The server's and the shops' entry points: (hair set, mode, second value)
// and the close.
void OpenHairTryOnWindow(int32_t hairSet, int32_t a, int32_t b);
void CloseHairTryOnWindow();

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

// The hair binder window: four previews of hair looks (look values E and G).
class CHairBinderWnd {
public:
    struct Entry {
        int16_t e = -1;
        int16_t g = -1;
    };
    static CHairBinderWnd& Instance();
    // Makes the four binder characters from the table.
    void Open(const std::array<Entry, 4>& entries);
    void Close();
    bool IsOpen() const { return open_; }
    const Entry& GetEntry(int32_t index) const { return table_[static_cast<size_t>(index & 3)]; }
    static WindowPreviewView& SlotView(int32_t index);
    static CCamera& GetSlotCamera(int32_t index) { return SlotView(index).camera; }

private:
    bool open_ = false;
    std::array<Entry, 4> table_{};
};

// The face binder window: four previews of faces (look value D; a negative
// entry shows the own face).
class CFaceBinderWnd {
public:
    static CFaceBinderWnd& Instance();
    void Open(const std::array<int16_t, 4>& faces);
    void Close();
    bool IsOpen() const { return open_; }
    int16_t GetEntry(int32_t index) const { return table_[static_cast<size_t>(index & 3)]; }
    static WindowPreviewView& SlotView(int32_t index);
    static CCamera& GetSlotCamera(int32_t index) { return SlotView(index).camera; }

private:
    bool open_ = false;
    std::array<int16_t, 4> table_{-1, -1, -1, -1};
};

// The look-change window's preview camera and target.
WindowPreviewView& LookChangePreviewView();
// The face change view's.
WindowPreviewView& FaceChangePreviewView();

// The try-on pair's preview as the frame's preview passes draw it.
WindowPreviewEntry TryOnPreviewEntry();
// Gives the preview passes the try-on, binder, face change and look change
// previews.
void RegisterShopPreviews();
