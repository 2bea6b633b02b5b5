/*
 * Runs a dialog that spends an item from the bag to put a face, hair, hair colour, motion or
 * emotion into a numbered position of the mannequin pools. The left side lists the items that suit
 * the current tab and steps through what the selected one offers, while the right side lists the
 * pool positions of that tab. State flows one way: the tab fixes the item list, the selected item
 * fixes the options, and the option and variant indices fix the texts and the preview. OK only
 * asks for confirmation; the answer returns as a message, and SendOption then sends whatever is
 * selected at that moment. On a tab change the item list must be rebuilt before the pool list,
 * since it sets the tab that the pool list reads.
 */
#include "windows/appearance/mannequin_ex_window.h"

#include <algorithm>
#include <utility>

#include "chara/client_chara.h"
#include "chara/mannequin_dress.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "data/look_soul_tables.h"
#include "data/motion_tables.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "services/util/name_tables.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/appearance/appearance_texts.h"
#include "windows/appearance/mannequin_look_tabs.h"
#include "windows/appearance/mannequin_outfit.h"
#include "windows/appearance/mannequin_shared.h"
#include "windows/appearance/mannequin_window.h"
#include "windows/login/chara_look_names.h"

using vanta::Rect;

namespace mannequin {

namespace {

constexpr int32_t kFaceItemKind = 23;
constexpr int32_t kEmotionItemKind = 24;
// The emotion list that OptionsOfItem offers from. OnOK checks the chosen number against list 1 as
// well, so the two must stay the same list.
constexpr int32_t kOptionEmotionList = 1;

// Faces that count as plain are offered singly, without a choice of eyes, and PoolLine shows them
// without a table lookup. For example 104 and 1000 are plain, while 105, 999 and 2000 are not.
// Negative numbers also pass, so PoolLine tests for them first.
bool PlainOptionFace(int32_t face) { return face < 105 || (face >= 1000 && face <= 1999); }

}  // namespace

// Two separate flag words are tested: the master row must have neither 0x1 nor 0x40, and the bag
// record itself must have its own 0x1 bit. An item without a master row fails here, which lets
// BuildItemList use the row of a listed item without a null check.
bool ListsOnOptionTab(const ItemRecord& item, int32_t tab) {
    const ItemMasterRecord* row = FindKnownItem(static_cast<int32_t>(item.ItemId));
    if (row == nullptr || (row->itemFlags & (0x1 | 0x40)) != 0 || (item.ItemFlags & 0x1) == 0) return false;
    switch (tab) {
        case kOptionFace: return row->kind == kFaceItemKind;
        case kOptionHair: return !CHairInfoContainer::Instance().Find(row->id).empty();
        case kOptionHairColour: return row->previewColour > 0;
        case kOptionMotion: return CMotionContainer::Instance().HasMotion(row->id);
        case kOptionEmotion: return row->kind == kEmotionItemKind;
        default: return false;
    }
}

// Turns an item into the choices the first row steps through. Face options come out with at least
// one eye face and hair options with at least one variant, and the window indexes those vectors on
// that promise. An item with no table rows gives an empty vector.
std::vector<OptionChoice> OptionsOfItem(int32_t itemId, int32_t tab) {
    std::vector<OptionChoice> options;
    if (tab == kOptionFace) {
        const std::vector<FaceChangeEntry>& rows = CFaceChangeContainer::Instance().Rows();
        std::vector<int16_t> groups;
        for (const FaceChangeEntry& r : rows) {
            // One option per model number: if the item's rows have models 7, 7 and 9, two options
            // result, and the first row of model 7 supplies the value of its group.
            if (r.id != itemId || std::find(groups.begin(), groups.end(), r.modelNumber) != groups.end()) continue;
            groups.push_back(r.modelNumber);
            OptionChoice c;
            c.value = r.faceNumber;
            if (PlainOptionFace(r.faceNumber)) {
                c.eyeFaces.push_back(r.faceNumber);
            } else {
                // Eye faces are gathered by model number alone, across the rows of all items, so
                // the list can hold faces that the table files under another item. The current row
                // matches itself, so the list is never empty.
                for (const FaceChangeEntry& v : rows) {
                    if (v.modelNumber == r.modelNumber) c.eyeFaces.push_back(v.faceNumber);
                }
            }
            options.push_back(std::move(c));
        }
    } else if (tab == kOptionHair) {
        for (const HairInfoData& h : CHairInfoContainer::Instance().Find(itemId)) {
            const MannequinHairOption variant{h.style, h.colour, static_cast<uint8_t>(h.sex)};
            // Hair is grouped by style and sex flag, and colours become the variants. Style 12 in
            // three colours for one sex flag is one option with three variants; the same style
            // under another flag starts a second option. Reading front() is valid because each
            // group is created with its first variant.
            auto group = std::find_if(options.begin(), options.end(), [&](const OptionChoice& c) {
                return c.hairVariants.front().style == h.style && c.hairVariants.front().sexFlag == variant.sexFlag;
            });
            if (group == options.end()) {
                options.push_back(OptionChoice{h.style, {variant}, {}});
            } else {
                group->hairVariants.push_back(variant);
            }
        }
    } else if (tab == kOptionHairColour) {
        // The colour belongs to the item itself, so there is exactly one option for a known item
        // and stepping has no meaning on this tab.
        if (const ItemMasterRecord* row = FindKnownItem(itemId)) options.push_back(OptionChoice{row->previewColour, {}, {}});
    } else if (tab == kOptionMotion) {
        // An item may own motions in several lists, and each match becomes its own option in list
        // order, without removing repeated numbers.
        for (int32_t list = 0; list < CMotionContainer::kLists; ++list) {
            for (const MotionEntry& e : CMotionContainer::Instance().List(list)) {
                if (e.itemId == itemId) options.push_back(OptionChoice{e.number, {}, {}});
            }
        }
    } else if (tab == kOptionEmotion) {
        // The item id plays no part here: an emotion item offers the whole list.
        for (const MotionEntry& e : CEmotionContainer::Instance().List(kOptionEmotionList))
            options.push_back(OptionChoice{e.number, {}, {}});
    }
    return options;
}

// Gives the display text of one pool position, with "-" standing for an empty one.
// FirstFreePoolPosition compares against that same text, so changing the placeholder here without
// changing it there would break the search for a free place. Out-of-range positions also give "-".
std::u16string PoolLine(const MannequinPools& pools, int32_t tab, int32_t position, int32_t sex) {
    if (position < 0 || position >= MannequinPools::kPositions) return u"-";
    const auto k = static_cast<size_t>(position);
    switch (tab) {
        case kOptionFace: {
            const int16_t face = pools.faces[k];
            // A stored face that is neither plain nor in the face table reads as empty, so its
            // position counts as free.
            if (face < 0 || (!PlainOptionFace(face) && CFaceChangeContainer::Instance().Find(face) == nullptr)) return u"-";
            return MannequinFaceText(face);
        }
        case kOptionHair: {
            const MannequinHairOption& h = pools.hairs[k];
            // The stored style, variant and sex flag must match a table entry together; otherwise
            // the position reads as empty.
            if (h.style < 0 || CHairInfoContainer::Instance().FindStyle(h.style, h.variant, h.sexFlag) == nullptr) return u"-";
            return MannequinHairLine(h, sex);
        }
        case kOptionHairColour: {
            const int8_t c = pools.hairColours[k];
            if (c < 0) return u"-";
            // The colour name depends on the sex as well as the number, and a pair without a name
            // is treated like an empty position.
            const std::u16string name = GetHairColorName(static_cast<uint8_t>(sex), static_cast<uint8_t>(c));
            return name.empty() ? u"-" : name;
        }
        case kOptionMotion: return pools.motions[k] > 0 ? MannequinMotionName(pools.motions[k]) : u"-";
        case kOptionEmotion: return pools.emotions[k] > 0 ? MannequinEmotionName(pools.emotions[k]) : u"-";
        default: return u"-";
    }
}

// Emptiness is judged by the shown text rather than by the raw values, so a position whose entry
// cannot be resolved is offered too. Returns -1 when the pool is full; SendOption refuses a
// negative position, so the player must then pick one to replace.
int32_t FirstFreePoolPosition(const MannequinPools& pools, int32_t tab, int32_t sex) {
    for (int32_t p = 0; p < MannequinPools::kPositions; ++p) {
        if (PoolLine(pools, tab, p, sex) == u"-") return p;
    }
    return -1;
}

}  // namespace mannequin

