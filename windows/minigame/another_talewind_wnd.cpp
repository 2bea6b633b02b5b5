/*
 * Shows and edits a paged book of entries in two window forms, a full one and a small one that
 * gives just the equipped entry and the experience pool. Both forms draw on one shared book
 * record, one remembered place and one window id, and the book is reset once neither form is open.
 * In the full form, clicks either change the book directly or go through the confirm actions,
 * whose box answers come back through OnMessage. Refresh then copies the book into the controls,
 * while Draw reads the book each frame for sprites, gauges, the piece picture and the effects.
 * OnCreate has to build the controls and read the layout before Refresh, the tooltip regions or
 * the hit tests can work.
 */
#include "windows/minigame/another_talewind_wnd.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "effect/effect.h"
#include "effect/skill_records.h"
#include "effect/effect_manager.h"
#include "core/thread/frame_timer.h"
#include "platform/window/messages.h"
#include "services/input_snapshot.h"
#include "ui/framework/number_image.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "data/item_container.h"
#include "windows/minigame/another_book.h"
#include "windows/minigame/another_book_actions.h"
#include "windows/minigame/another_distribute_wnd.h"
#include "windows/minigame/another_world.h"
#include "windows/social/browser_window.h"

using vanta::Rect;

// One static place serves both forms: each saves into it on switching or closing and reads it on
// opening, so the forms appear at the same spot.
WindowPlacement CAnotherTalewindWnd::place{"AnotherTalewindWin", true};

namespace {

constexpr uint32_t kTalewindStyle = 0x12C10000;
constexpr uint32_t kTalewindButtonStyle = 0x30000000;
constexpr uint32_t kTalewindToggleStyle = 0x30000002;
constexpr uint32_t kLabelColour = 0xFF5A280F;
constexpr uint32_t kValueColour = 0xFF86411F;
constexpr uint32_t kCapColour = 0xFFFF0033;
constexpr uint32_t kRiseColour = 0xFF0099FF;
constexpr uint32_t kCompleteMarks = 0xFFFFFF99;
constexpr int32_t kTalewindPack = 14;
constexpr int32_t kTalewindBoxAnswer = 15199;
constexpr int32_t kKeyEnter = 13;
// The kind picks the effect array: 3 the centre pair, 2 the piece slots. StopEffect treats a value
// that is neither, such as -1, as both.
constexpr int32_t kCentreKind = 3;
constexpr int32_t kPieceKind = 2;
constexpr int32_t kTalewindCompleteLevel = 5;
constexpr float kPictureOpacity = 0.9f;
constexpr int32_t kTalewindPanelBar = 1078;
constexpr int32_t kTalewindPanelFoot = 1079;
constexpr int32_t kTalewindPanelBarMax = 2;
constexpr int32_t kTalewindPanelMargin = 8;
constexpr int32_t kTalewindPanelGap = 3;

// Column and row of each cell in a 3 x 3 grid. The eight outer cells come first in reading order
// and the centre is last, so index 4 is column 2, row 1 and index 8 is the middle. Loops that stop
// at 8 depend on this order to leave the centre out.
const std::array<std::pair<int32_t, int32_t>, 9> kTalewindGrid = {
    {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}, {1, 1}}};

WindowParamId TalewindLayout() { return WindowParamDoc::FindWindowId(u"UI_ANOTHERTALEWIND_WND"); }

// Yields the fallback when the lookup reports failure, so a key the layout lacks becomes 0 unless
// the caller names something better.
int32_t TalewindInt(const char16_t* path, int32_t fallback = 0) {
    int32_t value = 0;
    return GetWindowParamInt(&value, TalewindLayout(), path) ? value : fallback;
}

Rect TalewindPart(const char16_t* part) {
    Rect r{};
    GetLayoutRect(&r, TalewindLayout(), part);
    return r;
}

// Shifts a rectangle without changing its size. The same helper steps list rows by their pitch and
// turns window coordinates into screen ones by adding the window's absolute corner.
Rect TalewindMoved(Rect r, int32_t dx, int32_t dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// Statics sit 3 left and 17 up of their part, other controls 14 up.
Rect TalewindStaticRect(const char16_t* part) { return TalewindMoved(TalewindPart(part), -3, -17); }
Rect TalewindCtrlRect(const char16_t* part) { return TalewindMoved(TalewindPart(part), 0, -14); }

void TalewindStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, const std::u16string& text,
                    int32_t id, int32_t font, uint32_t colour, uint32_t align = 8) {
    s.Create(vanta::kStyleVisible, text.c_str(), r, parent, id);
    s.SetFont(vanta::GetTexFont(font));
    s.textColour = colour;
    s.textFormat = align;
}

void TalewindButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id, uint32_t style,
                    std::array<int32_t, 5> images) {
    // The five image numbers keep the order of the two setters: the first three go to SetImages,
    // then the focus image and the disabled image.
    b.Create(style, r, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

std::u16string TalewindNumber(const char* format, int64_t value) {
    char buffer[32];
    // The value is passed as long long, so a format must hold exactly one lld conversion. The
    // bytes are widened one by one afterwards, which is right only for ASCII output, and snprintf
    // cuts at 31 characters.
    std::snprintf(buffer, sizeof buffer, format, static_cast<long long>(value));
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

// A status value: its absolute value, coloured by its sign.
void TalewindSignedValue(vanta::CStatic& s, const char* format, int32_t value) {
    // The value is widened to 64 bits before it is negated, because the negative of -2147483648
    // does not fit in 32 bits. The text loses the sign, so -7 and 7 read alike and only the colour
    // tells them apart.
    s.SetText(TalewindNumber(format, value < 0 ? -static_cast<int64_t>(value) : value).c_str());
    s.textColour = value == 0 ? kValueColour : (value < 0 ? kCapColour : kRiseColour);
}

// The leading decimal number of a text (0 without digits), kept below 10^6.
int32_t TalewindParseInt(const std::u16string& text) {
    int32_t n = 0;
    for (char16_t c : text) {
        // The size test runs before the multiplication, so n can reach six digits but never
        // overflow: 1234567 stops at 123456. Parsing also ends at the first character that is not
        // a digit, so 12a gives 12 and a leading space gives 0.
        if (c < u'0' || c > u'9' || n >= 100000) break;
        n = n * 10 + (c - u'0');
    }
    return n;
}

std::u16string TalewindPool(int64_t pool) {
    std::u16string text;
    FormatGroupedNumber(pool, &text);
    return text;
}

std::unique_ptr<CTextureFile> TalewindTexture(const std::string& name) {
    auto texture = std::make_unique<CTextureFile>();
    // A texture that cannot be opened becomes null, and DrawTalewindTexture skips null, so a
    // missing picture leaves its area undrawn instead of failing the window.
    if (!texture->OpenFromPack(kTalewindPack, name)) return nullptr;
    return texture;
}

void DrawTalewindTexture(const CTextureFile* texture, const Rect& r, float opacity) {
    if (texture == nullptr) return;
    vanta::ImageRecord img{};
    // The record's field takes a non-const pointer, hence the cast. The source rectangle spans the
    // whole texture, so the picture is stretched to r whatever its own size.
    img.texture = const_cast<CTextureFile*>(texture);
    img.width = r.right - r.left;
    img.height = r.bottom - r.top;
    img.source = ImageRect{0, 0, texture->Width(), texture->Height()};
    vanta::DrawImageStretched(img, r.left, r.top, r.right, r.bottom, opacity, 0xFFFFFFFF);
}

void DrawTalewindSprite(int32_t sprite, const Rect& r) {
    vanta::ImageRecord img{};
    if (vanta::LookupUiSpriteImage(sprite, &img) == 0 || !img.texture) return;
    vanta::DrawImageStretched(img, r.left, r.top, r.right, r.bottom, 1.0f, 0xFFFFFFFF);
}

void FillTalewindCell(const Rect& r, uint32_t fill, uint32_t edge) {
    // The fill covers the whole cell and the one-pixel edges are painted over it, inside r. The
    // colours carry their alpha in the top byte, so a fill of 0x00000000 leaves just the outline,
    // which DrawPicture uses for the count grid.
    vanta::FillRect(r, 1.0f, fill);
    vanta::FillRect(Rect{r.left, r.top, r.right, r.top + 1}, 1.0f, edge);
    vanta::FillRect(Rect{r.left, r.bottom - 1, r.right, r.bottom}, 1.0f, edge);
    vanta::FillRect(Rect{r.left, r.top, r.left + 1, r.bottom}, 1.0f, edge);
    vanta::FillRect(Rect{r.right - 1, r.top, r.right, r.bottom}, 1.0f, edge);
}

const AnotherPageRecord TalewindShownRow() {
    // Rows are looked up by id and level together, so the same entry gives a different row after
    // its level changes. Callers check Exists, since there may be no row for the pair.
    const AnotherTalewindBook& book = GetAnotherTalewindBook();
    return AnotherPageRecord::Find(book.shownId, book.shown.level);
}

void SaveTalewindPlace(const vanta::CCtrlBase& window) {
    Rect r{};
    window.GetRect(&r);
    CAnotherTalewindWnd::place.Remember(r.left, r.top);
}

// Caption icon 9: the other form opens at this one's place.
void SwitchTalewindForm(CCtrlDialog& from, void (*openOther)()) {
    // The order matters. The place is saved before the other form opens and reads it, and the
    // other form opens before this one is destroyed, so this one's OnClose finds it open and
    // leaves the book alone. Destroying first would reset the book in the middle of the switch.
    SaveTalewindPlace(from);
    openOther();
    from.Destroy();
}

// A form closes: the place is kept, and the book is reset once neither form
// stays open.
void CloseTalewindForm(const CCtrlDialog& form, bool otherOpen) {
    SaveTalewindPlace(form);
    // While the other form is open it still shows the same book, so neither the book nor the
    // distribute window may be touched here.
    if (otherOpen) return;
    GetAnotherTalewindBook().Reset();
    CloseAnotherDistributeWnd();
}

// Creates a book form on the desktop at the shared place (centred while its
// x is -1), the box of the layout part.
void OpenTalewindForm(CCtrlDialog& window, const char16_t* part) {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    if (!window.IsCreated()) {
        WindowPlacement& place = CAnotherTalewindWnd::place;
        place.Read(-1, -1);
        const LayoutBox base = GetLayoutBox(TalewindLayout(), part);
        // Clamping needs the size of the form about to open, because the two forms share the place
        // but take their boxes from different layout parts.
        place.ClampToDesktop(base.cx, base.cy);
        // A place of -1 means centred and is no real coordinate, so the window is created at 0 and
        // moved by CenterWindow below. Place -1, -1 therefore gives a window at 0, 0 that is
        // centred at once.
        const int32_t x = std::max(place.x, 0);
        const int32_t y = std::max(place.y, 0);
        if (window.Create(LookupTextF("GAME_ANOTHERTALEWINDWND_TITLE").c_str(), kTalewindStyle,
                          Rect{x, y, x + base.cx, y + base.cy}, desktop, kAnotherTalewindWndId) == 0) {
            return;
        }
        // Tracking starts only after a successful Create. The callback keeps a reference to the
        // window, which stays valid because both forms are static objects that outlive their
        // windows.
        place.Track(&window, [&window] { SaveTalewindPlace(window); });
    } else {
        window.Activate();
    }
    // This runs for a form that was already open as well: as long as the place still counts as
    // centred, activating the form also centres it again.
    if (CAnotherTalewindWnd::place.Centred()) window.CenterWindow();
}

}  // namespace

// ---- the book window ----

CAnotherTalewindWnd& CAnotherTalewindWnd::Instance() {
    // The object lives until the program ends, while its window is created and destroyed many
    // times. Members therefore keep their values from one opening to the next, and OnCreate has to
    // set the state that must start afresh.
    static CAnotherTalewindWnd window;
    return window;
}

vanta::CButton& CAnotherTalewindWnd::Button(int32_t id) {
    // An id outside the listed ones falls to the status toggle, so the caller always gets a valid
    // reference and must not use this to test whether an id exists.
    switch (id) {
        case kAnotherBookCheckId: return check_;
        case kAnotherBookMakeId: return make_;
        case kAnotherBookExpId: return expButton_;
        case kAnotherBookHelpId: return help_;
        case kAnotherBookChangeId: return change_;
        case kAnotherBookRemoveId: return remove_;
        case kAnotherBookPrevId: return prev_;
        case kAnotherBookNextId: return next_;
        default: return statusDraw_;
    }
}

// In window coordinates, for k from 0 to kRows - 1. The click test, the tooltip regions and the
// selection bar share it, which keeps them on the same rows. It relies on listSelect_ and
// rowPitch_, so it has no use before OnCreate has read the layout.
Rect CAnotherTalewindWnd::RowRect(int32_t k) const { return TalewindMoved(listSelect_, 0, rowPitch_ * k); }

const AnotherBookEffectSlot& CAnotherTalewindWnd::Effect(int32_t kind, int32_t slot) const {
    // The slot is folded into range instead of checked: centre slots wrap at 2 and piece slots at
    // kCells. Kinds other than the centre read the piece array.
    return kind == kCentreKind ? centre_[static_cast<size_t>(slot & 1)] : pieces_[static_cast<size_t>(slot % kCells)];
}

int32_t CAnotherTalewindWnd::OnCreate() {
    const AnotherTalewindBook& book = GetAnotherTalewindBook();
    TalewindStatic(equipTag_, this, TalewindStaticRect(u"EQUIP_TAG"), LookupTextF("GAME_ANOTHERTALEWINDWND_EQUIP"),
                   kAnotherTalewindWndId, 3, kLabelColour);
    TalewindStatic(equipName_, this, TalewindStaticRect(u"EQUIP_NAME"), u"", kAnotherTalewindWndId, 3, kValueColour);
    TalewindStatic(selectName_, this, TalewindStaticRect(u"SELECT_NAME"), u"", kAnotherTalewindWndId, 2, kValueColour);
    imageBg_ = TalewindPart(u"ANOTHER_IMG_BG");
    image_ = TalewindPart(u"ANOTHER_IMG");
    // Pushes the marks at the middle of each side a little outwards: cell 1 up by 4, cell 3 left
    // by 3, cell 4 right by 3, cell 6 down by 4. The corner marks stay where the grid puts them.
    static constexpr std::array<std::pair<int32_t, int32_t>, 8> kMarkNudge = {
        {{0, 0}, {0, -4}, {0, 0}, {-3, 0}, {3, 0}, {0, 0}, {0, 4}, {0, 0}}};
    for (size_t i = 0; i < 8; ++i) {
        // Marks are 12 pixels square on a pitch of 76, inset by 13. For i = 4 the grid gives
        // column 2, row 1, so x is left + 13 + 3 + 152 = left + 168 and y is top + 13 + 76 = top +
        // 89.
        const int32_t x = imageBg_.left + 13 + kMarkNudge[i].first + 76 * kTalewindGrid[i].first;
        const int32_t y = imageBg_.top + 13 + kMarkNudge[i].second + 76 * kTalewindGrid[i].second;
        markRects_[i] = Rect{x, y, x + 12, y + 12};
    }
    for (size_t i = 0; i < kCells; ++i) {
        // Picture cells are 50 pixels square and touch each other. Unlike the marks they include
        // the centre, cell 8, which is not clickable but is where the effects of a complete entry
        // sit.
        const int32_t x = image_.left + 50 * kTalewindGrid[i].first;
        const int32_t y = image_.top + 50 * kTalewindGrid[i].second;
        cells_[i] = Rect{x, y, x + 50, y + 50};
    }
    TalewindStatic(info_, this, TalewindMoved(TalewindStaticRect(u"STC_INFO"), TalewindInt(u"STATUS_STC_INFO/CODE[@KEY='addx']"), 0),
                   u"", kAnotherTalewindWndId, 2, kValueColour);
    TalewindStatic(checkLabel_, this, TalewindStaticRect(u"STC_CHECK"), LookupTextF("GAME_ANOTHERTALEWINDWND_CHECK"),
                   kAnotherTalewindWndId, 1, kLabelColour);
    TalewindButton(check_, this, TalewindCtrlRect(u"BTN_CHECK"), kAnotherBookCheckId, kTalewindToggleStyle,
                   {971, 972, 971, 973, 971});
    check_.SetImageState(1);
    TalewindButton(make_, this, TalewindCtrlRect(u"BTN_MAKE"), kAnotherBookMakeId, kTalewindButtonStyle,
                   {3746, 3748, 3747, 3749, 3750});
    TalewindButton(expButton_, this, TalewindCtrlRect(u"BTN_EXP"), kAnotherBookExpId, kTalewindButtonStyle,
                   {3751, 3753, 3752, 3754, 3755});
    TalewindButton(help_, this, TalewindCtrlRect(u"BTN_HELP"), kAnotherBookHelpId, kTalewindButtonStyle,
                   {3756, 3759, 3757, 3758, 3756});
    const Rect changeRect = TalewindCtrlRect(u"BTN_CHANGE_REMOVE");
    // Both buttons come from one layout part; the remove button is the same rectangle moved right
    // by the part's addx value.
    TalewindButton(change_, this, changeRect, kAnotherBookChangeId, kTalewindButtonStyle, {3760, 3762, 3761, 3763, 3764});
    TalewindButton(remove_, this, TalewindMoved(changeRect, TalewindInt(u"BTN_CHANGE_REMOVE/CODE[@KEY='addx']"), 0),
                   kAnotherBookRemoveId, kTalewindButtonStyle, {3765, 3767, 3766, 3768, 3769});
    TalewindStatic(expTag_, this, TalewindStaticRect(u"EXP_TAG"), LookupTextF("GAME_ANOTHERTALEWINDWND_EXP_TAG"),
                   kAnotherTalewindWndId, 1, kLabelColour);
    TalewindStatic(exp_, this, TalewindStaticRect(u"EXP"), u"", kAnotherTalewindWndId, 1, kValueColour);

    tabs_.Create(vanta::kStyleVisible, TalewindCtrlRect(u"LIST_TABCTRL"), this, kAnotherBookTabId);
    tabs_.SetTabCount(4);
    tabs_.tabWidth = 46;
    tabs_.tabHeight = 17;
    tabs_.leftOffset = 0;
    tabs_.gap = 2;
    tabs_.pageImage = vanta::ImageRecord{};
    for (int32_t t = 0; t < 4; ++t) {
        vanta::CTabCtrl::Tab tab;
        // Each tab owns three consecutive sprites, normal, selected and disabled, so tab 2 uses
        // 3779, 3780 and 3781.
        vanta::LookupUiSpriteImage(3773 + 3 * t, &tab.normal);
        vanta::LookupUiSpriteImage(3774 + 3 * t, &tab.selected);
        vanta::LookupUiSpriteImage(3775 + 3 * t, &tab.disabled);
        tabs_.SetTabImages(t, tab);
    }
    listBg_ = TalewindPart(u"LIST_BG");
    listSelect_ = TalewindPart(u"LIST_SELECT");
    listState_ = TalewindPart(u"LIST_STATE");
    // One pitch drives the row names, marks, state sprites, hit areas and selection bar, so they
    // stay aligned. It is 20 when the layout does not give a value.
    rowPitch_ = TalewindInt(u"LIST_NAME/CODE[@KEY='addy']", 20);
    for (int32_t k = 0; k < kRows; ++k) {
        const size_t i = static_cast<size_t>(k);
        // The ids 15111 + k match the tooltip keys of the rows, which count up from the same
        // number.
        TalewindStatic(rowNames_[i], this, TalewindMoved(TalewindStaticRect(u"LIST_NAME"), 0, rowPitch_ * k), u"",
                       15111 + k, 1, 0xFFFFFFFF);
        TalewindStatic(rowMarks_[i], this, TalewindMoved(TalewindStaticRect(u"LIST_NUM"), 0, rowPitch_ * k), u"",
                       kAnotherTalewindWndId, 1, 0xFFFFFFFF);
    }
    const Rect pageButton = TalewindCtrlRect(u"LIST_BTN_PAGE");
    TalewindButton(prev_, this, pageButton, kAnotherBookPrevId, kTalewindButtonStyle, {2385, 2387, 2386, 2385, 2385});
    TalewindButton(next_, this, TalewindMoved(pageButton, TalewindInt(u"LIST_BTN_PAGE/CODE[@KEY='addx']"), 0),
                   kAnotherBookNextId, kTalewindButtonStyle, {2388, 2390, 2389, 2388, 2388});
    pageEdit_.Create(kTalewindButtonStyle, 3, TalewindCtrlRect(u"LIST_EDIT_PAGENOW"), this, kAnotherBookPageEditId);
    pageEdit_.SetFont(vanta::GetTexFont(1));
    pageEdit_.textFormat = 32;
    pageEdit_.SetLimitText(2);
    TalewindStatic(pageMax_, this, TalewindMoved(TalewindStaticRect(u"LIST_STC_PAGEMAX"), 0, -2), u"",
                   kAnotherTalewindWndId, 1, kValueColour);

    skillFrame_ = TalewindPart(u"SKILL_FRAME");
    skillPitch_ = TalewindInt(u"SKILL_LIST_ICON/CODE[@KEY='addy']", 22);
    for (int32_t k = 0; k < kSkillRows; ++k) {
        const size_t i = static_cast<size_t>(k);
        const int32_t dy = skillPitch_ * k;
        skillIcons_[i].Create(vanta::kStyleVisible, TalewindMoved(TalewindCtrlRect(u"SKILL_LIST_ICON"), 0, dy), this, 401);
        TalewindStatic(skillName_[i], this, TalewindMoved(TalewindStaticRect(u"SKILL_LIST_NAME"), 0, dy), u"",
                       kAnotherTalewindWndId, 1, kValueColour);
        TalewindStatic(skillLevel_[i], this, TalewindMoved(TalewindStaticRect(u"SKILL_LIST_LV"), 0, dy), u"",
                       kAnotherTalewindWndId, 1, kValueColour);
        TalewindStatic(skillSymbol_[i], this, TalewindMoved(TalewindStaticRect(u"SKILL_LIST_SYMBOL"), 0, dy), u"",
                       kAnotherTalewindWndId, 1, kValueColour);
        TalewindStatic(skillMax_[i], this, TalewindMoved(TalewindStaticRect(u"SKILL_LIST_MAXLV"), 0, dy), u"",
                       kAnotherTalewindWndId, 1, kValueColour);
    }
    skillBar_.Create(vanta::kStyleVisible, TalewindCtrlRect(u"SKILL_BAR"), this, kAnotherBookSkillBarId);
    skillBar_.SetImages(97);
    // The page size equals the number of visible rows, and RefreshSkills later sets the range to
    // the number of skills held.
    skillBar_.page = kSkillRows;
    gaugeBg_ = TalewindPart(u"SKILL_LIST_GAUGEBG");
    gauge_ = TalewindPart(u"SKILL_LIST_GAUGE");

    TalewindStatic(statusTag_, this, TalewindStaticRect(u"STATUS_STC_TAG"),
                   LookupTextF("GAME_ANOTHERTALEWINDWND_STATUS_TAG"), kAnotherTalewindWndId, 2, kLabelColour);
    statusDraw_.Create(kTalewindButtonStyle, TalewindCtrlRect(u"STATUS_BTN_DRAW"), this, kAnotherBookStatusDrawId);
    CreateStatusStatics();
    // Without a layout value both heights fall back to the height the window has now, so opening
    // the panel then shows its texts without resizing the window.
    heightClosed_ = TalewindInt(u"BASE/CODE[@KEY='mincy']", Height());
    heightOpen_ = TalewindInt(u"BASE/CODE[@KEY='cy']", Height());
    // A zero-size child without the visible style. The box shower below hands it to ShowMsgBox
    // together with the answer number.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    // The regions are read from control rectangles and rows, so they can be registered only once
    // the controls above exist.
    AddToolTipRegions();

    LoadFrameImages();
    // The texture and its number are cleared together, so the LoadPicture inside Refresh loads the
    // picture afresh instead of taking the old number as still loaded.
    picture_.reset();
    pictureNumber_ = -1;
    tabs_.SetCurSel(book.tab);
    skillBar_.SetRange(0, 0);
    AnotherBookActions& actions = GetAnotherBookActions();
    actions.Clear();
    // The shower captures this window, so it may stay installed only while the window is open;
    // OnClose takes it back by setting null. Clear comes first so that nothing pending from an
    // earlier opening gets shown.
    actions.SetBoxShower([this](const AnotherBookBox& box) {
        ShowMsgBox(nullptr, box.text.c_str(), true, box.type, 0, 0, 0, &relay_, kTalewindBoxAnswer);
    });
    blink_ = 0;
    blinkRising_ = true;
    hovered_ = -1;
    // The book keeps the panel's state, so it is still there after a trip through the small form,
    // which leaves the book in place.
    statusOpen_ = book.statusExpanded != 0;
    AnotherTalewindBook& edit = GetAnotherTalewindBook();
    // Preselects the equipped entry when it is among the loaded rows. The slot is copied into
    // shown, while tab and page come from the entry's own row, so the selection bar appears only
    // where the entry belongs. If no slot matches, the previous selection stays.
    if (edit.equipped.id > 0) {
        for (int32_t k = 0; k < kRows; ++k) {
            const AnotherEntryRecord& slot = edit.slots[static_cast<size_t>(k)];
            if (slot.id != edit.equipped.id) continue;
            const AnotherPageRecord row = AnotherPageRecord::Find(slot.id, slot.level);
            edit.selectedTab = row.tab;
            edit.selectedPage = row.page;
            edit.selectedSlot = k;
            edit.shown = slot;
            edit.shownId = slot.id;
            break;
        }
    }
    decorationFlags = 0;
    // Both arguments of -1 clear every effect slot. This has to precede Refresh, which may start
    // the looping centre effects; the other way round they would be stopped at once.
    StopEffect(-1, -1);
    Refresh();
    return CCtrlDialog::OnCreate();
}

void CAnotherTalewindWnd::CreateStatusStatics() {
    TalewindStatic(statusEquipTag_, this, TalewindStaticRect(u"STATUS_STC_EQUIP_TAG"),
                   LookupTextF("GAME_ANOTHERTALEWINDWND_STATUS_EQUIP"), kAnotherTalewindWndId, 2, kLabelColour);
    TalewindStatic(statusChangeTag_, this, TalewindStaticRect(u"STATUS_STC_CHANGE_TAG"),
                   LookupTextF("GAME_ANOTHERTALEWINDWND_STATUS_CHANGE"), kAnotherTalewindWndId, 2, kLabelColour);
    static constexpr const char16_t* kEquipParts[3] = {u"STATUS_STC_EQUIP_PARAM1", u"STATUS_STC_EQUIP_PARAM2",
                                                       u"STATUS_STC_EQUIP_PARAM3"};
    static constexpr const char16_t* kChangeParts[3] = {u"STATUS_STC_CHANGE_PARAM1", u"STATUS_STC_CHANGE_PARAM2",
                                                        u"STATUS_STC_CHANGE_PARAM3"};
    // Builds a path of the form PART/CODE[@KEY='name'] and reads it as a number. A missing key
    // gives 0, so an offset the layout omits simply adds nothing.
    auto key = [](const char16_t* part, const char16_t* name) {
        std::u16string path = part;
        path += u"/CODE[@KEY='";
        path += name;
        path += u"']";
        return TalewindInt(path.c_str());
    };
    // The label numbers run on across the three groups: group g's line r uses firstLabel + r, and
    // firstLabel then grows by the group's line count. It returns to 0 for the change columns,
    // which repeat the same labels.
    int32_t firstLabel = 0;
    for (int32_t g = 0; g < 3; ++g) {
        const Rect base = TalewindStaticRect(kEquipParts[g]);
        const int32_t addy = key(kEquipParts[g], u"addy");
        const int32_t addx = key(kEquipParts[g], u"addx");
        const int32_t numCx = key(kEquipParts[g], u"num_cx");
        const int32_t nextx = key(kEquipParts[g], u"nextx");
        const int32_t nexty = key(kEquipParts[g], u"nexty");
        for (int32_t r = 0; r < kEquipLines[g]; ++r) {
            const Rect label = TalewindMoved(base, 0, addy * r);
            const int32_t vx = label.left + addx + nextx;
            const int32_t vy = label.top + nexty;
            auto& statics = equipStatics_[static_cast<size_t>(g)];
            TalewindStatic(statics[static_cast<size_t>(2 * r)], this, label,
                           LookupTextF("GAME_ANOTHERTALEWINDWND_STATUS_%d", firstLabel + r), kAnotherTalewindWndId, 1,
                           kLabelColour);
            TalewindStatic(statics[static_cast<size_t>(2 * r + 1)], this, Rect{vx, vy, vx + numCx, vy + label.Height()},
                           u"", kAnotherTalewindWndId, 1, kValueColour, 0x88);
        }
        firstLabel += kEquipLines[g];
    }
    firstLabel = 0;
    for (int32_t g = 0; g < 3; ++g) {
        const Rect base = TalewindStaticRect(kChangeParts[g]);
        const int32_t addy = key(kChangeParts[g], u"addy");
        const int32_t addx = key(kChangeParts[g], u"addx");
        const int32_t numCx = key(kChangeParts[g], u"num_cx");
        const int32_t numAddx = key(kChangeParts[g], u"num_addx");
        const int32_t symbolCx = key(kChangeParts[g], u"symbol_cx");
        const int32_t symbolAddx = key(kChangeParts[g], u"symbol_addx");
        const int32_t nextx = key(kChangeParts[g], u"nextx");
        const int32_t nexty = key(kChangeParts[g], u"nexty");
        for (int32_t r = 0; r < kChangeLines[g]; ++r) {
            const Rect label = TalewindMoved(base, 0, addy * r);
            const int32_t h = label.Height();
            const int32_t x1 = label.left + addx + nextx;
            const int32_t y = label.top + nexty;
            // The offsets are chained: the symbol is placed from the lower value and the upper
            // value from the symbol, so a change to num_addx moves both.
            const int32_t x2 = x1 + numAddx;
            const int32_t x3 = x2 + symbolAddx;
            auto& statics = changeStatics_[static_cast<size_t>(g)];
            const size_t at = static_cast<size_t>(4 * r);
            TalewindStatic(statics[at], this, label, LookupTextF("GAME_ANOTHERTALEWINDWND_STATUS_%d", firstLabel + r),
                           kAnotherTalewindWndId, 1, kLabelColour);
            TalewindStatic(statics[at + 1], this, Rect{x1, y, x1 + numCx, y + h}, u"", kAnotherTalewindWndId, 1,
                           kValueColour, 0x88);
            TalewindStatic(statics[at + 2], this, Rect{x2, y, x2 + symbolCx, y + h}, u"～", kAnotherTalewindWndId, 1,
                           kValueColour, 0x88);
            TalewindStatic(statics[at + 3], this, Rect{x3, y, x3 + numCx, y + h}, u"", kAnotherTalewindWndId, 1,
                           kValueColour, 0x88);
        }
        firstLabel += kChangeLines[g];
    }
}

// Pushes the whole book into the controls and can be repeated freely. It also writes back to the
// book: the row loop may replace the selection and the shown entry, so the skills, buttons and
// status values are refreshed after that loop.
void CAnotherTalewindWnd::Refresh() {
    if (!IsCreated()) return;
    AnotherTalewindBook& book = GetAnotherTalewindBook();
    const AnotherPageRecord equipped = AnotherPageRecord::Find(book.equippedId, book.equipped.level);
    equipName_.SetText(equipped.Exists() ? equipped.name.c_str() : u"-");
    remove_.EnableWindow(equipped.Exists() ? 1 : 0);
    exp_.SetText(TalewindPool(book.experiencePool).c_str());
    exp_.textColour = book.experiencePool < AnotherTalewindBook::kPoolMax ? kValueColour : kCapColour;
    info_.SetText(FillTextArguments(LookupTextF("GAME_ANOTHERTALEWINDWND_COMP"),
                                    {TextArgument::Number(book.shown.level)}, 255)
                      .c_str());
    // Stopping the centre kind frees both of its slots. StartEffect ignores a slot that is still
    // running, and an entry below level 5 must lose the loops of a complete one. The offset of 25
    // is half a cell, which centres the effects.
    StopEffect(kCentreKind, 0);
    if (book.shown.level == kTalewindCompleteLevel) {
        const Rect& c = cells_[8];
        StartEffect(1811, kCentreKind, 0, c.left + 25, c.top + 25, -1.0f, true);
        StartEffect(1813, kCentreKind, 1, c.left + 25, c.top + 25, -1.0f, true);
    }
    const AnotherPageRecord shownRow = TalewindShownRow();
    selectName_.SetText(shownRow.Exists() ? shownRow.name.c_str() : u"-");
    LoadPicture();
    tabs_.SetCurSel(book.tab);
    for (int32_t k = 0; k < kRows; ++k) {
        const size_t i = static_cast<size_t>(k);
        // Rows are blanked before the lookup, so a slot without a record leaves an empty line and
        // no text from the previous page. The row tooltips read these names and thus vanish with
        // them.
        rowNames_[i].SetText(u"");
        rowMarks_[i].SetText(u"");
        const AnotherEntryRecord& slot = book.slots[i];
        const AnotherPageRecord row = AnotherPageRecord::Find(slot.id, slot.level);
        if (row.entryId <= 0) continue;
        rowNames_[i].SetText(row.name.c_str());
        std::u16string marks;
        const std::u16string mark = LookupTextF("GAME_ANOTHERTALEWINDWND_ROM_NUM");
        // The level is shown by repeating the mark, so level 3 gives three of them and level 0
        // none.
        for (int32_t l = 0; l < slot.level; ++l) marks += mark;
        rowMarks_[i].SetText(marks.c_str());
        rowMarks_[i].textColour = slot.level >= kTalewindCompleteLevel ? kCompleteMarks : 0xFFFFFFFF;
        // When the shown entry is on this page, its fresh slot replaces the copy in shown, so new
        // levels, pieces and skills arrive. When it is on another page, the old copy and selection
        // remain.
        if (book.shownId == row.entryId) {
            book.selectedTab = tabs_.GetCurSel();
            book.selectedPage = book.page;
            book.selectedSlot = k;
            book.shown = slot;
        }
    }
    // With a single page the edit box, the maximum and both arrows are hidden and disabled, so the
    // page commands cannot be clicked.
    const bool paged = book.pageCount > 1;
    if (paged) {
        pageEdit_.SetText(TalewindNumber("%lld", book.page).c_str());
        pageMax_.SetText(TalewindNumber("/ %lld", book.pageCount).c_str());
    }
    for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{&pageEdit_, &pageMax_, &prev_, &next_}) {
        c->ShowWindow(paged ? 1 : 0);
        c->EnableWindow(paged ? 1 : 0);
    }
    RefreshSkills();
    // Experience can go only to an entry of level 1 or more, and changing also needs an entry that
    // is not already equipped.
    expButton_.EnableWindow(book.shown.level > 0 ? 1 : 0);
    change_.EnableWindow(book.shown.level > 0 && book.shownId != book.equippedId ? 1 : 0);
    // Each piece count must exceed the current level: at level 0 one of each is enough, at level 2
    // each needs at least 3. One short piece keeps the make button off, and so does level 5.
    const bool piecesReady = std::all_of(book.shown.pieceCounts.begin(), book.shown.pieceCounts.end(),
                                         [&book](uint8_t c) { return c > book.shown.level; });
    make_.EnableWindow(book.shown.level < kTalewindCompleteLevel && piecesReady ? 1 : 0);
    // emplace adds false only when the entry has no choice yet. An earlier choice is kept, so each
    // entry remembers by its id whether its counts are shown.
    const auto shownCounts = book.showCounts.emplace(book.shownId, false).first;
    check_.SetImageState(shownCounts->second ? 1 : 0);
    RefreshStatus();
    ShowStatusPanel();
}

void CAnotherTalewindWnd::RefreshSkills() {
    AnotherTalewindBook& book = GetAnotherTalewindBook();
    int32_t skills = 0;
    for (const AnotherSkillSlot& s : book.shown.skills)
        if (s.id > 0) ++skills;
    skillBar_.SetRange(0, skills);
    if (skills <= kSkillRows) book.skillScroll = 0;
    // The offset is kept between 0 and skills - kSkillRows, because a newly shown entry may have
    // fewer skills than the last. Setting the bar to the same value stops Update from seeing a
    // difference and refreshing again.
    book.skillScroll = std::clamp(book.skillScroll, 0, std::max(0, skills - kSkillRows));
    skillBar_.position = book.skillScroll;
    skillBar_.ShowWindow(skills > kSkillRows ? 1 : 0);
    for (int32_t k = 0; k < kSkillRows; ++k) {
        const size_t i = static_cast<size_t>(k);
        skillName_[i].SetText(u"");
        skillLevel_[i].SetText(u"");
        skillSymbol_[i].SetText(u"");
        skillMax_[i].SetText(u"");
        skillMax_[i].ShowWindow(0);
        const int32_t at = book.skillScroll + k;
        // The offset plus the row may run past the skill array, so the index is checked first.
        // Such a row gets an empty icon, which also removes a skill drawn there before.
        if (at >= AnotherEntryRecord::kSkills) {
            skillIcons_[i].SetSkill(0, 0);
            continue;
        }
        const AnotherSkillSlot& s = book.shown.skills[static_cast<size_t>(at)];
        const SkillEffectRecord* record = skillIcons_[i].SetSkill(std::max<int32_t>(s.id, 0), s.level);
        // Without a skill record the row stays blank and its maximum stays hidden; ToolTipText
        // checks that visibility before it offers a tip.
        if (record == nullptr) continue;
        skillIcons_[i].SetDragEnabled(0);
        skillName_[i].SetText(record->name.c_str());
        skillLevel_[i].SetText(TalewindNumber("LV% 2lld ", s.level).c_str());
        skillSymbol_[i].SetText(u"/");
        skillMax_[i].SetText(TalewindNumber(" LV% 2lld", s.maxLevel).c_str());
        skillMax_[i].ShowWindow(1);
        // A limit below the skill's own maximum is drawn in the cap colour and its static
        // disabled. The enabled flag also carries meaning: ToolTipText reads it to choose between
        // the two level texts, so changing it alters the tooltip.
        const bool capped = s.maxLevel < record->maxLevel;
        skillMax_[i].textColour = capped ? kCapColour : kValueColour;
        skillMax_[i].EnableWindow(capped ? 0 : 1);
    }
}

void CAnotherTalewindWnd::RefreshStatus() {
    const AnotherTalewindBook& book = GetAnotherTalewindBook();
    if (book.shownId < 1) return;
    // Old values are cleared before the lookups, so an entry without a row or change record shows
    // blanks and not the last entry's numbers. The steps of 2 and 4 pass over labels and wave
    // signs.
    for (auto& group : equipStatics_)
        for (size_t k = 1; k < group.size(); k += 2) group[k].SetText(u"");
    for (auto& group : changeStatics_) {
        for (size_t k = 0; k < group.size(); k += 4) {
            group[k + 1].SetText(u"");
            group[k + 3].SetText(u"");
        }
    }
    const AnotherPageRecord row = TalewindShownRow();
    if (!row.Exists()) return;
    static constexpr const char* kFormats[3] = {"% 2lld", "% 5lld", "% 4lld"};
    for (int32_t r = 0; r < kEquipLines[0]; ++r)
        TalewindSignedValue(equipStatics_[0][static_cast<size_t>(2 * r + 1)], kFormats[0], row.basicValues[static_cast<size_t>(r)]);
    for (int32_t r = 0; r < kEquipLines[1]; ++r)
        TalewindSignedValue(equipStatics_[1][static_cast<size_t>(2 * r + 1)], kFormats[1], row.secondaryValues[static_cast<size_t>(r)]);
    for (int32_t r = 0; r < kEquipLines[2]; ++r)
        TalewindSignedValue(equipStatics_[2][static_cast<size_t>(2 * r + 1)], kFormats[2], row.furtherValues[static_cast<size_t>(r)]);
    // The change values depend on the level of the entry's first skill, not on the entry's own
    // level. With no record the equip values above stay filled and the change columns remain
    // empty.
    const AnotherTransSkillRecord* trans =
        CAnotherTransSkillContainer::Instance().Find(book.shownId, book.shown.skills[0].level);
    if (trans == nullptr) return;
    // The 21 lines' bounds: the six slot values of both slots, then the lists.
    std::array<int32_t, 21> lower{}, upper{};
    for (size_t s = 0; s < 2; ++s) {
        std::array<int32_t, 21>& out = s == 0 ? lower : upper;
        const AnotherTransSkillSlot& v = trans->slots[s];
        const int32_t six[6] = {v.a, v.b, v.c, v.d, v.e, v.f};
        for (size_t k = 0; k < 6; ++k) out[k] = six[k];
        for (size_t k = 0; k < 15; ++k) out[6 + k] = trans->lists[s][k];
    }
    // The line index runs on through the groups without restarting, so the three kChangeLines
    // counts together must not exceed 21, the size of the bound arrays.
    size_t line = 0;
    for (int32_t g = 0; g < 3; ++g) {
        for (int32_t r = 0; r < kChangeLines[g]; ++r, ++line) {
            auto& statics = changeStatics_[static_cast<size_t>(g)];
            TalewindSignedValue(statics[static_cast<size_t>(4 * r + 1)], kFormats[g], lower[line]);
            TalewindSignedValue(statics[static_cast<size_t>(4 * r + 3)], kFormats[g], upper[line]);
        }
    }
}

void CAnotherTalewindWnd::ShowStatusPanel() {
    const int32_t show = statusOpen_ ? 1 : 0;
    statusEquipTag_.ShowWindow(show);
    statusChangeTag_.ShowWindow(show);
    // The arrays may have places for which no control was created, hence the IsCreated test.
    for (auto& group : equipStatics_)
        for (vanta::CStatic& s : group)
            if (s.IsCreated()) s.ShowWindow(show);
    for (auto& group : changeStatics_)
        for (vanta::CStatic& s : group)
            if (s.IsCreated()) s.ShowWindow(show);
    statusTip_ = LookupTextF(statusOpen_ ? "GAME_ANOTHERTALEWINDWND_HELP_STATUS_MINUS" : "GAME_ANOTHERTALEWINDWND_HELP_STATUS_PLUS");
    if (vanta::CToolTip* tips = GetDesktop() != nullptr ? GetDesktop()->ToolTip() : nullptr) {
        // The old tool is removed first, so the toggle never carries two tips at once. The text
        // lives in a member, which keeps the pointer valid after this method returns.
        tips->DelTool(&statusDraw_, 0);
        tips->AddTool(&statusDraw_, statusTip_.c_str(), nullptr, 0);
    }
    if (statusOpen_) {
        statusDraw_.SetImages(1109, 1112, 1110);
        statusDraw_.SetFocusAndDisabledImages(1111, 1109);
    } else {
        statusDraw_.SetImages(1104, 1107, 1105);
        statusDraw_.SetFocusAndDisabledImages(1106, 1104);
    }
    Rect r{};
    GetRect(&r);
    // Only the height changes; position and width are taken from the current rectangle. A height
    // of 0 or one already in force skips the resize, which matters because each Refresh comes
    // through here.
    const int32_t height = statusOpen_ ? heightOpen_ : heightClosed_;
    if (height > 0 && height != r.Height()) SetWindowPos(0, r.left, r.top, r.Width(), height, vanta::kSizeOnly);
}

int32_t CAnotherTalewindWnd::Update() {
    AnotherTalewindBook& book = GetAnotherTalewindBook();
    if (IsVisible() && GetActiveWindow() == this) {
        if (skillBar_.IsVisible()) {
            // The wheel counts only while this window is active, the bar is shown and the mouse is
            // inside the skill frame's width and the bar's height. The mouse position is absolute,
            // so the window's corner is added to both rectangles. A negative wheel value scrolls
            // down a row.
            const InputSnapshot& input = GetInputSnapshot();
            const Rect abs = GetAbsRect();
            Rect bar{};
            skillBar_.GetRect(&bar);
            const platform::Point m = input.mousePos;
            const bool inStrip = m.x >= abs.left + skillFrame_.left && m.x < abs.left + skillFrame_.right &&
                                 m.y >= abs.top + bar.top && m.y < abs.top + bar.bottom;
            if (inStrip && input.wheel != 0) skillBar_.Scroll(input.wheel < 0 ? 1 : -1);
        }
        // The bar moves on its own when dragged, so its position is compared with the book here
        // and copied over. Refresh then fills the rows from the new offset.
        if (skillBar_.position != book.skillScroll) {
            book.skillScroll = skillBar_.position;
            Refresh();
        }
    }
    // The tab control switches by itself on a click, and this finds out afterwards. If a request
    // is allowed, the book takes the new tab and asks for its page 1; if not, the control is set
    // back to the book's tab, so the tab and the listed rows agree.
    if (tabs_.GetCurSel() != book.tab) {
        const int32_t wanted = tabs_.GetCurSel();
        if (book.CanRequest()) {
            book.skillScroll = 0;
            book.tab = wanted;
            book.page = 1;
            book.RequestPage(wanted, 1);
        }
        tabs_.SetCurSel(book.tab);
    }
    return CCtrlDialog::Update();
}

// Moves the hover value one step per draw, so its speed follows the frame rate. It climbs to 90,
// then swings between 10 and 90. On a new cell it restarts from 0; if it was falling, the first
// step gives -1, which is lifted to 10 and turned upwards, so the value stays in range.
void CAnotherTalewindWnd::StepBlink(int32_t x, int32_t y) {
    int32_t cell = -1;
    for (int32_t i = 0; i < 8; ++i)
        if (cells_[static_cast<size_t>(i)].Contains(vanta::Point{x, y})) cell = i;
    if (cell < 0) {
        blink_ = 0;
        hovered_ = -1;
        return;
    }
    if (cell != hovered_) {
        hovered_ = cell;
        blink_ = 0;
    }
    if (blinkRising_) {
        if (++blink_ >= 90) {
            blink_ = 90;
            blinkRising_ = false;
        }
    } else if (--blink_ <= 10) {
        blink_ = 10;
        blinkRising_ = true;
    }
}

int32_t CAnotherTalewindWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t, int64_t) {
    if (message != platform::WM_LBUTTONDOWN) return 1;
    AnotherTalewindBook& book = GetAnotherTalewindBook();
    const vanta::Point p{x, y};
    for (int32_t k = 0; k < kRows; ++k) {
        if (!RowRect(k).Contains(p)) continue;
        const AnotherEntryRecord& slot = book.slots[static_cast<size_t>(k)];
        // The distribute window works on a copy of the entry shown when it was opened, so picking
        // another row closes it. This precedes the empty-slot test, so clicking an empty row
        // closes it too.
        if (slot.id != book.shownId) CloseAnotherDistributeWnd();
        if (slot.id <= 0) return 1;
        book.selectedTab = tabs_.GetCurSel();
        book.selectedPage = book.page;
        book.selectedSlot = k;
        book.shown = slot;
        book.shownId = slot.id;
        book.skillScroll = 0;
        // Effects of the entry left behind are cut off here. Refresh afterwards starts the centre
        // loops again if the new entry is complete.
        StopEffect(-1, -1);
        Refresh();
        return 1;
    }
    for (int32_t i = 0; i < 8; ++i) {
        if (!cells_[static_cast<size_t>(i)].Contains(p)) continue;
        AnotherBookActions& actions = GetAnotherBookActions();
        // A click on an outer cell starts a new attempt, so the try counter restarts before the
        // question is put. The cell index is also the piece number passed to the action.
        actions.tryCount = 0;
        actions.AskConfirm(AnotherBookActions::kPiece, i);
        return 1;
    }
    return 1;
}

