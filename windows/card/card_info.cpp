/*
 * Fills one shared window with the details of a card and lets the user browse its tabs.
 * OpenCardInfoWnd records the request, stores the card id and then either creates the window or
 * refills the open one; both ways end in Refresh, which copies the card, item and ability vector
 * tables into the controls. Tab changes run the same three steps each time: reset the scrolling,
 * hide the tab controls, show those of the selected tab. The vector tab keeps its own state of
 * position, highest position and level, and BuildVectorAbilities turns it into the rows that
 * DrawAlt paints. ResetVectorBrowser has to run before Refresh when the card changes, because
 * Refresh works out the highest position just once after a reset.
 */
#include "windows/card/card_info.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/iris_tables.h"
#include "data/item_container.h"
#include "game/item_kinds.h"
#include "platform/window/messages.h"
#include "services/device_resource_hooks.h"
#include "services/window_registry.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"

using vanta::Rect;

namespace {

constexpr uint32_t kCardInfoStyle = 0x12C00000;
constexpr uint32_t kCardInfoLabelColour = 0xFFC0C0C0;
constexpr uint32_t kCardInfoPositive = 0xFF009999;
constexpr uint32_t kCardInfoBrown = 0xFF86411F;
constexpr uint32_t kCardInfoWhite = 0xFFFFFFFF;
constexpr uint32_t kCardInfoScrollMessage = 277;
constexpr int32_t kCardInfoTabs = 5903;
constexpr int32_t kVectorNameTip = 5939;
constexpr int32_t kCardInfoCloseOrder = 153;
// The level buttons stop here, and VectorAbilities caps its loop at its own literal 10. Raising
// one without the other would let the shown level rise with no further steps counted.
constexpr int32_t kMaxLevel = 10;
constexpr size_t kWrapRun = 28;

WindowParamId CardInfoLayout() { return WindowParamDoc::FindWindowId(u"UI_CARDINFO"); }

// Turns a layout box, stored as a position and a size, into edges: 224, 28 with size 196 by 16
// becomes 224, 28, 420, 44. A box with no width or no height counts as absent and gives the
// fallback, so the window still has usable places without its layout entry.
Rect CardInfoPart(const char16_t* part, const Rect& fallback) {
    const LayoutBox box = GetLayoutBox(CardInfoLayout(), part);
    if (box.cx <= 0 || box.cy <= 0) return fallback;
    return Rect{box.px, box.py, box.px + box.cx, box.py + box.cy};
}

Rect Shifted(Rect r, int32_t dx, int32_t dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    return r;
}

// Copying char by char into UTF-16 works because a decimal number holds nothing but ASCII digits
// and perhaps a minus sign.
std::u16string CardInfoNumber(int64_t n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

// Style 0 leaves out the visible style, so a new field waits for a ShowWindow call: OnCreate shows
// the name and number itself, and ShowSelectedTab shows the fields that belong to a tab.
void CardInfoStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, int32_t id, int32_t font,
                    uint32_t format, uint32_t colour) {
    s.Create(0, u"", r, parent, id);
    s.SetFont(vanta::GetTexFont(font));
    s.textFormat = format;
    s.textColour = colour;
}

void CardInfoLabel(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, int32_t id, const std::u16string& text) {
    CardInfoStatic(s, parent, r, id, 1, 8, kCardInfoLabelColour);
    s.SetText(text.c_str());
}

// A multi-line text field shown from a chosen top line, with its scroll bar.
void CardInfoTextField(vanta::CStatic& field, vanta::CScrollBar& bar, vanta::CCtrlBase* parent, const Rect& box,
                       const Rect& barBox, int32_t barId) {
    CardInfoStatic(field, parent, box, 16, 1, 0, kCardInfoWhite);
    field.mode = 5;
    field.frameStyle = 2;
    field.SetMargins(2, 2);
    field.SetEdgedText(true);
    bar.Create(0, barBox, parent, barId);
    bar.SetImages(97);
}

// The button takes five images in a row starting at first. The arrow pairs therefore use 961 to
// 965 for one direction and 966 to 970 for the other, and a new image set has to keep the same
// order.
void CardInfoButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id, int32_t first) {
    b.Create(0, r, parent, id);
    b.SetImages(first, first + 3, first + 1);
    b.SetFocusAndDisabledImages(first + 2, first + 4);
}

// One placement is shared by the opener, the tracking callback and OnClose. It lives in a function
// static, so the position outlasts the window and is there at the next opening.
WindowPlacement& RememberedCardInfoPlace() {
    static WindowPlacement place{"CardInfWin"};
    return place;
}

// Static storage keeps the last request and its count whether or not a window exists.
CardInfoRequest& CardInfoRequestState() {
    static CardInfoRequest request;
    return request;
}

