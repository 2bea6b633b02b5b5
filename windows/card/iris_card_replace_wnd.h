#pragma once
// The iris card replacement window ("UI_IRISREPLACE"): the cards in the
// card slots of one piece of equipment over a deck of carried cards. A card
// dragged or double-clicked between them, the slot lock and the clear are
// requests to the server (7606, 7611, 7613, 7616, 7625, 7627); the window
// changes nothing itself and redraws from the answers (7607-7628) and the
// slot state (7621): element values, ability vectors, released abilities and
// combinations. The rules are iris_card_replace_model.h. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_slider.h"
#include "windows/card/iris_card_images.h"
#include "windows/card/iris_card_replace_model.h"

class CIrisCardReplaceWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 5500;
    static constexpr int32_t kLockBtn = 5520, kClearBtn = 5615, kPageLeft = 5521, kPageRight = 5522;
    static constexpr int32_t kSetBtnFirst = 5620, kSimpleBtn = 5650;
    static constexpr int32_t kInsertCautionBox = 5598, kLockBox = 5517, kClearBox = 5599;
    static constexpr int32_t kSlotUnlockItemId = 16003400;
    static constexpr MsgBoxKind kButtonBoxKind = 6;
    static CIrisCardReplaceWnd& Instance();

    // Opens the window for the item (or, when open, reloads the item and its cards).
    // The item the details window shows, with the value its icon carries there.
    void OpenFor(uint32_t serial, int32_t iconValue);
    bool IsOpen() const { return IsCreated(); }
    const IrisCardReplaceModel& Model() const { return model_; }

    // ---- the answers ----
    void ApplySlotState(const IrisSlotState& state);
    // The item's slots changed (2517): the card ids of its slots.
    void SetSlotCards(const std::vector<int32_t>& cardIds);
    void FocusSlot(int32_t slot);
    void PlaySlotEffect(int32_t kind);
    void PlayLockEffect();
    void SetLockedByAnswer(bool locked);
    void EndWaiting();
    // A request of the multi system panel went out.
    void StartWaitingForPanel() { model_.StartWaiting(model_.AffectedSlot()); }
    void ResetSlotPage() { model_.SetPage(0); }
    void RefreshLockState();
    void RefreshSlotMarks();
    bool EffectsPlaying() const;
    // Whether the lock button's hint (its own effect slot) is showing.
    bool LockHintShown() const { return effects_[20].used; }

    // Where the shown slot k (0..4 of the page) and deck cell c lie, in the
    // window's own coordinates: where the player presses and drops cards.
    static vanta::Rect SlotCellRect(int32_t k);
    static vanta::Rect DeckCellRect(int32_t c);

    // ---- the player's actions (as the mouse and buttons give them) ----
    // Picks the card of a slot (absolute) or deck cell and drops it on a deck cell or slot.
    bool PickSlot(int32_t slot);
    bool PickDeckCell(int32_t cell);
    void DropOnDeckCell(int32_t cell);
    void DropOnSlot(int32_t slot);
    void DoubleClickSlot(int32_t slot);
    void DoubleClickDeckCell(int32_t cell);
    void SelectTotalTab(int32_t tab);
    void ScrollDeck(int32_t row);

    // What the controls show.
    const vanta::CStatic& ItemName() const { return itemName_; }
    const vanta::CStatic& TypeName() const { return typeName_; }
    const vanta::CStatic& SlotNumber() const { return slotNum_; }
    const vanta::CStatic& ElementStatic(int32_t i) const { return elements_[static_cast<size_t>(i)]; }
    const vanta::CStatic& VectorCell(int32_t column, int32_t row) const {
        return vectorCells_[static_cast<size_t>(column * 10 + row)];
    }
    const vanta::CStatic& ReleaseCell(int32_t column, int32_t row) const {
        return releaseCells_[static_cast<size_t>(column * 14 + row)];
    }
    const CItemIcon& ItemIcon() const { return icon_; }
    const vanta::CPicBox& ElementPicture(int32_t k) const { return elementPics_[static_cast<size_t>(k)]; }
    const vanta::CButton& LockButton() const { return lock_; }
    const vanta::CButton& ClearButton() const { return clear_; }
    const vanta::CButton& SimpleButton() const { return simple_; }
    const vanta::CButton& SetButton(int32_t k) const { return setButtons_[static_cast<size_t>(k)]; }
    int32_t SlotMarkSprite(int32_t k) const { return markSprites_[static_cast<size_t>(k)]; }
    int32_t TotalTabCount() const { return totalTabs_.GetTabCount(); }
    bool Asking() const { return box_ != nullptr && IsMsgBoxOpen(box_); }
    // Answers the open question box (as its OK or Cancel does).
    void AnswerBox(bool ok);

    int32_t OnCreate() override;
    int32_t Update() override;
    void DrawAlt() override;
    void OnClose() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t OnButtonIcon(int32_t icon) override;
    void ReleaseImages();
    void ReloadImages();