namespace {

constexpr uint32_t kMannequinExCtrlStyle = vanta::kStyleVisible | vanta::kStyleTabStop;
// Shared by the controls whose commands OnCommand does not tell apart, such as the texts, the tab
// strip and the scroll bars.
constexpr int32_t kMannequinExPlainId = 16;
constexpr uint32_t kMannequinExBlack = 0xFF000000;
constexpr uint32_t kMannequinExRed = 0xFFFF0033;
constexpr uint32_t kMannequinExTagColour = 0xFF5A280F;
constexpr uint32_t kMannequinExValueColour = 0xFF86411F;
constexpr int32_t kMannequinExTabs = 5;
// UpdatePreview adds the side to this, giving flag 27 to the left character and 28 to the right.
constexpr int32_t kMannequinExShowFlag = 27;
constexpr int32_t kMannequinExCloseOrder = 151;

WindowParamId MannequinExLayout() { return WindowParamDoc::FindWindowId(u"UI_MANNEQUINEX_WND"); }

// Turns a layout box of origin and size into edges, moved by the offsets. A box at 10,20 sized 100
// by 30 with dx 5 becomes 15,20,115,50. The offsets let one layout part serve both sides or
// several rows.
Rect MannequinExRect(const char16_t* part, int32_t dx = 0, int32_t dy = 0) {
    const LayoutBox b = GetLayoutBox(MannequinExLayout(), part);
    return Rect{b.px + dx, b.py + dy, b.px + b.cx + dx, b.py + b.cy + dy};
}

// The value starts at 0, so a code that the lookup does not write reads as 0, and an offset taken
// from it would leave the copies on top of each other.
int32_t MannequinExCode(const char16_t* path) {
    int32_t value = 0;
    GetWindowParamInt(&value, MannequinExLayout(), path);
    return value;
}

// The key goes in as an argument and not as the format, so a percent sign in a key is not
// interpreted.
std::u16string MannequinExText(const char* key) { return LookupTextF("%s", key); }

void MannequinExStatic(vanta::CStatic& s, vanta::CCtrlBase* owner, const Rect& r, int32_t font, uint32_t colour,
                       const std::u16string& text) {
    s.Create(vanta::kStyleVisible, text.c_str(), r, owner, kMannequinExPlainId);
    s.SetFont(vanta::GetTexFont(font));
    s.textColour = colour;
}

// Both previews and the sex used for names start from this look. With the mannequin window open it
// is that window's working look, including its current changes; otherwise it is a default look.
// The reference may point into the other window, so copy it before altering anything, as
// UpdatePreview does.
const MannequinLook& MannequinExBaseLook() {
    if (IsMannequinWindowOpen()) return CMannequinWindow::Instance().WorkingLook();
    static const MannequinLook kDefault;
    return kDefault;
}

}  // namespace