int32_t CAnotherTalewindWnd::OnCommand(int32_t id) {
    AnotherTalewindBook& book = GetAnotherTalewindBook();
    AnotherBookActions& actions = GetAnotherBookActions();
    switch (id) {
        case kAnotherBookPrevId:
        case kAnotherBookNextId:
            if (book.CanRequest()) {
                book.tab = tabs_.GetCurSel();
                if (id == kAnotherBookPrevId) {
                    // Paging wraps at both ends: with 4 pages, back from 1 goes to 4 and forward
                    // from 4 goes to 1. Nothing changes while a request is not allowed, so the
                    // page number does not run ahead of the rows.
                    book.page = book.page <= 1 ? book.pageCount : book.page - 1;
                } else {
                    book.page = book.page >= book.pageCount ? 1 : book.page + 1;
                }
                book.RequestPage(book.tab, book.page);
            }
            return CCtrlDialog::OnCommand(id);
        case kAnotherBookCheckId:
            if (book.shownId >= 0) book.showCounts[book.shownId] = check_.GetCheck() != 0;
            return 1;
        case kAnotherBookMakeId:
            actions.tryCount = 0;
            actions.AskConfirm(AnotherBookActions::kMake, 0);
            return 1;
        case kAnotherBookExpId:
            // The distribute window gets its own copy, taken before it is toggled, so it starts
            // from the entry as shown at this moment.
            book.distribute = book.shown;
            ToggleAnotherDistributeWnd();
            return 1;
        case kAnotherBookHelpId: {
            const std::u16string page = LookupTextF("GAME_OPEN_ANOTHERTALEWIN_GAMEHELP_JPN");
            // The button toggles: if the browser already shows this page it closes, while a
            // browser open on another page is sent to the help instead. The sizes come from texts,
            // and a text without leading digits counts as 0.
            if (IsBrowserWindowOpen() && GetBrowserWindowUrl() == page) {
                CloseBrowserWindow();
            } else {
                OpenBrowserWindow(LookupTextF("GAME_HELP_TITLE"), page, TalewindParseInt(LookupTextF("GAME_HELP_WIDTH")),
                                  TalewindParseInt(LookupTextF("GAME_HELP_HEIGHT")), -1, -1, 0);
            }
            return 1;
        }
        case kAnotherBookChangeId:
            actions.AskConfirm(AnotherBookActions::kChange, 0);
            return 1;
        case kAnotherBookRemoveId:
            actions.AskConfirm(AnotherBookActions::kRemove, 0);
            return 1;
        case kAnotherBookStatusDrawId:
            statusOpen_ = !statusOpen_;
            // The state is stored in the book too, because OnCreate restores the panel from there.
            book.statusExpanded = statusOpen_ ? 1 : 0;
            ShowStatusPanel();
            return 1;
        default:
            return CCtrlDialog::OnCommand(id);
    }
}

