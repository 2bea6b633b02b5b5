/*
 * Runs the chip panel dialog: mouse input becomes chip drags, drops and page commands on
 * DemicPanelStore, and PageChanged reads the store back into texts, cell pictures and row icons. A
 * drag begins on a list row, a grid cell or the engage slots, holds the mouse capture, and is
 * settled on release; source_, engageState_, fromCell_ and targetCell_ carry its state from step
 * to step. Questions and server requests do not wait, so their answers come back through
 * OnMessage, OnEngageAnswer or RunPendingPageOperation and continue from that state. A second,
 * smaller dialog draws the store's estimate rows.
 */
#include "windows/card/demic_window.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "chara/own_player_info.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "data/chip_tables.h"
#include "data/item_container.h"
#include "effect/effect_manager.h"
#include "effect/skill_records.h"
#include "media/sound_se.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "services/device_resource_hooks.h"
#include "services/task_roots.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/number_image.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "ui/toolkit/ui_state.h"
#include "windows/card/demic_panel_store.h"
#include "windows/item/quantity_dialog.h"

using vanta::Rect;

namespace {

constexpr int32_t kChipArchive = 9;
// Must be the same in OpenMoveItem and in SetMoveItemOperation, because this number leads the
// quantity dialog's answer to OnQuantityAnswer.
constexpr int32_t kStackMode = 29;
constexpr uint32_t kDemicStyle = 0x12C00000;
constexpr int32_t kDemicWidth = 630;
constexpr int32_t kDemicHeight = 450;
constexpr int32_t kRowLeft = 342;
constexpr int32_t kRowTop = 97;
constexpr int32_t kRowStep = 64;
constexpr int32_t kIconSide = 56;
constexpr int32_t kEngageSlotLeft = 220;
constexpr int32_t kEngageSlotTop = 372;
constexpr int32_t kEffectX = 175;
constexpr int32_t kEffectY = 212;
// Black with alpha 0xC0, that is 192 of 255, so an unreleased cell stays faintly visible through
// the shade.
constexpr uint32_t kUnreleasedShade = 0xC0000000;
constexpr uint32_t kTextColour = 0xFF86411F;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int32_t kDemicCloseIcon = 20;
constexpr int32_t kCancelAnswer = 2;
// Comes back as lParam in OnMessage, which is how a menu pick is told from the message box answers
// that are sorted by wParam.
constexpr int32_t kPopupId = 10;
constexpr int32_t kFirstCellTip = 7100;  // one tooltip region per cell
constexpr int32_t kDemicCloseOrder = 150;
constexpr const char* kDemicBackground = "data/sprite/interface/dem/winBG_demic.bmp";
constexpr uint32_t kDemicColourKey = 0xFFFF00FF;
constexpr int32_t kDragCellSound = 2021;
// Beyond this number StartUiEffect stops the oldest effect to make room for the new one.
constexpr size_t kMaxUiEffects = 20;
constexpr int32_t kLoadingEffectMs = 2000;
// Started hidden at the opening so that their files are loaded when needed.
constexpr int32_t kLoadedEffects[] = {1704, 1703, 1705, 1604, 1707, 1706};

// Ids of the child controls; those of the buttons return to OnCommand as its command.
enum DemicCommand : int32_t {
    kChange = 7003, kEnter = 7004, kInit = 7005, kEstimate = 7006, kPageLeft = 7007, kPageRight = 7008,
    kPageStatic = 7009, kPageMaxStatic = 7010, kCategoryMenu = 7011, kCategoryUp = 7013, kCategoryDown = 7014,
    kChipBar = 7016, kEx1 = 7046, kEx2 = 7047, kStatusName = 7053, kStatusLevel = 7054, kCategoryName = 3450,
};

// Numbers given to Ask and received as wParam in OnMessage once the player agrees; a refused
// question comes back as kCancelAnswer instead.
enum DemicAnswer : int32_t {
    kSavePrevious = 7030, kSaveNext = 7031, kSaveClose = 7032, kStartEdit = 7033, kResetLocal = 7034,
    kSaveOnly = 7035, kStartEditAndReset = 7036, kSaveExtra1 = 7048, kSaveExtra2 = 7049, kEngageFromSlot = 7050,
    kEngageFromSlot2 = 7051, kEngageCurrent = 7052,
};

// Tries the name and then the fallback in the chip archive. Null means that neither opened, and an
// empty fallback means there is none to try; the drawing code accepts null.
std::unique_ptr<CTextureFile> DemicPicture(const std::string& name, const std::string& fallback) {
    auto picture = std::make_unique<CTextureFile>();
    if (picture->OpenFromPack(kChipArchive, name)) return picture;
    // A new object, so that the second attempt does not start from whatever the failed open left
    // behind.
    picture = std::make_unique<CTextureFile>();
    if (!fallback.empty() && picture->OpenFromPack(kChipArchive, fallback)) return picture;
    return nullptr;
}

// Stretches the whole picture into a box given by corner and size. A null picture draws nothing,
// so empty cells and rows can be passed without a test.
void DrawDemicPicture(const CTextureFile* picture, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    if (picture == nullptr) return;
    ImageRecord img{};
    // The image record wants a pointer to a texture that is not const. The record lives for this
    // one draw call and does not own the texture.
    img.texture = const_cast<CTextureFile*>(picture);
    img.width = picture->Width();
    img.height = picture->Height();
    img.source = ImageRect{0, 0, picture->Width(), picture->Height()};
    vanta::DrawImageStretched(img, x, y, x + w, y + h, 1.0f, colour);
}

// Unlike DrawDemicPicture this takes four edges, not a size. An id without a sprite draws nothing.
void DrawDemicSprite(int32_t id, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    ImageRecord img{};
    if (vanta::LookupUiSpriteImage(id, &img)) vanta::DrawImageStretched(img, left, top, right, bottom, 1.0f, kWhite);
}

void DrawDemicText(int32_t slot, int32_t x, int32_t y, uint32_t colour, const std::u16string& text) {
    if (CdxTexFont* font = vanta::GetTexFont(slot)) font->DrawText(static_cast<float>(x), static_cast<float>(y), 1.0f,
                                                                   colour, text.c_str(), 0);
}

// Copying char by char into UTF-16 is correct here because the text holds nothing but ASCII digits
// and perhaps a minus sign.
std::u16string DemicNumber(int64_t n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

// The picture order is normal, pressed, hover, while the sprite ids mostly run normal, hover,
// pressed; hence calls such as 2385, 2387, 2386.
void DemicButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id, int32_t normal,
                 int32_t pressed, int32_t hover, int32_t focus, int32_t disabled) {
    b.Create(vanta::kStyleVisible, r, parent, id);
    b.SetImages(normal, pressed, hover);
    b.SetFocusAndDisabledImages(focus, disabled);
}

void DemicStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, int32_t id, int32_t font,
                 uint32_t colour) {
    s.Create(vanta::kStyleVisible, u"", r, parent, id);
    s.SetFont(vanta::GetTexFont(font));
    s.textColour = colour;
}

// Turns a layout part, stored as position and size, into edges: px 90 with cx 16 gives left 90 and
// right 106. A part that is absent or has no size yields the fallback, so the window still works
// with an incomplete layout.
Rect DemicPart(const char16_t* part, const Rect& fallback) {
    const WindowParamId id = WindowParamDoc::FindWindowId(u"UI_DEMIC_WND");
    const LayoutBox box = GetLayoutBox(id, part);
    if (box.cx <= 0 || box.cy <= 0) return fallback;
    return Rect{box.px, box.py, box.px + box.cx, box.py + box.cy};
}

// Looks a chip up by its item id, the key of the container's rows. CChipContainer::Find is called
// with the chip id instead, so the two numbers must not be swapped.
const ChipRecord* ChipOfItem(int32_t chipItemId) {
    const auto& rows = CChipContainer::Instance().Rows();
    const auto it = rows.find(chipItemId);
    return it == rows.end() ? nullptr : &it->second;
}

// A local static keeps one placement for the whole run, so closing and reopening the window uses
// the same object.
WindowPlacement& DemicPlace() {
    static WindowPlacement place("DemicWin", true);
    return place;
}

// Called at each opening; the static flag makes the registration happen once, so the window
// registry does not get a second entry.
void RegisterDemicWindows() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    GameWindowEntry entry;
    entry.name = "DemicWnd";
    entry.close = CloseDemicWnd;
    entry.isOpen = IsDemicWndOpen;
    entry.closeOrder = kDemicCloseOrder;
    entry.fieldCloseOrder = kDemicCloseOrder;
    RegisterGameWindow(std::move(entry));
    // These hooks stay set after the window closes. That works because ReloadTextures returns at
    // once when the window is not created and ReleaseTextures may run on empty pointers.
    SetDeviceResourceHooks(DeviceResourceOwner::kDemicWnd,
                           DeviceResourceHooks{[] { CDemicWnd::Instance().ReleaseTextures(); },
                                               [] { CDemicWnd::Instance().ReloadTextures(); }});
}

}  // namespace

