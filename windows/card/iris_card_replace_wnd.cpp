/*
 * Turns the player's clicks, drags and message box answers into requests to the server, and the
 * answers into controls, pictures and effects. The model holds the cards and rules: input handlers
 * ask it for a request, Send passes that on and starts the waiting state, and the answers come
 * back through ApplySlotState, SetSlotCards and SetLockedByAnswer. OpenFor must fill the model
 * before the window is created, because OnCreate lays out its controls from it. Effects and
 * waiting are tied together: the tabs are held while an effect runs, and Update ends the waiting
 * in the first visible frame without one.
 */
#include "windows/card/iris_card_replace_wnd.h"

#include <algorithm>

#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "data/iris_tables.h"
#include "data/item_container.h"
#include "chara/chara_manager.h"
#include "effect/effect_manager.h"
#include "engine3d/draw_list.h"
#include "engine3d/texture_file.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "services/device_resource_hooks.h"
#include "services/input_snapshot.h"
#include "services/web_links.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/number_image.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/card/card_info.h"
#include "windows/card/iris_card_multi_sys_wnd.h"

using vanta::Rect;

namespace {

namespace icr {

constexpr uint32_t kStyle = 0x12C80000;
constexpr int32_t kTextId = 5500;
constexpr int32_t kCloseOrder = 152;
constexpr uint32_t kLockItemFlag = 0x20;  // bit 5 of the item's flag byte
constexpr int32_t kSlotEffect = 1601, kLockEffect = 1602, kListEffect = 1603, kLockHintEffect = 1806;
constexpr float kEffectMs = 1000.0f;
// Five hours: 18,000,000 ms / 1000 / 3600 = 5. In practice the hint stays until OnClose stops it.
constexpr float kLockHintMs = 18000000.0f;
// EffectsPlaying looks at entries 0 to 19, so an effect at index 20 neither disables the tabs nor
// prolongs the waiting state.
constexpr int32_t kLockHintSlot = 20;  // does not hold the tabs
constexpr int32_t kWebPageIcon = 5;
constexpr int32_t kFirstElementPicture = 2256;  // one picture per element, in element order
constexpr uint32_t kBackgroundColourKey = 0xFFFF00FF;
// Texture stage state types and the point filter.
constexpr uint32_t kMagFilter = 16, kMinFilter = 17, kPointFilter = 1;

// The window's background picture by the item's group code, or null.
const char* BackgroundFile(int32_t group) {
    // The codes are single bits, which BuildDecks also tests against a card's mask. With null,
    // LoadBackground leaves no texture and DrawAlt skips the picture.
    switch (group) {
        case 1: return "data/sprite/interface/iris/winBG_chg_weapon.bmp";
        case 2: return "data/sprite/interface/iris/winBG_chg_armor.bmp";
        case 4: return "data/sprite/interface/iris/winBG_chg_acs.bmp";
        default: return nullptr;
    }
}
// The alpha byte is left at zero because DrawAlt puts the blink value there.
constexpr uint32_t kHoverRed = 0x00FF0000;

// Slot cell k of the page, deck cell c (window coordinates).
Rect SlotCell(int32_t k) { return Rect{20 + 80 * k, 84, 88 + 80 * k, 179}; }
// Five cells to a row, rows 103 apart. Cell 7 is column 2, row 1, which gives left 22 + 152 = 174,
// top 229 + 103 = 332, right 242 and bottom 427.
Rect DeckCell(int32_t c) {
    const int32_t column = c % 5, row = c / 5;
    return Rect{22 + 76 * column, 229 + 103 * row, 90 + 76 * column, 324 + 103 * row};
}
// Right and bottom edges are outside, so a zero-sized rectangle contains no point.
bool Inside(const Rect& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The key goes in as the argument of the format, not as the format itself.
std::u16string Key(const char* key) { return LookupTextF("%s", key); }

// Decimal digits and the minus sign are ASCII, so widening each char by itself gives valid UTF-16.
std::u16string Number(int32_t n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

// Create has to come first, since font, colour and format are set on the existing control. If the
// font cannot be had, the control keeps the one it already has.
void MakeStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, int32_t font, uint32_t colour,
                uint32_t format) {
    s.Create(vanta::kStyleVisible, u"", r, parent, kTextId);
    if (CdxTexFont* f = vanta::GetTexFont(font)) s.SetFont(f);
    s.textColour = colour;
    s.textFormat = format;
}

// The five picture ids go in the order the two setters take them: three for SetImages, then focus
// and disabled. RefreshLockState swaps the lock button's pictures in the same order.
void MakeButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id, std::array<int32_t, 5> images,
                uint32_t style = vanta::kStyleVisible) {
    b.Create(style, r, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

// A width or height of 0 stands for the picture's own size. An id of 0 or one without a picture
// draws nothing, so callers need not check.
void DrawSprite(int32_t id, int32_t x, int32_t y, int32_t w = 0, int32_t h = 0) {
    ImageRecord img{};
    if (id <= 0 || !vanta::LookupUiSpriteImage(id, &img)) return;
    if (w <= 0) w = img.width;
    if (h <= 0) h = img.height;
    vanta::DrawImageStretched(img, x, y, x + w, y + h, 1.0f, 0xFFFFFFFF);
}

// The slot card or deck card entry of a card record.
IrisCardSlotEntry EntryOf(const IrisCardRecord& card) {
    // Serial, count and mark keep their defaults here. BuildDecks fills in serial and count for
    // deck cards, and the model sets the marks of slot cards.
    IrisCardSlotEntry e;
    e.cardId = card.id;
    e.comboKey = card.value9;
    return e;
}

// Reads at most ten values and leaves out zeros and ids without a card record, so the list is
// packed: values 501, 0, 502 with both cards known give two entries, at positions 0 and 1.
std::vector<IrisCardSlotEntry> CardsOfItem(const ItemRecord& item, int32_t count) {
    std::vector<IrisCardSlotEntry> out;
    for (int32_t i = 0; i < count && i < 10; ++i) {
        const auto id = static_cast<int32_t>(item.Values[static_cast<size_t>(i)]);
        const IrisCardRecord* card = id > 0 ? CIrisCardContainer::Instance().Find(id) : nullptr;
        if (card != nullptr && card->id > 0) out.push_back(EntryOf(*card));
    }
    return out;
}

// Handed to the model as its lookup function, which keeps the model free of the container.
const CombinationRow* FindCombinationRow(int32_t id) { return CCombinationContainer::Instance().Find(id); }

}  // namespace icr

}  // namespace

// One object serves every opening and outlives each closing. State left from the last time is
// therefore still there when the window is created again, and OnCreate and OnClose have to reset
// it.
CIrisCardReplaceWnd& CIrisCardReplaceWnd::Instance() {
    static CIrisCardReplaceWnd window;
    return window;
}

// The layout gives position and size, the result has edges: a box at 450, 136 of size 24 by 24
// becomes 450, 136, 474, 160. A box without a positive width and height counts as missing and
// gives the fallback.
Rect CIrisCardReplaceWnd::Part(const char16_t* part, const Rect& fallback) const {
    const LayoutBox b = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_IRISREPLACE"), part);
    if (b.cx <= 0 || b.cy <= 0) return fallback;
    return Rect{b.px, b.py, b.px + b.cx, b.py + b.cy};
}

// ---- opening and the item ----

void CIrisCardReplaceWnd::LoadItem() {
    // An unknown serial or an item without master data returns before OpenItem, so the model keeps
    // what it had.
    const ItemRecord* item = CItemManager::Instance().FindItem(static_cast<int32_t>(serial_));
    if (item == nullptr || item->Master == nullptr) return;
    const int32_t group = GetKindGroupCode(item->Master->kind);
    // Stays true unless one of the four equipment places below holds this very item, compared by
    // serial. The flag decides between two and three total tabs.
    bool otherPlace = true;
    for (int32_t place : {14, 15, 11, 10}) {
        const ItemRecord* worn = CItemManager::Instance().GetEquipSlot(place);
        if (worn != nullptr && worn->Serial == serial_) otherPlace = false;
    }
    // The tabs were built from this flag in OnCreate. Loading the same item again while the window
    // is open keeps the old answer, even if the item was put on or taken off meanwhile, so that
    // model and tabs still agree.
    if (IsCreated()) otherPlace = model_.ItemSerial() == serial_ ? model_.OtherPlace() : otherPlace;
    const int32_t capacity = item->Pair0[2];
    // The capacity goes in as the item states it; the limit of ten applies just to the cards read
    // from its values.
    model_.OpenItem(serial_, capacity, group, (item->ItemFlags & icr::kLockItemFlag) != 0, otherPlace,
                    icr::CardsOfItem(*item, std::min(capacity, 10)));
}

void CIrisCardReplaceWnd::OpenFor(uint32_t serial, int32_t iconValue) {
    serial_ = serial;
    iconValue_ = iconValue;
    // Has to run before Create, because OnCreate reads the group code and the place flag from the
    // model.
    LoadItem();
    // An open window is reused: its controls stay, and the card pictures and the header are
    // brought up to date.
    if (IsCreated()) {
        Activate();
        LoadImages();
        RefreshHeader();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    const Rect base = Part(u"BASE", Rect{0, 0, 640, 450});
    if (Create(icr::Key("GAME_IRISCARDREPLACE_TITLE").c_str(), icr::kStyle, Rect{0, 0, base.Width(), base.Height()},
               desktop, kWindowId) == 0) {
        return;
    }
    CenterWindow();
    // The decks come before the header, since RefreshHeader asks the model for the number of deck
    // rows and, through RefreshLockState, whether any deck card exists.
    BuildDecks();
    RefreshHeader();
}

// Builds the controls from layout parts with fixed fallbacks, then resets the per-opening state
// and loads the pictures. It needs a model already filled by LoadItem.
int32_t CIrisCardReplaceWnd::OnCreate() {
    const int32_t group = model_.GroupCode();
    icon_.Create(vanta::kStyleVisible | vanta::kStyleDisabled, Part(u"ITEMICON", Rect{12, 24, 44, 56}), this, 5501);
    icr::MakeStatic(itemName_, this, Part(u"ITEMNAME", Rect{48, 31, 228, 45}), 1, 0xFFFFFFFF, 8);
    icr::MakeStatic(typeName_, this, Part(u"TYPENAME", Rect{232, 31, 322, 45}), 1, 0xFF86411F, 40);
    icr::MakeStatic(slotNum_, this, Part(u"SLOTNUM", Rect{330, 31, 400, 45}), 1, 0xFF86411F, 40);
    const Rect atk = Part(u"ATKELEM", Rect{436, 56, 460, 68}), dfe = Part(u"DFEELEM", Rect{436, 107, 460, 119});
    // Entries 0 to 6 are attack and 7 to 13 defence, the order in which ElementColours returns its
    // colours. Columns are 25 apart, so with the fallback the last attack value starts at 436 +
    // 150 = 586.
    for (int32_t i = 0; i < 7; ++i) {
        icr::MakeStatic(elements_[static_cast<size_t>(i)], this,
                        Rect{atk.left + 25 * i, atk.top, atk.right + 25 * i, atk.bottom}, 1, iris_replace_colour::kGrey, 40);
        icr::MakeStatic(elements_[static_cast<size_t>(7 + i)], this,
                        Rect{dfe.left + 25 * i, dfe.top, dfe.right + 25 * i, dfe.bottom}, 1, iris_replace_colour::kGrey,
                        40);
        elements_[static_cast<size_t>(i)].SetText(u"0");
        elements_[static_cast<size_t>(7 + i)].SetText(u"0");
    }
    const Rect pic = Part(u"ELEMPIC", Rect{436, 38, 458, 54});
    // Both rows show the same seven pictures, the second 51 lower, which is the distance between
    // the attack and defence values (107 - 56). For k = 9 the column is 2, giving dx 50, dy 51 and
    // picture 2258.
    for (int32_t k = 0; k < 14; ++k) {
        vanta::CPicBox& box = elementPics_[static_cast<size_t>(k)];
        const int32_t dx = 25 * (k % 7), dy = k < 7 ? 0 : 51;
        box.Create(vanta::kStyleVisible, Rect{pic.left + dx, pic.top + dy, pic.right + dx, pic.bottom + dy}, this, 5586 + k);
        box.SetImage(icr::kFirstElementPicture + k % 7);
    }
    icr::MakeButton(lock_, this, Part(u"SLOTLOCKBTN", Rect{450, 136, 474, 160}), kLockBtn, {2293, 2296, 2294, 2295, 2297});
    icr::MakeButton(clear_, this, Part(u"SLOTCLEARBTN", Rect{480, 136, 504, 160}), kClearBtn,
                    {2308, 2311, 2309, 2310, 2312});
    icr::MakeButton(simple_, this, Part(u"BTN_SIMPLE", Rect{510, 136, 534, 160}), kSimpleBtn,
                    {2303, 2306, 2304, 2305, 2307}, 0x30000000);
    const Rect set = Part(u"SMPCOMSETBTN", Rect{30, 182, 78, 196});
    // Spaced by 80 like the slot cells, one button to a cell. They are created without the visible
    // style, and RefreshSlotMarks shows those that apply.
    for (int32_t k = 0; k < 5; ++k) {
        icr::MakeButton(setButtons_[static_cast<size_t>(k)], this,
                        Rect{set.left + 80 * k, set.top, set.right + 80 * k, set.bottom}, kSetBtnFirst + k,
                        {2313, 2313, 2313, 2313, 2313}, 0);
    }
    // Items of group 4 have five slots at most, as the header's "/5" says. These fit on one page,
    // so no page arrows are made.
    if (group != 4) {
        icr::MakeButton(pageLeft_, this, Part(u"DECKSCRBTN_L", Rect{412, 96, 428, 120}), kPageLeft,
                        {2317, 2320, 2318, 2317, 2317});
        icr::MakeButton(pageRight_, this, Part(u"DECKSCRBTN_R", Rect{412, 126, 428, 150}), kPageRight,
                        {2322, 2325, 2323, 2322, 2322});
    }
    // A single tab, created disabled, with the same picture for all three states.
    carryTabs_.Create(vanta::kStyleVisible | vanta::kStyleDisabled, Part(u"TABCARRY", Rect{22, 210, 66, 224}), this, 5584);
    carryTabs_.SetTabCount(1);
    carryTabs_.tabWidth = 40;
    carryTabs_.tabHeight = 14;
    carryTabs_.leftOffset = 0;
    carryTabs_.gap = 4;
    {
        carryTabs_.pageImage = ImageRecord{};
        vanta::CTabCtrl::Tab tab;
        vanta::LookupUiSpriteImage(2328, &tab.normal);
        vanta::LookupUiSpriteImage(2328, &tab.selected);
        vanta::LookupUiSpriteImage(2328, &tab.disabled);
        carryTabs_.SetTabImages(0, tab);
    }
    carryTabs_.SetCurSel(0);
    totalTabs_.Create(vanta::kStyleVisible, Part(u"TABTOTAL", Rect{436, 20, 616, 34}), this, 5585);
    // The flag is read once here, so tab count, gap and pictures stay fixed for the life of the
    // controls.
    const bool two = model_.OtherPlace();
    totalTabs_.SetTabCount(two ? 2 : 3);
    totalTabs_.tabWidth = 26;
    totalTabs_.tabHeight = 14;
    totalTabs_.leftOffset = 0;
    // The wide gap leaves the middle tab's place empty. Tabs are 26 wide, so three tabs start at
    // 0, 30 and 60, while two start at 0 and 26 + 34 = 60, and the last one sits at the same spot
    // in both cases.
    totalTabs_.gap = two ? 34 : 4;
    totalTabs_.pageImage = ImageRecord{};
    const std::array<int32_t, 3> firsts = two ? std::array<int32_t, 3>{2339, 2345, 0} : std::array<int32_t, 3>{2339, 2342, 2345};
    for (int32_t t = 0; t < totalTabs_.GetTabCount(); ++t) {
        vanta::CTabCtrl::Tab tab;
        const int32_t first = firsts[static_cast<size_t>(t)];
        // Each tab has three pictures in a row, the selected one first. For 2342 that means
        // selected 2342, normal 2343 and disabled 2344.
        vanta::LookupUiSpriteImage(first + 1, &tab.normal);
        vanta::LookupUiSpriteImage(first, &tab.selected);
        vanta::LookupUiSpriteImage(first + 2, &tab.disabled);
        totalTabs_.SetTabImages(t, tab);
    }
    totalTabs_.SetCurSel(0);
    // Update compares the control's selection with this value to notice a click on a tab.
    lastTotalTab_ = 0;
    const std::array<const char16_t*, 3> vecParts{u"ABVECNAME", u"ABVECNUM", u"ABVECLV"};
    const std::array<Rect, 3> vecFallback{Rect{440, 172, 540, 182}, Rect{545, 172, 575, 182}, Rect{578, 172, 606, 182}};
    for (int32_t c = 0; c < 3; ++c) {
        const Rect r = Part(vecParts[static_cast<size_t>(c)], vecFallback[static_cast<size_t>(c)]);
        // Cells are stored column by column: 0 to 9 names, 10 to 19 values, 20 to 29 levels.
        // ShowLists relies on these offsets.
        for (int32_t row = 0; row < 10; ++row) {
            icr::MakeStatic(vectorCells_[static_cast<size_t>(c * 10 + row)], this,
                            Rect{r.left, r.top + 10 * row, r.right, r.bottom + 10 * row}, 0, 0xFFFFFFFF,
                            c == 0 ? 8 : 136);
        }
    }
    const std::array<const char16_t*, 3> relParts{u"RELEASEAB", u"COBABFLAG", u"RELEASEABNUM"};
    const std::array<Rect, 3> relFallback{Rect{440, 295, 550, 305}, Rect{552, 295, 572, 305}, Rect{575, 295, 606, 305}};
    for (int32_t c = 0; c < 3; ++c) {
        const Rect r = Part(relParts[static_cast<size_t>(c)], relFallback[static_cast<size_t>(c)]);
        // The same layout with 14 rows: names from 0, combination flags from 14, numbers from 28.
        for (int32_t row = 0; row < 14; ++row) {
            icr::MakeStatic(releaseCells_[static_cast<size_t>(c * 14 + row)], this,
                            Rect{r.left, r.top + 10 * row, r.right, r.bottom + 10 * row}, 0, 0xFFFFFFFF,
                            c == 0 ? 8 : 136);
        }
    }
    vectorBar_.Create(vanta::kStyleVisible, Part(u"ABVECSCBAR", Rect{612, 170, 628, 270}), this, 5581);
    // The page size equals the number of rows on show: ten here, 14 for the releases and two rows
    // of five cells for the deck. The ranges stay empty until there is something to scroll.
    vectorBar_.page = 10;
    vectorBar_.SetRange(0, 0);
    releaseBar_.Create(vanta::kStyleVisible, Part(u"RELEASESCBAR", Rect{612, 293, 628, 443}), this, 5582);
    releaseBar_.page = 14;
    releaseBar_.SetRange(0, 0);
    deckBar_.Create(vanta::kStyleVisible, Part(u"CARRYCARDSCBAR", Rect{398, 229, 414, 427}), this, 5583);
    deckBar_.page = 2;
    deckBar_.SetRange(0, 0);
    lastDeckPos_ = 0;
    // Has no size and no visible style. Ask passes it to ShowMsgBox together with the id of the
    // question.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    // The object is reused, so whatever an earlier opening left in these members is cleared before
    // the first frame.
    box_ = nullptr;
    effects_ = {};
    tabsEnabled_ = true;
    snapshotShown_ = false;
    dragging_ = false;
    markSprites_ = {};
    LoadImages();
    LoadBackground();
    // The server may ask once for the lock button's hint.
    if (CCharaMngForCli* charas = CCharaMngForCli::Get(); charas != nullptr && charas->GetLockHintFlag() == 1) {
        // The centre of the button is taken relative to the window, because DrawEffects adds the
        // window's position again in each frame.
        const Rect lock = lock_.GetAbsRect(), abs = GetAbsRect();
        AddEffect(icr::kLockHintEffect, (lock.left + lock.right) / 2 - abs.left, (lock.top + lock.bottom) / 2 - abs.top,
                  icr::kLockHintMs, icr::kLockHintSlot);
        // Cleared once used, so the next opening does not show the hint again unless the flag is
        // set anew.
        charas->SetLockHintFlag(0);
    }
    altDraw = 1;
    return CCtrlDialog::OnCreate();
}

void CIrisCardReplaceWnd::LoadBackground() {
    // The old texture goes first. A group without a file or a file that cannot be opened therefore
    // leaves no background instead of the previous item's.
    background_.reset();
    const char* file = icr::BackgroundFile(model_.GroupCode());
    if (file == nullptr) return;
    auto texture = std::make_unique<CTextureFile>();
    if (!texture->Open(file)) return;
    texture->SetColorKey(icr::kBackgroundColourKey);
    background_ = std::move(texture);
}

int32_t CIrisCardReplaceWnd::OnButtonIcon(int32_t icon) {
    if (icon == icr::kWebPageIcon) {
        OpenWebAddress(LookupTextF("%s", ChannelPageKey("GAME_OPENIRISCARD_URL").c_str()));
        return 1;
    }
    return CCtrlDialog::OnButtonIcon(icon);
}

void CIrisCardReplaceWnd::LoadImages() {
    // Pushes one entry per slot card, an empty one when the card is unknown, so that a picture has
    // the same index as its card in the model. SetSlotCards depends on this when it blanks the
    // removed card.
    slotImages_.clear();
    for (const IrisCardSlotEntry& c : model_.SlotCards()) {
        IrisCardImages images;
        if (const IrisCardRecord* card = CIrisCardContainer::Instance().Find(c.cardId)) {
            LoadIrisCardImages(*card, false, 0, &images);
        }
        slotImages_.push_back(std::move(images));
    }
}

// Fills the four decks from the stores of kind 2 to 5, deck n from kind n + 2, the same shift
// StoreKind uses. If the item is gone, the decks stay as they are.
void CIrisCardReplaceWnd::BuildDecks() {
    const ItemRecord* item = CItemManager::Instance().FindItem(static_cast<int32_t>(serial_));
    if (item == nullptr) return;
    const int32_t group = model_.GroupCode();
    for (int32_t deck = 0; deck < IrisCardReplaceModel::kDecks; ++deck) {
        std::vector<IrisCardSlotEntry> cards;
        std::vector<IrisCardImages> images;
        const ItemStore* store = CItemManager::Instance().GetStoreByKind(deck + 2);
        if (store != nullptr) {
            for (const ItemRecord& entry : *store) {
                if (entry.Master == nullptr || entry.Master->kind != 10) continue;
                const IrisCardRecord* card = CIrisCardContainer::Instance().Find(static_cast<int32_t>(entry.ItemId));
                // The card's positions are a bit mask tested with the group code. A mask of 5
                // accepts groups 1 and 4 but not 2.
                if (card == nullptr || card->id <= 0 || (card->setPosition & static_cast<uint32_t>(group)) == 0) continue;
                IrisCardSlotEntry e = icr::EntryOf(*card);
                // The serial names the store entry that holds the card. Insert and swap requests
                // send it, not the card id.
                e.serial = entry.Serial;
                e.count = entry.Count;
                cards.push_back(e);
                IrisCardImages pictures;
                LoadIrisCardImages(*card, false, 0, &pictures);
                // Cards and pictures are pushed in pairs, because DrawAlt reads both lists with
                // one index.
                images.push_back(std::move(pictures));
            }
        }
        model_.SetDeck(deck, std::move(cards));
        deckImages_[static_cast<size_t>(deck)] = std::move(images);
    }
}

// Shows name, type, slots, lock state and elements of the model's item and returns the deck to its
// first row. It runs for a new window as well as a reused one, so each step has to bear repeating.
void CIrisCardReplaceWnd::RefreshHeader() {
    if (!IsCreated()) return;
    const ItemRecord* item = CItemManager::Instance().FindItem(static_cast<int32_t>(serial_));
    const ItemMasterRecord* master = item != nullptr ? item->Master : nullptr;
    icon_.SetItem(static_cast<int32_t>(serial_), master, iconValue_);
    itemName_.SetText(master != nullptr ? master->name.c_str() : u"");
    const int32_t capacity = model_.Capacity();
    switch (model_.GroupCode()) {
        case 1:
            typeName_.SetText(icr::Key("GAME_IRIS_EQUIPTYPE_WEAPON").c_str());
            // The number after the slash is fixed per group: 10 for groups 1 and 2, and 5 for
            // group 4. An item with three slots shows "3/10" or "3/5".
            slotNum_.SetText((icr::Number(capacity) + u"/10").c_str());
            break;
        case 2:
            typeName_.SetText(icr::Key("GAME_IRIS_EQUIPTYPE_ARMOR").c_str());
            slotNum_.SetText((icr::Number(capacity) + u"/10").c_str());
            break;
        case 4:
            typeName_.SetText(icr::Key("GAME_IRIS_EQUIPTYPE_ACS").c_str());
            slotNum_.SetText((icr::Number(capacity) + u"/5").c_str());
            break;
        default: slotNum_.SetText(u""); break;
    }
    RefreshLockState();
    deckBar_.SetRange(0, model_.DeckRows());
    // Bar, remembered position and model row go to 0 together. If the remembered position differed
    // from the bar, Update would take it for scrolling by the player.
    deckBar_.SetPos(0);
    lastDeckPos_ = 0;
    model_.SetDeckRow(0);
    ShowElements();
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop()) {
        if (vanta::CToolTip* tips = desktop->ToolTip()) {
            const Rect name = Part(u"ITEMNAME", Rect{48, 31, 228, 45});
            Rect nameRect{48, 31, 48 + name.Width(), 35 + name.Height()};
            // Each tool is removed before it is added, since this method runs again whenever the
            // open window gets an item.
            tips->DelTool(this, 5502);
            tips->AddTool(this, nullptr, &nameRect, 5502);
            for (int32_t k = 0; k < 5; ++k) {
                const Rect cell = icr::SlotCell(k);
                // Tool ids 5600 to 5604 stand for the slot cells and 5605 to 5614 for the deck
                // cells. GetToolTip turns them back into positions, so both places have to agree.
                tips->DelTool(this, 5600 + k);
                tips->AddTool(this, nullptr, &cell, 5600 + k);
            }
            for (int32_t c = 0; c < 10; ++c) {
                const Rect cell = icr::DeckCell(c);
                tips->DelTool(this, 5605 + c);
                tips->AddTool(this, nullptr, &cell, 5605 + c);
            }
        }
    }
}

bool CIrisCardReplaceWnd::HasSlotUnlockItem() const {
    // Searches the same four stores that feed the decks. One matching entry is enough, and its
    // count is not looked at.
    for (int32_t kind = 2; kind <= 5; ++kind) {
        const ItemStore* store = CItemManager::Instance().GetStoreByKind(kind);
        if (store == nullptr) continue;
        for (const ItemRecord& entry : *store) {
            if (entry.ItemId == static_cast<uint32_t>(kSlotUnlockItemId)) return true;
        }
    }
    return false;
}

void CIrisCardReplaceWnd::RefreshLockState() {
    if (!IsCreated()) return;
    // Locking and clearing need at least one card in the slots.
    const bool anyCard = model_.CountSlotCards() > 0;
    if (model_.Locked()) {
        const bool unlock = HasSlotUnlockItem();
        // The button now offers to unlock, so it gets other pictures and works if the player
        // carries an unlock item. Clearing and the simple combination are off while the slots are
        // locked.
        lock_.SetImages(2298, 2301, 2299);
        lock_.SetFocusAndDisabledImages(2300, 2297);
        lock_.EnableWindow(unlock ? 1 : 0);
        clear_.EnableWindow(0);
        simple_.EnableWindow(0);
    } else {
        lock_.SetImages(2293, 2296, 2294);
        lock_.SetFocusAndDisabledImages(2295, 2297);
        lock_.EnableWindow(anyCard ? 1 : 0);
        clear_.EnableWindow(anyCard ? 1 : 0);
        simple_.EnableWindow(model_.AnyDeckCard() ? 1 : 0);
    }
    // The set buttons depend on the lock too, so they are worked out again in both cases.
    RefreshSlotMarks();
}

// Each of the five cells is first emptied and then gets either a combination mark, a set button or
// nothing. It has to run again after a change of page, cards, marks or lock.
void CIrisCardReplaceWnd::RefreshSlotMarks() {
    if (!IsCreated()) return;
    const auto& slots = model_.SlotCards();
    for (int32_t k = 0; k < 5; ++k) {
        vanta::CButton& button = setButtons_[static_cast<size_t>(k)];
        button.ShowWindow(0);
        button.EnableWindow(0);
        markSprites_[static_cast<size_t>(k)] = 0;
        // Cells belong to the page: on page 5, cell 2 is slot 7. Slots past the end of the card
        // list are left blank.
        const size_t slot = static_cast<size_t>(model_.Page() + k);
        if (slot >= slots.size() || slots[slot].cardId <= 0) continue;
        // Marks 1 to 3 have their sprites; a card of a later combination shows none.
        const int32_t mark = slots[slot].mark;
        // Mark 1 gives sprite 2314, mark 3 gives 2316.
        if (mark >= 1 && mark <= 3) markSprites_[static_cast<size_t>(k)] = 2313 + mark;
        // A card that is already part of a combination gets no set button, whatever its mark
        // number.
        if (mark != 0) continue;
        // The same rule as IrisComboKeyOf: the combination key if there is one, else the card id.
        const int32_t key = slots[slot].comboKey > 0 ? slots[slot].comboKey : slots[slot].cardId;
        if (!model_.Locked() &&
            CCombinationContainer::Instance().HasCardInMask(key, static_cast<uint32_t>(model_.GroupCode()))) {
            button.ShowWindow(1);
            button.EnableWindow(1);
        }
    }
}

// ---- the answers ----

void CIrisCardReplaceWnd::ApplySlotState(const IrisSlotState& state) {
    // The model takes the answer even when the window is not created; the controls follow if they
    // exist.
    model_.ApplySlotState(state, icr::FindCombinationRow);
    if (!IsCreated()) return;
    ShowElements();
    // New lists of the context shown are shown from their first entries.
    const int32_t d = model_.DisplayedContext();
    // Ranges are set for the displayed context even if the answer was for another one. The scroll
    // position is then left alone, so the player's place in the list is kept.
    vectorBar_.SetRange(0, static_cast<int32_t>(model_.Vectors(d).size()));
    releaseBar_.SetRange(0, static_cast<int32_t>(model_.Releases(d).size()));
    if (state.context == d) {
        vectorBar_.SetPos(0);
        releaseBar_.SetPos(0);
    }
    // Starting an effect also disables the tabs, so the waiting goes on until the effect has run
    // out.
    if (model_.VectorListChanged()) AddEffect(icr::kListEffect, 430, 160, icr::kEffectMs, 0);
    if (model_.ReleaseListChanged()) AddEffect(icr::kListEffect, 430, 280, icr::kEffectMs, 0);
    // The marks come from the combinations of context 0, so answers for the other contexts cannot
    // change them.
    if (state.context == 0) RefreshSlotMarks();
    deckBar_.SetRange(0, model_.DeckRows());
    deckBar_.SetPos(0);
    lastDeckPos_ = 0;
    ShowLists();
}

// Replaces the slot cards and rebuilds all that depends on them. For a removal, PlaySlotEffect(1)
// has to come first, because it switches on the snapshot that is prepared here.
void CIrisCardReplaceWnd::SetSlotCards(const std::vector<int32_t>& cardIds) {
    // During a removal the old cards stay drawn, the removed one already gone.
    if (snapshotShown_) {
        slotSnapshot_ = model_.SlotCards();
        // Moving the pictures out is fine because LoadImages rebuilds slotImages_ below.
        slotSnapshotImages_ = std::move(slotImages_);
        // The changed slot is relative to the page: 2 on page 5 means entry 7. DrawAlt passes over
        // an entry without a picture.
        const size_t gone = static_cast<size_t>(model_.ChangedSlot() + model_.Page());
        if (gone < slotSnapshotImages_.size()) slotSnapshotImages_[gone] = IrisCardImages{};
    }
    std::vector<IrisCardSlotEntry> cards;
    for (int32_t id : cardIds) {
        const IrisCardRecord* card = id > 0 ? CIrisCardContainer::Instance().Find(id) : nullptr;
        // Zeros and unknown ids are left out, so this list is packed just as CardsOfItem packs it.
        if (card != nullptr && card->id > 0) cards.push_back(icr::EntryOf(*card));
    }
    model_.SetSlotCards(cards);
    // A card held by the pointer was picked from the old arrangement, so the drag is given up.
    held_ = IrisCardImages{};
    dragging_ = false;
    LoadImages();
    // RefreshLockState asks whether the decks hold a card, so they are rebuilt before it.
    BuildDecks();
    RefreshLockState();
}

void CIrisCardReplaceWnd::FocusSlot(int32_t slot) {
    // The model may turn the page to make the slot visible, and marks and set buttons belong to
    // the page.
    model_.FocusSlot(slot);
    RefreshSlotMarks();
}

void CIrisCardReplaceWnd::PlaySlotEffect(int32_t kind) {
    // The changed slot counts from the start of the page, so it is limited to the five cells on
    // show before it is turned into a rectangle.
    const Rect cell = icr::SlotCell(std::clamp(model_.ChangedSlot(), 0, 4));
    AddEffect(icr::kSlotEffect, (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2, icr::kEffectMs, 0);
    if (kind == 1) {
        // Kind 1 is a removal: the cards as they are now stay on screen while the effect plays.
        // Update ends this view when no effect is left.
        snapshotShown_ = true;
        slotSnapshot_ = model_.SlotCards();
        slotSnapshotImages_.clear();
        for (const IrisCardSlotEntry& c : slotSnapshot_) {
            IrisCardImages images;
            if (const IrisCardRecord* card = CIrisCardContainer::Instance().Find(c.cardId)) {
                LoadIrisCardImages(*card, false, 0, &images);
            }
            slotSnapshotImages_.push_back(std::move(images));
        }
    }
}

// The point is the middle of the five slot cells: x = (20 + 408) / 2 = 214 and y = (84 + 179) / 2
// = 131 in whole numbers.
void CIrisCardReplaceWnd::PlayLockEffect() { AddEffect(icr::kLockEffect, 214, 131, icr::kEffectMs, 0); }

void CIrisCardReplaceWnd::SetLockedByAnswer(bool locked) {
    // The lock is set first, because RefreshLockState reads it. The element values are accepted as
    // the previous ones before they are shown, so the display already uses the new comparison.
    model_.SetLocked(locked);
    PlayLockEffect();
    RefreshLockState();
    model_.AcceptElementValues();
    ShowElements();
    ShowLists();
}

void CIrisCardReplaceWnd::EndWaiting() {
    model_.EndWaiting();
    // The buttons are worked out again, as the cards or the lock may have changed during the
    // waiting.
    RefreshLockState();
    icon_.EnableWindow(0);
}

// ---- effects ----

void CIrisCardReplaceWnd::AddEffect(int32_t effectId, int32_t x, int32_t y, float durationMs, int32_t slot) {
    if (!IsCreated()) return;
    // An index equal to the size means that no entry was found, and the method then returns
    // without starting anything.
    size_t at = effects_.size();
    if (slot <= 0) {
        // The search leaves out the last entry, so ordinary effects cannot take it. A positive
        // slot asks for exactly that entry and gets nothing if it is in use.
        for (size_t i = 0; i + 1 < effects_.size(); ++i) {
            if (!effects_[i].used) {
                at = i;
                break;
            }
        }
    } else if (static_cast<size_t>(slot) < effects_.size() && !effects_[static_cast<size_t>(slot)].used) {
        at = static_cast<size_t>(slot);
    }
    if (at >= effects_.size()) return;
    const Vector3 origin{0.0f, 0.0f, 1.0f};
    EffectSlot& s = effects_[at];
    // The effect starts at a dummy position. DrawEffects moves it to its place before each
    // drawing.
    s.instance = CEffectManager::Instance().PlayEffect(effectId, &origin, 0.0f, true, nullptr);
    // A screen effect: the window draws it into the interface's list.
    if (s.instance >= 0) SetEffectFlags(s.instance, kEffectFlagDraw2D);
    // The slot counts for its time even when the effect could not start, so
    // the waiting state still ends when the time is up.
    s.used = true;
    // The position is relative to the window, so an effect stays in place when the window is
    // moved.
    s.x = x;
    s.y = y;
    s.durationMs = durationMs;
    s.elapsedMs = 0.0f;
    // The tabs wait for the effects (the first frame without one ends the waiting).
    if (at < 20 && tabsEnabled_) {
        totalTabs_.EnableWindow(0);
        carryTabs_.EnableWindow(0);
        tabsEnabled_ = false;
    }
}

void CIrisCardReplaceWnd::StopAllEffects() {
    for (EffectSlot& s : effects_) {
        // An entry can be in use without a running effect, so the instance is checked before it is
        // stopped. Resetting the entry makes it free again.
        if (s.used && s.instance >= 0) CEffectManager::Instance().StopEffect(s.instance);
        s = EffectSlot{};
    }
}

bool CIrisCardReplaceWnd::EffectsPlaying() const {
    // Limited to the first 20 entries, since the lock hint at index 20 would otherwise keep the
    // tabs disabled for hours. The array must have at least 20 entries.
    return std::any_of(effects_.begin(), effects_.begin() + 20, [](const EffectSlot& s) { return s.used; });
}

void CIrisCardReplaceWnd::DrawEffects(const Rect& abs) {
    // Time is counted while drawing, in milliseconds. At 0.016 s per frame an entry gains 16 ms,
    // so an effect of 1000 ms ends in the 63rd frame.
    const float stepMs = GetFrameDeltaTime() * 1000.0f;
    for (EffectSlot& s : effects_) {
        if (!s.used) continue;
        s.elapsedMs += stepMs;
        if (s.elapsedMs >= s.durationMs) {
            if (s.instance >= 0) CEffectManager::Instance().StopEffect(s.instance);
            s = EffectSlot{};
            continue;
        }
        // An effect that failed to start still used up its time above; there is just nothing to
        // draw.
        if (s.instance < 0) continue;
        MoveEffect(s.instance, static_cast<float>(abs.left + s.x), static_cast<float>(abs.top + s.y), 1.0f);
        DrawEffectToUiList(s.instance);
    }
    // The sprites drawn after the effects sample with the point filter.
    dxDrawList2D& list = GetDrawList2D();
    if (list.Recording()) {
        list.SetTextureStageState(0, icr::kMagFilter, icr::kPointFilter);
        list.SetTextureStageState(0, icr::kMinFilter, icr::kPointFilter);
    }
}

// ---- the player's actions ----

void CIrisCardReplaceWnd::Send(const IrisCardRequest& r, int32_t boxKind) {
    // Negative means not sent, the value the send functions give on failure as it is tested below.
    int32_t sent = -1;
    switch (r.kind) {
        case IrisCardRequest::kNone: return;
        case IrisCardRequest::kCaution:
            // Nothing goes out yet. Serial and slot are kept so that OnMessage can send the
            // insertion once the player accepts the warning.
            model_.SetPendingInsert(r.cardSerial, r.affectedSlot);
            Ask("GAME_IRIS_SLOTLOCK_INSERT_CAUTION", kInsertCautionBox, boxKind);
            return;
        case IrisCardRequest::kInsert: sent = SendIrisCardReplace7606(static_cast<int32_t>(r.cardSerial)); break;
        case IrisCardRequest::kRemove: sent = SendIrisCardReplace7611(r.slot, r.storeKind); break;
        case IrisCardRequest::kSwap:
            sent = SendIrisCardReplace7616(static_cast<int32_t>(r.cardSerial), r.slot, r.storeKind);
            break;
    }
    // A request that did not go out leaves the window usable.
    if (sent >= 0) model_.StartWaiting(r.affectedSlot);
}

void CIrisCardReplaceWnd::Ask(const char* key, int32_t boxId, MsgBoxKind kind) {
    // One question at a time: a second one is ignored while the first is open.
    if (Asking()) return;
    // The box id returns as the command number when the player agrees, and OnMessage chooses the
    // action by it.
    box_ = ShowMsgBox(u"", icr::Key(key).c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, boxId);
    if (box_ != nullptr) box_->kind = kind;
}

void CIrisCardReplaceWnd::AnswerBox(bool ok) {
    if (box_ == nullptr) return;
    // The answer id is read before the box is closed, since the box must not be used afterwards.
    const int32_t id = box_->answerId;
    CloseMsgBox(box_);
    box_ = nullptr;
    int64_t result = 0;
    // Takes the same way as a click in the box: the question's own id for yes, or 2, which
    // OnMessage treats as Cancel.
    OnMessage(platform::WM_COMMAND, static_cast<uint64_t>(ok ? id : 2), kMsgBoxCtrlId, &result);
}

bool CIrisCardReplaceWnd::PickSlot(int32_t slot) {
    // Cards in locked slots cannot be picked up. Deck cards can, and DropCard then decides what
    // their drop asks for.
    if (model_.Waiting() || model_.Locked()) return false;
    return model_.PickSlotCard(slot);
}

Rect CIrisCardReplaceWnd::SlotCellRect(int32_t k) { return icr::SlotCell(k); }
Rect CIrisCardReplaceWnd::DeckCellRect(int32_t c) { return icr::DeckCell(c); }

bool CIrisCardReplaceWnd::PickDeckCell(int32_t cell) {
    if (model_.Waiting()) return false;
    return model_.PickDeckCard(cell);
}

void CIrisCardReplaceWnd::DropOnDeckCell(int32_t cell) {
    if (model_.Waiting()) return;
    // The request is formed from the pick, so the pick may be cleared only after this call. Source
    // 1 means a deck cell as the target.
    Send(model_.DropCard(1, cell), kButtonBoxKind);
    model_.ClearPick();
}

void CIrisCardReplaceWnd::DropOnSlot(int32_t slot) {
    if (model_.Waiting()) return;
    // Source 2 means a slot as the target, given as an absolute index.
    Send(model_.DropCard(2, slot), kButtonBoxKind);
    model_.ClearPick();
}

void CIrisCardReplaceWnd::DoubleClickSlot(int32_t slot) {
    if (model_.Waiting()) return;
    // A double click carries its own target, so no pick is needed or cleared here.
    Send(model_.DoubleClickSlot(slot), 0);
}

void CIrisCardReplaceWnd::DoubleClickDeckCell(int32_t cell) {
    if (model_.Waiting()) return;
    Send(model_.DoubleClickDeck(cell), 0);
}

void CIrisCardReplaceWnd::SelectTotalTab(int32_t tab) {
    // Contexts cannot be switched while a request is open or an effect plays, as both belong to
    // the values on show.
    if (model_.Waiting() || !tabsEnabled_) return;
    if (IsCreated()) totalTabs_.SetCurSel(tab);
    // Set together with the control's selection, so that Update does not see a difference and
    // select the tab again.
    lastTotalTab_ = tab;
    model_.SelectTab(tab);
    if (!IsCreated()) return;
    // Each context has lists of its own length, so the ranges are renewed and both lists start at
    // the top.
    vectorBar_.SetRange(0, static_cast<int32_t>(model_.Vectors(model_.DisplayedContext()).size()));
    vectorBar_.SetPos(0);
    releaseBar_.SetRange(0, static_cast<int32_t>(model_.Releases(model_.DisplayedContext()).size()));
    releaseBar_.SetPos(0);
    ShowElements();
    ShowLists();
}

void CIrisCardReplaceWnd::ScrollDeck(int32_t row) {
    model_.SetDeckRow(row);
    // The bar gets the row the model has settled on, which may differ from the one asked for.
    // Remembering that same value keeps Update from calling this again.
    if (IsCreated()) deckBar_.SetPos(model_.DeckRow());
    lastDeckPos_ = model_.DeckRow();
}

// ---- showing the values ----

void CIrisCardReplaceWnd::ShowElements() {
    if (!IsCreated()) return;
    const int32_t d = model_.DisplayedContext();
    const auto& attack = model_.Attack(d);
    const auto& defence = model_.Defence(d);
    const std::array<uint32_t, 14> colours = model_.ElementColours();
    for (size_t i = 0; i < 7; ++i) {
        elements_[i].SetText(icr::Number(attack[i]).c_str());
        // Defence values sit seven places after the attack values: element 2 is in controls 2 and
        // 9.
        elements_[7 + i].SetText(icr::Number(defence[i]).c_str());
    }
    for (size_t i = 0; i < 14; ++i) elements_[i].textColour = colours[i];
}

void CIrisCardReplaceWnd::ShowLists() {
    if (!IsCreated()) return;
    const int32_t d = model_.DisplayedContext();
    const auto& vectors = model_.Vectors(d);
    // After a change to a shorter list the old position may lie past its end: position 12 with
    // eight entries goes back to 0. Without this all rows would be blank.
    if (vectorBar_.position >= static_cast<int32_t>(vectors.size()) && vectorBar_.position != 0) vectorBar_.SetPos(0);
    for (int32_t row = 0; row < 10; ++row) {
        const size_t at = static_cast<size_t>(vectorBar_.position + row);
        vanta::CStatic& name = vectorCells_[static_cast<size_t>(row)];
        vanta::CStatic& value = vectorCells_[static_cast<size_t>(10 + row)];
        vanta::CStatic& level = vectorCells_[static_cast<size_t>(20 + row)];
        // Controls are reused for every context, so rows past the end have to be emptied.
        if (at >= vectors.size()) {
            name.SetText(u"");
            value.SetText(u"");
            level.SetText(u"");
            continue;
        }
        const IrisAbilityEntry& e = vectors[at];
        const AbilityVectorRow* row_ = CAbilityVectorContainer::Instance().Find(e.id);
        if (row_ == nullptr) continue;
        name.SetText(row_->name.substr(0, 127).c_str());
        // The name tells whether the entry is new (flag 2). Increases and decreases are shown in
        // the colours of value and level.
        name.textColour = (e.flags & 2) != 0 ? iris_replace_colour::kHigher : iris_replace_colour::kWhite;
        value.SetText(icr::Number(e.value).c_str());
        level.SetText((u"Lv" + icr::Number(e.level)).c_str());
        value.textColour = level.textColour = ListValueColour(e.flags);
    }
    const auto& releases = model_.Releases(d);
    if (releaseBar_.position >= static_cast<int32_t>(releases.size()) && releaseBar_.position != 0) releaseBar_.SetPos(0);
    for (int32_t row = 0; row < 14; ++row) {
        const size_t at = static_cast<size_t>(releaseBar_.position + row);
        vanta::CStatic& name = releaseCells_[static_cast<size_t>(row)];
        vanta::CStatic& flag = releaseCells_[static_cast<size_t>(14 + row)];
        vanta::CStatic& number = releaseCells_[static_cast<size_t>(28 + row)];
        if (at >= releases.size()) {
            name.SetText(u"");
            flag.SetText(u"");
            number.SetText(u"");
            continue;
        }
        const IrisAbilityEntry& e = releases[at];
        const uint32_t newColour = (e.flags & 2) != 0 ? iris_replace_colour::kHigher : iris_replace_colour::kWhite;
        const CombinationRow* combo = CCombinationContainer::Instance().Find(e.id);
        // The id is a combination id for kind 1 and a released ability id otherwise, so the name
        // comes from different tables.
        if (e.kind == 1) {
            name.SetText(combo != nullptr ? combo->text.c_str() : u"");
        } else {
            const std::string key = ReleasedAbilityKey(e.id);
            // Ids outside the range of known abilities give an empty key and so an empty name,
            // without a text lookup.
            name.SetText(key.empty() ? u"" : LookupTextF("%s", key.c_str()).c_str());
        }
        name.textColour = newColour;
        if (combo != nullptr && combo->effectKind <= 32) {
            // The lookup above may also find a row for an ability id, so the kind is tested again
            // before the emblem is written.
            flag.SetText(e.kind == 1 ? icr::Key("GAME_IRIS_ABILITY_COMBINATION_EMBLEM").c_str() : u"");
            flag.textColour = newColour;
        } else {
            flag.SetText(u"");
        }
        number.SetText(ReleasedAbilityNumber(e).c_str());
        number.textColour = ListValueColour(e.flags);
    }
}

// ---- the frame ----

int32_t CIrisCardReplaceWnd::Update() {
    if (!IsCreated()) return CCtrlDialog::Update();
    if (IsVisible()) {
        // Tabs and waiting follow the effects: the tabs go off while one plays, and the first
        // frame after the last one restores them. This is done in visible frames.
        const bool playing = EffectsPlaying();
        if (playing && tabsEnabled_) {
            totalTabs_.EnableWindow(0);
            carryTabs_.EnableWindow(0);
            tabsEnabled_ = false;
        } else if (!playing && !tabsEnabled_) {
            // The removal view ends here, and DrawAlt goes back to the current cards.
            snapshotShown_ = false;
            slotSnapshotImages_.clear();
            // The waiting ends with the effects, so the player can act again from this frame on.
            model_.EndWaiting();
            tabsEnabled_ = true;
            totalTabs_.EnableWindow(1);
        }
    }
    // The tab control changes its own selection on a click. While the tabs are held the change is
    // undone; otherwise it goes through SelectTotalTab, which refreshes model and lists.
    if (totalTabs_.GetCurSel() != lastTotalTab_) {
        if (model_.Waiting() || !tabsEnabled_) {
            totalTabs_.SetCurSel(lastTotalTab_);
        } else {
            SelectTotalTab(totalTabs_.GetCurSel());
        }
    }
    // Notices when the player moves the bar itself.
    if (deckBar_.position != lastDeckPos_) ScrollDeck(deckBar_.position);
    // The blink value runs between 85 and 255 at 500 units a second, so one way takes 170 / 500 =
    // 0.34 s. It becomes the alpha of the hover frame.
    const float step = GetFrameDeltaTime() * 500.0f;
    if (blinkUp_) {
        blink_ = std::min(255.0f, blink_ + step);
        if (blink_ >= 255.0f) blinkUp_ = false;
    } else {
        blink_ = std::max(85.0f, blink_ - step);
        if (blink_ <= 85.0f) blinkUp_ = true;
    }
    // While the multi system window is open, activating this one passes the activation on to it.
    if (CIrisCardMultiSysWnd::Instance().IsCreated() && vanta::CCtrlBase::GetActiveWindow() == this) {
        CIrisCardMultiSysWnd::Instance().Activate();
    }
    return CCtrlDialog::Update();
}

void CIrisCardReplaceWnd::DrawAlt() {
    // Drawn from back to front: background, slots and their cards, lock, deck, effects, marks,
    // hover frame and last the held card. Moving a step changes what covers what.
    CCtrlDialog::DrawAlt();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    if (background_) {
        ImageRecord img{};
        img.texture = background_.get();
        img.width = background_->Width();
        img.height = background_->Height();
        img.source = ImageRect{0, 0, img.width, img.height};
        vanta::DrawImageStretched(img, abs.left + 1, abs.top + 16, abs.left + 639, abs.top + 444, 1.0f, GetColor());
    }
    const int32_t page = model_.Page();
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t slot = page + i;
        // The slot picture starts 4 pixels left of and above the card cell, so it shows as a
        // border around the card.
        const int32_t x = abs.left + 16 + 80 * i;
        // Slots below the capacity get the first picture, the rest the second. With capacity 7 on
        // page 5, cells 0 and 1 (slots 5 and 6) are the usable ones.
        icr::DrawSprite(slot < model_.Capacity() ? 2358 : 2359, x, abs.top + 80);
        // One picture per slot number: slots 0 to 9 use 2348 to 2357.
        icr::DrawSprite(2348 + slot, x, abs.top + 72);
    }
    icr::DrawSprite(2365, abs.left + 346, abs.top + 17);
    const auto& images = snapshotShown_ ? slotSnapshotImages_ : slotImages_;
    int32_t drawn = 0, counted = 0;
    for (const IrisCardImages& card : images) {
        // Entries without a picture are passed over before counting, so the cards close up to the
        // left. With seven pictures on page 5, the first five are skipped and the other two land
        // in cells 0 and 1.
        if (!card.picture) continue;
        if (counted++ < page) continue;
        if (drawn >= 5) break;
        const int32_t x = abs.left + 20 + 80 * drawn, y = abs.top + 84;
        DrawIrisCardTexture(card.picture.get(), x, y, kIrisSmallWidth, kIrisSmallHeight);
        DrawIrisCardTexture(card.frame.get(), x, y, kIrisSmallWidth, kIrisSmallHeight);
        ++drawn;
    }
    if (model_.Locked()) {
        icr::DrawSprite(2361, abs.left + 12, abs.top + 67);
        for (int32_t x : {94, 174, 254}) icr::DrawSprite(2362, abs.left + x, abs.top + 67);
        icr::DrawSprite(2363, abs.left + 334, abs.top + 67);
        icr::DrawSprite(2364, abs.left + 86, abs.top + 170);
    }
    // The deck.
    const auto& deck = model_.Deck(model_.ShownDeck());
    const auto& deckImages = deckImages_[static_cast<size_t>(model_.ShownDeck())];
    drawnDeckCells_ = 0;
    for (int32_t c = 0; c < 10; ++c) {
        // The row moves the window over the deck by five cards: row 1 shows positions 5 to 14.
        const size_t at = static_cast<size_t>(model_.DeckRow() * 5 + c);
        // Both lists are tested because both are read below. Positions rise with the cell, so the
        // first one past the end finishes the loop.
        if (at >= deck.size() || at >= deckImages.size()) break;
        const Rect cell = icr::DeckCell(c);
        DrawIrisCardTexture(deckImages[at].picture.get(), abs.left + cell.left, abs.top + cell.top, kIrisSmallWidth,
                            kIrisSmallHeight);
        DrawIrisCardTexture(deckImages[at].frame.get(), abs.left + cell.left, abs.top + cell.top, kIrisSmallWidth,
                            kIrisSmallHeight);
        // A single card shows no number.
        if (deck[at].count != 1) {
            UINumberImage::DrawNumberEx(abs.left + 63 + 76 * (c % 5), abs.top + (c < 5 ? 312 : 415), deck[at].count, 0,
                                        3, 0, false);
        }
        // The hover test below uses this count, so empty deck cells get no frame.
        ++drawnDeckCells_;
    }
    DrawEffects(abs);
    for (int32_t k = 0; k < 5; ++k) {
        const int32_t mark = markSprites_[static_cast<size_t>(k)];
        if (mark == 0) continue;
        const Rect cell = icr::SlotCell(k);
        // Drawn after the effects, so the mark stays visible on top of them.
        icr::DrawSprite(mark, abs.left + cell.left, abs.top + cell.top, 28, 28);
    }
    // The hover frame.
    Rect hover{};
    for (int32_t k = 0; k < 5; ++k) {
        // Frames just cells that hold a card: seven cards on page 5 leave 7 - 5 = 2, so cells 0
        // and 1 qualify.
        if (icr::Inside(icr::SlotCell(k), mouseX_, mouseY_) && model_.CountSlotCards() - page > k) hover = icr::SlotCell(k);
    }
    for (int32_t c = 0; c < drawnDeckCells_; ++c) {
        if (icr::Inside(icr::DeckCell(c), mouseX_, mouseY_)) hover = icr::DeckCell(c);
    }
    if (hover.Width() > 0) {
        const uint32_t red = (static_cast<uint32_t>(blink_) << 24) | icr::kHoverRed;
        const Rect r{abs.left + hover.left, abs.top + hover.top, abs.left + hover.right, abs.top + hover.bottom};
        vanta::DrawBevelRect(r, 1.0f, 0, red, red, 0);
        // A second frame one pixel further out makes the line two pixels thick.
        vanta::DrawBevelRect(Rect{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, 1.0f, 0, red, red, 0);
    }
    if (dragging_ && held_.picture) {
        // The held card follows the pointer on the desktop (the system's
        // cursor place is on the screen).
        const vanta::Point cursor = vanta::GetCursorClientPos();
        DrawIrisCardTexture(held_.picture.get(), cursor.x - kIrisSmallWidth / 2, cursor.y - kIrisSmallHeight / 2,
                            kIrisSmallWidth, kIrisSmallHeight);
        DrawIrisCardTexture(held_.frame.get(), cursor.x - kIrisSmallWidth / 2, cursor.y - kIrisSmallHeight / 2,
                            kIrisSmallWidth, kIrisSmallHeight);
    }
}

// ---- input ----

int32_t CIrisCardReplaceWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // The position is stored before the waiting test, so the hover frame follows the pointer
    // during a request as well.
    if (message == platform::WM_MOUSEMOVE) {
        mouseX_ = x;
        mouseY_ = y;
    }
    if (model_.Waiting()) return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
    int32_t slot = -1, deckCell = -1;
    for (int32_t k = 0; k < 5; ++k) {
        // Gives an absolute slot index. Slots beyond the capacity do not count, so a drop there
        // finds no target, while an empty slot within it does.
        if (model_.Page() + k < model_.Capacity() && icr::Inside(icr::SlotCell(k), x, y)) slot = model_.Page() + k;
    }
    for (int32_t c = 0; c < 10; ++c) {
        if (icr::Inside(icr::DeckCell(c), x, y)) deckCell = c;
    }
    switch (message) {
        case platform::WM_LBUTTONDOWN: {
            // A new press gives up any earlier drag and pick before it tries to pick again.
            held_ = IrisCardImages{};
            dragging_ = false;
            model_.ClearPick();
            bool picked = false;
            if (slot >= 0) {
                picked = PickSlot(slot);
            } else if (deckCell >= 0) {
                picked = PickDeckCell(deckCell);
            }
            if (picked) {
                if (const IrisCardRecord* card = CIrisCardContainer::Instance().Find(model_.PickedCardId())) {
                    LoadIrisCardImages(*card, false, 0, &held_);
                }
                // Dragging needs a picture to draw. The press is used up in either case.
                dragging_ = held_.picture != nullptr;
                return 1;
            }
            break;
        }
        case platform::WM_LBUTTONUP:
            if (dragging_) {
                dragging_ = false;
                held_ = IrisCardImages{};
                // Just the two crossings ask for something: slot card to deck cell, or deck card
                // to slot. Any other drop ends the drag without a request.
                if (model_.PickedFrom() == 1 && deckCell >= 0) {
                    DropOnDeckCell(deckCell);
                } else if (model_.PickedFrom() == 2 && slot >= 0) {
                    DropOnSlot(slot);
                }
                // Also covers drops that hit no target, where neither drop method ran to clear the
                // pick.
                model_.ClearPick();
                return 1;
            }
            break;
        case platform::WM_LBUTTONDBLCLK:
            // The double click takes the place of the second press, so no drag may be left for the
            // button release that follows.
            dragging_ = false;
            held_ = IrisCardImages{};
            if (slot >= 0) {
                DoubleClickSlot(slot);
                return 1;
            }
            if (deckCell >= 0) {
                DoubleClickDeckCell(deckCell);
                return 1;
            }
            break;
        case platform::WM_RBUTTONDOWN: {
            dragging_ = false;
            int32_t cardId = 0;
            // A slot within the capacity can still lie past the end of the card list, so the index
            // is tested against the list as well.
            if (slot >= 0 && slot < static_cast<int32_t>(model_.SlotCards().size())) {
                cardId = model_.SlotCards()[static_cast<size_t>(slot)].cardId;
            } else if (const IrisCardSlotEntry* card = deckCell >= 0 ? model_.DeckCardAt(deckCell) : nullptr) {
                cardId = card->cardId;
            }
            if (cardId > 0) {
                if (CIrisCardMultiSysWnd::Instance().IsCreated()) CIrisCardMultiSysWnd::Instance().Activate();
                OpenCardInfoWnd(cardId);
                return 1;
            }
            break;
        }
        default: break;
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

int32_t CIrisCardReplaceWnd::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    if (delta == 0 || model_.Waiting()) return CCtrlDialog::OnMouseWheel(keys, delta, x, y);
    const Rect abs = GetAbsRect();
    // The wheel gives positions outside the window's own coordinates, unlike OnMouse, so the
    // window's corner is subtracted first.
    const int32_t rx = x - abs.left, ry = y - abs.top;
    // Turning up gives negative steps: 120 becomes -1 and -240 becomes 2. A delta below a full
    // notch divides to 0 and counts as one step in its direction, so 30 gives -1.
    const int32_t steps = delta / -120 != 0 ? delta / -120 : (delta > 0 ? -1 : 1);
    if (icr::Inside(Rect{22, 229, 393, 427}, rx, ry)) {
        ScrollDeck(model_.DeckRow() + steps);
    } else if (icr::Inside(Rect{436, 170, 610, 270}, rx, ry)) {
        // The bar holds just the position; ShowLists fills the cells from it.
        vectorBar_.Scroll(steps);
        ShowLists();
    } else if (icr::Inside(Rect{436, 293, 606, 443}, rx, ry)) {
        releaseBar_.Scroll(steps);
        ShowLists();
    }
    return 1;
}

int32_t CIrisCardReplaceWnd::OnCommand(int32_t command) {
    if (model_.Waiting()) return 0;
    switch (command) {
        case kLockBtn:
            if (model_.Locked()) {
                // Unlocking is asked for only with an unlock item at hand. Both questions share
                // one id, and OnMessage looks at the lock again when the answer comes.
                if (HasSlotUnlockItem()) Ask("GAME_CARDREPLACE_SLOT_UNLOCK", kLockBox, kButtonBoxKind);
            } else {
                Ask("GAME_CARDREPLACE_SLOT_LOCK", kLockBox, kButtonBoxKind);
            }
            return 1;
        case kClearBtn: Ask("GAME_IRIS_SLOTCLEAR_CAUTION", kClearBox, kButtonBoxKind); return 1;
        case kPageLeft:
        case kPageRight:
            model_.SetPage(command == kPageRight ? 5 : 0);
            ShowElements();
            // Marks and set buttons belong to the cells of a page and are worked out anew for the
            // slots now shown.
            RefreshSlotMarks();
            return 1;
        case kSimpleBtn: OpenIrisCardMultiSysFromReplace(0, -1); return 1;
        default: break;
    }
    if (command >= kSetBtnFirst && command < kSetBtnFirst + 5) {
        // The button number becomes an absolute slot: the third button on page 5 gives 5 + 2 = 7.
        OpenIrisCardMultiSysFromReplace(1, model_.Page() + command - kSetBtnFirst);
        return 1;
    }
    return CCtrlDialog::OnCommand(command);
}

int32_t CIrisCardReplaceWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // Only answers of the message box are handled here, known by their control id. All else goes
    // to the base class.
    if (message != platform::WM_COMMAND || lParam != kMsgBoxCtrlId) {
        return CCtrlDialog::OnMessage(message, wParam, lParam, result);
    }
    // The question is over whatever the answer was. Forgetting the box first lets Ask open the
    // next one.
    box_ = nullptr;
    // An answer that arrives while another request is open is dropped.
    if (model_.Waiting()) return 1;
    switch (static_cast<int32_t>(wParam & 0xFFFF)) {
        case kInsertCautionBox:
            // Sends the insertion that Send put aside. Serial 0 means there is none, and the
            // waiting starts only if the message went out.
            if (model_.PendingInsertSerial() != 0 &&
                SendIrisCardReplace7606(static_cast<int32_t>(model_.PendingInsertSerial())) >= 0) {
                model_.StartWaiting(model_.AffectedSlot());
            }
            return 1;
        case kLockBox:
            // The lock may have changed while the question was open, so the current state decides
            // which message is sent.
            if (model_.Locked()) {
                SendIrisCardReplace7627();
            } else {
                SendIrisCardReplace7625();
            }
            return 1;
        case kClearBox:
            if (SendIrisCardReplaceClear(model_.StoreKind()) >= 0) model_.StartWaiting(0);
            return 1;
        default: return 1;  // Cancel
    }
}

int32_t CIrisCardReplaceWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    const IrisCardRecord* card = nullptr;
    std::u16string text;
    if (key >= 5600 && key <= 5604) {
        // The tool id names a cell, and the page turns it into a slot: 5602 on page 5 means slot
        // 7.
        const size_t at = static_cast<size_t>(key - 5600 + model_.Page());
        if (at < model_.SlotCards().size()) card = CIrisCardContainer::Instance().Find(model_.SlotCards()[at].cardId);
    } else if (key >= 5605 && key <= 5614) {
        if (const IrisCardSlotEntry* e = model_.DeckCardAt(key - 5605)) card = CIrisCardContainer::Instance().Find(e->cardId);
    } else if (key == 5502) {
        text = itemName_.GetText() != nullptr ? itemName_.GetText() : u"";
    } else {
        return CCtrlDialog::GetToolTip(key, request, extra);
    }
    if (card != nullptr) text = card->name;
    if (text.empty()) return 0;
    // Without a request the caller learns just whether there is a text to show.
    if (request == nullptr) return 1;
    // The request keeps a bare pointer, so the text has to outlive this call. It stays valid until
    // the next tooltip is asked for on the same thread.
    thread_local std::u16string shown;
    shown = text.substr(0, 255);
    static_cast<vanta::ToolTipRequest*>(request)->text = shown.c_str();
    return 1;
}

// Frees pictures but leaves the model's cards alone, so ReloadImages can build them again. It
// serves both closing and the device hooks.
void CIrisCardReplaceWnd::ReleaseImages() {
    background_.reset();
    slotImages_.clear();
    slotSnapshotImages_.clear();
    for (auto& d : deckImages_) d.clear();
    held_ = IrisCardImages{};
}

void CIrisCardReplaceWnd::ReloadImages() {
    if (!IsCreated()) return;
    const ItemRecord* item = CItemManager::Instance().FindItem(static_cast<int32_t>(serial_));
    if (item == nullptr) return;
    // The slot cards are read from the item again, so pictures and cards match its present state.
    model_.SetSlotCards(icr::CardsOfItem(*item, std::min<int32_t>(item->Pair0[2], 10)));
    LoadImages();
    LoadBackground();
    BuildDecks();
}

void CIrisCardReplaceWnd::OnClose() {
    CloseIrisCardMultiSysWnd();
    // The box may have been closed already, so it is closed here only if it is still open.
    if (box_ != nullptr && IsMsgBoxOpen(box_)) CloseMsgBox(box_);
    box_ = nullptr;
    // Pictures and effects are given up here because the object itself lives on after the window
    // is destroyed.
    ReleaseImages();
    StopAllEffects();
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop()) {
        if (vanta::CToolTip* tips = desktop->ToolTip()) {
            tips->DelTool(this, 5502);
            // Covers the ids of the five slot cells and the ten deck cells in one run.
            for (int32_t k = 5600; k <= 5614; ++k) tips->DelTool(this, k);
        }
    }
    // Cleared for the next opening: a waiting state left over would block all input there.
    model_.EndWaiting();
    model_.ClearPick();
    dragging_ = false;
    // Tells the server that the replacement has ended, however the window came to close.
    SendCardReplaceClose();
    CCtrlDialog::OnClose();
}

