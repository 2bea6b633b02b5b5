/*
 * Runs the window that shows a dressed preview for each mannequin slot and lets the player place a
 * slot, set it up or ask to open a closed one. OnCreate lays the slots out from one set of layout
 * boxes, and Refresh copies the store's state into previews, masks and buttons whenever it is
 * called. Button ids carry the slot number, which OnCommand recovers by subtracting the base id.
 * Opening a closed slot spans two calls: PressPlace notes the slot and the item's serial and shows
 * a message box, and OnMessage acts on the answer.
 */
#include "windows/appearance/mannequin_mng_window.h"

#include <string>
#include <utility>

#include "chara/client_chara.h"
#include "chara/mannequin_dress.h"
#include "core/text/text_table.h"
#include "game/furniture_placement.h"
#include "game/item_manager.h"
#include "game/mannequin_store.h"
#include "platform/window/messages.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/tex_font.h"
#include "windows/appearance/appearance_texts.h"
#include "windows/appearance/mannequin_shared.h"

using vanta::Rect;

namespace {

constexpr uint32_t kMannequinMngCtrlStyle = vanta::kStyleVisible | vanta::kStyleTabStop;
constexpr int32_t kMannequinMngPlainId = 16;
constexpr uint32_t kMannequinMngMaskColour = 0xA0000000;  // black, alpha 160
constexpr int32_t kMannequinMngShowFlag = 22;
constexpr int32_t kMannequinMngCloseOrder = 154;

WindowParamId MannequinMngLayout() { return WindowParamDoc::FindWindowId(u"UI_MANNEQUINMNG_WND"); }

// The layout box holds a corner and a size, while Rect takes two corners. The shift dx is applied
// to both horizontal edges, so the width stays the same.
Rect MannequinMngRect(const char16_t* part, int32_t dx) {
    const LayoutBox b = GetLayoutBox(MannequinMngLayout(), part);
    return Rect{b.px + dx, b.py, b.px + b.cx + dx, b.py + b.cy};
}

int32_t MannequinMngAddx() {
    int32_t value = 0;
    GetWindowParamInt(&value, MannequinMngLayout(), u"TRYCHRTEX/CODE[@KEY='addx']");
    return value;
}

// The place button has a separate image set for open and closed slots, so this has to be called
// again when a slot's state changes.
void SetPlaceButtonImages(vanta::CButton& b, bool open) {
    if (open) {
        b.SetImages(3935, 3938, 3936);
        b.SetFocusAndDisabledImages(3937, 3939);
    } else {
        b.SetImages(3940, 3943, 3941);
        b.SetFocusAndDisabledImages(3942, 3944);
    }
}

}  // namespace

CMannequinMngWindow& CMannequinMngWindow::Instance() {
    static CMannequinMngWindow window;
    return window;
}

int32_t CMannequinMngWindow::OnCreate() {
    // PressPlace passes this relay's address to ShowMsgBox, so it is created along with the
    // window. Its empty rectangle gives it no area on screen.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    const int32_t addx = MannequinMngAddx();
    for (int32_t i = 0; i < kSlots; ++i) {
        const auto k = static_cast<size_t>(i);
        // With an addx of 200, slot 2 is drawn 400 to the right of slot 0.
        const int32_t dx = i * addx;
        SetUpMannequinPreview(previews_[k], kMannequinMngFirstPreviewSlot + i, this, MannequinMngRect(u"TRYCHRTEX", dx));
        // Each slot takes two neighbouring ids: slot 1 uses the base + 2 for zooming in and the
        // base + 3 for zooming out. OnCommand does not handle them; Update reads the buttons'
        // state instead.
        CreateImageButton(zoomIn_[k], vanta::kStyleVisible, MannequinMngRect(u"CAMZOOMINBTN", dx), this,
                          kMannequinMngZoomFirst + 2 * i, {2115, 2118, 2116, 2117, -1});
        CreateImageButton(zoomOut_[k], vanta::kStyleVisible, MannequinMngRect(u"CAMZOOMOUTBTN", dx), this,
                          kMannequinMngZoomFirst + 2 * i + 1, {2120, 2123, 2121, 2122, -1});
        masks_[k].Create(this, MannequinMngRect(u"TRYCHRTEX", dx));
        masks_[k].SetColor(kMannequinMngMaskColour);
        // No images are given here because the next call sets them. The open look is provisional
        // until Refresh applies the slot's real state.
        CreateImageButton(place_[k], kMannequinMngCtrlStyle, MannequinMngRect(u"BTN_PLACE", dx), this,
                          kMannequinMngPlaceFirst + i, {});
        SetPlaceButtonImages(place_[k], true);
        CreateImageButton(setting_[k], kMannequinMngCtrlStyle, MannequinMngRect(u"BTN_SETTING", dx), this,
                          kMannequinMngSettingFirst + i, {3945, 3948, 3946, 3947, 3949});
    }
    title_.Create(vanta::kStyleVisible, FillTextFields(LookupTextF("%s", "GAME_MANNEQUINMNG_NO"), {u"1"}).c_str(),
                  MannequinMngRect(u"STC_TITLE", 0), this, kMannequinMngPlainId);
    title_.SetFont(vanta::GetTexFont(2));
    title_.textColour = 0xFF5A280F;
    // The window object is static and outlives each closing, so a question left unanswered last
    // time must be forgotten here.
    pendingSlot_ = -1;
    pendingSerial_ = 0;
    // Refresh touches the preview, mask and buttons of each slot, so it has to come after the loop
    // that creates them.
    Refresh();
    return CCtrlDialog::OnCreate();
}