namespace demic_window {

// Maps window coordinates to a cell number counted row by row: column 2 in row 1 is 1 * 9 + 2 =
// 11. Points outside the grid give -1.
int32_t CellAt(int32_t x, int32_t y) {
    // Must come before the divisions. Integer division rounds toward zero, so a point a few pixels
    // left of the grid would otherwise count as column 0.
    if (x < kGridLeft || y < kGridTop) return -1;
    const int32_t column = (x - kGridLeft) / kCellSize;
    const int32_t row = (y - kGridTop) / kCellSize;
    return column < 9 && row < 9 ? row * 9 + column : -1;
}

// Window coordinates with both borders included. A grid chip released in this area goes back to
// the stock, see OnRelease.
bool InChipList(int32_t x, int32_t y) { return x >= 338 && x <= 614 && y >= 90 && y <= 289; }
// Decides which list the mouse wheel scrolls: the skills inside this area, the chips elsewhere.
bool InSkillArea(int32_t x, int32_t y) { return x >= 418 && x <= 617 && y >= 304 && y <= 436; }

// The icons start at y 97, 161 and 225 and are 56 high, which leaves gaps of 8 pixels. A click at
// y 155 falls between the first two and gives -1.
int32_t RowIconAt(int32_t x, int32_t y) {
    for (int32_t row = 0; row < 3; ++row) {
        const int32_t top = kRowTop + row * kRowStep;
        if (x >= kRowLeft && x < kRowLeft + kIconSide && y >= top && y < top + kIconSide) return row;
    }
    return -1;
}

// Pages are counted from 0 but shown from 1, so page 0 reads "1". The two extra pages, 6 and 7,
// show the Greek letters alpha and beta.
std::u16string PageText(int32_t page) {
    if (page == 6) return u"\u03B1";
    if (page == 7) return u"\u03B2";
    return DemicNumber(page + 1);
}

}  // namespace demic_window

CDemicWnd& CDemicWnd::Instance() {
    static CDemicWnd window;
    return window;
}

// Page moves and edits are ignored while this is false, so that the page does not change under a
// request still in progress.
bool CDemicWnd::Ready() const { return DemicPanelStore::Instance().requestIdle; }

// The guard of the handlers that lift or lay chips: the shown page must be in edit mode and no
// request may be open.
bool CDemicWnd::Editable() const {
    const DemicPanelStore& store = DemicPanelStore::Instance();
    return store.Page(store.currentPage).editMode != 0 && Ready();
}

// Sets the store's hooks, creates the child controls, loads pictures and resets the drag state.
// PageChanged comes near the end because it writes into the controls made before it.
int32_t CDemicWnd::OnCreate() {
    using demic_window::kCellSize;
    DemicPanelStore& store = DemicPanelStore::Instance();
    store.Hooks().ownLevel = [] { return static_cast<int32_t>(GetOwnPlayerInfo().base.level); };
    // GetKeyState reports a held key in the sign bit, so the test is for a negative value; the
    // lowest bit would be the toggle state.
    store.Hooks().ctrlHeld = [] { return platform::GetWindowSystem().GetKeyState(platform::VK_CONTROL) < 0; };
    // LookupTextF formats its key, so a finished key is passed through %s and not used as the
    // format itself. No receiver is given, as nothing depends on the answer.
    store.Hooks().refuse = [](const char* key) {
        ShowMsgBox(nullptr, LookupTextF("%s", key).c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
    };
    // Opens the dialog and returns. The amount arrives later in OnQuantityAnswer, through the
    // operation that OpenDemicWnd sets for kStackMode.
    store.Hooks().askStackAmount = [](int32_t chipItemId, int32_t limit) {
        OpenMoveItem(0, CItemContainer::Instance().Find(chipItemId), limit, kStackMode, 0, chipItemId);
    };
    // No callback per cell: this window rebuilds the pictures of the whole page in
    // LoadCellPictures after a change.
    store.Hooks().cellChanged = nullptr;
    // A child without size that serves as the receiver of the message boxes opened by Ask; as its
    // parent, this window handles the answers in OnMessage.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    DemicButton(pageLeft_, this, DemicPart(u"PAGE_LEFT_BTN", Rect{90, 372, 106, 388}), kPageLeft, 2385, 2387, 2386,
                2385, 2385);
    DemicButton(pageRight_, this, DemicPart(u"PAGE_RIGHT_BTN", Rect{180, 372, 196, 388}), kPageRight, 2388, 2390,
                2389, 2388, 2388);
    DemicButton(change_, this, DemicPart(u"CHANGE_BTN", Rect{31, 400, 111, 420}), kChange, 2442, 2444, 2443, 2442,
                2442);
    // Shares its fallback place with change_. RefreshEditButtons keeps one of the two visible,
    // depending on the edit mode.
    DemicButton(enter_, this, DemicPart(u"ENTER_BTN", Rect{31, 400, 111, 420}), kEnter, 2438, 2440, 2439, 2438, 2438);
    DemicButton(init_, this, DemicPart(u"INIT_BTN", Rect{119, 400, 199, 420}), kInit, 2449, 2449, 2449, 2449, 2449);
    DemicButton(estimate_, this, DemicPart(u"ESTIMATE_BTN", Rect{207, 400, 287, 420}), kEstimate, 2453, 2453, 2453,
                2453, 2453);
    DemicButton(categoryUp_, this, DemicPart(u"UPBTN", Rect{560, 66, 576, 82}), kCategoryUp, 2464, 2466, 2465, 2464,
                2464);
    DemicButton(categoryDown_, this, DemicPart(u"DOWNBTN", Rect{580, 66, 596, 82}), kCategoryDown, 2467, 2469, 2468,
                2467, 2467);
    DemicButton(categoryMenu_, this, DemicPart(u"CATEGORYMENUBTN", Rect{598, 66, 614, 82}), kCategoryMenu, 2003, 2006,
                2004, 2005, 2003);
    DemicButton(ex1_, this, DemicPart(u"EX1BTN", Rect{31, 40, 71, 60}), kEx1, 2470, 2472, 2471, 2470, 2473);
    DemicButton(ex2_, this, DemicPart(u"EX2BTN", Rect{75, 40, 115, 60}), kEx2, 2474, 2476, 2475, 2474, 2477);
    enter_.ShowWindow(0);
    init_.EnableWindow(0);
    estimate_.EnableWindow(0);
    DemicStatic(page_, this, DemicPart(u"PAGE_STATIC", Rect{112, 372, 136, 388}), kPageStatic, 1, kWhite);
    DemicStatic(pageMax_, this, DemicPart(u"PAGE_MAX_STATIC", Rect{148, 372, 172, 388}), kPageMaxStatic, 1, kWhite);
    DemicStatic(category_, this, DemicPart(u"CATEGORYNAME", Rect{342, 66, 552, 82}), kCategoryName, 1, kWhite);
    DemicStatic(statusName_, this, DemicPart(u"STATUS_DRAW_NAME", Rect{31, 40, 200, 52}), kStatusName, 0, kWhite);
    DemicStatic(statusLevel_, this, DemicPart(u"STATUS_DRAW_LV", Rect{200, 40, 260, 52}), kStatusLevel, 1, kWhite);
    const Rect nameBox = DemicPart(u"CHIP_NAME", Rect{404, 100, 600, 116});
    const Rect effectBox = DemicPart(u"CHIP_EFFECT", Rect{404, 120, 600, 150});
    // The layout describes the first row; the other two are the same boxes moved down by 64 and
    // 128 pixels.
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t dy = i * kRowStep;
        DemicStatic(rowNames_[static_cast<size_t>(i)], this,
                    Rect{nameBox.left, nameBox.top + dy, nameBox.right, nameBox.bottom + dy}, 7040 + i, 2, kWhite);
        DemicStatic(rowEffects_[static_cast<size_t>(i)], this,
                    Rect{effectBox.left, effectBox.top + dy, effectBox.right, effectBox.bottom + dy}, 7043 + i, 1,
                    kWhite);
    }
    const Rect skillBox = DemicPart(u"CHIP_SKILL", Rect{420, 331, 556, 341});
    for (int32_t i = 0; i < 9; ++i) {
        DemicStatic(skillNames_[static_cast<size_t>(i)], this,
                    Rect{skillBox.left, skillBox.top + 10 * i, skillBox.right, skillBox.bottom + 10 * i}, 7043 + i, 0,
                    kWhite);
    }
    chipBar_.Create(vanta::kStyleVisible, DemicPart(u"CHIP_SCBAR", Rect{598, 90, 614, 289}), this, kChipBar);
    // Three chips are visible at a time; the skill bar below shows nine lines.
    chipBar_.page = 3;
    skillBar_.Create(vanta::kStyleVisible, DemicPart(u"SKILL_SCBAR", Rect{601, 330, 617, 436}), this, kChipBar);
    skillBar_.page = 9;
    frame_ = DemicPicture("demic_frame.png", "");
    shading_ = DemicPicture("panelgraph.png", "");
    engageSlot_ = DemicPicture("10000000.png", "");
    LoadBackground();
    // Started with shown false, so StepAndDrawEffects ages them for two seconds and drops them
    // without drawing.
    for (const int32_t effect : kLoadedEffects) StartUiEffect(effect, 0, 0, kLoadingEffectMs, false);
    frameShown_ = true;
    movePrompt_ = true;
    engageState_ = 0;
    dragging_ = false;
    // Differs from the modes off and on, so the first Update sets the buttons to the real state of
    // the page.
    lastEditMode_ = -1;
    // One tooltip region per cell, with ids from 7100 to 7180, from which GetToolTip gets the cell
    // number back. Without a desktop or tooltip control the window simply has no cell tips.
    // OnClose removes the regions.
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop != nullptr && desktop->ToolTip()) {
        for (int32_t i = 0; i < 81; ++i) {
            const int32_t x = demic_window::kGridLeft + kCellSize * (i % 9);
            const int32_t y = demic_window::kGridTop + kCellSize * (i / 9);
            const Rect cell{x, y, x + kCellSize, y + kCellSize};
            desktop->ToolTip()->AddTool(this, nullptr, &cell, kFirstCellTip + i);
        }
    }
    // A negative value means no gauge is drawn.
    gaugeValue_ = -1;
    categoryMenuOpen_ = false;
    // Comes before PageChanged, which shows the name and the chips of the chosen category.
    store.SelectChipCategory(0);
    PageChanged();
    altDraw = 1;
    return CCtrlDialog::OnCreate();
}