// The single window object outlives each opening of the dialog, so its members keep old values
// until OnCreate and the list builders set them again.
CMannequinExWindow& CMannequinExWindow::Instance() {
    static CMannequinExWindow window;
    return window;
}

int32_t CMannequinExWindow::OnCreate() {
    // An empty control of zero size, which OnOK hands to ShowMsgBox together with the answer code.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    const int32_t addx = MannequinExCode(u"TRYCHRTEX/CODE[@KEY='addx']");
    const int32_t addy = MannequinExCode(u"TAG_SELECT/CODE[@KEY='addy']");
    // Side 0 is the item side and side 1 the pool side. The right half reuses the layout of the
    // left, moved by addx, and the same side number indexes the previews, zoom buttons, titles and
    // warnings everywhere else.
    for (int32_t s = 0; s < 2; ++s) {
        const auto k = static_cast<size_t>(s);
        const int32_t dx = s * addx;
        SetUpMannequinPreview(previews_[k], kMannequinExFirstPreviewSlot + s, this, MannequinExRect(u"TRYCHRTEX", dx));
        // Zoom ids run in pairs, in then out: the left side takes the first id and the next one,
        // the right side the two after those.
        CreateImageButton(zoomIn_[k], vanta::kStyleVisible, MannequinExRect(u"CAMZOOMINBTN", dx), this,
                          kMannequinExZoomFirst + 2 * s, {2115, 2118, 2116, 2117, -1});
        CreateImageButton(zoomOut_[k], vanta::kStyleVisible, MannequinExRect(u"CAMZOOMOUTBTN", dx), this,
                          kMannequinExZoomFirst + 2 * s + 1, {2120, 2123, 2121, 2122, -1});
        MannequinExStatic(titles_[k], this, MannequinExRect(u"STC_TITLE", dx), 2, kMannequinExTagColour,
                          MannequinExText(s == 0 ? "GAME_MANNEQUINEX_LEFT" : "GAME_MANNEQUINEX_RIGHT"));
        MannequinExStatic(sexWarnings_[k], this, MannequinExRect(u"STC_SEX", dx), 2, kMannequinExRed,
                          MannequinExText("GAME_MANNEQUINEX_SEXWARNING"));
        // Hidden until UpdatePreview finds hair that does not fit the sex of the look.
        sexWarnings_[k].ShowWindow(0);
    }
    tabStrip_.Create(kMannequinExCtrlStyle, MannequinExRect(u"TAB_TYPE"), this, kMannequinExPlainId);
    tabStrip_.SetTabCount(kMannequinExTabs);
    tabStrip_.tabWidth = 40;
    tabStrip_.tabHeight = 17;
    tabStrip_.leftOffset = 0;
    tabStrip_.gap = 0;
    static constexpr int32_t kTabImages[kMannequinExTabs][3] = {
        {3381, 3380, 3380}, {3383, 3382, 3383}, {3385, 3384, 3385}, {3959, 3960, 3959}, {3961, 3962, 3961}};
    SetMannequinTabImages(tabStrip_, kTabImages);
    // The last two tabs are wider than the 40 pixels set for the strip, so they get their own
    // size.
    tabStrip_.SetTabSize(3, CTabCtrl2::TabSize{62, 17});
    tabStrip_.SetTabSize(4, CTabCtrl2::TabSize{62, 17});
    // BuildItemList reads the tab back from the strip, so a selection has to exist before the
    // first build.
    tabStrip_.SetCurSel(0);
    for (int32_t s = 0; s < 2; ++s) {
        CToolListBox& list = s == 0 ? itemList_ : poolList_;
        vanta::CScrollBar& bar = s == 0 ? itemBar_ : poolBar_;
        list.Create(kMannequinExCtrlStyle, MannequinExRect(u"LIST0", s * addx), this,
                    s == 0 ? kMannequinExItemList : kMannequinExPoolList);
        list.SetFont(vanta::GetTexFont(1));
        list.textColour = kMannequinExBlack;
        // The item rows tell their whole names in the desktop's tooltip.
        if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); s == 0 && desktop != nullptr)
            list.RegisterToolTips(desktop->ToolTip());
        bar.Create(vanta::kStyleVisible, MannequinExRect(u"BAR0", s * addx), this, kMannequinExPlainId);
        bar.SetImages(97);
        // A page of at least 1 keeps the bar usable even when the list reports no visible rows.
        bar.page = std::max(list.visibleRows, 1);
    }
    for (int32_t row = 0; row < 2; ++row) {
        const auto k = static_cast<size_t>(row);
        const int32_t dy = row * addy;
        MannequinExStatic(tags_[k], this, MannequinExRect(u"TAG_SELECT", 0, dy), 1, kMannequinExTagColour, u"");
        MannequinExStatic(values_[k], this, MannequinExRect(u"STC_SELECT", 0, dy), 1, kMannequinExValueColour, u"-");
        CreateImageButton(left_[k], vanta::kStyleVisible, MannequinExRect(u"BTN_SELECT_L", 0, dy), this,
                          row == 0 ? kMannequinExRow0Left : kMannequinExRow1Left, {937, 940, 938, 939, 941});
        CreateImageButton(right_[k], vanta::kStyleVisible, MannequinExRect(u"BTN_SELECT_R", 0, dy), this,
                          row == 0 ? kMannequinExRow0Right : kMannequinExRow1Right, {942, 945, 943, 944, 946});
    }
    // Uses the place of a third value row, two row steps below the first.
    MannequinExStatic(hairNote_, this, MannequinExRect(u"STC_SELECT", 0, 2 * addy), 1, kMannequinExRed, u"");
    CreateImageButton(ok_, kMannequinExCtrlStyle, MannequinExRect(u"BTN_OK"), this, kIdOk, {3386, 3388, 3387, 3389, 3390});
    CreateImageButton(cancel_, kMannequinExCtrlStyle, MannequinExRect(u"BTN_CANCEL"), this, kIdCancel,
                      {3391, 3393, 3392, 3394, 3395});
    MannequinExStatic(warning_, this, MannequinExRect(u"STC_WARNING"), 2, kMannequinExRed,
                      MannequinExText("GAME_MANNEQUINEX_WARNING"));
    warning_.mode = 5;
    tab_ = 0;
    // The controls must all exist by now, because both fills write to lists, bars, rows and
    // buttons and then refresh their preview.
    BuildItemList();
    FillPoolList();
    return CCtrlDialog::OnCreate();
}