// Runs its body once per process, since OpenCardInfoWnd calls it at every opening that gets past
// its checks and a second entry must not be registered. The registered callbacks go through the
// single instance, so they stay valid after the window closes.
void RegisterCardInfoWindow() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    GameWindowEntry entry;
    entry.name = "CardInfoWnd";
    entry.close = CloseCardInfoWnd;
    entry.isOpen = IsCardInfoWndOpen;
    entry.closeOrder = kCardInfoCloseOrder;
    RegisterGameWindow(std::move(entry));
    SetDeviceResourceHooks(DeviceResourceOwner::kCardInfoWnd,
                           DeviceResourceHooks{[] { CCardInfoWnd::Instance().ReleaseTextures(); },
                                               [] { CCardInfoWnd::Instance().ReloadTextures(); }});
}

void ShowAll(vanta::CCtrlBase& c, int32_t show) { c.ShowWindow(show); }

}  // namespace

namespace card_info {

// Works in two passes: the first inserts extra "$R" markers into runs that are too long, the
// second turns the markers into line breaks. Text after the last marker is never split, because
// the first pass stops when no further marker is found.
std::u16string WrapCardText(const std::u16string& text) {
    std::u16string s = text;
    size_t i = 0;
    for (;;) {
        size_t found = s.find(u"$R", i);
        if (found == std::u16string::npos) break;
        // A run of exactly 28 stays whole. With 60 characters before a marker, the first round
        // inserts at 28 and goes on from 30; the old marker is now at 62, beyond 58, so another
        // goes in at 58. The rest is 4 characters long, giving lines of 28, 28 and 4. No marker
        // can be cut in two, as the nearest one starts after the insertion point.
        if (found > i + kWrapRun) {
            s.insert(i + kWrapRun, u"$R");
            found = i + kWrapRun;
        }
        i = found + 2;
        if (i >= s.size()) break;
    }
    std::u16string out;
    for (size_t k = 0; k < s.size(); ++k) {
        // The length check lets a lone "$" at the very end pass through as an ordinary character
        // instead of reading past the text.
        if (s[k] == u'$' && k + 1 < s.size() && s[k + 1] == u'R') {
            out += u'\n';
            ++k;
        } else {
            out += s[k];
        }
    }
    return out;
}

// Stops at the first zero id, so later ids behind a gap are out of reach: 12, 0, 7 gives 0, not 2.
int32_t VectorMaxPosition(const int32_t ids[3]) {
    if (ids[0] == 0) return -1;
    if (ids[1] == 0) return 0;
    if (ids[2] == 0) return 1;
    return 2;
}

// Steps giving kind 5 value 10, kind 7 value 3 and kind 5 value 20 yield (5, 20), (7, 3) at level
// 3, but (5, 10), (7, 3) at level 2. A level of 0 or less gives an empty list.
std::vector<std::pair<int32_t, int32_t>> VectorAbilities(const AbilityVectorRow& vector, int32_t level) {
    std::vector<std::pair<int32_t, int32_t>> list;
    for (int32_t k = 0; k < std::min(level, 10); ++k) {
        const int32_t kind = vector.effectKind[k], value = vector.effectValue[k];
        const auto it = std::find_if(list.begin(), list.end(), [kind](const auto& p) { return p.first == kind; });
        if (it != list.end()) {
            // Values of the same kind do not add up; the larger one wins. A negative kind is never
            // put in the list, so it cannot match here and is dropped by the next test.
            it->second = std::max(it->second, value);
        } else if (kind >= 0) {
            list.emplace_back(kind, value);
        }
    }
    return list;
}

// The division drops the fraction, so 25 is shown as 2. The stored value stays as it is; DrawAlt
// converts at the moment of drawing.
int32_t ShownAbilityValue(int32_t kind, int32_t value) {
    const std::u16string name = StatusEffectKindName(kind);
    return name == u"PAYLOAD_FIX_UP" || name == u"CAPACITY_FIX_UP" ? value / 10 : value;
}

// The number is padded to at least four characters, so 125 gives "12.5" and 5 gives " 0.5" with a
// leading space. The longest possible result for a 32-bit value is 12 characters, well within the
// buffer.
std::u16string TenthsText(int32_t tenths) {
    char text[32];
    std::snprintf(text, sizeof text, "%4.1f", tenths * 0.1);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace card_info

int32_t CCardInfoTabCtrl::GetToolTip(int32_t key, void* request, int32_t) {
    // The request receives a bare pointer to this string, so it has to outlive the call. The next
    // call on the same thread replaces the text, and the pointer must not be kept beyond that.
    thread_local std::u16string text;
    text = LookupTextF("GAME_CARD_TIP_%d", key);
    if (text.empty()) return 0;
    if (request != nullptr) static_cast<vanta::ToolTipRequest*>(request)->text = text.c_str();
    return 1;
}

CCardInfoWnd& CCardInfoWnd::Instance() {
    static CCardInfoWnd window;
    return window;
}

// Builds the controls first, then lets the base class finish, and fills them last. Because Refresh
// reads cardId_, the id has to be set before the window is created, as OpenCardInfoWnd does.
int32_t CCardInfoWnd::OnCreate() {
    pictureShown_ = true;
    frameShown_ = true;
    images_ = IrisCardImages{};
    CardInfoStatic(name_, this, CardInfoPart(u"CARD_NAME", Rect{224, 28, 420, 44}), 5901, 2, 0, kCardInfoWhite);
    CardInfoStatic(number_, this, CardInfoPart(u"CARD_NO", Rect{224, 48, 420, 60}), 5902, 0, 0, kCardInfoWhite);
    name_.ShowWindow(1);
    number_.ShowWindow(1);
    tabs_.Create(vanta::kStyleVisible | vanta::kStyleTabStop, CardInfoPart(u"TABCTRL", Rect{224, 66, 420, 83}), this,
                 kCardInfoTabs);
    tabs_.SetTabCount(4);
    tabs_.tabWidth = 40;
    tabs_.tabHeight = 17;
    tabs_.gap = 3;
    tabs_.leftOffset = 10;
    SetIrisCardTabSprites(tabs_, 2275);
    // Tab 0: the card as an item.
    const Rect weight = CardInfoPart(u"CARD_PAYLORD", Rect{230, 92, 300, 104});
    const Rect capacity = CardInfoPart(u"CARD_CAP", Rect{230, 108, 300, 120});
    const Rect kind = CardInfoPart(u"CARD_ASSORTMENT", Rect{230, 156, 300, 168});
    CardInfoLabel(itemTab_[0], this, weight, 5926, LookupTextF("GAME_WEIGHT"));
    CardInfoStatic(itemTab_[1], this, Shifted(weight, 40, 0), 5926, 1, 0, kCardInfoWhite);
    CardInfoLabel(itemTab_[2], this, capacity, 5927, LookupTextF("GAME_CAPACITY"));
    CardInfoStatic(itemTab_[3], this, Shifted(capacity, 40, 0), 5926, 1, 0, kCardInfoWhite);
    CardInfoStatic(itemTab_[4], this, CardInfoPart(u"CARD_JUDGMENT", Rect{230, 124, 420, 136}), 5928, 1, 0,
                   kCardInfoWhite);
    CardInfoStatic(itemTab_[5], this, CardInfoPart(u"CARD_STOCK", Rect{230, 140, 420, 152}), 5929, 1, 0,
                   kCardInfoWhite);
    CardInfoLabel(itemTab_[6], this, kind, 5930, LookupTextF("GAME_ITEM_KINDTYPE"));
    CardInfoStatic(itemTab_[7], this, Shifted(kind, 100, 0), 5930, 1, 0, kCardInfoWhite);
    // Tab 1: the card's data.
    const Rect staticBox = CardInfoPart(u"CARD_STATIC", Rect{230, 72, 300, 84});
    const Rect dataBox = CardInfoPart(u"CARD_DATA", Rect{304, 72, 420, 84});
    for (int32_t k = 0; k < 2; ++k) {
        CardInfoLabel(dataLabels_[static_cast<size_t>(k)], this, Shifted(staticBox, 0, 20 * (k + 1)), 5905 + k,
                      LookupTextF("GAME_CARD_INFO_STATIC_%d", k + 1));
        CardInfoStatic(dataValues_[static_cast<size_t>(k)], this, Shifted(dataBox, 0, 20 * (k + 1)), 5908 + k, 1, 0,
                       kCardInfoWhite);
    }
    CardInfoLabel(elementLabel_, this, CardInfoPart(u"CARD_ELEMENT_STATIC", Rect{230, 134, 420, 146}), 5910,
                  LookupTextF("GAME_CARDINFO_CARD_ELEMENT"));
    const Rect element = CardInfoPart(u"CARD_ELEMENT", Rect{230, 168, 256, 180});
    const Rect elementPicture = CardInfoPart(u"CARD_ELEMENT_GRP", Rect{235, 150, 251, 166});
    // Value and picture share the index k, which is also the index into elementAttr in Refresh.
    // The order of the seven pictures from 2256 to 2262 therefore has to match the order of that
    // array.
    for (int32_t k = 0; k < 7; ++k) {
        CardInfoStatic(elements_[static_cast<size_t>(k)], this, Shifted(element, 30 * k, 0), 5911 + k, 1, 32,
                       kCardInfoWhite);
        vanta::CPicBox& p = elementPictures_[static_cast<size_t>(k)];
        p.Create(0, Shifted(elementPicture, 30 * k, 0), this, 5911 + k);
        p.SetImage(2256 + k);
    }
    CardInfoLabel(abilityLabel_, this, CardInfoPart(u"CARD_ABLITY_STATIC", Rect{230, 186, 420, 198}), 5931,
                  LookupTextF("GAME_CARDINFO_CARD_ABLITY"));
    const Rect abilityName = CardInfoPart(u"CARD_ABLITY", Rect{236, 202, 360, 214});
    const Rect abilityValue = CardInfoPart(u"CARD_ABLITY_NUM", Rect{360, 202, 410, 214});
    for (int32_t j = 0; j < 3; ++j) {
        CardInfoStatic(abilityNames_[static_cast<size_t>(j)], this, Shifted(abilityName, 0, 12 * j), 5917 + j, 1, 0,
                       kCardInfoWhite);
        CardInfoStatic(abilityValues_[static_cast<size_t>(j)], this, Shifted(abilityValue, 0, 12 * j), 5920 + j, 1,
                       128, kCardInfoPositive);
    }
    CardInfoLabel(usageLabel_, this, CardInfoPart(u"CARD_LIMITED_STATIC", Rect{230, 242, 420, 254}), 5932,
                  LookupTextF("GAME_CARDINFO_CARD_LIMITED"));
    CardInfoTextField(usage_, usageBar_, this, CardInfoPart(u"CARD_LIMITEDTEXT", Rect{230, 258, 404, 316}),
                      CardInfoPart(u"CARD_SCBAR", Rect{404, 258, 420, 316}), 5923);
    // Tab 2: flavour text and illustrator.
    CardInfoTextField(flavour_, flavourBar_, this, CardInfoPart(u"CARD_FlAVORTEXT", Rect{230, 92, 404, 270}),
                      CardInfoPart(u"CARD_SCBAR2", Rect{404, 92, 420, 270}), 5923);
    CardInfoLabel(illustratorLabel_, this, CardInfoPart(u"CARD_ILLUSTRATOR_TEXT", Rect{230, 280, 320, 292}), 5924,
                  LookupTextF("GAME_CARDINFO_CARD_ILLUSTRATOR"));
    CardInfoStatic(illustrator_, this, CardInfoPart(u"CARD_ILLUSTRATOR", Rect{230, 296, 420, 308}), 5925, 1, 0,
                   kCardInfoWhite);
    illustrator_.mode = 2;
    // Tab 3: the ability vectors.
    const Rect abStatic = CardInfoPart(u"CARD_ABSTATIC", Rect{230, 92, 300, 104});
    const Rect abData = CardInfoPart(u"CARD_ABDATA", Rect{304, 92, 400, 104});
    for (int32_t k = 0; k < 2; ++k) {
        CardInfoLabel(vectorLabels_[static_cast<size_t>(k)], this, Shifted(abStatic, 0, 20 * k), 5937 + k,
                      LookupTextF("GAME_CARDINFO_ABLITY_STATIC_%d", k));
    }
    CardInfoStatic(vectorName_, this, abData, 5939, 1, 0, kCardInfoWhite);
    vectorName_.mode = 3;
    CardInfoStatic(vectorLevel_, this, Shifted(abData, 0, 20), 5940, 1, 0, kCardInfoWhite);
    vectorLevel_.mode = 3;
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop != nullptr && desktop->ToolTip()) {
        // Taking out an earlier tool with this id first keeps a reopened window from having two
        // entries for the vector name.
        desktop->ToolTip()->DelTool(this, kVectorNameTip);
        desktop->ToolTip()->AddTool(this, nullptr, &abData, kVectorNameTip);
    }
    headerBox_ = CardInfoPart(u"CARD_ABSTATIC2", Rect{230, 136, 400, 152});
    for (int32_t k = 0; k < 2; ++k) {
        Rect r = headerBox_;
        // The second column starts 176 to the right of the first and is 128 narrower. DrawAlt
        // places the values 189 to the right of the first header's left edge, so 13 inside this
        // column; a change to 176 needs a matching one there.
        if (k == 1) r = Rect{headerBox_.left + 176, headerBox_.top, headerBox_.right + 176 - 128, headerBox_.bottom};
        CSortButton& header = headers_[static_cast<size_t>(k)];
        header.Create(0, r, this, 5941 + k);
        header.SetParts(1431);
        header.SetText(LookupTextF("GAME_CARDINFO_ABLITY_STATIC2_%d", k).c_str());
        header.textColour = kCardInfoWhite;
        header.EnableWindow(0);
    }
    const Rect position = CardInfoPart(u"CARD_POSBTN", Rect{404, 92, 418, 100});
    const Rect levelBox = CardInfoPart(u"CARD_LVBTN", Rect{404, 112, 418, 120});
    CardInfoButton(positionButtons_[0], this, position, kPositionUp, 961);
    CardInfoButton(positionButtons_[1], this, Shifted(position, 0, 8), kPositionDown, 966);
    CardInfoButton(levelButtons_[0], this, levelBox, kLevelUp, 961);
    CardInfoButton(levelButtons_[1], this, Shifted(levelBox, 0, 8), kLevelDown, 966);
    altDraw = 1;
    const int32_t created = CCtrlDialog::OnCreate();
    tabs_.SetCurSel(1);
    // Puts the highest position back to its unset value, so that the Refresh below works it out
    // for the current card. Selecting tab 1 beforehand decides which controls ShowSelectedTab
    // reveals.
    ResetVectorBrowser();
    ResetTextScroll();
    HideAllTabs();
    ShowSelectedTab();
    Refresh();
    return created;
}

vanta::CStatic* CCardInfoWnd::StaticOf(int32_t control) {
    return const_cast<vanta::CStatic*>(static_cast<const CCardInfoWnd*>(this)->StaticOf(control));
}

// Maps a control id to the field that holds the value, not its label, for Text and Shown. Ids
// without a mapping give null, which those two turn into an empty string or false.
const vanta::CStatic* CCardInfoWnd::StaticOf(int32_t control) const {
    switch (control) {
        case 5901: return &name_;
        case 5902: return &number_;
        case 5926: return &itemTab_[1];
        case 5927: return &itemTab_[3];
        case 5928: return &itemTab_[4];
        case 5929: return &itemTab_[5];
        case 5930: return &itemTab_[7];
        case 5908: return &dataValues_[0];
        case 5909: return &dataValues_[1];
        case 5920: case 5921: case 5922: return &abilityValues_[static_cast<size_t>(control - 5920)];
        case 5925: return &illustrator_;
        case 5939: return &vectorName_;
        case 5940: return &vectorLevel_;
        default: break;
    }
    // Id 5917 belongs to both the seventh element and the first ability name, and here it means
    // the element. The ability names are read by index through AbilityName.
    if (control >= 5911 && control <= 5917) return &elements_[static_cast<size_t>(control - 5911)];
    return nullptr;
}

std::u16string CCardInfoWnd::AbilityName(int32_t j) const {
    const char16_t* text = abilityNames_[static_cast<size_t>(j)].GetText();
    return text != nullptr ? text : u"";
}

std::u16string CCardInfoWnd::Text(int32_t control) const {
    const vanta::CStatic* s = StaticOf(control);
    const char16_t* text = s != nullptr ? s->GetText() : nullptr;
    return text != nullptr ? text : u"";
}

// The arrow buttons are answered first because they are not static fields and StaticOf knows
// nothing of them.
bool CCardInfoWnd::Shown(int32_t control) const {
    switch (control) {
        case kPositionUp: return positionButtons_[0].IsVisible();
        case kPositionDown: return positionButtons_[1].IsVisible();
        case kLevelUp: return levelButtons_[0].IsVisible();
        case kLevelDown: return levelButtons_[1].IsVisible();
        default: break;
    }
    const vanta::CStatic* s = StaticOf(control);
    return s != nullptr && s->IsVisible();
}

// The value -2 means not worked out yet, which differs from -1, a card without a first vector.
// Without this reset, Refresh would keep the highest position of the previous card.
void CCardInfoWnd::ResetVectorBrowser() {
    maxPosition_ = -2;
    level_ = 1;
    vectorPosition_ = 0;
}

void CCardInfoWnd::SelectTab(int32_t tab) {
    tabs_.SetCurSel(tab);
    ResetTextScroll();
    HideAllTabs();
    ShowSelectedTab();
}

// Both text fields go back to the top whichever tab is open. This matters to the scroll handler,
// which applies both bars on each message: the bar of the other tab stands at 0 and leaves its
// field where it is.
void CCardInfoWnd::ResetTextScroll() {
    for (vanta::CScrollBar* bar : {&usageBar_, &flavourBar_}) {
        bar->SetRange(0, 0);
        bar->SetPos(0);
    }
    usage_.SetTopLine(0);
    flavour_.SetTopLine(0);
}

void CCardInfoWnd::HideAllTabs() {
    for (vanta::CStatic& s : itemTab_) ShowAll(s, 0);
    for (auto* group : {&dataLabels_, &dataValues_}) {
        for (vanta::CStatic& s : *group) ShowAll(s, 0);
    }
    ShowAll(elementLabel_, 0);
    for (vanta::CStatic& s : elements_) ShowAll(s, 0);
    for (vanta::CPicBox& p : elementPictures_) ShowAll(p, 0);
    ShowAll(abilityLabel_, 0);
    for (auto* group : {&abilityNames_, &abilityValues_}) {
        for (vanta::CStatic& s : *group) ShowAll(s, 0);
    }
    for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{
             &usageLabel_, &usage_, &usageBar_, &flavour_, &flavourBar_, &illustratorLabel_, &illustrator_,
             &vectorName_, &vectorLevel_}) {
        ShowAll(*c, 0);
    }
    for (vanta::CStatic& s : vectorLabels_) ShowAll(s, 0);
    for (vanta::CButton& b : headers_) ShowAll(b, 0);
    for (vanta::CButton& b : positionButtons_) ShowAll(b, 0);
    for (vanta::CButton& b : levelButtons_) ShowAll(b, 0);
}