// Takes window coordinates. StepAndDrawEffects adds the window's corner in each frame, so a
// running effect follows the window when it is moved.
void CDemicWnd::PlayEffect(int32_t effectId, int32_t x, int32_t y, int32_t ms) {
    effects_.push_back(effectId);
    StartUiEffect(effectId, x, y, ms, true);
}

// Starts an effect and queues it with its lifetime. If the effect manager gives no instance the
// entry is still queued, but it is neither drawn nor stopped and just runs out.
void CDemicWnd::StartUiEffect(int32_t effectId, int32_t x, int32_t y, int32_t ms, bool shown) {
    // The vector is in starting order, so its front is the oldest entry. It must be stopped before
    // it is erased, as the instance number would be lost.
    if (running_.size() >= kMaxUiEffects) {
        if (running_.front().instance >= 0) CEffectManager::Instance().StopEffect(running_.front().instance);
        running_.erase(running_.begin());
    }
    const Vector3 origin{0.0f, 0.0f, 1.0f};
    UiEffect e;
    e.effectId = effectId;
    e.instance = CEffectManager::Instance().PlayEffect(effectId, &origin, 0.0f, true, nullptr);
    // An interface effect: the window draws it into the 2D list itself.
    if (e.instance >= 0) SetEffectFlags(e.instance, kEffectFlagDraw2D);
    e.x = x;
    e.y = y;
    e.durationMs = static_cast<float>(ms);
    e.shown = shown;
    running_.push_back(e);
}

void CDemicWnd::StopUiEffects() {
    for (const UiEffect& e : running_) {
        if (e.instance >= 0) CEffectManager::Instance().StopEffect(e.instance);
    }
    running_.clear();
}

// Ages the effects by the frame time and draws the visible ones. With frames of 16 ms, a 1000 ms
// effect ends in the 63rd frame, when 1008 ms have passed.
void CDemicWnd::StepAndDrawEffects(float ms) {
    const vanta::Rect abs = GetAbsRect();
    for (UiEffect& e : running_) {
        e.elapsedMs += ms;
        if (e.elapsedMs >= e.durationMs) {
            if (e.instance >= 0) CEffectManager::Instance().StopEffect(e.instance);
            // Marks the instance as stopped, so that nothing can stop or draw it a second time.
            e.instance = -1;
            continue;
        }
        if (!e.shown || e.instance < 0) continue;
        MoveEffect(e.instance, static_cast<float>(abs.left + e.x), static_cast<float>(abs.top + e.y), 1.0f);
        DrawEffectToUiList(e.instance);
    }
    // Erased after the loop, with the same test, because erasing inside it would invalidate the
    // iteration.
    std::erase_if(running_, [](const UiEffect& e) { return e.elapsedMs >= e.durationMs; });
}

// Opens an OK and Cancel box and returns without waiting. Whatever the answer needs, such as
// targetCell_ or engageState_, must still hold when OnMessage receives it.
void CDemicWnd::Ask(const char* key, int32_t answer) {
    ShowMsgBox(nullptr, LookupTextF("%s", key).c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, answer);
}

// Sends the shown page and notes what is to follow. The number must be a DemicPendingOp value from
// 0 to 4, for example 2 to close, and RunPendingPageOperation reads it later.
void CDemicWnd::SavePage(int32_t pendingOp) {
    DemicPanelStore& store = DemicPanelStore::Instance();
    store.pendingOp = static_cast<DemicPendingOp>(pendingOp);
    const DemicPageSave save = store.BuildPageSave(store.currentPage);
    SendDemicPageSave(store.currentPage, save.chipIds.data(), save.amounts.data());
}

// Empties the page in the store and sends nothing; the server learns of it with the next save. The
// chip list is rebuilt after the reset so that PageChanged shows the counts the reset left.
void CDemicWnd::ResetPageLocally() {
    DemicPanelStore& store = DemicPanelStore::Instance();
    store.ResetDemicPage(store.currentPage, false);
    store.BuildFilteredChipList(store.FirstRow());
    store.ClearSkillBonuses();
    PageChanged();
    PlayEffect(kResetEffect, kEffectX, kEffectY, 1000);
}

// Turns the page at once outside edit mode. In edit mode it first asks to save, and the turn
// itself then happens in RunPendingPageOperation.
void CDemicWnd::MovePage(int32_t step) {
    DemicPanelStore& store = DemicPanelStore::Instance();
    if (!Ready()) return;
    if (store.Page(store.currentPage).editMode == 0) {
        store.TurnNormalPage(step);
        PageChanged();
    } else if (movePrompt_) {
        Ask("GAME_DEMIC_LOCK_PAGEM_MOVE", step < 0 ? kSavePrevious : kSaveNext);
    }
}

// The button of the extra page shown wears its selected picture.
void CDemicWnd::ShowExtraButtons() {
    const int32_t page = DemicPanelStore::Instance().currentPage;
    // One picture for all three states, so the button of the open page does not react to hovering
    // or pressing.
    if (page == demic::kNormalPages) {
        ex1_.SetImages(2473, 2473, 2473);
    } else {
        ex1_.SetImages(2470, 2472, 2471);
    }
    if (page == demic::kNormalPages + 1) {
        ex2_.SetImages(2477, 2477, 2477);
    } else {
        ex2_.SetImages(2474, 2476, 2475);
    }
}

// Works like MovePage. The answer carries a single number, so each extra page has its own code,
// which OnMessage turns back into extraPageIndex.
void CDemicWnd::ToggleExtra(int32_t index) {
    DemicPanelStore& store = DemicPanelStore::Instance();
    if (!Ready()) return;
    if (store.Page(store.currentPage).editMode == 0) {
        store.ToggleExtraPage(index);
        PageChanged();
    } else if (movePrompt_) {
        Ask("GAME_DEMIC_LOCK_PAGEM_MOVE", index == 0 ? kSaveExtra1 : kSaveExtra2);
    }
}

int32_t CDemicWnd::OnCommand(int32_t command) {
    DemicPanelStore& store = DemicPanelStore::Instance();
    const DemicPage& page = store.Page(store.currentPage);
    switch (command) {
        case kChange:
            // Asked for an extra page whose flag is off but on which chips have been laid, as
            // lastKey shows. Agreeing then starts the edit and also empties the page. Page 6 uses
            // flag 0 and page 7 flag 1.
            if (store.currentPage >= demic::kNormalPages && !store.ExtraPageFlag(store.currentPage - 6) &&
                page.lastKey > 0) {
                Ask("GAME_DEMIC_PANEL_VCASH_ERROR", kStartEditAndReset);
            } else {
                Ask("GAME_DEMIC_PANEL_CHANGE_ERROR", kStartEdit);
            }
            return 1;
        case kEnter: Ask("GAME_DEMIC_PANEL_LOCK_ERROR", kSaveOnly); return 1;
        case kInit: Ask("GAME_DEMIC_PANEL_INIT_ERROR", kResetLocal); return 1;
        case kEstimate: {
            const DemicEstimateRequest r = store.BuildEstimate();
            SendDemicEstimate(r.type30ChipId, r.statuses.data(), r.skillIds.data(), r.skillLevels.data());
            return 1;
        }
        case kPageLeft: MovePage(-1); return 1;
        case kPageRight: MovePage(1); return 1;
        case kCategoryMenu: ToggleCategoryMenu(); return 1;
        case kCategoryUp: store.SelectChipCategory(store.Category() - 1); PageChanged(); return 1;
        case kCategoryDown: store.SelectChipCategory(store.Category() + 1); PageChanged(); return 1;
        case kEx1: ToggleExtra(0); return 1;
        case kEx2: ToggleExtra(1); return 1;
        default: return CCtrlDialog::OnCommand(command);
    }
}

// Sends both engage slots with the new cell put into one of them. Cells go out counted from 1, so
// an empty slot, -1, becomes 0: with both slots free, cell 40 is sent as 41 and 0.
void CDemicWnd::SendEngage(int32_t cell) {
    DemicPanelStore& store = DemicPanelStore::Instance();
    const DemicPage& page = store.Page(store.currentPage);
    // A copy, since the store's own slots must not change before the server has agreed;
    // OnEngageAnswer lays the chip.
    std::array<int32_t, 2> slots = page.engageSlots;
    // A slot marked for refilling wins. Otherwise the first slot is used if it is empty, else the
    // second.
    const int32_t slot = store.refillSlot >= 0 ? store.refillSlot : (slots[0] == -1 ? 0 : 1);
    slots[static_cast<size_t>(slot & 1)] = cell;
    SendDemicEngage(store.currentPage, slots[0] + 1, slots[1] + 1);
}