private:
    struct EffectSlot {
        bool used = false;
        int32_t instance = -1;
        int32_t x = 0, y = 0;
        float durationMs = 0.0f, elapsedMs = 0.0f;
    };

    void LoadItem();
    void BuildDecks();
    void LoadImages();
    void LoadBackground();
    void RefreshHeader();
    void ShowElements();
    void ShowLists();
    void Send(const IrisCardRequest& request, int32_t boxKind);
    // A modal OK/Cancel box whose answer comes back as boxId; the boxes of a
    // drop and of the lock and clear buttons are of the kind the desktop's
    // close of its boxes takes away, a double click's caution of the plain kind.
    void Ask(const char* key, int32_t boxId, MsgBoxKind kind = 0);
    void AddEffect(int32_t effectId, int32_t x, int32_t y, float durationMs, int32_t slot);
    void StopAllEffects();
    void DrawEffects(const vanta::Rect& abs);
    bool HasSlotUnlockItem() const;
    vanta::Rect Part(const char16_t* part, const vanta::Rect& fallback) const;

    IrisCardReplaceModel model_;
    uint32_t serial_ = 0;
    int32_t iconValue_ = 0;
    std::vector<IrisCardImages> slotImages_;
    std::vector<IrisCardImages> slotSnapshotImages_;
    std::vector<IrisCardSlotEntry> slotSnapshot_;
    bool snapshotShown_ = false;
    std::array<std::vector<IrisCardImages>, IrisCardReplaceModel::kDecks> deckImages_;
    IrisCardImages held_;
    bool dragging_ = false;

    CItemIcon icon_;
    // The element pictures over the attack (first seven) and defence values.
    std::array<vanta::CPicBox, 14> elementPics_;
    vanta::CStatic itemName_, typeName_, slotNum_;
    std::array<vanta::CStatic, 14> elements_;
    std::array<vanta::CStatic, 30> vectorCells_;
    std::array<vanta::CStatic, 42> releaseCells_;
    vanta::CButton lock_, clear_, simple_, pageLeft_, pageRight_;
    std::array<vanta::CButton, 5> setButtons_;
    vanta::CTabCtrl carryTabs_, totalTabs_;
    vanta::CScrollBar vectorBar_, releaseBar_, deckBar_;
    CMsgBoxAnswerRelay relay_;
    CMsgBox* box_ = nullptr;
    int32_t lastTotalTab_ = 0;
    int32_t lastDeckPos_ = 0;
    std::array<int32_t, 5> markSprites_{};
    std::array<EffectSlot, 21> effects_{};
    std::unique_ptr<CTextureFile> background_;
    bool tabsEnabled_ = true;
    float blink_ = 85.0f;
    bool blinkUp_ = true;
    int32_t mouseX_ = -1, mouseY_ = -1;
    int32_t drawnDeckCells_ = 0;
};

// The handlers' entry points.
void OpenIrisCardReplaceWnd(uint32_t serial, int32_t iconValue);
void CloseIrisCardReplaceWnd();
bool IsIrisCardReplaceWndOpen();