// Row n of the item list belongs to serials_[n]. The record is looked up again on each call
// instead of being held, so callers must check for null in case the item is no longer found.
const ItemRecord* CMannequinExWindow::SelectedItem() const {
    const int32_t sel = itemList_.GetCurSel();
    if (sel < 0 || sel >= static_cast<int32_t>(serials_.size())) return nullptr;
    return CItemManager::Instance().FindItem(serials_[static_cast<size_t>(sel)]);
}

// Rebuilds the left side for the tab now chosen in the strip and selects the first match. It ends
// by refreshing the options, the rows and the left preview, also when no item matches.
void CMannequinExWindow::BuildItemList() {
    tab_ = tabStrip_.GetCurSel();
    itemList_.ResetContent();
    serials_.clear();
    if (const ItemStore* bag = CItemManager::Instance().GetStoreByKind(2)) {
        for (const ItemRecord& r : *bag) {
            if (!mannequin::ListsOnOptionTab(r, tab_)) continue;
            const ItemMasterRecord* row = FindKnownItem(static_cast<int32_t>(r.ItemId));
            itemList_.AddString(row->name.c_str(), kMannequinExBlack);
            // Pushed together with the list row, since SelectedItem depends on both having the
            // same order and length.
            serials_.push_back(static_cast<int32_t>(r.Serial));
        }
    }
    // Indexed by tab, so the order must follow the tab strip. A null second key marks a tab
    // without a second choice, and the loop below hides that whole row.
    static constexpr const char* kTags[mannequin::kOptionEmotion + 1][2] = {
        {"GAME_MANNEQUIN_FACE_TAG0", "GAME_MANNEQUIN_FACE_TAG1"},
        {"GAME_MANNEQUIN_HAIR_TAG0", "GAME_MANNEQUIN_HAIR_TAG1"},
        {"GAME_MANNEQUIN_HAIR_TAG2", nullptr},
        {"GAME_MANNEQUINEX_MOTION", nullptr},
        {"GAME_MANNEQUIN_FACE_TAG2", nullptr}};
    for (size_t k = 0; k < 2; ++k) {
        const char* key = kTags[tab_][k];
        tags_[k].SetText(key != nullptr ? MannequinExText(key).c_str() : u"");
        const int32_t show = key != nullptr ? 1 : 0;
        for (vanta::CCtrlBase* c : {static_cast<vanta::CCtrlBase*>(&tags_[k]), static_cast<vanta::CCtrlBase*>(&values_[k]),
                                    static_cast<vanta::CCtrlBase*>(&left_[k]), static_cast<vanta::CCtrlBase*>(&right_[k])})
            c->ShowWindow(show);
    }
    itemBar_.SetRange(0, itemList_.GetCount());
    itemBar_.SetPos(0);
    lastItemBar_ = 0;
    itemList_.SetCurSel(serials_.empty() ? -1 : 0);
    // Recorded before the direct call to OnItemSelected, so that Update does not see a changed
    // selection and run it a second time.
    lastItemSel_ = itemList_.GetCurSel();
    OnItemSelected();
    ok_.EnableWindow(serials_.empty() ? 0 : 1);
}