// Dresses the preview from the store's look for the slot, and does nothing while the preview has
// no character. The look goes on before the equipment.
void CMannequinMngWindow::DressPreview(int32_t slot) {
    WindowPreview& preview = previews_[static_cast<size_t>(slot)];
    CClientBaseChara* chara = preview.Chara();
    if (chara == nullptr) return;
    const MannequinLook& look = MannequinStore::Instance().Look(slot);
    chara->SetLive(true);
    DressMannequinLook(*chara, look);
    // The aura follows the race and first privilege just written.
    chara->RefreshAuraEffect(true);
    DressMannequinEquipment(*chara, look);
    FinishMannequinPreview(*chara);
    chara->PlayMotion(1, true);
    // Each slot gets its own flag value: 22 for slot 0, 23 for slot 1 and so on.
    chara->SetShowFlag(kMannequinMngShowFlag + slot);
}

void CMannequinMngWindow::Refresh() {
    if (!IsCreated()) return;
    const MannequinStore& store = MannequinStore::Instance();
    for (int32_t i = 0; i < kSlots; ++i) {
        const auto k = static_cast<size_t>(i);
        DressPreview(i);
        const bool open = store.IsOpen(i);
        // The mask is shown for a closed slot and hidden for an open one.
        masks_[k].ShowWindow(open ? 0 : 1);
        setting_[k].EnableWindow(open ? 1 : 0);
        SetPlaceButtonImages(place_[k], open);
        // A closed slot keeps the button enabled because pressing it starts the opening. An open
        // slot has it enabled until its mannequin is placed.
        place_[k].EnableWindow(!open || !store.IsPlaced(i) ? 1 : 0);
    }
}

// One button serves two purposes. An open slot goes on to placement and closes this window; a
// closed one asks whether to use the opening item, or offers the shop if the bag holds none.
void CMannequinMngWindow::PressPlace(int32_t slot) {
    if (MannequinStore::Instance().IsOpen(slot)) {
        BeginMannequinPlacement(slot);
        Destroy();
        return;
    }
    const ItemRecord* item = CItemManager::Instance().FindBagItemById(kMannequinSlotOpenItem);
    if (item != nullptr) {
        pendingSlot_ = slot;
        // The serial is kept instead of the item pointer, because the answer comes later and the
        // bag may have changed by then.
        pendingSerial_ = static_cast<int32_t>(item->Serial);
        ShowMsgBox(u"", LookupTextF("%s", "GAME_MANNEQUINMNG_SLOT_CONFIRM").c_str(), true, kMsgBoxOkCancel, 0, 0, 0,
                   &relay_, kMannequinMngSlotAnswer);
    } else {
        ShowMsgBox(u"", LookupTextF("%s", "GAME_MANNEQUINMNG_SHOP_CONFIRM").c_str(), true, kMsgBoxOkCancel, 0, 0, 0,
                   &relay_, kMannequinMngShopAnswer);
    }
}