int32_t CAnotherTalewindWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // The box answer arrives as a command whose lParam is the box's control id, with the answer in
    // wParam. It is handled before the base class sees the message.
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        GetAnotherBookActions().OnBoxAnswer(static_cast<int32_t>(wParam));
        return 1;
    }
    // The page edit hands its Enter on with its id in the low word.
    if (message == platform::WM_COMMAND && lParam == kKeyEnter &&
        static_cast<int32_t>(wParam & 0xFFFF) == kAnotherBookPageEditId) {
        const char16_t* text = pageEdit_.GetText();
        // An empty or non-numeric box gives 0, and OnPageEdit decides what to do with the number.
        // The focus then moves to a static, so the edit box no longer holds it.
        const int32_t n = text != nullptr ? TalewindParseInt(text) : 0;
        if (GetAnotherBookActions().OnPageEdit(n, tabs_.GetCurSel())) Refresh();
        expTag_.SetFocus();
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CAnotherTalewindWnd::OnButtonIcon(int32_t icon) {
    if (icon != kAnotherBookViewIcon) return CCtrlDialog::OnButtonIcon(icon);
    // The switch destroys this window, so nothing after it should use the controls.
    SwitchTalewindForm(*this, OpenAnotherTalewindMiniWnd);
    return 1;
}

// Undoes what OnCreate set up: tooltips, textures, effects, then the shared book and the box
// shower, with the base class last. The shower must go, since its lambda points at this window.
void CAnotherTalewindWnd::OnClose() {
    RemoveToolTipRegions();
    ReleaseImages();
    for (int32_t s = 0; s < 2; ++s) StopEffect(kCentreKind, s);
    // kCells lies just past the last piece slot, so StopEffect takes the request as one for all
    // piece slots.
    StopEffect(kPieceKind, kCells);
    CloseTalewindForm(*this, IsAnotherTalewindMiniWndOpen());
    GetAnotherBookActions().Clear();
    GetAnotherBookActions().SetBoxShower(nullptr);
    CCtrlDialog::OnClose();
}

// ---- tooltips ----

namespace {

// The keys form one ascending block: rows from 15111, pieces 15126 to 15133, make 15134, skills
// from 15135. RemoveToolTipRegions sweeps the block from end to end, so a new key inside it is
// removed too, and more than 15 rows would run into the piece keys.
constexpr int32_t kTalewindTipRow = 15111;
constexpr int32_t kTalewindTipPiece = 15126;
constexpr int32_t kTalewindTipMake = 15134;
constexpr int32_t kTalewindTipSkill = 15135;
constexpr size_t kTalewindTipChars = 255;

std::u16string TalewindItemName(int32_t itemId) {
    // An id of 0 or less, or one the container does not know, gives an empty name.
    const ItemMasterRecord* item = itemId > 0 ? CItemContainer::Instance().Find(itemId) : nullptr;
    return item != nullptr ? item->name : u"";
}

}  // namespace

void CAnotherTalewindWnd::AddToolTipRegions() {
    vanta::CToolTip* tips = GetDesktop() != nullptr ? GetDesktop()->ToolTip() : nullptr;
    if (tips == nullptr) return;
    for (int32_t k = 0; k < kRows; ++k) {
        const Rect r = RowRect(k);
        tips->AddTool(this, nullptr, &r, kTalewindTipRow + k);
    }
    for (int32_t i = 0; i < 8; ++i) tips->AddTool(this, nullptr, &cells_[static_cast<size_t>(i)], kTalewindTipPiece + i);
    Rect make{};
    make_.GetRect(&make);
    // The make tip is registered twice, as a region of this window and as a tool of the button
    // itself, so removal needs both the key sweep and a separate call for the button.
    tips->AddTool(this, nullptr, &make, kTalewindTipMake);
    makeTip_ = LookupTextF("GAME_ANOTHERTALEWINDWND_HELP_MAKE");
    tips->AddTool(&make_, makeTip_.c_str(), nullptr, 0);
    for (int32_t k = 0; k < kSkillRows; ++k) {
        Rect r{};
        skillMax_[static_cast<size_t>(k)].GetRect(&r);
        const Rect moved = TalewindMoved(r, 3, 3);
        tips->AddTool(this, nullptr, &moved, kTalewindTipSkill + k);
    }
}

void CAnotherTalewindWnd::RemoveToolTipRegions() {
    vanta::CToolTip* tips = GetDesktop() != nullptr ? GetDesktop()->ToolTip() : nullptr;
    if (tips == nullptr) return;
    for (int32_t key = kTalewindTipRow; key < kTalewindTipSkill + kSkillRows; ++key) tips->DelTool(this, key);
    tips->DelTool(&make_, 0);
    tips->DelTool(&statusDraw_, 0);
}

std::u16string CAnotherTalewindWnd::ToolTipText(int32_t key) const {
    const AnotherTalewindBook& book = GetAnotherTalewindBook();
    std::u16string text;
    // The key range tells which part is meant, and an empty result means no tip. A piece gives its
    // item name, a second item on a new line if there is one, and the count from 2 upwards.
    if (key >= kTalewindTipRow && key < kTalewindTipRow + kRows) {
        const char16_t* name = rowNames_[static_cast<size_t>(key - kTalewindTipRow)].GetText();
        if (name != nullptr) text = name;
    } else if (key >= kTalewindTipPiece && key < kTalewindTipPiece + 8) {
        const size_t i = static_cast<size_t>(key - kTalewindTipPiece);
        const AnotherPageRecord row = TalewindShownRow();
        if (row.Exists() && row.pieceItems[i] > 0) {
            const std::u16string help = LookupTextF("GAME_ANOTHERTALEWINDWND_HELP_IMG0");
            text = FillTextArguments(help, {TextArgument::Text(TalewindItemName(row.pieceItems[i]).c_str())});
            if (row.secondPieceItems[i] > 0) {
                text += u"\n" + FillTextArguments(help, {TextArgument::Text(TalewindItemName(row.secondPieceItems[i]).c_str())});
            }
            const int32_t count = book.shown.pieceCounts[i];
            if (count >= 2)
                text += FillTextArguments(LookupTextF("GAME_ANOTHERTALEWINDWND_HELP_IMG1"), {TextArgument::Number(count)});
        }
    } else if (key == kTalewindTipMake) {
        text = LookupTextF("GAME_ANOTHERTALEWINDWND_HELP_MAKE");
    } else if (key >= kTalewindTipSkill && key < kTalewindTipSkill + kSkillRows) {
        const vanta::CStatic& max = skillMax_[static_cast<size_t>(key - kTalewindTipSkill)];
        if (max.IsVisible())
            text = LookupTextF(max.IsEnabled() ? "GAME_ANOTHERTALEWINDWND_HELP_SKILLLV_MAX" : "GAME_ANOTHERTALEWINDWND_HELP_SKILLLV");
    }
    if (text.size() > kTalewindTipChars) text.resize(kTalewindTipChars);
    return text;
}

int32_t CAnotherTalewindWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (request == nullptr) return CCtrlDialog::GetToolTip(key, request, extra);
    // The request receives only a pointer, so the text is kept in a member; a local string would
    // be gone by the time the tip is drawn. The next tip replaces it.
    tip_ = ToolTipText(key);
    if (tip_.empty()) return CCtrlDialog::GetToolTip(key, request, extra);
    static_cast<vanta::ToolTipRequest*>(request)->text = tip_.c_str();
    return 1;
}