// Only shows controls, so HideAllTabs has to run first or the previous tab would remain
// underneath. The two text tabs also fill their field here, as ShowCardText works on the selected
// tab alone.
void CCardInfoWnd::ShowSelectedTab() {
    switch (tabs_.GetCurSel()) {
        case 0:
            for (vanta::CStatic& s : itemTab_) ShowAll(s, 1);
            break;
        case 1:
            for (auto* group : {&dataLabels_, &dataValues_}) {
                for (vanta::CStatic& s : *group) ShowAll(s, 1);
            }
            ShowAll(elementLabel_, 1);
            for (vanta::CStatic& s : elements_) ShowAll(s, 1);
            for (vanta::CPicBox& p : elementPictures_) ShowAll(p, 1);
            ShowAll(abilityLabel_, 1);
            for (auto* group : {&abilityNames_, &abilityValues_}) {
                for (vanta::CStatic& s : *group) ShowAll(s, 1);
            }
            ShowAll(usageLabel_, 1);
            ShowAll(usage_, 1);
            ShowAll(usageBar_, 1);
            ShowCardText();
            break;
        case 2:
            ShowAll(flavour_, 1);
            ShowAll(flavourBar_, 1);
            ShowAll(illustratorLabel_, 1);
            ShowAll(illustrator_, 1);
            ShowCardText();
            break;
        case 3:
            for (vanta::CStatic& s : vectorLabels_) ShowAll(s, 1);
            ShowAll(vectorName_, 1);
            ShowAll(vectorLevel_, 1);
            for (vanta::CButton& b : levelButtons_) ShowAll(b, 1);
            // The arrows for the position make sense only with at least two vectors, that is a
            // highest position of 1 or more. Refresh has to run before this on a new card, because
            // the unset -2 would hide them.
            for (vanta::CButton& b : positionButtons_) ShowAll(b, maxPosition_ >= 1 ? 1 : 0);
            break;
        default: break;
    }
}