// The indices go back to 0 along with the cleared options, because the new item may offer fewer
// choices and a leftover index could point past the end.
void CMannequinExWindow::OnItemSelected() {
    options_.clear();
    option_ = variant_ = 0;
    const ItemRecord* item = SelectedItem();
    if (item != nullptr) options_ = mannequin::OptionsOfItem(static_cast<int32_t>(item->ItemId), tab_);
    ShowRows();
    UpdatePreview(0);
}

// Writes the two value texts and enables an arrow pair only where there are at least two choices
// to move between. It trusts option_ and variant_ to be in range, so they must be reset or wrapped
// before calling.
void CMannequinExWindow::ShowRows() {
    const bool any = !options_.empty();
    const mannequin::OptionChoice* option = any ? &options_[static_cast<size_t>(option_)] : nullptr;
    const auto enable = [](vanta::CButton& l, vanta::CButton& r, bool on) {
        l.EnableWindow(on ? 1 : 0);
        r.EnableWindow(on ? 1 : 0);
    };
    const int32_t sex = MannequinExBaseLook().sex;
    std::u16string row0 = u"-", row1 = u"-";
    bool stepOptions = options_.size() >= 2, stepVariants = false;
    if (option != nullptr) {
        switch (tab_) {
            case mannequin::kOptionFace: {
                row0 = mannequin::MannequinFaceName(option->value);
                stepVariants = option->eyeFaces.size() >= 2;
                // A single eye face leaves the second text at "-", as there is nothing to choose.
                if (stepVariants)
                    row1 = mannequin::MannequinEyeText(option->eyeFaces[static_cast<size_t>(variant_)]);
                break;
            }
            case mannequin::kOptionHair: {
                const MannequinHairOption& v = option->hairVariants[static_cast<size_t>(variant_)];
                // Both names come from one table entry, so a variant without an entry shows "-" in
                // both rows, though its arrows may still work.
                if (const HairInfoData* h = CHairInfoContainer::Instance().FindStyle(v.style, v.variant, v.sexFlag)) {
                    row0 = h->styleName;
                    row1 = h->colourName;
                }
                stepVariants = option->hairVariants.size() >= 2;
                break;
            }
            case mannequin::kOptionHairColour:
                row0 = GetHairColorName(static_cast<uint8_t>(sex), static_cast<uint8_t>(option->value));
                stepOptions = false;
                break;
            case mannequin::kOptionMotion: row0 = mannequin::MannequinMotionName(option->value); break;
            case mannequin::kOptionEmotion: row0 = mannequin::MannequinEmotionName(option->value); break;
            default: break;
        }
    }
    values_[0].SetText(row0.c_str());
    values_[1].SetText(row1.c_str());
    enable(left_[0], right_[0], option != nullptr && stepOptions);
    enable(left_[1], right_[1], option != nullptr && stepVariants);
}