// Sorts WM_COMMAND into category menu picks, known by their lParam, and message box answers, known
// by their wParam. Everything else goes on to the base dialog.
int32_t CDemicWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (!IsCreated() || message != platform::WM_COMMAND) return CCtrlDialog::OnMessage(message, wParam, lParam, result);
    if (lParam == kPopupId) {
        const auto item = static_cast<int32_t>(wParam);
        // Menu items are numbered from 1, see ToggleCategoryMenu, so item 1 is category 0. A
        // number outside the range picks nothing, but the menu is closed all the same.
        if (item >= 1 && item <= demic::kCategories) {
            DemicPanelStore::Instance().SelectChipCategory(item - 1);
            PageChanged();
        }
        categoryMenuOpen_ = false;
        categoryItems_.clear();
        ClosePopupMenus();
        return 1;
    }
    DemicPanelStore& store = DemicPanelStore::Instance();
    switch (static_cast<int32_t>(wParam)) {
        // Shared by the questions of this window. When engageState_ is 0, as for a page question,
        // no chip is put back and EndDrag just tidies up and redraws.
        case kCancelAnswer:
            if (engageState_ == 2 && source_ == DemicDragSource::kEngageSlot) targetCell_ = -1;
            // An engage chip lifted off the grid returns to its cell before EndDrag redraws the
            // page.
            if (engageState_ != 0 && fromCell_ >= 0) GoBack();
            engageState_ = 0;
            EndDrag();
            return 1;
        // Clearing movePrompt_ blocks further page questions until RunPendingPageOperation, or the
        // end of edit mode, sets it again.
        case kSavePrevious: movePrompt_ = false; SavePage(0); return 1;
        case kSaveNext: movePrompt_ = false; SavePage(1); return 1;
        case kSaveClose: movePrompt_ = false; SavePage(2); return 1;
        case kStartEdit: SendDemicEditStart(store.currentPage); return 1;
        case kResetLocal: ResetPageLocally(); return 1;
        case kSaveOnly: SavePage(4); return 1;
        case kStartEditAndReset:
            SendDemicEditStart(store.currentPage);
            ResetPageLocally();
            return 1;
        case kSaveExtra1:
        case kSaveExtra2:
            movePrompt_ = false;
            store.extraPageIndex = static_cast<int32_t>(wParam) == kSaveExtra1 ? 0 : 1;
            SavePage(3);
            return 1;
        case kEngageFromSlot:
        case kEngageFromSlot2:
            engageState_ = 2;
            SendEngage(targetCell_);
            return 1;
        // Sends the slots as they stand, without a new cell: the engage chip has already been
        // lifted off the page at this point.
        case kEngageCurrent: {
            const DemicPage& page = store.Page(store.currentPage);
            engageState_ = 2;
            SendDemicEngage(store.currentPage, page.engageSlots[0] + 1, page.engageSlots[1] + 1);
            return 1;
        }
        default: return CCtrlDialog::OnMessage(message, wParam, lParam, result);
    }
}

// ---- the player's chips ----

void CDemicWnd::OnRowDown(int32_t row) {
    const DemicPanelStore& store = DemicPanelStore::Instance();
    const int32_t index = store.FirstRow() + row;
    // The list may hold fewer than three chips, so a click on an empty row must be caught here.
    // The index counts from the top of the filtered list, not from the first visible row.
    if (!Editable() || row < 0 || index >= static_cast<int32_t>(store.Filtered().size())) return;
    const ChipRecord* chip = ChipOfItem(store.Filtered()[static_cast<size_t>(index)].chipItemId);
    if (chip == nullptr) return;
    // Nothing leaves the stock yet. LayFromRow takes the chip after a successful placement, so a
    // drag dropped elsewhere needs no undoing.
    dragging_ = true;
    source_ = DemicDragSource::kListRow;
    dragRow_ = index;
    dragChipId_ = chip->chipId;
    dragAmount_ = 1;
    const ChipModelRecord* model = CChipModelContainer::Instance().Find(chip->modelId);
    BeginDrag(std::to_string(chip->value5) + ".png", "99999999.png", model ? model->centreColumn : 0,
              model ? model->centreRow : 0);
}

// Lifts the chip off the page right away, whichever of its cells was pressed. Stock and group
// counts stay as they are, because the chip may be laid down again; GoBack restores it,
// ReturnLiftedToStock gives it up.
void CDemicWnd::OnCellDown(int32_t cell) {
    DemicPanelStore& store = DemicPanelStore::Instance();
    if (!Editable() || cell < 0 || cell >= 81) return;
    const DemicCell& c = store.Page(store.currentPage).cells[static_cast<size_t>(cell)];
    if (c.key <= 0) return;
    // c refers into the page and LiftChip clears the chip's cells, so from here on the chip is
    // read from lifted.
    const DemicLiftedChip lifted = store.LiftChip(store.currentPage, cell);
    const ChipRecord* chip = CChipContainer::Instance().Find(lifted.chipId);
    if (chip == nullptr) return;
    store.movingEngaged = lifted.engaged;
    dragging_ = true;
    source_ = DemicDragSource::kGrid;
    dragChipId_ = lifted.chipId;
    dragAmount_ = lifted.amount;
    // The anchor and not the pressed cell, since GoBack must lay the whole shape where it was.
    fromCell_ = lifted.anchorCell;
    const ChipModelRecord* model = CChipModelContainer::Instance().Find(chip->modelId);
    BeginDrag(std::to_string(chip->value5) + ".png", "99999999.png", model ? model->centreColumn : 0,
              model ? model->centreRow : 0);
    // LiftChip leaves the chip's contribution in place, so its effect and stacking bonus are
    // withdrawn here. The key comes from lifted because the cells no longer hold it.
    store.ApplyChipEffect(*chip, false, lifted.key, store.currentPage, false, lifted.anchorCell);
    store.DropSkillBonus(lifted.anchorCell, store.currentPage);
    if (demic::IsEngageChip(*chip)) engageState_ = 0;
    LoadCellPictures();
}

// Allowed while fewer than two engage chips lie on the page. State 1 means that one is in hand,
// and DrawAlt then draws one slot fewer.
void CDemicWnd::OnEngageSlotDown() {
    const DemicPanelStore& store = DemicPanelStore::Instance();
    if (!Editable() || store.Page(store.currentPage).engageCount >= 2) return;
    dragging_ = true;
    source_ = DemicDragSource::kEngageSlot;
    dragChipId_ = demic::kEngageChipId;
    dragAmount_ = 1;
    engageState_ = 1;
    BeginDrag("10000000.png", "", 0, 0);
}

// Loads the drag picture and takes the mouse capture. If neither file loads, the drag still runs,
// just without a picture. A chip without a model uses centre 0, 0.
void CDemicWnd::BeginDrag(const std::string& name, const std::string& fallback, int32_t centreColumn,
                          int32_t centreRow) {
    dragPicture_ = dxMHTexCache::LoadPlain(kChipArchive, name, false);
    if (dragPicture_.Get() == nullptr && !fallback.empty()) {
        dragPicture_ = dxMHTexCache::LoadPlain(kChipArchive, fallback, false);
    }
    // The model's centre cell sits under the pointer.
    dragOffsetX_ = -demic_window::kCellSize * centreColumn - demic_window::kCellSize / 2;
    dragOffsetY_ = -demic_window::kCellSize * centreRow - demic_window::kCellSize / 2;
    vanta::DragData drag;
    // The drag data points into dragPicture_, so that member must keep its picture until the
    // capture is released; EndDrag does the two in that order.
    if (const dxTexCacheObj* picture = dragPicture_.Get()) {
        drag.picture = &picture->texture;
        drag.pictureWidth = static_cast<int32_t>(picture->texture.width);
        drag.pictureHeight = static_cast<int32_t>(picture->texture.height);
        drag.source = vanta::Rect{0, 0, drag.pictureWidth, drag.pictureHeight};
    }
    drag.offsetX = dragOffsetX_;
    drag.offsetY = dragOffsetY_;
    // Reset so that the first cell the pointer enters plays the sound.
    dragCell_ = -1;
    vanta::SetCtrlCapture(this, &drag, vanta::kCaptureIcon);
}

// Moves the drag picture with the pointer and makes it snap to the grid's cells.
void CDemicWnd::FollowDrag(int32_t x, int32_t y) {
    const int32_t cell = demic_window::CellAt(x, y);
    // Compares with the previous cell, so the sound is heard on entering a cell and not on each
    // small move inside it.
    if (cell >= 0 && cell != dragCell_) {
        if (CCtrl_SndSE* sounds = GetUiSoundControl()) sounds->CreateAndPlay(kDragCellSound, 0, 1.0f, 0.0f);
    }
    dragCell_ = cell;
    // Over the grid the picture stands as if the pointer were at the cell's middle.
    vanta::DragData& drag = vanta::GetUIState().drag;
    drag.offsetX = dragOffsetX_;
    drag.offsetY = dragOffsetY_;
    if (cell < 0) return;
    const int32_t half = demic_window::kCellSize / 2;
    // Cancels the pointer's distance from the cell's middle: with the pointer 5 pixels right of
    // it, the offset drops by 5 and the picture stays still within the cell.
    drag.offsetX += demic_window::kGridLeft + demic_window::kCellSize * (cell % 9) + half - x;
    drag.offsetY += demic_window::kGridTop + demic_window::kCellSize * (cell / 9) + half - y;
}

// Takes the mouse while this window holds the capture for a drag with a picture; otherwise the
// base dialog gets the message.
int32_t CDemicWnd::OnNcMouse(uint32_t message, int32_t x, int32_t y, int32_t hit) {
    const vanta::UIState& ui = vanta::GetUIState();
    if (!dragging_ || ui.captureCtrl != this || ui.captureMode != vanta::kCaptureIcon) {
        return CCtrlDialog::OnNcMouse(message, x, y, hit);
    }
    if (message == platform::WM_MOUSEMOVE) {
        FollowDrag(x, y);
    } else if (message == platform::WM_LBUTTONUP) {
        // Released before OnRelease, which may return early with a message box open; the box could
        // not be used while this window held the mouse.
        vanta::ReleaseCtrlCapture();
        OnRelease(x, y);
    }
    return 1;
}