void CCardInfoWnd::ClearAbilities() {
    for (auto* group : {&abilityNames_, &abilityValues_}) {
        for (vanta::CStatic& s : *group) s.SetText(u"");
    }
    images_ = IrisCardImages{};
}

// Copies the tables into the controls of all tabs, shown or hidden, apart from the two long texts,
// which wait for their tab. An unknown card leaves the name and other fields as they were and
// empties just the abilities and images.
void CCardInfoWnd::Refresh() {
    // Ability rows without a vector are skipped further down, so without this clearing they would
    // still show the names and values of the previous card.
    ClearAbilities();
    const IrisCardRecord* card = CIrisCardContainer::Instance().Find(cardId_);
    if (card == nullptr) return;
    const ItemMasterRecord* item = CItemContainer::Instance().Find(cardId_);
    if (card->id != 0) LoadIrisCardImages(*card, true, card->cardLevel, &images_);
    name_.SetText(card->name.c_str());
    number_.SetText((u"No." + card->cardNumber).c_str());
    // Tab 0.
    itemTab_[1].SetText(card_info::TenthsText(item != nullptr ? item->weight : 0).c_str());
    itemTab_[3].SetText(card_info::TenthsText(item != nullptr ? item->volume : 0).c_str());
    itemTab_[4].SetText(LookupTextF(card->cardSerialNo >= 1 ? "GAME_ITEM_HAS_JUDGED" : "GAME_ITEM_UNJUDGE").c_str());
    itemTab_[5].SetText(item != nullptr && (item->itemFlags & 4u) != 0 ? LookupTextF("GAME_ITEM_STOCK_POSSIBLE").c_str()
                                                                       : u"");
    itemTab_[7].SetText(item != nullptr ? GetItemKindText(item->kind).c_str() : u"");
    // Tab 1.
    dataValues_[0].SetText(LookupTextF("GAME_CARDINFO_CARD_RARITY_%d", card->rarity).c_str());
    // Only the low three bits choose the text, so the key ends in 0 to 7; a stored 9 would pick
    // text 1.
    dataValues_[1].SetText(LookupTextF("GAME_CARDINFO_CARD_SETPOS_%d", static_cast<int32_t>(card->setPosition & 7u)).c_str());
    for (int32_t k = 0; k < 7; ++k) {
        vanta::CStatic& e = elements_[static_cast<size_t>(k)];
        e.SetText(CardInfoNumber(card->elementAttr[k]).c_str());
        e.textColour = card->elementAttr[k] > 0 ? kCardInfoPositive : kCardInfoBrown;
    }
    for (int32_t j = 0; j < 3; ++j) {
        const AbilityVectorRow* vector = CAbilityVectorContainer::Instance().Find(card->abilityId[j]);
        if (vector == nullptr) continue;
        abilityNames_[static_cast<size_t>(j)].SetText(vector->name.c_str());
        abilityValues_[static_cast<size_t>(j)].SetText(CardInfoNumber(card->abilityValue[j]).c_str());
    }
    // Tab 3.
    for (int32_t j = 0; j < 3; ++j) vectorIds_[static_cast<size_t>(j)] = card->abilityId[j];
    if (maxPosition_ == -2) maxPosition_ = card_info::VectorMaxPosition(vectorIds_.data());
    // Refresh can run while any tab is open, so the tab is checked as well; otherwise these
    // buttons would appear on top of another tab's controls.
    const bool positions = maxPosition_ >= 1 && tabs_.GetCurSel() == 3;
    for (vanta::CButton& b : positionButtons_) b.ShowWindow(positions ? 1 : 0);
    // Tab 2.
    illustrator_.SetText(card->text3.c_str());
    ShowCardText();
    BuildVectorAbilities();
}