void CMannequinExWindow::StepOption(int32_t delta) {
    // The hair colour tab has one fixed option, so a step merely redraws the preview.
    if (options_.empty() || tab_ == mannequin::kOptionHairColour) {
        UpdatePreview(0);
        return;
    }
    option_ = mannequin::WrapLookIndex(option_, delta, static_cast<int32_t>(options_.size()));
    // The new option may have fewer variants than the old one, so the variant starts over.
    variant_ = 0;
    ShowRows();
    UpdatePreview(0);
}

void CMannequinExWindow::StepVariant(int32_t delta) {
    if (options_.empty()) return;
    const mannequin::OptionChoice& option = options_[static_cast<size_t>(option_)];
    // Only the face tab keeps its variants in eyeFaces. Tabs other than face and hair have no hair
    // variants either, so their count is 0 and the step does nothing.
    const size_t count = tab_ == mannequin::kOptionFace ? option.eyeFaces.size() : option.hairVariants.size();
    if (count == 0) return;
    variant_ = mannequin::WrapLookIndex(variant_, delta, static_cast<int32_t>(count));
    ShowRows();
    UpdatePreview(0);
}

// Adds a row for each position, empty ones included, so the row index in this list is the pool
// position that SendOption sends. The first free position is preselected.
void CMannequinExWindow::FillPoolList() {
    const MannequinPools& pools = MannequinStore::Instance().Pools();
    const int32_t sex = MannequinExBaseLook().sex;
    poolList_.ResetContent();
    for (int32_t p = 0; p < MannequinPools::kPositions; ++p)
        poolList_.AddString(mannequin::PoolLine(pools, tab_, p, sex).c_str(), kMannequinExBlack);
    poolBar_.SetRange(0, MannequinPools::kPositions);
    poolList_.SetCurSel(mannequin::FirstFreePoolPosition(pools, tab_, sex));
    lastPoolSel_ = poolList_.GetCurSel();
    UpdatePreview(1);
}

// Dresses the character of one side in the base look with a single thing changed: the chosen
// option on side 0, the selected pool entry on side 1. Everything is built anew on each call, so
// nothing from an earlier choice lingers.
void CMannequinExWindow::UpdatePreview(int32_t side) {
    if (!IsCreated()) return;
    const auto k = static_cast<size_t>(side);
    // Warnings are cleared before the character is checked, so an early return cannot leave an old
    // one showing.
    sexWarnings_[k].ShowWindow(0);
    if (side == 0) hairNote_.SetText(u"");
    CClientBaseChara* chara = previews_[k].Chara();
    if (chara == nullptr) return;
    MannequinLook look = MannequinExBaseLook();
    const MannequinPools& pools = MannequinStore::Instance().Pools();
    const int32_t position = poolList_.GetCurSel();
    const bool atPool = position >= 0 && position < MannequinPools::kPositions;
    // A selection of -1 is raised to 0 just to make the conversion to an index valid; each use of
    // p is guarded by atPool.
    const auto p = static_cast<size_t>(std::max(position, 0));
    const mannequin::OptionChoice* option = options_.empty() ? nullptr : &options_[static_cast<size_t>(option_)];
    // A sex flag of 2 fits both sexes. With flag 0 on a look of sex 1, the warning is shown and
    // the hair of the base look stays; on the item side the note also says which sex it is for.
    // Hair that is not in the table changes nothing.
    const auto wearHair = [&](const MannequinHairOption& h, bool note) {
        if (h.style < 0 || CHairInfoContainer::Instance().FindStyle(h.style, h.variant, h.sexFlag) == nullptr) return;
        if (note && h.sexFlag != 2)
            hairNote_.SetText(MannequinExText(h.sexFlag == 0 ? "GAME_MANNEQUIN_ONLY_MALE" : "GAME_MANNEQUIN_ONLY_FEMALE").c_str());
        if (h.sexFlag != 2 && h.sexFlag != look.sex) {
            sexWarnings_[k].ShowWindow(1);
            return;
        }
        look.hairStyle = static_cast<int16_t>(h.style);
        look.hairVariant = static_cast<int16_t>(h.variant);
        look.hairSexFlag = h.sexFlag;
    };
    switch (tab_) {
        case mannequin::kOptionFace:
            if (side == 0 && option != nullptr && !option->eyeFaces.empty())
                look.face = static_cast<int16_t>(option->eyeFaces[static_cast<size_t>(variant_)]);
            if (side == 1 && atPool && pools.faces[p] >= 0) look.face = pools.faces[p];
            break;
        case mannequin::kOptionEmotion:
            if (side == 0 && option != nullptr) look.emotion = static_cast<int8_t>(option->value);
            if (side == 1 && atPool && pools.emotions[p] >= 0) look.emotion = pools.emotions[p];
            break;
        case mannequin::kOptionHair:
            if (side == 0 && option != nullptr) wearHair(option->hairVariants[static_cast<size_t>(variant_)], true);
            if (side == 1 && atPool) wearHair(pools.hairs[p], false);
            break;
        case mannequin::kOptionHairColour:
            if (side == 0 && option != nullptr) look.hairColour = static_cast<int8_t>(option->value);
            // The pool colour is shown only while the item list has entries; with no matching item
            // the right character keeps the base colour.
            if (side == 1 && atPool && pools.hairColours[p] >= 0 && !serials_.empty()) look.hairColour = pools.hairColours[p];
            break;
        default: break;
    }
    chara->SetLive(true);
    DressMannequinLook(*chara, look);
    // Clothes come from the open mannequin window, one entry per place, and places without an item
    // stay 0. With that window closed, all of them stay 0.
    std::array<int32_t, MannequinStore::kPlaces> worn{};
    if (IsMannequinWindowOpen()) {
        const mannequin::Outfit& outfit = CMannequinWindow::Instance().Outfit();
        for (int32_t i = 0; i < MannequinStore::kPlaces; ++i) {
            const ItemRecord* r = MannequinStore::Instance().FindItemBySerial(outfit.Serial(MannequinStore::kFirstPlace + i));
            if (r == nullptr) continue;
            const int32_t lookId = mannequin::LookItemOf(*r);
            // An item's look id takes precedence over its own id, so the character wears the
            // appearance and not the item underneath.
            worn[static_cast<size_t>(i)] = lookId > 0 ? lookId : static_cast<int32_t>(r->ItemId);
        }
    }
    DressPreviewItems(*chara, worn);
    FinishMannequinPreview(*chara);
    // Started before any pose, so that on the motion tab the chosen pose is the last one asked
    // for.
    chara->PlayMotion(1, true);
    if (tab_ == mannequin::kOptionMotion) {
        if (side == 1 && atPool && pools.motions[p] >= 0) PlayMannequinPose(*chara, pools.motions[p]);
        if (side == 0 && option != nullptr) PlayMannequinPose(*chara, option->value);
    }
    chara->SetShowFlag(kMannequinExShowFlag + side);
}

