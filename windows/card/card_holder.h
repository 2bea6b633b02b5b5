#pragma once
// The Iris card holder ("UI_CARDHOLDER", "CardHolderWin"): an album of
// cards kept by the server. Every card of the card table names a holder page
// key and a slot, so each page of the first two tabs shows 18 known cards
// whether they are held or not; the server sends one signed count per slot
// of a requested page (7651). The window shows the 18 slots as a picture
// grid or as a list, pages through three tabs (the third, the collection,
// is paged here), opens the card details on a right click and takes cards
// out on a double click (7655). The result window ("UI_CARDHOLDER_RESULT")
// lists what the server did with the cards put into the holder (7660).
// Main thread only.
#include <array>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/window_params.h"
#include "engine3d/texture_file.h"
#include "ui/framework/num_edit.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_slider.h"
#include "windows/card/iris_card_images.h"

struct CardHolderSlot {
    int32_t pageKey = 0;
    int32_t slot = 0;
    int32_t count = 0;  // 0 or less: not held
    int32_t spare = 0;
};

struct CardHolderResult {
    int32_t result = 0;
    uint16_t cardId = 0;
};

struct CardCollectionEntry {
    int32_t pageKey = 0;
    int32_t slot = 0;
    int32_t count = 0;
    int32_t sequence = 0;  // the card's sequence number
};

// What the holder keeps while its window is closed.
struct CardHolderState {
    int32_t lastTab = 0;
    int32_t viewMode = 0;  // 0 pictures, 1 list
    int32_t pageCount0 = 0, pageCount1 = 0;
    int32_t pendingCount = 0;
    int32_t pendingSlot = -1;
    std::u16string ownerName;  // at most 63 characters
    std::vector<CardHolderResult> results;
    std::vector<CardCollectionEntry> collection;
    WindowPlacement holderPlace{"CardHolderWin"};
    WindowPlacement resultPlace{"CardHolderResultWin"};  // read, never written
};
CardHolderState& GetCardHolderState();

// The page key of a tab's page: tab x 1000 + page.
constexpr int32_t CardHolderPageKey(int32_t tab, int32_t page) { return tab * 1000 + page; }
// The page a typed number goes to: 0 the first, at or past the count the last.
int32_t CardHolderTypedPage(int32_t typed, int32_t pageCount);

class CCardHolderWnd : public CCtrlDialog {
public:
    static constexpr int32_t kSlots = 18;
    static constexpr int32_t kWindowId = 5800;
    static constexpr int32_t kNormalButton = 5802, kManiaButton = 5803, kTabs = 5804;
    static constexpr int32_t kFiveLeft = 5805, kOneLeft = 5806, kOneRight = 5807, kFiveRight = 5808;
    static constexpr int32_t kPageEdit = 5809;
    static constexpr int32_t kFirstTip = 5820;
    static CCardHolderWnd& Instance();

    // Slot i of the window (the handlers' opening fill and the tests).
    void SetSlot(int32_t i, const CardHolderSlot& slot);
    const CardHolderSlot& Slot(int32_t i) const { return slots_[static_cast<size_t>(i)].record; }
    // A received count list (signed bytes) for the open window's page.
    void ApplyHolderCounts(const uint8_t* bytes, int32_t length);
    // A successful take-out: the slot's count falls by the amount.
    void ApplyTakeOut(int32_t slot, int32_t amount);

    // What the slots show (the model the drawing reads).
    bool PictureShown(int32_t i) const { return slots_[static_cast<size_t>(i)].pictureShown; }
    const IrisCardImages& SlotImages(int32_t i) const { return slots_[static_cast<size_t>(i)].images; }
    std::u16string CellText(int32_t row, int32_t column) const;
    std::u16string CountLabel(int32_t i) const;
    bool CountLabelShown(int32_t i) const;
    std::u16string OwnerText() const;
    std::u16string PageCountText() const;
    int32_t Page() const { return page_; }
    int32_t PageCount() const { return pageCount_; }
    int32_t SelectedTab() const { return tabs_.GetCurSel(); }
    void SelectTab(int32_t tab) { tabs_.SetCurSel(tab); }
    const vanta::CTabCtrl& Tabs() const { return tabs_; }
    // The slot under a point of the window (pictures or rows), -1 for none.
    int32_t SlotAt(int32_t x, int32_t y) const;
    // Picture and list cell rectangles relative to the window.
    static vanta::Rect PictureCell(int32_t i);
    static vanta::Rect ListRow(int32_t i);
    // Runs the periodic check now (the tests; the frame runs it every 500 ms).
    void RunPeriodicCheck();
    // Enter or another key typed in the page edit.
    void ApplyPageEdit(uint32_t key);
    void TypePage(const char16_t* text);

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t Update() override;
    void DrawAlt() override;
    void OnClose() override;
    virtual void ReloadTextures();
    virtual void ReleaseTextures();

private:
    struct SlotView {
        CardHolderSlot record;
        IrisCardImages images;
        bool pictureShown = false;
        bool frameShown = false;
        vanta::CStatic countLabel;
    };
    void FillPage();
    void ClearSlots();
    void SortCollection();
    void ShowCollectionPage();
    void FillSlotsFromCollection(size_t first);
    void OnTabChanged(int32_t tab);
    void ShowPictureView();
    void ShowListView();
    void SetPage(int32_t page);
    void SetPageCountText();
    void ShowSlotLooks(int32_t i);
    void LoadSlotImages(int32_t i);

    std::array<SlotView, kSlots> slots_{};
    vanta::CStatic owner_;
    std::array<vanta::CStatic, 5> headers_{};
    std::array<std::array<vanta::CStatic, 5>, kSlots> cells_{};
    vanta::CButton normal_, mania_, fiveLeft_, oneLeft_, oneRight_, fiveRight_;
    CNumRtnEdit pageEdit_;
    vanta::CStatic pageMax_;
    vanta::CTabCtrl tabs_;
    std::array<std::unique_ptr<CTextureFile>, 3> backgrounds_{};
    vanta::Rect pageEditBox_{};
    int32_t page_ = 1;
    int32_t lastRequested_ = 1;
    int32_t pageCount_ = 1;
    uint32_t lastCheck_ = 0;
};

class CCardHolderResultWnd : public CCtrlDialog {
public:
    static constexpr int32_t kLines = 10;
    static CCardHolderResultWnd& Instance();
    std::u16string Line(int32_t k) const;
    void ScrollTo(int32_t position);

    int32_t OnCreate() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void OnOK() override;

private:
    void FillLines();

    std::array<vanta::CStatic, kLines> lines_{};
    vanta::CButton ok_;
    vanta::CScrollBar bar_;
};

// The result window's size for the result list: wider for longer names and
// a scroll bar, lower for fewer than ten lines.
vanta::Rect CalcCardHolderResultSize();

void SetCardHolderSlot(int32_t pageKey, int32_t slot, int32_t count, int32_t i);
void AddCardHolderResult(int32_t result, uint16_t cardId);
void OpenCardHolderWnd();
void CloseCardHolderWnd();
bool IsCardHolderWndOpen();
void OpenCardHolderResultWnd();
void CloseCardHolderResultWnd();
bool IsCardHolderResultWndOpen();