// Wraps and fills the text of the selected tab, then fits its scroll bar to the result. The text
// has to be set first, since the range is taken from the field's line count. Tabs other than 1 and
// 2 have no such field and leave early.
void CCardInfoWnd::ShowCardText() {
    const IrisCardRecord* card = CIrisCardContainer::Instance().Find(cardId_);
    if (card == nullptr) return;
    const int32_t tab = tabs_.GetCurSel();
    vanta::CStatic* field = nullptr;
    vanta::CScrollBar* bar = nullptr;
    if (tab == 1) {
        usageText_ = card_info::WrapCardText(card->text1);
        usage_.SetText(usageText_.c_str());
        field = &usage_;
        bar = &usageBar_;
    } else if (tab == 2) {
        flavourText_ = card_info::WrapCardText(card->text2);
        flavour_.SetText(flavourText_.c_str());
        field = &flavour_;
        bar = &flavourBar_;
    }
    if (field == nullptr) return;
    // A field that reports no visible lines still gets a page of 1, so the bar never has an empty
    // page.
    bar->page = std::max(1, field->visibleLines);
    bar->SetRange(field->topLine, field->totalLines);
    bar->SetPos(field->topLine);
}

// The list and name are emptied before any early return, so a position without a vector shows
// nothing rather than the rows of the one before. The level is written first and stays visible
// even then.
void CCardInfoWnd::BuildVectorAbilities() {
    vectorLevel_.SetText(CardInfoNumber(level_).c_str());
    abilities_.clear();
    vectorName_.SetText(u"");
    if (vectorPosition_ < 0 || vectorPosition_ > 2) return;
    const AbilityVectorRow* vector =
        CAbilityVectorContainer::Instance().Find(vectorIds_[static_cast<size_t>(vectorPosition_)]);
    if (vector == nullptr) return;
    vectorName_.SetText(vector->name.c_str());
    abilities_ = card_info::VectorAbilities(*vector, level_);
}