// ---- openers ----

namespace {

void RegisterIrisCardReplaceWnd() {
    // The flag makes later openings skip the registration, so the window is entered in the
    // registry once.
    static bool registered = false;
    if (registered) return;
    registered = true;
    GameWindowEntry entry;
    entry.name = "IrisCardReplaceWnd";
    entry.close = CloseIrisCardReplaceWnd;
    entry.isOpen = IsIrisCardReplaceWndOpen;
    entry.closeOrder = icr::kCloseOrder;
    entry.fieldCloseOrder = icr::kCloseOrder;
    RegisterGameWindow(std::move(entry));
    // The hooks work on the single window object. Releasing also works when the window is closed,
    // and reloading returns at once in that case.
    SetDeviceResourceHooks(DeviceResourceOwner::kIrisCardReplaceWnd,
                           DeviceResourceHooks{[] { CIrisCardReplaceWnd::Instance().ReleaseImages(); },
                                               [] { CIrisCardReplaceWnd::Instance().ReloadImages(); }});
}

}  // namespace

void OpenIrisCardReplaceWnd(uint32_t serial, int32_t iconValue) {
    // Registered before opening, so the registry can already close the window when it appears.
    RegisterIrisCardReplaceWnd();
    CIrisCardReplaceWnd::Instance().OpenFor(serial, iconValue);
}

void CloseIrisCardReplaceWnd() {
    // Destroy is called just for a created window, so closing twice does no harm.
    if (CIrisCardReplaceWnd::Instance().IsCreated()) CIrisCardReplaceWnd::Instance().Destroy();
}

bool IsIrisCardReplaceWndOpen() { return CIrisCardReplaceWnd::Instance().IsCreated(); }