// ---- pictures and effects ----

void CAnotherTalewindWnd::LoadFrameImages() {
    // Only textures that are still null get loaded, so repeated calls cost little and
    // RestoreImages can use the same method to fill the gaps after a release.
    for (size_t k = 0; k < frames_.size(); ++k)
        if (!frames_[k]) frames_[k] = TalewindTexture("frame_" + std::to_string(k) + ".png");
    for (size_t k = 0; k < marks_.size(); ++k)
        if (!marks_[k]) marks_[k] = TalewindTexture("frame_deco_" + std::to_string(k) + ".png");
}

void CAnotherTalewindWnd::LoadPicture() {
    const AnotherPageRecord row = TalewindShownRow();
    // Without a row the book shows no picture.
    if (!row.Exists()) {
        picture_.reset();
        pictureNumber_ = -1;
        return;
    }
    // Refresh calls this often, so the file is opened again only when the picture number changes.
    // A failed load leaves the texture null and is tried again on the next call. Number 37 gives
    // 0037.png.
    if (picture_ && pictureNumber_ == row.picture) return;
    char name[16];
    std::snprintf(name, sizeof name, "%04d.png", row.picture);
    picture_ = TalewindTexture(name);
    pictureNumber_ = row.picture;
}

void CAnotherTalewindWnd::ReleaseImages() {
    for (auto& t : frames_) t.reset();
    for (auto& t : marks_) t.reset();
    picture_.reset();
    pictureNumber_ = -1;
}