// Takes a chip off the page without a drag. Its whole stack goes back to the stock, while an
// engage chip needs a confirmation and a message to the server.
void CDemicWnd::OnCellDoubleClick(int32_t cell) {
    DemicPanelStore& store = DemicPanelStore::Instance();
    if (!Editable() || cell < 0 || cell >= 81) return;
    const int32_t page = store.currentPage;
    const DemicCell c = store.Page(page).cells[static_cast<size_t>(cell)];
    const ChipRecord* chip = CChipContainer::Instance().Find(c.chipId);
    if (c.key <= 0 || chip == nullptr) return;
    // The effect is withdrawn while the chip still lies on its cells, and with scan set;
    // OnCellDown lifts first and passes false.
    store.ApplyChipEffect(*chip, false, c.key, page, true, cell);
    const DemicLiftedChip lifted = store.LiftChip(page, cell);
    if (demic::IsEngageChip(*chip)) {
        engageState_ = 2;
        source_ = DemicDragSource::kGrid;
        Ask("GAME_DEMIC_ENGAGE_REMOVE_ERROR", kEngageCurrent);
        LoadCellPictures();
        return;
    }
    // The stock moves one chip per call, so a stack of 3 takes three calls, and the group count
    // drops by 3 to match.
    for (int32_t n = 0; n < lifted.amount; ++n) store.ReturnToStock(chip->number);
    store.AddToGroup(chip->chipId, -lifted.amount);
    store.DropSkillBonus(lifted.anchorCell, page);
    store.BuildFilteredChipList(store.FirstRow());
    // Cell 11, column 2 in row 1, puts the effect at 32 * 2 + 47 = 111 and 32 * 1 + 88 = 120 in
    // the window. The other cell effects use the same sum.
    PlayEffect(kReturnedEffect, 32 * (cell % 9) + 47, 32 * (cell / 9) + 88, 1000);
    PageChanged();
}

// Lays one chip from the list onto the cell. Stock and group counts change after the store has
// accepted it, so a refusal, -1 or 3, leaves them untouched.
void CDemicWnd::LayFromRow(int32_t cell) {
    DemicPanelStore& store = DemicPanelStore::Instance();
    if (dragRow_ < 0 || dragRow_ >= static_cast<int32_t>(store.Filtered().size())) return;
    const ChipStockEntry entry = store.Filtered()[static_cast<size_t>(dragRow_)];
    const ChipRecord* chip = ChipOfItem(entry.chipItemId);
    if (chip == nullptr) return;
    const ChipModelRecord* model = CChipModelContainer::Instance().Find(chip->modelId);
    // Stops at the first failed check, so a chip refused for its level is not tested against the
    // type limit too.
    if (!store.CheckChipLevel(chip->requiredLevel) || !store.CheckChipTypeLimit(chip->kind, entry.placedCount)) return;
    const int32_t page = store.currentPage;
    const int32_t result = store.PlaceChip(1, chip->chipId, 1, page, model, cell % 9, cell / 9, false);
    const int32_t ex = 32 * (cell % 9) + 47, ey = 32 * (cell / 9) + 88;
    if (result == 0 || result == 1) {
        store.TakeFromStock(chip->number);
        store.AddToGroup(chip->chipId, 1);
        // A new chip has its own key, the page's lastKey, under which its effect is added. A chip
        // stacked on another joins the one already there, so just the skill bonus is brought up to
        // date.
        if (result == 0) {
            store.ApplyChipEffect(*chip, true, store.Page(page).lastKey, page, true, cell);
            PlayEffect(kPlacedEffect, ex, ey, 1000);
        } else {
            store.UpdateSkillBonus(chip->chipId, cell, page);
            PlayEffect(kStackedEffect, ex, ey, 1000);
        }
        store.BuildFilteredChipList(store.FirstRow());
    } else if (result == 2) {
        // The quantity dialog is open now. The cell and the kQuantity source are kept for
        // OnQuantityAnswer, and that source also makes EndDrag leave dragRow_ alone.
        targetCell_ = cell;
        source_ = DemicDragSource::kQuantity;
        dragging_ = false;
        return;
    }
}

// Undoes OnCellDown: lays the lifted stack on its old anchor and adds its effect and skill bonus
// again. Force is set here, unlike in the other placements of this window.
void CDemicWnd::GoBack() {
    DemicPanelStore& store = DemicPanelStore::Instance();
    const ChipRecord* chip = CChipContainer::Instance().Find(dragChipId_);
    if (chip == nullptr || fromCell_ < 0) return;
    const int32_t page = store.currentPage;
    const ChipModelRecord* model = CChipModelContainer::Instance().Find(chip->modelId);
    const int32_t column = fromCell_ % 9, row = fromCell_ / 9;
    if (store.PlaceChip(0, chip->chipId, dragAmount_, page, model, column, row, true) == 0) {
        store.ApplyChipEffect(*chip, true, store.Page(page).lastKey, page, true, fromCell_);
        // Kinds 20 to 23 are the skill chips, the ones whose bonus OnCellDown dropped.
        if (chip->kind >= 20 && chip->kind <= 23) store.UpdateSkillBonus(chip->chipId, fromCell_, page);
    }
    engageState_ = 0;
}

// Effect and bonus were already withdrawn when the chip was lifted, so what remains is to give
// back its counts, one stock call for each chip of the stack.
void CDemicWnd::ReturnLiftedToStock() {
    DemicPanelStore& store = DemicPanelStore::Instance();
    const ChipRecord* chip = CChipContainer::Instance().Find(dragChipId_);
    if (chip == nullptr) return;
    for (int32_t n = 0; n < dragAmount_; ++n) store.ReturnToStock(chip->number);
    store.AddToGroup(chip->chipId, -dragAmount_);
    store.BuildFilteredChipList(store.FirstRow());
    PlayEffect(kReturnedEffect, kEffectX, kEffectY, 1000);
}

// Settles a drag by where it began and where it ended. The branches that must wait for a box or
// the server return early and keep source_ and the cells for the answer; the others finish in
// EndDrag.
void CDemicWnd::OnRelease(int32_t x, int32_t y) {
    if (!dragging_) return;
    DemicPanelStore& store = DemicPanelStore::Instance();
    const int32_t page = store.currentPage;
    const int32_t cell = demic_window::CellAt(x, y);
    const ChipRecord* chip = CChipContainer::Instance().Find(dragChipId_);
    const bool engage = chip != nullptr && demic::IsEngageChip(*chip);
    dragging_ = false;
    if (cell >= 0) {
        const DemicCell& target = store.Page(page).cells[static_cast<size_t>(cell)];
        // An engage chip needs a released cell with nothing on it; it is not stacked.
        const bool freeReleased = target.released != 0 && target.shapeValue == 0 && target.chipId == 0;
        if (source_ == DemicDragSource::kListRow) {
            LayFromRow(cell);
        } else if (source_ == DemicDragSource::kEngageSlot) {
            if (freeReleased) {
                targetCell_ = cell;
                Ask("GAME_DEMIC_ENGAGE_EP_ERROR", kEngageFromSlot);
                return;
            }
            // Dropped on a taken or locked cell, the chip returns to its slot, which DrawAlt shows
            // again once the state is 0.
            engageState_ = 0;
        } else if (engage) {
            // The old cell was emptied by the lift and would look free, so without the first test
            // a drop in place would be sent to the server as a move.
            if (cell == fromCell_ || !freeReleased) {
                GoBack();
            } else {
                targetCell_ = cell;
                engageState_ = 2;
                SendEngage(cell);
                return;
            }
        } else if (chip != nullptr) {
            const ChipModelRecord* model = CChipModelContainer::Instance().Find(chip->modelId);
            // A move on the grid counts when the whole stack was placed, result 0. Any other
            // result sends the chip back to its old cell.
            if (store.PlaceChip(0, chip->chipId, dragAmount_, page, model, cell % 9, cell / 9, false) == 0) {
                store.ApplyChipEffect(*chip, true, store.Page(page).lastKey, page, true, cell);
                if (chip->kind >= 20 && chip->kind <= 23) store.UpdateSkillBonus(chip->chipId, cell, page);
                // A chip put down on the cell it came from plays no effect.
                if (cell != fromCell_) PlayEffect(kPlacedEffect, 32 * (cell % 9) + 47, 32 * (cell / 9) + 88, 1000);
            } else {
                GoBack();
            }
        }
    } else if (demic_window::InChipList(x, y) && source_ == DemicDragSource::kGrid) {
        // Engage chips are not given back to the stock, so a drop on the list just restores them.
        if (engage) {
            GoBack();
        } else {
            ReturnLiftedToStock();
        }
    } else if (source_ == DemicDragSource::kGrid && engage && y >= kEngageSlotTop && y < kEngageSlotTop + 32 &&
               x >= kEngageSlotLeft && x < kEngageSlotLeft + 64) {
        // Dropping an engage chip on the 64 by 32 slot area asks for its removal. State 2 lets a
        // cancel put it back through GoBack.
        engageState_ = 2;
        Ask("GAME_DEMIC_ENGAGE_REMOVE_ERROR", kEngageCurrent);
        return;
    } else if (source_ == DemicDragSource::kGrid) {
        GoBack();
    } else if (source_ == DemicDragSource::kEngageSlot) {
        engageState_ = 0;
    }
    EndDrag();
}

// Ends a drag in whatever state it is. OnNcMouse may have released the capture already, so it is
// given up here if this window still holds it, and before the picture it shows is released.
void CDemicWnd::EndDrag() {
    dragging_ = false;
    dragCell_ = -1;
    if (vanta::GetUIState().captureCtrl == this) vanta::ReleaseCtrlCapture();
    dragPicture_.Release();
    if (source_ != DemicDragSource::kQuantity) dragRow_ = -1;
    PageChanged();
}

// Finishes the stacking that LayFromRow began. An answer that comes without a waiting stack, or
// with no amount, is ignored.
void CDemicWnd::OnQuantityAnswer(int32_t amount) {
    DemicPanelStore& store = DemicPanelStore::Instance();
    if (source_ != DemicDragSource::kQuantity || targetCell_ < 0 || amount <= 0) return;
    const ChipRecord* chip = CChipContainer::Instance().Find(dragChipId_);
    if (chip == nullptr) return;
    const int32_t page = store.currentPage;
    const ChipModelRecord* model = CChipModelContainer::Instance().Find(chip->modelId);
    // Mode 3 marks the dialog's answer. Chips leave the stock when the store reports them stacked,
    // result 1; an amount of 4 takes four and adds 4 to the group.
    if (store.PlaceChip(3, chip->chipId, amount, page, model, targetCell_ % 9, targetCell_ / 9, false) == 1) {
        for (int32_t n = 0; n < amount; ++n) store.TakeFromStock(chip->number);
        store.AddToGroup(chip->chipId, amount);
        store.UpdateSkillBonus(chip->chipId, targetCell_, page);
        PlayEffect(kStackedEffect, 32 * (targetCell_ % 9) + 47, 32 * (targetCell_ / 9) + 88, 1000);
    }
    // Clears the waiting state whatever the result, so a repeated answer has no effect.
    source_ = DemicDragSource::kGrid;
    targetCell_ = -1;
    dragRow_ = -1;
    store.BuildFilteredChipList(store.FirstRow());
    PageChanged();
}