// Sends nothing itself. It checks that the choice still exists in its table, names the item and
// the option in a question, and leaves the sending to the answer in OnMessage. A failed check
// returns without a message box and leaves the dialog open.
void CMannequinExWindow::OnOK() {
    const ItemRecord* item = SelectedItem();
    const ItemMasterRecord* row = item != nullptr ? FindKnownItem(static_cast<int32_t>(item->ItemId)) : nullptr;
    if (row == nullptr || options_.empty()) return;
    const mannequin::OptionChoice& option = options_[static_cast<size_t>(option_)];
    const int32_t sex = MannequinExBaseLook().sex;
    std::u16string text;
    switch (tab_) {
        case mannequin::kOptionFace: {
            const int32_t face = option.eyeFaces[static_cast<size_t>(variant_)];
            if (CFaceChangeContainer::Instance().Find(face) == nullptr) return;
            text = FillTextFields(u"%s/%s", {mannequin::MannequinFaceName(face), mannequin::MannequinEyeText(face)});
            break;
        }
        case mannequin::kOptionHair: {
            const MannequinHairOption& h = option.hairVariants[static_cast<size_t>(variant_)];
            if (CHairInfoContainer::Instance().FindStyle(h.style, h.variant, h.sexFlag) == nullptr) return;
            text = mannequin::MannequinHairLine(h, sex);
            break;
        }
        case mannequin::kOptionHairColour:
            text = GetHairColorName(static_cast<uint8_t>(sex), static_cast<uint8_t>(option.value));
            break;
        case mannequin::kOptionMotion:
            if (CMotionContainer::Instance().FindByNumber(option.value) == nullptr) return;
            text = mannequin::MannequinMotionName(option.value);
            break;
        case mannequin::kOptionEmotion:
            if (CEmotionContainer::Instance().FindByNumber(1, option.value) == nullptr) return;
            text = mannequin::MannequinEmotionName(option.value);
            break;
        default: return;
    }
    const std::u16string box = FillTextFields(MannequinExText("GAME_MANNEQUINEX_CONFIRM"), {row->name, text});
    ShowMsgBox(u"", box.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kMannequinExAnswer);
}

// Reads the current selection instead of values kept from OnOK, so it checks position, item and
// options again. The item goes out by serial, which names the one piece in the bag and not just
// its kind. True means that the send call returned more than 0.
bool CMannequinExWindow::SendOption() {
    const int32_t position = poolList_.GetCurSel();
    const ItemRecord* item = SelectedItem();
    if (position < 0 || position >= MannequinPools::kPositions || item == nullptr || options_.empty()) return false;
    const auto serial = static_cast<int32_t>(item->Serial);
    const mannequin::OptionChoice& option = options_[static_cast<size_t>(option_)];
    switch (tab_) {
        case mannequin::kOptionFace:
            return SendMannequinFace(position, serial, option.eyeFaces[static_cast<size_t>(variant_)]) > 0;
        case mannequin::kOptionHair: {
            const MannequinHairOption& h = option.hairVariants[static_cast<size_t>(variant_)];
            return SendMannequinHair(position, serial, h.sexFlag, h.style, h.variant) > 0;
        }
        case mannequin::kOptionHairColour: return SendMannequinHairColor(position, serial, option.value) > 0;
        case mannequin::kOptionMotion: return SendMannequinMotion(position, serial, option.value) > 0;
        case mannequin::kOptionEmotion: return SendMannequinEmotion(position, serial, option.value) > 0;
        default: return false;
    }
}