void CAnotherTalewindWnd::RestoreImages() {
    LoadFrameImages();
    LoadPicture();
}

void CAnotherTalewindWnd::StartEffect(int32_t effectId, int32_t kind, int32_t slot, int32_t x, int32_t y,
                                      float durationMs, bool loop) {
    if (kind != kCentreKind && kind != kPieceKind) return;
    if (x < 0 || y < 0) return;
    AnotherBookEffectSlot& s =
        kind == kCentreKind ? centre_[static_cast<size_t>(slot & 1)] : pieces_[static_cast<size_t>(slot % kCells)];
    // A running slot is left as it is, so callers that want a restart stop the slot first.
    if (s.instance > 0) return;
    const Vector3 at{0.0f, 0.0f, 1.0f};
    s.instance = CEffectManager::Instance().PlayEffect(effectId, &at, 0.0f, true, nullptr);
    // A screen effect: the window draws it into the interface's list.
    if (s.instance > 0) SetEffectFlags(s.instance, kEffectFlagDraw2D);
    // The position is kept in window coordinates and becomes a screen position at drawing time. A
    // negative duration, or loop set, keeps the effect running until it is stopped.
    s.x = x;
    s.y = y;
    s.loop = loop;
    s.durationMs = durationMs;
    s.elapsedMs = 0.0f;
}