// Continues after the request sent by SendEngage. If it was granted, the chip is laid on
// targetCell_; if it was denied, an engage chip lifted from the grid returns to its old cell.
void CDemicWnd::OnEngageAnswer(bool placed) {
    DemicPanelStore& store = DemicPanelStore::Instance();
    const int32_t page = store.currentPage;
    const ChipRecord* engage = CChipContainer::Instance().Find(demic::kEngageChipId);
    if (placed && targetCell_ >= 0 && engage != nullptr) {
        const ChipModelRecord* model = CChipModelContainer::Instance().Find(engage->modelId);
        if (store.PlaceChip(0, engage->chipId, 1, page, model, targetCell_ % 9, targetCell_ / 9, false) == 0) {
            store.ApplyChipEffect(*engage, true, store.Page(page).lastKey, page, true, targetCell_);
            PlayEffect(kPlacedEffect, 32 * (targetCell_ % 9) + 47, 32 * (targetCell_ / 9) + 88, 1000);
        } else if (fromCell_ >= 0) {
            PlayEffect(kReturnedEffect, 32 * (fromCell_ % 9) + 47, 32 * (fromCell_ / 9) + 88, 1000);
        }
    } else if (!placed && engageState_ == 2 && fromCell_ >= 0 && dragChipId_ == demic::kEngageChipId) {
        GoBack();
    }
    // Forgetting both cells keeps a later cancel or answer from laying the same chip again.
    engageState_ = 0;
    targetCell_ = -1;
    fromCell_ = -1;
    PageChanged();
}

// Carries out what SavePage noted in pendingOp, then allows page questions again and redraws.
void CDemicWnd::RunPendingPageOperation() {
    DemicPanelStore& store = DemicPanelStore::Instance();
    switch (store.pendingOp) {
        case DemicPendingOp::kPreviousPage: store.TurnNormalPage(-1); break;
        case DemicPendingOp::kNextPage: store.TurnNormalPage(1); break;
        // Returns at once: the window is gone, nothing is left to redraw, and OnClose has its own
        // reset of movePrompt_.
        case DemicPendingOp::kClose: CloseDemicWnd(); return;
        case DemicPendingOp::kExtraPage: store.ToggleExtraPage(store.extraPageIndex); break;
        case DemicPendingOp::kSaveOnly: break;
    }
    movePrompt_ = true;
    PageChanged();
}

// ---- texts and pictures ----

std::u16string CDemicWnd::RowName(int32_t row) const {
    const char16_t* t = rowNames_[static_cast<size_t>(row)].GetText();
    return t ? t : u"";
}

std::u16string CDemicWnd::SkillName(int32_t row) const {
    const char16_t* t = skillNames_[static_cast<size_t>(row)].GetText();
    return t ? t : u"";
}

std::u16string CDemicWnd::PageStatic() const {
    const char16_t* t = page_.GetText();
    return t ? t : u"";
}

std::u16string CDemicWnd::CategoryStatic() const {
    const char16_t* t = category_.GetText();
    return t ? t : u"";
}

// The common refresh after a change in the store. It does nothing while the window is not created,
// so callers need not check.
void CDemicWnd::PageChanged() {
    if (!IsCreated()) return;
    RefreshTexts();
    LoadCellPictures();
    LoadRowIcons();
}

void CDemicWnd::RefreshTexts() {
    const DemicPanelStore& store = DemicPanelStore::Instance();
    page_.SetText(demic_window::PageText(store.currentPage).c_str());
    // An extra page shows its letter on both sides. A normal page shows the number of the last
    // one: with lastNormalPage 5 the third page reads 3 and 6.
    pageMax_.SetText(store.currentPage >= demic::kNormalPages ? demic_window::PageText(store.currentPage).c_str()
                                                               : DemicNumber(store.lastNormalPage + 1).c_str());
    const bool extra = store.currentPage >= demic::kNormalPages;
    pageLeft_.ShowWindow(extra ? 0 : 1);
    pageRight_.ShowWindow(extra ? 0 : 1);
    ShowExtraButtons();
    category_.SetText(store.CategoryNames()[static_cast<size_t>(store.Category())].c_str());
    for (int32_t row = 0; row < 3; ++row) {
        const int32_t index = store.FirstRow() + row;
        const bool shown = index < static_cast<int32_t>(store.Filtered().size());
        const ChipRecord* chip = shown ? ChipOfItem(store.Filtered()[static_cast<size_t>(index)].chipItemId) : nullptr;
        // Rows past the end of the list get an empty text, which wipes what stood there before.
        rowNames_[static_cast<size_t>(row)].SetText(chip ? chip->name.c_str() : u"");
        rowEffects_[static_cast<size_t>(row)].SetText(chip ? chip->text.c_str() : u"");
    }
    const int32_t skills = static_cast<int32_t>(store.Skills().size());
    skillBar_.SetRange(0, std::max(0, skills - 1));
    for (int32_t i = 0; i < 9; ++i) {
        // The bar may stand near its end, so position + i can pass the last skill; such lines are
        // emptied.
        const int32_t index = skillBar_.position + i;
        const SkillEffectRecord* record =
            index < skills ? FindSkillEffectRecord(static_cast<int16_t>(store.Skills()[static_cast<size_t>(index)].skillId), 1)
                           : nullptr;
        skillNames_[static_cast<size_t>(i)].SetText(record ? record->name.c_str() : u"");
    }
}

// Rebuilds the pictures of all 81 cells from the store, as single cells are not tracked.
void CDemicWnd::LoadCellPictures() {
    const DemicPanelStore& store = DemicPanelStore::Instance();
    const DemicPage& page = store.Page(store.currentPage);
    for (int32_t i = 0; i < 81; ++i) {
        const DemicCell& c = page.cells[static_cast<size_t>(i)];
        std::unique_ptr<CTextureFile>& picture = cellPictures_[static_cast<size_t>(i)];
        // Done first, so that any of the early exits below leaves the cell without a picture.
        picture.reset();
        if (c.chipId <= 0) continue;
        const ChipRecord* chip = CChipContainer::Instance().Find(c.chipId);
        if (c.chipId == demic::kEngageChipId) {
            picture = DemicPicture(std::to_string(chip ? chip->value6 : 10000000) + ".png", "10000000.png");
            continue;
        }
        if (chip == nullptr) continue;
        // The anchor cell stores its piece number plus 100, so 103 stands for piece 3.
        const int32_t piece = c.shapeValue > 100 ? c.shapeValue - 100 : c.shapeValue;
        // The file number is the chip's base plus the piece, and 100000 more for a stack of two or
        // more. A base of 5000 with piece 3 gives 5003 for a single chip and 105003 for a stack.
        const int32_t number = chip->value6 + piece + (c.amount >= 2 ? 100000 : 0);
        picture = DemicPicture(std::to_string(number) + ".png", "99999999.png");
    }
}

void CDemicWnd::LoadRowIcons() {
    const DemicPanelStore& store = DemicPanelStore::Instance();
    for (int32_t row = 0; row < 3; ++row) {
        const int32_t index = store.FirstRow() + row;
        rowIcons_[static_cast<size_t>(row)].reset();
        if (index >= static_cast<int32_t>(store.Filtered().size())) continue;
        if (const ChipRecord* chip = ChipOfItem(store.Filtered()[static_cast<size_t>(index)].chipItemId)) {
            rowIcons_[static_cast<size_t>(row)] =
                DemicPicture(std::to_string(chip->value4) + "_icon.png", "99999999.png");
        }
    }
}

// Counterpart of ReleaseTextures; PageChanged brings back the cell pictures and row icons.
void CDemicWnd::ReloadTextures() {
    if (!IsCreated()) return;
    frame_ = DemicPicture("demic_frame.png", "");
    shading_ = DemicPicture("panelgraph.png", "");
    engageSlot_ = DemicPicture("10000000.png", "");
    LoadBackground();
    PageChanged();
}

void CDemicWnd::LoadBackground() {
    background_ = std::make_unique<CTextureFile>();
    if (background_->Open(kDemicBackground)) {
        background_->SetColorKey(kDemicColourKey);
    } else {
        // Dropping the object matters because DrawAlt reads the picture's size after testing
        // nothing but the pointer.
        background_.reset();
    }
}

// Drawing may go on afterwards: missing pictures are skipped, and the cell shading and engage
// slots fall back to filled rectangles.
void CDemicWnd::ReleaseTextures() {
    for (auto& p : cellPictures_) p.reset();
    for (auto& p : rowIcons_) p.reset();
    frame_.reset();
    shading_.reset();
    engageSlot_.reset();
    background_.reset();
}