// Handles just the four arrows. The zoom buttons are polled in Update, and OK and Cancel go on to
// the base dialog.
int32_t CMannequinExWindow::OnCommand(int32_t command) {
    switch (command) {
        case kMannequinExRow0Left: StepOption(-1); return 1;
        case kMannequinExRow0Right: StepOption(1); return 1;
        case kMannequinExRow1Left: StepVariant(-1); return 1;
        case kMannequinExRow1Right: StepVariant(1); return 1;
        default: break;
    }
    return CCtrlDialog::OnCommand(command);
}

int32_t CMannequinExWindow::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == vanta::kTabSelectionMessage) {
        // The order matters: BuildItemList updates tab_ and serials_, and FillPoolList and the
        // right preview read them.
        BuildItemList();
        FillPoolList();
        return 1;
    }
    // Any answer from the message box is consumed here, but only the confirm code leads to a send.
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        if (static_cast<int32_t>(wParam) == kMannequinExAnswer) SendOption();
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// The previews get the mouse first; the dialog sees only what they do not take.
int32_t CMannequinExWindow::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (MannequinPreviewsTakeMouse(previews_, message, x, y)) return 1;
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

// Polls the controls each time it runs and acts on differences from the last seen values. This is
// how a selection made inside a list reaches the options and previews, as no list message is
// handled here.
int32_t CMannequinExWindow::Update() {
    if (!IsCreated()) return CCtrlDialog::Update();
    for (size_t k = 0; k < previews_.size(); ++k) {
        previews_[k].Zoom(zoomIn_[k].GetCheck() == 1, zoomOut_[k].GetCheck() == 1);
        previews_[k].ShowStage();
    }
    MannequinPreviewsPollWheel(previews_);
    // Keeps bar and list in step both ways, with the bar first. If the bar went from 0 to 3, the
    // list top becomes 3; if the list then scrolled itself to 5, the bar follows. Storing the
    // bar's position after SetPos keeps that move from counting as a new one next time.
    if (itemBar_.position != lastItemBar_) {
        lastItemBar_ = itemBar_.position;
        itemList_.top = itemBar_.position;
    } else if (itemList_.top != itemBar_.position) {
        itemBar_.SetPos(itemList_.top);
        lastItemBar_ = itemBar_.position;
    }
    if (itemList_.GetCurSel() != lastItemSel_) {
        lastItemSel_ = itemList_.GetCurSel();
        OnItemSelected();
    }
    if (poolList_.GetCurSel() != lastPoolSel_) {
        lastPoolSel_ = poolList_.GetCurSel();
        UpdatePreview(1);
    }
    return CCtrlDialog::Update();
}

// The dialog is drawn first, so that the value frames and the characters land on top of it.
void CMannequinExWindow::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    for (const vanta::CStatic& s : values_) DrawMannequinFrame(*this, s, 2);
    for (const WindowPreview& preview : previews_) preview.Draw();
}

void CMannequinExWindow::OnClose() {
    // The window object is not destroyed on closing, so the previews must be given up here; the
    // next OnCreate sets them up again.
    for (WindowPreview& preview : previews_) preview.Release();
    CCtrlDialog::OnClose();
}

// If the window is already open it is only activated, and the new slot is ignored in favour of the
// one it was opened with.
void OpenMannequinExWindow(int32_t slot) {
    CMannequinExWindow& window = CMannequinExWindow::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    window.SetSlot(slot);
    CreateCentredMannequinWindow(window, MannequinExLayout(), "GAME_MANNEQUINEX_TITLE", kMannequinExCommand, true);
}

void CloseMannequinExWindow() {
    // The check makes this harmless to call when the window is closed, which matters because it is
    // also registered as the close callback.
    if (IsMannequinExWindowOpen()) CMannequinExWindow::Instance().Destroy();
}

bool IsMannequinExWindowOpen() { return CMannequinExWindow::Instance().IsCreated(); }

// Hands over the close function and the open test as a pair, so the registry can work with the
// window without knowing its class.
void RegisterMannequinExWindow() {
    RegisterMannequinFamilyWindow("MannequinExWindow", CloseMannequinExWindow, IsMannequinExWindowOpen,
                                  kMannequinExCloseOrder);
}