// The kind decides the reach. The centre kind clears both centre slots whatever the slot says; the
// piece kind clears one valid slot, or all pieces when the slot is out of range; other kinds clear
// everything. Each slot is reset after stopping, so StartEffect can use it again.
void CAnotherTalewindWnd::StopEffect(int32_t kind, int32_t slot) {
    auto stop = [](AnotherBookEffectSlot& s) {
        if (s.instance >= 0) CEffectManager::Instance().StopEffect(s.instance);
        s = AnotherBookEffectSlot{};
    };
    if (kind == kCentreKind) {
        for (auto& s : centre_) stop(s);
        return;
    }
    if (kind == kPieceKind && slot >= 0 && slot < kCells) {
        stop(pieces_[static_cast<size_t>(slot)]);
        return;
    }
    if (kind != kPieceKind)
        for (auto& s : centre_) stop(s);
    for (auto& s : pieces_) stop(s);
}

void CAnotherTalewindWnd::PlayActionEffects() {
    const AnotherTalewindBook& book = GetAnotherTalewindBook();
    // Reads the last action from the book. One piece flashes its own cell, and making flashes all
    // of them, with a different effect in the centre. Each slot is stopped first so that a quick
    // repeat starts over, and the effects end after 1000 ms. The range test guards the cell index.
    if (book.lastAction == AnotherBookActions::kPiece && book.lastPiece >= 0 && book.lastPiece < 8) {
        const Rect& c = cells_[static_cast<size_t>(book.lastPiece)];
        StopEffect(kPieceKind, book.lastPiece);
        StartEffect(1810, kPieceKind, book.lastPiece, c.left + 25, c.top + 25, 1000.0f, false);
    } else if (book.lastAction == AnotherBookActions::kMake) {
        for (int32_t i = 0; i < kCells; ++i) {
            const Rect& c = cells_[static_cast<size_t>(i)];
            StopEffect(kPieceKind, i);
            StartEffect(i < 8 ? 1810 : 1812, kPieceKind, i, c.left + 25, c.top + 25, 1000.0f, false);
        }
    }
}

// ---- drawing ----

void CAnotherTalewindWnd::Draw() {
    // The base class draws first and the rest is painted over it. The blink step precedes
    // DrawPicture so the hover tint uses this frame's cell, and the effects come last to lie on
    // top of the picture.
    CCtrlDialog::Draw();
    const Rect abs = GetAbsRect();
    const InputSnapshot& input = GetInputSnapshot();
    StepBlink(input.mousePos.x - abs.left, input.mousePos.y - abs.top);
    DrawStatusPanel(abs);
    DrawList(abs);
    DrawSkills(abs);
    DrawPicture(abs);
    DrawEffects(abs);
}

// The status panel's strips: the bar sprite above and below the panel's
// heading row, and while the panel is open once more under the two group
// headings, with the closing bar along the panel's foot.
void CAnotherTalewindWnd::DrawStatusPanel(const Rect& abs) {
    vanta::ImageRecord bar{};
    if (vanta::LookupUiSpriteImage(kTalewindPanelBar, &bar) == 0 || !bar.texture) return;
    // The strip is 1 or 2 pixels thick whatever the sprite's height: a sprite 5 high is squeezed
    // to 2.
    const int32_t thickness = std::clamp(bar.height, 1, kTalewindPanelBarMax);
    const auto strip = [&](int32_t sprite, int32_t y) {
        DrawTalewindSprite(sprite, Rect{abs.left + kTalewindPanelMargin, abs.top + y, abs.right - kTalewindPanelMargin,
                                        abs.top + y + thickness});
    };
    Rect heading{};
    statusTag_.GetRect(&heading);
    Rect toggle{};
    statusDraw_.GetRect(&toggle);
    strip(kTalewindPanelBar, heading.top - kTalewindPanelGap - thickness);
    // The second strip goes below whichever of the heading and the toggle button reaches further
    // down, so it crosses neither. With bottoms at 318 and 322 it starts at 325.
    strip(kTalewindPanelBar, std::max(heading.bottom, toggle.bottom) + kTalewindPanelGap);
    if (!statusOpen_) return;
    Rect groups{};
    statusEquipTag_.GetRect(&groups);
    strip(kTalewindPanelBar, groups.bottom + kTalewindPanelGap);
    strip(kTalewindPanelFoot, Height() - kTalewindPanelMargin - thickness);
}

void CAnotherTalewindWnd::DrawList(const Rect& abs) {
    const AnotherTalewindBook& book = GetAnotherTalewindBook();
    if (vanta::FrameImageSet* frames = vanta::GetFrameImageSet(2)) {
        vanta::DrawFrameImages(this, abs.left + listBg_.left, abs.top + listBg_.top, abs.left + listBg_.right,
                               abs.top + listBg_.bottom, *frames, 0xFFFFFFFF, false, 0);
        if (pageEdit_.IsVisible()) {
            Rect e{};
            pageEdit_.GetRect(&e);
            vanta::DrawFrameImages(this, abs.left + e.left, abs.top + e.top, abs.left + e.right + 4,
                                   abs.top + e.bottom - 1, *frames, 0xFFFFFFFF, false, 0);
        }
    }
    for (int32_t k = 0; k < kRows; ++k) {
        const AnotherEntryRecord& slot = book.slots[static_cast<size_t>(k)];
        if (slot.id <= 0) continue;
        // The equipped entry takes precedence over the level test, so it has its own sprite. The
        // others differ by whether they have reached level 1.
        const int32_t sprite = slot.id == book.equippedId ? 3772 : (slot.level > 0 ? 3770 : 3771);
        DrawTalewindSprite(sprite, TalewindMoved(TalewindMoved(listState_, abs.left, abs.top), 0, rowPitch_ * k));
    }
    // The bar is drawn only on the tab and page where the entry was picked, so paging away hides
    // it and coming back shows it again. The slot check keeps a missing selection from producing a
    // bar.
    if (book.selectedTab >= 0 && book.selectedPage >= 0 && book.selectedSlot >= 0 && book.selectedSlot < kRows &&
        tabs_.GetCurSel() == book.selectedTab && book.page == book.selectedPage) {
        vanta::FillRect(TalewindMoved(RowRect(book.selectedSlot), abs.left, abs.top), 1.0f, 0x7F0000FF);
    }
}