// Called from each Update and acts when the edit mode differs from the last one seen, so a change
// made by a message or a page turn is picked up without a call.
void CDemicWnd::RefreshEditButtons() {
    const DemicPanelStore& store = DemicPanelStore::Instance();
    const int32_t mode = store.Page(store.currentPage).editMode;
    if (mode == lastEditMode_) return;
    lastEditMode_ = mode;
    change_.ShowWindow(mode ? 0 : 1);
    enter_.ShowWindow(mode ? 1 : 0);
    estimate_.EnableWindow(mode);
    init_.EnableWindow(mode);
    estimate_.SetImages(mode ? 2450 : 2453, mode ? 2452 : 2453, mode ? 2451 : 2453);
    init_.SetImages(mode ? 2446 : 2449, mode ? 2448 : 2449, mode ? 2447 : 2449);
    // Leaving edit mode allows the save question again and closes the estimate window.
    if (!mode) movePrompt_ = true;
    if (!mode) CloseDemicTestWnd();
}

int32_t CDemicWnd::Update() {
    if (!IsCreated()) return CCtrlDialog::Update();
    // The alpha of engaged cells swings between 0 and 128 in steps of 3. From 126 it reaches 129,
    // the step turns to -3, the clamp makes it 128, and the next value is 125.
    shadingAlpha_ += shadingStep_;
    if (shadingAlpha_ >= 128) shadingStep_ = -3;
    if (shadingAlpha_ < 1) shadingStep_ = 3;
    shadingAlpha_ = std::clamp(shadingAlpha_, 0, 128);
    RefreshEditButtons();
    const DemicPanelStore& store = DemicPanelStore::Instance();
    const int32_t size = static_cast<int32_t>(store.Filtered().size());
    // Catches a filtered list that changed its length outside this window's own handlers.
    if (size != lastListSize_) {
        lastListSize_ = size;
        chipBar_.SetRange(0, std::max(0, size - 1));
        RefreshTexts();
        LoadRowIcons();
    }
    return CCtrlDialog::Update();
}

int32_t CDemicWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    const int32_t cell = demic_window::CellAt(x, y);
    switch (message) {
        case platform::WM_LBUTTONDOWN:
            if (const int32_t row = demic_window::RowIconAt(x, y); row >= 0) {
                OnRowDown(row);
            } else if (cell >= 0) {
                OnCellDown(cell);
            } else if (x >= kEngageSlotLeft && x < kEngageSlotLeft + 64 && y >= kEngageSlotTop &&
                       y < kEngageSlotTop + 32) {
                OnEngageSlotDown();
            }
            // The handlers above may decline the click, for example outside edit mode; dragging_
            // tells whether one took it, and otherwise the dialog handles it as usual.
            if (dragging_) return 1;
            break;
        case platform::WM_LBUTTONUP:
            if (dragging_) {
                OnRelease(x, y);
                return 1;
            }
            break;
        case platform::WM_LBUTTONDBLCLK:
            if (cell >= 0) {
                OnCellDoubleClick(cell);
                return 1;
            }
            break;
        case platform::WM_MOUSEMOVE:
            // The status line depends on the cell alone, so it is worked out again when the
            // pointer changes cells, not on each move.
            if (cell != mouseCell_) UpdateStatusLine(cell);
            mouseCell_ = cell;
            break;
        default: break;
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

int32_t CDemicWnd::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    if (delta == 0) return CCtrlDialog::OnMouseWheel(keys, delta, x, y);
    // The wheel position is turned into window coordinates by subtracting the window's corner, as
    // InSkillArea expects those.
    const vanta::Rect abs = GetAbsRect();
    DemicPanelStore& store = DemicPanelStore::Instance();
    if (demic_window::InSkillArea(x - abs.left, y - abs.top)) {
        skillBar_.Scroll(delta > 0 ? -1 : 1);
    } else {
        chipBar_.Scroll(delta > 0 ? -1 : 1);
        // The list is built again from the bar's new position, which becomes its first visible
        // row.
        store.BuildFilteredChipList(chipBar_.position);
    }
    PageChanged();
    return 1;
}

int32_t CDemicWnd::OnButtonIcon(int32_t icon) {
    const DemicPanelStore& store = DemicPanelStore::Instance();
    // In edit mode the close button asks to save first, and the window closes through
    // RunPendingPageOperation. While a save is on its way the click is swallowed.
    if (icon == kDemicCloseIcon && store.Page(store.currentPage).editMode != 0) {
        if (movePrompt_) Ask("GAME_DEMIC_LOCK_PAGEM_MOVE", kSaveClose);
        return 1;
    }
    return CCtrlDialog::OnButtonIcon(icon);
}

void CDemicWnd::OnClose() {
    // Must come before ReleaseTextures, because EndDrag ends in PageChanged, which loads pictures
    // again.
    if (dragging_) EndDrag();
    ReleaseTextures();
    StopUiEffects();
    dragging_ = false;
    engageState_ = 0;
    movePrompt_ = true;
    DemicPanelStore::Instance().Clear();
    CloseDemicTestWnd();
    if (categoryMenuOpen_) ClosePopupMenus();
    categoryMenuOpen_ = false;
    categoryItems_.clear();
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop != nullptr && desktop->ToolTip()) {
        desktop->ToolTip()->DelAllTools(this);
    }
    SendDemicClose();
    CCtrlDialog::OnClose();
}

// Paints from back to front: background, chips with their shading, the lists, the engage slots,
// the frame and at last the running effects.
void CDemicWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    if (!IsCreated()) return;
    const vanta::Rect abs = GetAbsRect();
    const DemicPanelStore& store = DemicPanelStore::Instance();
    const DemicPage& page = store.Page(store.currentPage);
    using demic_window::kCellSize;
    using demic_window::kGridLeft;
    using demic_window::kGridTop;
    if (background_) DrawDemicPicture(background_.get(), abs.left, abs.top, background_->Width(), background_->Height(), kWhite);
    if (store.Type30ChipId() != 0) DrawDemicSprite(2481, abs.left + 11, abs.top + 39, abs.left + 119, abs.top + 64);
    for (int32_t i = 0; i < 81; ++i) {
        const int32_t x = abs.left + kGridLeft + kCellSize * (i % 9);
        const int32_t y = abs.top + kGridTop + kCellSize * (i / 9);
        const DemicCell& c = page.cells[static_cast<size_t>(i)];
        DrawDemicPicture(cellPictures_[static_cast<size_t>(i)].get(), x, y, kCellSize, kCellSize, kWhite);
        // An unreleased cell is darkened and a released one is left clear. An engaged and released
        // cell gets white at the pulsing alpha, so 64 gives 0x40FFFFFF.
        uint32_t shade = c.released ? 0u : kUnreleasedShade;
        if (c.engaged && c.released) shade = static_cast<uint32_t>(shadingAlpha_) << 24 | 0xFFFFFFu;
        if (shade == 0) continue;
        if (shading_) {
            DrawDemicPicture(shading_.get(), x, y, kCellSize, kCellSize, shade);
        } else {
            vanta::FillRect(Rect{x, y, x + kCellSize, y + kCellSize}, 1.0f, shade);
        }
    }
    for (int32_t row = 0; row < 3; ++row) {
        const int32_t index = store.FirstRow() + row;
        const int32_t top = abs.top + kRowTop + row * kRowStep;
        if (index >= static_cast<int32_t>(store.Filtered().size())) {
            DrawDemicSprite(2482, abs.left + 342, top, abs.left + 591, top + 58);
            continue;
        }
        const ChipStockEntry& e = store.Filtered()[static_cast<size_t>(index)];
        DrawDemicPicture(rowIcons_[static_cast<size_t>(row)].get(), abs.left + kRowLeft, top, kIconSide, kIconSide,
                         kWhite);
        // spareCount is one less than the chips in stock, so a value of 4 shows 5. Larger stocks
        // are shown as 999.
        DrawDemicText(1, abs.left + kRowLeft + 125, top + 40, kWhite, DemicNumber(std::min(e.spareCount + 1, 999)));
        DrawDemicText(1, abs.left + kRowLeft + 216, top + 40, kWhite, DemicNumber(e.placedCount));
    }
    for (int32_t i = 0; i < demic::kStatuses; ++i) {
        const int32_t y = abs.top + 338 + 14 * i;
        const int32_t column = demic::kStatusDisplayOrder[static_cast<size_t>(i)];
        DrawDemicText(0, abs.left + 340, y, kWhite, LookupTextF("GAME_DEMIC_CHIP_STATUS_%d", i));
        DrawDemicText(1, abs.left + 359, y, kWhite,
                      DemicNumber(std::min<int32_t>(store.Statuses()[static_cast<size_t>(column)], 120)));
    }
    for (int32_t i = 0; i < 9; ++i) {
        const size_t index = static_cast<size_t>(skillBar_.position + i);
        if (index >= store.Skills().size()) break;
        const SkillEffectRecord* record = FindSkillEffectRecord(static_cast<int16_t>(store.Skills()[index].skillId), 1);
        const int32_t y = abs.top + 331 + 10 * i;
        DrawDemicText(0, abs.left + 558, y, kWhite, DemicNumber(store.ShownSkillLevel(index)));
        DrawDemicText(0, abs.left + 576, y, kWhite, u"/");
        DrawDemicText(0, abs.left + 586, y, kWhite, DemicNumber(record ? record->maxLevel : 0));
    }
    // An engage chip taken from the slots is not yet on the page, so it is subtracted here: with
    // one laid and one in hand no slot is drawn.
    const int32_t inHand = (engageState_ != 0 && source_ == DemicDragSource::kEngageSlot) ? 1 : 0;
    const int32_t slots = std::max(0, 2 - page.engageCount - inHand);
    for (int32_t i = 0; i < slots; ++i) {
        const int32_t x = abs.left + kEngageSlotLeft + 32 * i;
        const int32_t y = abs.top + kEngageSlotTop;
        if (engageSlot_) {
            DrawDemicPicture(engageSlot_.get(), x, y, 32, 32, kWhite);
        } else {
            vanta::FillRect(Rect{x + 4, y + 4, x + 28, y + 28}, 1.0f, 0xFFE0C060);
        }
    }
    if (frameShown_) DrawDemicPicture(frame_.get(), abs.left + 12, abs.top + 68, 313, 295, kWhite);
    // Equal values mean that the texts are in the wrong state, as they should be hidden during a
    // drag. ShowWindow is thus called on a change and not in each frame.
    if (statusName_.IsVisible() == dragging_) {
        statusName_.ShowWindow(dragging_ ? 0 : 1);
        statusLevel_.ShowWindow(dragging_ ? 0 : 1);
    }
    if (!dragging_ && gaugeValue_ >= 0) {
        const Rect bg = DemicPart(u"STATUS_DRAW_GAUGE_BG", Rect{31, 54, 131, 62});
        const Rect fill = DemicPart(u"STATUS_DRAW_GAUGE", Rect{31, 54, 131, 62});
        const Rect full = DemicPart(u"STATUS_DRAW_GAUGE_MAX", Rect{31, 54, 131, 62});
        DrawDemicSprite(2478, abs.left + bg.left, abs.top + bg.top, abs.left + bg.right, abs.top + bg.bottom);
        if (gaugeValue_ == 100) {
            DrawDemicSprite(2480, abs.left + full.left, abs.top + full.top, abs.left + full.right, abs.top + full.bottom);
        } else {
            const int32_t width = fill.right - fill.left;
            // At least one pixel is filled, and a step of 0 avoids the division. A remainder of 3
            // out of a step of 8 fills 37 of 100 pixels.
            const int32_t filled = gaugeStep_ > 0 ? std::max(1, width * gaugeValue_ / gaugeStep_) : 1;
            DrawDemicSprite(2479, abs.left + fill.left, abs.top + fill.top, abs.left + fill.left + filled,
                            abs.top + fill.bottom);
        }
    }
    // The frame time is in seconds, while effect lifetimes are counted in milliseconds.
    StepAndDrawEffects(GetFrameDeltaTime() * 1000.0f);
}