// Each arrow moves its value by one and stops at the end: the level stays within 1 to 10, the
// position between 0 and maxPosition_. With a highest position of -1 the position stays at 0. The
// list is rebuilt even when the value did not move.
int32_t CCardInfoWnd::OnCommand(int32_t command) {
    switch (command) {
        case kLevelUp: level_ = level_ < kMaxLevel ? level_ + 1 : level_; break;
        case kLevelDown: level_ = level_ > 1 ? level_ - 1 : level_; break;
        case kPositionUp: vectorPosition_ = vectorPosition_ > 0 ? vectorPosition_ - 1 : vectorPosition_; break;
        case kPositionDown:
            vectorPosition_ = vectorPosition_ < maxPosition_ ? vectorPosition_ + 1 : vectorPosition_;
            break;
        default: return CCtrlDialog::OnCommand(command);
    }
    BuildVectorAbilities();
    return 1;
}

int32_t CCardInfoWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == vanta::kTabSelectionMessage) {
        ResetTextScroll();
        HideAllTabs();
        ShowSelectedTab();
        return 1;
    }
    if (message == kCardInfoScrollMessage) {
        // Each field follows its own bar, so there is no need to know which bar sent the message.
        flavour_.SetTopLine(flavourBar_.position);
        usage_.SetTopLine(usageBar_.position);
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CCardInfoWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_RBUTTONDOWN) {
        // The handler returns at once, so the base class does not process a click for a window
        // that was just destroyed.
        Destroy();
        return 1;
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

int32_t CCardInfoWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key == kVectorNameTip && tabs_.GetCurSel() == 3) {
        // The tip points straight at the field's own text. An empty name gives no tip, which
        // covers cards without a vector at this position.
        const char16_t* text = vectorName_.GetText();
        if (text == nullptr || *text == 0) return 0;
        if (request != nullptr) static_cast<vanta::ToolTipRequest*>(request)->text = text;
        return 1;
    }
    return CCtrlDialog::GetToolTip(key, request, extra);
}

void CCardInfoWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    if (pictureShown_) DrawIrisCardTexture(images_.picture.get(), abs.left + 5, abs.top + 27, kIrisLargeWidth,
                                           kIrisLargeHeight);
    // Drawn after the picture at the same place and size, so the frame lies on top of it.
    if (frameShown_) DrawIrisCardTexture(images_.frame.get(), abs.left + 5, abs.top + 27, kIrisLargeWidth,
                                         kIrisLargeHeight);
    if (tabs_.GetCurSel() != 3) return;
    // The boxes go first so that the ability text is painted over them.
    DrawVectorBoxes();
    CdxTexFont* font = vanta::GetTexFont(1);
    if (font == nullptr) return;
    // The rows of what the vector gives, under the two column headers.
    int32_t y = abs.top + headerBox_.top + 22;
    for (const auto& [kind, value] : abilities_) {
        const std::u16string kindName = StatusEffectKindName(kind);
        // The kind name is cut to single bytes to fit the %s of the text key, which works for
        // ASCII names such as PAYLOAD_FIX_UP; that one leads to
        // GAME_RELEASE_ABILITY_PAYLOAD_FIX_UP.
        const std::string narrow(kindName.begin(), kindName.end());
        const std::u16string text = LookupTextF("GAME_RELEASE_ABILITY_%s", narrow.c_str());
        const int32_t x = abs.left + headerBox_.left + 5;
        font->DrawText(static_cast<float>(x), static_cast<float>(y), 1.0f, kCardInfoBrown, text.c_str(), 0);
        font->DrawText(static_cast<float>(x + 184), static_cast<float>(y), 1.0f, kCardInfoBrown,
                       CardInfoNumber(card_info::ShownAbilityValue(kind, value)).c_str(), 0);
        y += 16;
    }
}