void CAnotherTalewindWnd::DrawSkills(const Rect& abs) {
    const AnotherTalewindBook& book = GetAnotherTalewindBook();
    if (vanta::FrameImageSet* frames = vanta::GetFrameImageSet(1)) {
        vanta::DrawFrameImages(this, abs.left + skillFrame_.left, abs.top + skillFrame_.top, abs.left + skillFrame_.right,
                               abs.top + skillFrame_.bottom, *frames, 0xFFFFFFFF, false, 0);
    }
    for (int32_t k = 0; k < kSkillRows; ++k) {
        const int32_t at = book.skillScroll + k;
        if (at >= AnotherEntryRecord::kSkills) break;
        const AnotherSkillSlot& s = book.shown.skills[static_cast<size_t>(at)];
        if (s.id <= 0) continue;
        const Rect bg = TalewindMoved(gaugeBg_, abs.left, abs.top + skillPitch_ * k);
        // The two ends take a third each, rounded down, and the middle takes the rest, so no gap
        // remains: a width of 50 gives 16, 18 and 16.
        const int32_t third = bg.Width() / 3;
        DrawTalewindSprite(532, Rect{bg.left, bg.top, bg.left + third, bg.bottom});
        DrawTalewindSprite(533, Rect{bg.left + third, bg.top, bg.right - third, bg.bottom});
        DrawTalewindSprite(534, Rect{bg.right - third, bg.top, bg.right, bg.bottom});
        const Rect bar = TalewindMoved(gauge_, abs.left, abs.top + skillPitch_ * k);
        if (s.progress > 0.0f)
            DrawTalewindSprite(521, Rect{bar.left, bar.top, bar.left + static_cast<int32_t>(bar.Width() * s.progress), bar.bottom});
        // Progress is a fraction of 1, shown with one decimal by whole-number arithmetic: 0.625
        // gives 625, split into 62 and 5. From 1.0 on no number is drawn. Each drawn part returns
        // its width, which places the next.
        const int32_t permille = static_cast<int32_t>(s.progress * 1000.0f);
        if (permille < 1000) {
            const int32_t whole = permille / 10;
            const int32_t x = bg.right + 4;
            const int32_t w = UINumberImage::DrawSmallNumber(x, bg.top, whole, 0, 0, 0);
            UINumberImage::DrawSmallGlyph(x + w, bg.top, 1);
            const int32_t w2 = UINumberImage::DrawSmallNumber(x + w + 4, bg.top, permille - 10 * whole, 0, 0, 0);
            UINumberImage::DrawSmallGlyph(x + w + 4 + w2, bg.top, 0);
        }
    }
}

void CAnotherTalewindWnd::DrawPicture(const Rect& abs) {
    const AnotherTalewindBook& book = GetAnotherTalewindBook();
    DrawTalewindTexture(picture_.get(), TalewindMoved(image_, abs.left, abs.top), kPictureOpacity);
    const bool counts = check_.GetCheck() != 0;
    for (int32_t i = 0; i < 8; ++i) {
        const Rect c = TalewindMoved(cells_[static_cast<size_t>(i)], abs.left, abs.top);
        const int32_t count = book.shown.pieceCounts[static_cast<size_t>(i)];
        // An opaque fill hides the part of the picture whose piece is still missing, so the image
        // appears piece by piece. The count grid and the hover tint are laid over it.
        if (count < 1) FillTalewindCell(c, 0xFFEBDB90, 0xFFD2AC7D);
        if (counts) FillTalewindCell(c, 0x00000000, 0xFFFFFFFF);
        if (i == hovered_) {
            // While a cell is hovered the blink value runs from 1 to 90, so the alpha goes from
            // 255 down to 166. The tint is strongest at first touch and then pulses.
            const uint32_t alpha = static_cast<uint32_t>((256 - blink_) & 0xFF);
            FillTalewindCell(c, alpha << 24 | 0xFFFFFF, alpha << 24 | 0xFFFFFF);
        }
        if (counts) UINumberImage::DrawNumber(c.left + 13, c.top + 17, count, 0, 0);
    }
    DrawTalewindTexture(frames_[book.shown.level > 4 ? 1 : 0].get(), TalewindMoved(imageBg_, abs.left, abs.top),
                        kPictureOpacity);
    if (book.shown.level < kTalewindCompleteLevel) {
        for (size_t i = 0; i < 8; ++i) {
            const int32_t count = book.shown.pieceCounts[i];
            if (count <= 0) continue;
            // The mark follows the piece count, capped at 5: a count of 1 uses mark 0, and 7 uses
            // mark 4. Without the cap a larger count would index past the five marks. A complete
            // entry shows no marks.
            DrawTalewindTexture(marks_[static_cast<size_t>(std::min(count, 5) - 1)].get(),
                                TalewindMoved(markRects_[i], abs.left, abs.top), kPictureOpacity);
        }
    }
}

void CAnotherTalewindWnd::DrawEffects(const Rect& abs) {
    // The frame time is in seconds while the durations are in milliseconds.
    const float stepMs = GetFrameDeltaTime() * 1000.0f;
    auto place = [&](AnotherBookEffectSlot& s, int32_t kind, int32_t slot) {
        if (s.instance < 0) return;
        // One-shot effects age only while the window is drawn. At the end of its time the slot is
        // stopped and not drawn in that frame; loops and negative durations skip the test.
        if (!s.loop && s.durationMs >= 0.0f) {
            s.elapsedMs += stepMs;
            if (s.elapsedMs >= s.durationMs) {
                StopEffect(kind, kind == kCentreKind ? 0 : slot);
                return;
            }
        }
        // The window's corner is added anew in each frame, so running effects move along when the
        // window is dragged.
        MoveEffect(s.instance, static_cast<float>(abs.left + s.x), static_cast<float>(abs.top + s.y), 1.0f);
        DrawEffectToUiList(s.instance);
    };
    for (int32_t s = 0; s < 2; ++s) place(centre_[static_cast<size_t>(s)], kCentreKind, s);
    for (int32_t s = 0; s < kCells; ++s) place(pieces_[static_cast<size_t>(s)], kPieceKind, s);
}

void OpenAnotherTalewindWnd() { OpenTalewindForm(CAnotherTalewindWnd::Instance(), u"BASE"); }

void CloseAnotherTalewindWnd() {
    if (CAnotherTalewindWnd::Instance().IsCreated()) CAnotherTalewindWnd::Instance().Destroy();
}

bool IsAnotherTalewindWndOpen() { return CAnotherTalewindWnd::Instance().IsCreated(); }

// ---- the mini form ----

namespace {
// The same number as the id of the name static, here used as the key of the tooltip region laid
// over it.
constexpr int32_t kTalewindMiniTipName = 15101;
}  // namespace

CAnotherTalewindMiniWnd& CAnotherTalewindMiniWnd::Instance() {
    static CAnotherTalewindMiniWnd window;
    return window;
}

int32_t CAnotherTalewindMiniWnd::OnCreate() {
    TalewindStatic(nameTag_, this, TalewindStaticRect(u"EQUIP_TAG_MINI"), LookupTextF("GAME_ANOTHERTALEWINDWND_EQUIP"),
                   kAnotherTalewindWndId, 1, kLabelColour);
    TalewindStatic(name_, this, TalewindStaticRect(u"EQUIP_NAME_MINI"), u"", 15101, 1, kValueColour);
    TalewindStatic(expTag_, this, TalewindStaticRect(u"EXP_TAG_MINI"), LookupTextF("GAME_ANOTHERTALEWINDWND_EXP_TAG"),
                   kAnotherTalewindWndId, 1, kLabelColour);
    TalewindStatic(exp_, this, TalewindStaticRect(u"EXP_MINI"), u"", kAnotherTalewindWndId, 1, kValueColour);
    if (vanta::CToolTip* tips = GetDesktop() != nullptr ? GetDesktop()->ToolTip() : nullptr) {
        Rect r{};
        name_.GetRect(&r);
        const Rect region = TalewindMoved(r, 3, 3);
        tips->AddTool(this, nullptr, &region, kTalewindMiniTipName);
    }
    decorationFlags = 0;
    Refresh();
    return CCtrlDialog::OnCreate();
}

int32_t CAnotherTalewindMiniWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    // Other keys go to the base class. As in the full form, the text is held in a member because
    // the request stores just a pointer, and an empty name gives no tip of its own.
    if (request == nullptr || key != kTalewindMiniTipName) return CCtrlDialog::GetToolTip(key, request, extra);
    tip_ = name_.GetText() != nullptr ? name_.GetText() : u"";
    if (tip_.size() > 255) tip_.resize(255);
    if (tip_.empty()) return CCtrlDialog::GetToolTip(key, request, extra);
    static_cast<vanta::ToolTipRequest*>(request)->text = tip_.c_str();
    return 1;
}

void CAnotherTalewindMiniWnd::Refresh() {
    if (!IsCreated()) return;
    // The small form only reads the book. A missing equipped row shows a dash, and the pool turns
    // to the cap colour once it reaches kPoolMax, as in the full form.
    const AnotherTalewindBook& book = GetAnotherTalewindBook();
    const AnotherPageRecord row = AnotherPageRecord::Find(book.equippedId, book.equipped.level);
    name_.SetText(row.Exists() ? row.name.c_str() : u"-");
    exp_.SetText(TalewindPool(book.experiencePool).c_str());
    exp_.textColour = book.experiencePool < AnotherTalewindBook::kPoolMax ? kValueColour : kCapColour;
}

int32_t CAnotherTalewindMiniWnd::OnButtonIcon(int32_t icon) {
    if (icon != kAnotherBookViewIcon) return CCtrlDialog::OnButtonIcon(icon);
    SwitchAnotherTalewindMiniToBook();
    return 1;
}

void CAnotherTalewindMiniWnd::OnClose() {
    if (vanta::CToolTip* tips = GetDesktop() != nullptr ? GetDesktop()->ToolTip() : nullptr)
        tips->DelTool(this, kTalewindMiniTipName);
    // The book survives if the full form is open, which is the case during a switch; a plain close
    // of the small form alone resets it.
    CloseTalewindForm(*this, IsAnotherTalewindWndOpen());
    CCtrlDialog::OnClose();
}

void OpenAnotherTalewindMiniWnd() { OpenTalewindForm(CAnotherTalewindMiniWnd::Instance(), u"BASE_MINI"); }

void CloseAnotherTalewindMiniWnd() {
    if (CAnotherTalewindMiniWnd::Instance().IsCreated()) CAnotherTalewindMiniWnd::Instance().Destroy();
}

bool IsAnotherTalewindMiniWndOpen() { return CAnotherTalewindMiniWnd::Instance().IsCreated(); }

void SwitchAnotherTalewindMiniToBook() {
    // Does nothing when the small form is closed, so it can be called without checking first.
    if (IsAnotherTalewindMiniWndOpen()) SwitchTalewindForm(CAnotherTalewindMiniWnd::Instance(), OpenAnotherTalewindWnd);
}