// ---- status line, category menu, cell tooltips ----

void CDemicWnd::UpdateStatusLine(int32_t cell) {
    // Everything is cleared first, so each early return below leaves an empty line and no gauge.
    gaugeValue_ = -1;
    gaugeStep_ = 0;
    statusName_.SetText(u"");
    statusLevel_.SetText(u"");
    if (cell < 0 || cell >= 81) return;
    const DemicPanelStore& store = DemicPanelStore::Instance();
    const DemicCell& c = store.Page(store.currentPage).cells[static_cast<size_t>(cell)];
    if (c.key <= 0 || c.chipId == 0) return;
    const ChipRecord* chip = CChipContainer::Instance().Find(c.chipId);
    // Just the skill chips, kinds 20 to 23, that name a skill have a level to show.
    if (chip == nullptr || chip->kind < 20 || chip->kind > 23 || chip->value20 <= 0) return;
    const SkillEffectRecord* skill = FindSkillEffectRecord(chip->value20, 1);
    if (skill == nullptr) return;
    const ChipLevel level = store.ComputeChipLevel(c.chipId, c.amount);
    const int32_t starting = skill->key;
    const int32_t reached = level.level + starting;
    // An engaged chip adds the starting level once more, up to the skill's maximum. Level 2 with a
    // starting level of 1 shows 3, or 4 when engaged.
    const int32_t shown = std::min<int32_t>(reached + (c.engaged != 0 ? starting : 0), skill->maxLevel);
    statusName_.SetText(skill->name.c_str());
    statusLevel_.SetText((DemicNumber(shown) + u"/" + DemicNumber(skill->maxLevel)).c_str());
    // Tests the level without the engaged extra, so the gauge tells how far the stack itself has
    // come.
    if (reached >= skill->maxLevel) {
        gaugeValue_ = 100;
    } else {
        gaugeValue_ = level.remainder;
        gaugeStep_ = level.step;
    }
}

std::u16string CDemicWnd::StatusNameText() const {
    const char16_t* t = statusName_.GetText();
    return t != nullptr ? t : u"";
}

std::u16string CDemicWnd::StatusLevelText() const {
    const char16_t* t = statusLevel_.GetText();
    return t != nullptr ? t : u"";
}

void CDemicWnd::ToggleCategoryMenu() {
    if (categoryMenuOpen_) {
        categoryMenuOpen_ = false;
        categoryItems_.clear();
        ClosePopupMenus();
        return;
    }
    const DemicPanelStore& store = DemicPanelStore::Instance();
    // The items sit in a member and their names belong to the store, so the pointers given to the
    // menu stay valid after this method returns.
    categoryItems_.clear();
    for (int32_t i = 0; i < demic::kCategories; ++i) {
        categoryItems_.push_back(PopupMenuItem{store.CategoryNames()[static_cast<size_t>(i)].c_str(), 0, i + 1});
    }
    // The array is handed over without a length, so an empty item closes it.
    categoryItems_.push_back(PopupMenuItem{});
    const Rect at = category_.GetAbsRect();
    categoryMenuOpen_ =
        ShowPopupMenuWithTarget(at.left + 8, at.top + 8, categoryItems_.data(), this, &category_, kPopupId, 1);
}

int32_t CDemicWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key < kFirstCellTip || key >= kFirstCellTip + 81) return CCtrlDialog::GetToolTip(key, request, extra);
    const DemicPanelStore& store = DemicPanelStore::Instance();
    const DemicCell& c = store.Page(store.currentPage).cells[static_cast<size_t>(key - kFirstCellTip)];
    const ChipRecord* chip = c.key > 0 ? CChipContainer::Instance().Find(c.chipId) : nullptr;
    if (chip == nullptr) return 0;
    // Without a request the caller just learns that this cell has a tip.
    if (request == nullptr) return 1;
    // The request keeps a bare pointer, so the text must outlive this call. It holds until the
    // next tip on the same thread overwrites it.
    thread_local std::u16string text;
    text = chip->name;
    static_cast<vanta::ToolTipRequest*>(request)->text = text.c_str();
    return 1;
}

// ---- opener ----

namespace {

// Creates (or activates) one of the two panel dialogs on the desktop at its
// kept place, its size from the layout's BASE part; false when it was not
// created now.
bool CreateDemicDialog(CCtrlDialog& window, const char16_t* layout, const LayoutBox& fallback,
                       WindowPlacement& place, const char* titleKey) {
    // An open dialog is brought forward and false is returned, so the caller does not repeat its
    // setup.
    if (window.IsCreated()) {
        window.Activate();
        return false;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return false;
    LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(layout), u"BASE");
    // A layout without a usable size falls back to the built-in one.
    if (base.cx <= 0 || base.cy <= 0) base = fallback;
    const platform::Rect r = place.OpenRect(base);
    if (window.Create(LookupTextF("%s", titleKey).c_str(), kDemicStyle, Rect{r.left, r.top, r.right, r.bottom},
                      desktop, demic_window::kControlId) == 0) {
        return false;
    }
    if (place.Centred()) window.CenterWindow();
    return true;
}

}  // namespace

void OpenDemicWnd() {
    RegisterDemicWindows();
    if (!CreateDemicDialog(CDemicWnd::Instance(), u"UI_DEMIC_WND", LayoutBox{0, 0, kDemicWidth, kDemicHeight},
                           DemicPlace(), "GAME_DEMIC_TITLE")) {
        return;
    }
    // The quantity dialog can outlive the panel, so the answer is passed on if the panel is still
    // open.
    SetMoveItemOperation(kStackMode, [](const MoveItemRequest& request) {
        if (IsDemicWndOpen()) CDemicWnd::Instance().OnQuantityAnswer(request.count);
    });
}

// Closes without the save question that OnButtonIcon asks, and may be called when the window is
// not open.
void CloseDemicWnd() {
    if (CDemicWnd::Instance().IsCreated()) CDemicWnd::Instance().Destroy();
}

bool IsDemicWndOpen() { return CDemicWnd::Instance().IsCreated(); }

// ---- the estimate window ----

CDemicTestWnd& CDemicTestWnd::Instance() {
    static CDemicTestWnd window;
    return window;
}

// Reads the store's rows in each frame, so a new evaluation appears without a refresh call.
void CDemicTestWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    if (!IsCreated()) return;
    const vanta::Rect abs = GetAbsRect();
    const auto& rows = DemicPanelStore::Instance().Estimate();
    for (int32_t i = 0; i < kDemicEstimateRows; ++i) {
        const int32_t y = abs.top + 29 + 14 * i;
        const DemicEstimateRow& row = rows[static_cast<size_t>(i)];
        DrawDemicText(1, abs.left + 8, y, kTextColour, LookupTextF("GAME_DEMIC_CHIP_CATEGORY_%d", i));
        // The numbers in the digit sprites: the low value in style 4, the value in style 5
        // (a negative value draws as 0).
        if (row.low >= 0) {
            // A row with a low value is drawn as a range, such as 120 - 150; a low value of -1
            // leaves just the second number.
            UINumberImage::DrawNumberEx(abs.left + 98, y, row.low, 0, 4, UINumberImage::kLeftAligned, false);
            DrawDemicText(1, abs.left + 135, y, kWhite, u"-");
        }
        UINumberImage::DrawNumberEx(abs.left + 138, y, row.value, 0, 5, UINumberImage::kLeftAligned, false);
    }
}

// The placement is a local static, so the window's place is kept between openings. The result is
// ignored, as there is nothing to set up after creation.
void OpenDemicTestWnd() {
    static WindowPlacement place("DemicTestWin", true);
    CreateDemicDialog(CDemicTestWnd::Instance(), u"UI_DEMIC_TEST_WND", LayoutBox{0, 0, 220, 250}, place,
                      "GAME_DEMIC_TEST_TITLE");
}

void CloseDemicTestWnd() {
    if (CDemicTestWnd::Instance().IsCreated()) CDemicTestWnd::Instance().Destroy();
}