int32_t CMannequinMngWindow::OnCommand(int32_t command) {
    if (command >= kMannequinMngPlaceFirst && command < kMannequinMngPlaceFirst + kSlots) {
        PressPlace(command - kMannequinMngPlaceFirst);
        return 1;
    }
    if (command >= kMannequinMngSettingFirst && command < kMannequinMngSettingFirst + kSlots) {
        SendMannequinSetting(command - kMannequinMngSettingFirst);
        return 1;
    }
    return CCtrlDialog::OnCommand(command);
}

// Message box answers arrive as WM_COMMAND with the box's control id in lParam and the answer in
// wParam. Anything else goes to the base dialog.
int32_t CMannequinMngWindow::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        const auto answer = static_cast<int32_t>(wParam);
        if (answer == kMannequinMngSlotAnswer) {
            // The slot is reset to -1 after an answer, and ValidSlot is tested before sending, so
            // the stored serial goes out just with a slot that was asked about.
            if (MannequinStore::ValidSlot(pendingSlot_)) SendMannequinSlotOpen(pendingSlot_, pendingSerial_);
            pendingSlot_ = -1;
            return 1;
        }
        if (answer == kMannequinMngShopAnswer) {
            // The shop is requested by sending a chat command. No pending slot is involved, as
            // PressPlace sets none for this question.
            SendChat(u"/vcashshop");
            return 1;
        }
        if (answer == kIdCancel) {
            pendingSlot_ = -1;
            return 1;
        }
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CMannequinMngWindow::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // The previews get the mouse first; a message they take never reaches the dialog's own
    // controls.
    if (MannequinPreviewsTakeMouse(previews_, message, x, y)) return 1;
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

int32_t CMannequinMngWindow::Update() {
    for (int32_t i = 0; i < kSlots; ++i) {
        const auto k = static_cast<size_t>(i);
        // The zoom buttons are polled on every update, so zooming goes on for as long as a button
        // reports itself checked.
        previews_[k].Zoom(zoomIn_[k].GetCheck() == 1, zoomOut_[k].GetCheck() == 1);
        previews_[k].ShowStage();
    }
    MannequinPreviewsPollWheel(previews_);
    return CCtrlDialog::Update();
}

void CMannequinMngWindow::Draw() {
    // The dialog is drawn first so that its background does not cover the previews.
    CCtrlDialog::Draw();
    for (const WindowPreview& preview : previews_) preview.Draw();
    // The masks of closed slots lie over their previews.
    for (CMask& mask : masks_) {
        if (mask.IsVisible()) mask.Draw();
    }
}

void CMannequinMngWindow::OnClose() {
    // The static window object is not destroyed on closing, so the previews have to be released
    // explicitly here.
    for (WindowPreview& preview : previews_) preview.Release();
    CCtrlDialog::OnClose();
}

void OpenMannequinMngWindow() {
    CMannequinMngWindow& window = CMannequinMngWindow::Instance();
    // The single window instance is brought forward if it already exists, instead of being created
    // a second time.
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    CreateCentredMannequinWindow(window, MannequinMngLayout(), "GAME_MANNEQUINMNG_TITLE", kMannequinMngCommand, false);
}

void CloseMannequinMngWindow() {
    if (IsMannequinMngWindowOpen()) CMannequinMngWindow::Instance().Destroy();
}

bool IsMannequinMngWindowOpen() { return CMannequinMngWindow::Instance().IsCreated(); }

void RefreshMannequinMngWindow() {
    if (IsMannequinMngWindowOpen()) CMannequinMngWindow::Instance().Refresh();
}

// The store is registered beside the window so that its reset runs with the same close order, 154.
// It has no window of its own and passes no open check.
void RegisterMannequinMngWindow() {
    RegisterMannequinFamilyWindow("MannequinMngWindow", CloseMannequinMngWindow, IsMannequinMngWindowOpen,
                                  kMannequinMngCloseOrder);
    // Closing every window forgets the looks and outfits with the manager
    // (the open and placed flags and the pools stay); closing the manager
    // alone keeps them.
    RegisterMannequinFamilyWindow("MannequinStore", [] { MannequinStore::Instance().Reset(); }, nullptr,
                                  kMannequinMngCloseOrder);
}