// All boxes come from the header rectangles, each grown by 1 on every side, and the columns reach
// down to 12 above the window's bottom edge. With a first header of 230, 136, 400, 152 and a
// height of 330, the first column is 230, 151, 401, 318.
std::vector<Rect> CCardInfoWnd::VectorBoxes() const {
    std::vector<Rect> boxes;
    const int32_t bottom = (rect.bottom - rect.top) - 12;
    Rect first{};
    for (size_t i = 0; i < headers_.size(); ++i) {
        Rect grown = headers_[i].rect;
        grown.left -= 1;
        grown.top -= 1;
        grown.right += 1;
        grown.bottom += 1;
        if (i == 0) first = grown;
        boxes.push_back(Rect{grown.left + 1, grown.top + 16, grown.right - (i == 1 ? 2 : 0), bottom});
    }
    for (int32_t k = 0; k < 5; ++k) {
        // Rows of text are 16 apart and these boxes 32, so every second row gets one. With a
        // header top of 136 the boxes start at 155 and 187, around the text rows at 158 and 190.
        // Five boxes serve the ten rows that ten steps can give at most.
        const int32_t top = first.top + 20 + 32 * k;
        boxes.push_back(Rect{first.left + 1, top, first.left + 1 + (first.right - first.left) + 46, top + 17});
    }
    return boxes;
}

void CCardInfoWnd::DrawVectorBoxes() {
    const vanta::FrameImageSet* set = vanta::GetFrameImageSet(1);
    if (set == nullptr) return;
    for (const Rect& box : VectorBoxes()) vanta::DrawClientFrameImages(this, box, *set, 0xFFFFFFFF);
}

// The position is read while the window still has its rectangle, and the tips and images are given
// up before the base class closes it. The object itself is static and lives on, so images left in
// it would stay loaded.
void CCardInfoWnd::OnClose() {
    Rect r{};
    GetWindowRect(&r);
    RememberedCardInfoPlace().Remember(r.left, r.top);
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop != nullptr && desktop->ToolTip()) {
        desktop->ToolTip()->DelAllTools(this);
    }
    ReleaseTextures();
    CCtrlDialog::OnClose();
}

void CCardInfoWnd::ReleaseTextures() { images_ = IrisCardImages{}; }

void CCardInfoWnd::ReloadTextures() {
    // A closed window needs no images, and its next opening loads them through Refresh. This lets
    // the device hook call in at any time after registration.
    if (!IsCreated()) return;
    const IrisCardRecord* card = CIrisCardContainer::Instance().Find(cardId_);
    if (card != nullptr && card->id != 0) LoadIrisCardImages(*card, true, card->cardLevel, &images_);
}

void OpenCardInfoWnd(int32_t cardId) {
    CardInfoRequest& request = CardInfoRequestState();
    request.itemId = cardId;
    // Counted before any check, so requests for unknown cards and those made without a desktop are
    // included.
    ++request.opened;
    CCardInfoWnd& window = CCardInfoWnd::Instance();
    window.SetCardId(cardId);
    // A card id without a record (0 or below) closes the window.
    if (CIrisCardContainer::Instance().Find(cardId) == nullptr) {
        CloseCardInfoWnd();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    RegisterCardInfoWindow();
    // An open window keeps its selected tab. The vector state is reset before Refresh, and the tab
    // is shown after it, because the position arrows depend on the highest position that Refresh
    // works out.
    if (window.IsCreated()) {
        window.Activate();
        window.ResetTextScroll();
        window.HideAllTabs();
        window.ResetVectorBrowser();
        window.Refresh();
        window.ShowSelectedTab();
        return;
    }
    LayoutBox base = GetLayoutBox(CardInfoLayout(), u"BASE");
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, 430, 330};
    WindowPlacement& place = RememberedCardInfoPlace();
    if (place.Unread()) {
        const Rect d = desktop->rect;
        // The saved place is read once, with the centred position as its default: a 1024 by 768
        // desktop and the fallback size of 430 by 330 give 297, 219.
        place.Read((d.right - d.left - base.cx) / 2, (d.bottom - d.top - base.cy) / 2);
    }
    if (window.Create(LookupTextF("GAME_CARD_INFO_TITLE").c_str(), kCardInfoStyle,
                      place.OpenRect(place.x, place.y, base.cx, base.cy), desktop, CCardInfoWnd::kWindowId) != 0) {
        // Tracking begins only if the window was created. The callback captures nothing and goes
        // through the single instance, storing the corner in the same placement that OnClose
        // writes.
        place.Track(&window, [] {
            Rect r{};
            CCardInfoWnd::Instance().GetWindowRect(&r);
            RememberedCardInfoPlace().Remember(r.left, r.top);
        });
    }
}

void CloseCardInfoWnd() {
    // The check makes a call on a closed window do nothing, which the opener relies on when a card
    // has no record.
    if (CCardInfoWnd::Instance().IsCreated()) CCardInfoWnd::Instance().Destroy();
}

bool IsCardInfoWndOpen() { return CCardInfoWnd::Instance().IsCreated(); }

const CardInfoRequest& GetCardInfoRequest() { return CardInfoRequestState(); }
