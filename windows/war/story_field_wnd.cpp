/*
 * Runs the window in which the player picks a story field, sets its units and enters it. Choosing
 * a category fills the list, and the selected row decides the record from which every text,
 * picture, reward and button state is rebuilt. Mouse wheel, scroll bars and selection are compared
 * with their last handled values once per Update, while questions and the category menu answer
 * later through OnMessage. The formation lives in the shared entry state and belongs to one field,
 * so changing field or category with a formation set asks first. The window is disabled while the
 * server or the unit setting window has the next move, and the functions at the end give it back.
 */
#include "windows/war/story_field_wnd.h"
#include "windows/war/unit_setting_wnd.h"
#include "windows/war/story_visitor_wnd.h"

#include <algorithm>
#include <utility>
#include <cstdio>

#include "core/text/text_table.h"
#include "data/combat_npc_table.h"
#include "data/item_container.h"
#include "data/story_tables.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "session/game_send.h"
#include "ui/framework/menu_texts.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/partner/partner_protect_ui.h"
#include "windows/war/story_field.h"
#include "windows/war/story_field_entry.h"
#include "windows/war/story_field_select.h"

using vanta::Rect;

namespace story_field_wnd {
namespace {

constexpr const char16_t* kFieldLayout = u"UI_STORYFIELD_WND";
constexpr uint32_t kFieldStyle = 0x12C00000;  // visible, caption, close icon
// Shared by controls whose commands this window does not handle.
constexpr int32_t kFieldPlainId = 16;
constexpr int32_t kFieldRewardId = 5402;
// Message box answers arrive with this value in lParam, which tells them apart from the category
// menu's.
constexpr int32_t kFieldMsgBoxId = 9;
constexpr int32_t kFieldCancelAnswer = 2;
constexpr int32_t kFieldWheelStep = 120;
constexpr int32_t kFieldMenuFont = 1;
constexpr uint32_t kFieldTagColour = 0xFF5A280F;
constexpr uint32_t kFieldBevelFill = 0xFFAF9687;
// The usual frame, the one for a slot without a picture, and the one for a member marked in the
// unit record.
constexpr int32_t kFieldFrame = 1082, kFieldFrameEmpty = 1087, kFieldFrameMarked = 1085;
constexpr int32_t kFieldLeaderImage = 3840, kFieldLine = 1079, kFieldTagFirst = 3825, kFieldTagUnder = 3831;
constexpr int32_t kFieldStoryArchive = 13, kFieldFaceArchive = 15, kFieldMemberPack = 2;

Rect FieldBox(const char16_t* part, int32_t dx = 0, int32_t dy = 0) { return pp_ui::PartRect(kFieldLayout, part, dx, dy); }

// Reads a number from the layout part; the fallback applies when the layout does not give one.
int32_t FieldCode(const char16_t* part, const char16_t* key, int32_t fallback) {
    return pp_ui::PartCode(kFieldLayout, part, key, fallback);
}

// Builds numbered part names such as TAG_STR2; the digits are plain ASCII, so widening them one by
// one is enough.
std::u16string FieldPart(const char16_t* prefix, int32_t n) {
    std::u16string part(prefix);
    const std::string digits = std::to_string(n);
    return part.append(digits.begin(), digits.end());
}

Rect FieldShift(const Rect& r, int32_t dx, int32_t dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

StoryFieldEntryState& Entry() { return StoryFieldEntryState::Get(); }

// Accepts a null field and returns null for it, so callers can pass field_ without a test of their
// own.
const StoryUnitBase* FieldUnit(const StoryCaptureRecord* field, int32_t unit) {
    return field != nullptr ? CStoryUnitContainer::Instance().FindBase(StoryFieldUnitId(*field, unit)) : nullptr;
}

// The picture at its own size, centred in the box.
void DrawFieldPictureCentred(vanta::CCtrlBase& owner, const StoryArchivePicture& picture, const Rect& box) {
    CTextureFile* file = picture.File();
    if (file == nullptr || !file->IsLoaded()) return;
    // A box from 10 to 50 and a picture 20 wide give (60 - 20) / 2 = 20, so it covers 20 to 40. A
    // picture larger than the box sticks out on both sides.
    const int32_t x = (box.left + box.right - file->Width()) / 2, y = (box.top + box.bottom - file->Height()) / 2;
    DrawStoryPicture(owner, picture, Rect{x, y, x + file->Width(), y + file->Height()});
}

// The unit setting window's hand-back (owner mode 1): the window comes
// back with the field shown again; an applied formation is the entry's now
// (the server holds it already).
void GiveFieldWndBack() {
    // The window may have been closed by a close-all while the unit settings were open; then there
    // is nothing to give back.
    if (!IsStoryFieldWndOpen()) return;
    CStoryFieldWnd& w = CStoryFieldWnd::Instance();
    w.EnableWindow(1);
    w.ShowSelectedField();
}

void ApplyFieldUnits(const UnitFormation& formation) {
    // Stored before the window is given back, because ShowSelectedField reads the formation from
    // the entry to fill the member slots.
    Entry().formation = formation;
    GiveFieldWndBack();
}

// Applying stores the formation and then gives the window back; undoing goes straight to the
// second function and leaves the old formation.
constexpr UnitSettingOwner kFieldUnitOwner{1, ApplyFieldUnits, GiveFieldWndBack};

}  // namespace
}  // namespace story_field_wnd

using namespace story_field_wnd;

CStoryFieldWnd& CStoryFieldWnd::Instance() {
    static CStoryFieldWnd window;
    return window;
}

CStoryFieldWnd::~CStoryFieldWnd() {
    if (IsCreated()) DestroyCtrl();
}

int32_t CStoryFieldWnd::OnCreate() {
    // Paired with ResumeAutoFocus near the end; a return placed between the two would leave auto
    // focus suspended.
    vanta::SuspendAutoFocus();
    // An empty child without a picture, there to receive the message box answers for this window.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    pp_ui::MakeButton(okButton, this, FieldBox(u"BTN_OK"), 1, {3386, 3388, 3387, 3389, 3390});
    pp_ui::MakeButton(cancelButton, this, FieldBox(u"BTN_CANCEL"), 2, {3391, 3393, 3392, 3394, 3395});
    pp_ui::MakeButton(unitButton, this, FieldBox(u"BTN_UNIT"), kUnitButtonId, {3832, 3835, 3833, 3834, 3836});
    for (int32_t n = 0; n < 4; ++n) {
        pp_ui::MakeStatic(tags_[static_cast<size_t>(n)], this, FieldBox(FieldPart(u"TAG_STR", n).c_str(), -4, -4), 0,
                          kFieldTagColour, LookupTextF("GAME_STORYFIELDWND_TAG_STR%d", n), kFieldPlainId);
    }
    for (int32_t n = 0; n < 10; ++n) {
        pp_ui::MakeStatic(statics_[static_cast<size_t>(n)], this, FieldBox(FieldPart(u"STATIC", n).c_str(), -4, -4), 0,
                          kStoryFieldCondColour, u"", kFieldPlainId);
    }
    pp_ui::MakeStatic(categoryLabel_, this, FieldBox(u"STC_CATEGORY"), 0, pp_ui::kWhite, u"", kFieldPlainId);
    pp_ui::MakeButton(categoryButton, this, FieldBox(u"BTN_CATEGORY"), kCategoryButtonId, {2003, 2006, 2004, 2005, -1});
    const Rect listBox = FieldBox(u"LIST");
    // The frame may be wider than the list itself when the layout gives f_cx. Draw uses it for the
    // border and Update for the wheel, so the wheel also works over the extra width.
    listFrame_ = Rect{listBox.left, listBox.top,
                      listBox.left + FieldCode(u"LIST", u"f_cx", listBox.right - listBox.left), listBox.bottom};
    list.Create(vanta::kStyleVisible | vanta::kStyleTabStop, listBox, this, kFieldPlainId);
    list.SetFont(vanta::GetTexFont(1));
    listBar.Create(vanta::kStyleVisible, FieldBox(u"BAR_LIST"), this, kFieldPlainId);
    listBar.SetImages(97);
    listBar.page = kListPage;
    pp_ui::MakeStatic(story_, this, FieldBox(u"STC_STORY"), 0, pp_ui::kWhite, u"", kFieldPlainId);
    story_.mode = 5;
    story_.SetMargins(2, 2);
    storyBar.Create(vanta::kStyleVisible, FieldBox(u"BAR_STORY"), this, kFieldPlainId);
    storyBar.SetImages(97);
    storyBox_ = FieldBox(u"IMG_STORY");
    const Rect face = FieldBox(u"IMG_CHARA");
    // Without a layout value the faces stand 4 apart: a box 32 wide gives a step of 36.
    const int32_t faceStep = FieldCode(u"IMG_CHARA", u"addx", face.right - face.left + 4);
    for (int32_t n = 0; n < 8; ++n) {
        faceRects_[static_cast<size_t>(n)] = FieldShift(face, n * faceStep, 0);
        pp_ui::AddTip(this, faceRects_[static_cast<size_t>(n)], kFaceTipFirst + n);
    }
    const Rect member = FieldBox(u"IMG_UNIT");
    const int32_t addx = FieldCode(u"IMG_UNIT", u"addx", member.right - member.left + 4);
    const int32_t addx2 = FieldCode(u"IMG_UNIT", u"addx2", 12);
    for (int32_t u = 0; u < 3; ++u) {
        // Three member steps plus a gap separate the units. With addx 40 and addx2 12, unit 1
        // starts at 132, and its last member, slot 5, stands at 132 + 80 = 212.
        const int32_t unitShift = u * (3 * addx + addx2);
        for (int32_t m = 0; m < 3; ++m) {
            const size_t slot = static_cast<size_t>(3 * u + m);
            memberRects_[slot] = FieldShift(member, unitShift + m * addx, 0);
            CStoryFieldIcon& icon = members_[slot];
            icon.Create(vanta::kStyleVisible, memberRects_[slot], this, kMemberFirstId + static_cast<int32_t>(slot));
            icon.SetSkin(kFieldFrame);
            icon.SetDragEnabled(0);
            // Shown once the formation puts an item in the slot; until then Draw paints the slot
            // by itself.
            icon.ShowWindow(0);
            pp_ui::AddTip(this, memberRects_[slot], kMemberFirstId + static_cast<int32_t>(slot));
        }
        vanta::CPicBox& leader = leaders_[static_cast<size_t>(u)];
        leader.Create(vanta::kStyleVisible, FieldBox(u"IMG_LEADER", unitShift, 0), this, kFieldPlainId);
        leader.SetImage(kFieldLeaderImage);
    }
    const int32_t addy = FieldCode(u"ITEM_ICON", u"addy", 36);
    for (int32_t n = 0; n < 3; ++n) {
        CStoryFieldIcon& reward = rewards_[static_cast<size_t>(n)];
        reward.Create(vanta::kStyleVisible, FieldBox(u"ITEM_ICON", 0, n * addy), this, kFieldRewardId);
        reward.SetSkin(kFieldFrame);
        reward.SetDragEnabled(0);
        pp_ui::MakeStatic(rewardLabels_[static_cast<size_t>(n)], this, FieldBox(u"STC_ITEM", -4, n * addy - 4), 0,
                          kStoryFieldCondColour, u"", kFieldPlainId);
    }
    // Everything Update compares against starts from a known state before a category is selected,
    // since SelectCategory already sets some of it.
    lastSelection_ = lastListBar_ = lastStoryBar_ = 0;
    menuOpen_ = false;
    field_ = nullptr;
    wheel_ = 0;
    category_ = -1;
    // The first category: the pending field's, the one the server gave, or the kind's lowest.
    StoryFieldEntryState& entry = Entry();
    if (entry.pendingFieldId >= 0) {
        if (const StoryCaptureRecord* pending = CStoryFieldContainer::Instance().Find(entry.pendingFieldId)) {
            // The pending field's kind replaces the entry's, because the category name is looked
            // up by kind and category together.
            entry.kind = pending->kind;
            SelectCategory(pending->group);
        } else {
            // A pending field without a record leaves an empty window with both action buttons
            // off.
            ResetShown();
        }
    } else if (entry.category >= 0) {
        SelectCategory(entry.category);
    } else if (const std::vector<StoryFieldCategory> all = StoryFieldCategories(entry.kind); !all.empty()) {
        SelectCategory(all.front().category);
    } else {
        ResetShown();
    }
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// Refills the list and shows its first field. The rows are in the order of StoryFieldsListed, and
// ShowSelectedField uses the row number as an index into a fresh call of it, so neither may sort
// or filter on its own.
void CStoryFieldWnd::SelectCategory(int32_t category) {
    category_ = category;
    StoryFieldEntryState& entry = Entry();
    // The formation was made for the field shown until now and does not carry over.
    entry.ResetFormation();
    list.ResetContent();
    const StoryGroupName* name = CStoryFieldContainer::Instance().FindGroupName(entry.kind, category);
    categoryLabel_.SetText(name != nullptr ? name->name.c_str() : u"");
    const std::vector<const StoryCaptureRecord*> fields = StoryFieldsListed(entry.kind, category, entry.pendingFieldId);
    if (name == nullptr || fields.empty()) {
        listBar.SetRange(0, 0);
        listBar.ShowWindow(0);
        // Called even with nothing to list, since it begins by clearing the texts and pictures of
        // the former field.
        ShowSelectedField();
        return;
    }
    for (const StoryCaptureRecord* field : fields) {
        // Fields that are not open are listed in grey and can be selected and read;
        // ShowSelectedField then keeps the OK button off.
        list.AddString(field->text4.c_str(), entry.IsFieldOpen(field->id) ? kStoryFieldOpenColour : kStoryFieldClosedColour);
    }
    list.SetCurSel(0);
    // Matches the selection just set, so Update does not take it for a choice of the player.
    lastSelection_ = 0;
    listBar.page = kListPage;
    listBar.SetRange(0, list.GetCount());
    // The bar is hidden while all rows fit on one page.
    listBar.ShowWindow(list.GetCount() > kListPage ? 1 : 0);
    ShowSelectedField();
}

// Brings the detail half to its empty state: no field, no pictures, hidden icons and both action
// buttons off. ShowSelectedField builds on this and turns on only what the field has, so a control
// added there must be cleared here, or it keeps the last field's content.
void CStoryFieldWnd::ResetShown() {
    field_ = nullptr;
    for (vanta::CStatic& s : statics_) s.SetText(u"");
    story_.SetText(u"");
    story_.SetTopLine(0);
    storyBar.SetRange(0, 0);
    storyBar.SetPos(0);
    storyBar.ShowWindow(0);
    // Kept equal to the bar's new position, so Update sees no movement to apply.
    lastStoryBar_ = 0;
    ReleasePictures();
    for (CStoryFieldIcon& icon : members_) {
        icon.SetItem(-1, nullptr, 0);
        icon.ShowWindow(0);
    }
    for (size_t n = 0; n < rewards_.size(); ++n) {
        rewards_[n].SetItem(-1, nullptr, 0);
        rewards_[n].ShowWindow(0);
        rewardLabels_[n].SetText(u"");
    }
    for (vanta::CPicBox& leader : leaders_) leader.ShowWindow(0);
    okButton.EnableWindow(0);
    unitButton.EnableWindow(0);
}

// Rebuilds the details from the selected row and the entry's formation. It serves selection
// changes, refreshes from outside and the return from the unit setting window, and may be called
// again at no cost but reloading the pictures.
void CStoryFieldWnd::ShowSelectedField() {
    if (!IsCreated()) return;
    ResetShown();
    StoryFieldEntryState& entry = Entry();
    const std::vector<const StoryCaptureRecord*> fields = StoryFieldsListed(entry.kind, category_, entry.pendingFieldId);
    const int32_t sel = list.GetCurSel();
    // No selection, or a row the current listing no longer has, leaves the window in its reset
    // state.
    if (sel < 0 || sel >= static_cast<int32_t>(fields.size())) return;
    field_ = fields[static_cast<size_t>(sel)];
    const bool open = entry.IsFieldOpen(field_->id);
    okButton.EnableWindow(open ? 1 : 0);
    const std::array<StoryFieldLine, 10> lines = StoryFieldDetailLines(*field_);
    for (size_t n = 0; n < lines.size(); ++n) {
        statics_[n].SetText(lines[n].text.c_str());
        statics_[n].textColour = lines[n].colour;
    }
    story_.SetText(StoryFieldBreaks(field_->text75).c_str());
    // The line counts depend on the text just set, so the bar is adjusted after it; a page of at
    // least 1 covers a box that has no visible line.
    storyBar.page = std::max(story_.visibleLines, 1);
    storyBar.SetRange(0, story_.totalLines);
    storyBar.ShowWindow(story_.totalLines > story_.visibleLines ? 1 : 0);
    LoadStoryPicture();
    LoadFacePictures();
    size_t next = 0;
    for (int32_t n = 0; n < 3; ++n) {
        const int32_t id = StoryFieldRewardId(*field_, n);
        const ItemMasterRecord* item = id > 0 ? pp_ui::KnownItem(id) : nullptr;
        // Unknown items are skipped and the next one takes the place: if the first of three ids is
        // 0, the other two fill places 0 and 1.
        if (item == nullptr) continue;
        rewards_[next].SetItem(0, item, 0);
        rewards_[next].ShowWindow(1);
        rewardLabels_[next].SetText(item->name.c_str());
        ++next;
    }
    bool editable = false;
    CItemManager& items = CItemManager::Instance();
    for (int32_t u = 0; u < 3; ++u) {
        const StoryUnitBase* unit = FieldUnit(field_, u);
        if (unit != nullptr) leaders_[static_cast<size_t>(u)].ShowWindow(1);
        for (int32_t m = 0; m < 3; ++m) {
            // One member with a nonzero c value in any of the three units is enough to make the
            // formation editable.
            if (unit != nullptr && unit->c[m] != 0) editable = true;
            const size_t slot = static_cast<size_t>(3 * u + m);
            CStoryFieldIcon& icon = members_[slot];
            // The same test as in Draw, so a slot keeps its frame whether an item lies in it or
            // not.
            icon.SetSkin(unit != nullptr && unit->d[m] != 0 ? kFieldFrameMarked : kFieldFrame);
            const int32_t serial = entry.formation[slot];
            // The formation holds item serials. An empty slot, or a serial the item manager does
            // not find, leaves the icon hidden as ResetShown left it.
            const ItemRecord* item = serial > 0 ? items.FindItem(serial) : nullptr;
            if (item == nullptr) continue;
            icon.SetItemId(serial, static_cast<int32_t>(item->ItemId), 0);
            icon.ShowWindow(1);
        }
    }
    // An editable formation is still locked while the field is not open.
    unitButton.EnableWindow(editable && open ? 1 : 0);
}

void CStoryFieldWnd::LoadStoryPicture() {
    storyPicture_.Clear();
    if (field_ == nullptr) return;
    char name[32];
    // Pads to seven digits: 42 gives 0000042_sf.png. The longest int32 takes 11 characters, so the
    // buffer has room to spare.
    std::snprintf(name, sizeof name, "%07d_sf.png", field_->value74);
    storyPicture_.Load(kFieldStoryArchive, name, kStoryPictureColourKey);
}

// Loads the cast faces and the member pictures of the shown field, after clearing both sets so
// that a picture of the former field cannot remain.
void CStoryFieldWnd::LoadFacePictures() {
    for (StoryArchivePicture& p : faces_) p.Clear();
    for (StoryArchivePicture& p : memberPictures_) p.Clear();
    if (field_ == nullptr) return;
    char name[32];
    size_t next = 0;
    for (int32_t k = 0; k < 8; ++k) {
        if (field_->slotValues[k] <= 0) continue;
        std::snprintf(name, sizeof name, "%04d_01.png", field_->slotValues[k]);
        // The place advances only after a successful load, so a missing file leaves no gap in the
        // row of faces.
        if (faces_[next].Load(kFieldFaceArchive, name, kStoryPictureColourKey)) ++next;
    }
    for (int32_t u = 0; u < 3; ++u) {
        const StoryUnitBase* unit = FieldUnit(field_, u);
        if (unit == nullptr) continue;
        for (int32_t m = 0; m < 3; ++m) {
            // Members with a c value of 2 get a bare frame in Draw, so no picture is loaded for
            // them.
            if (unit->b[m] <= 0 || unit->c[m] == 2) continue;
            std::snprintf(name, sizeof name, "%dp.tga", unit->b[m]);
            // Unlike the faces, these keep their place: the index is the slot number that
            // memberRects_ and members_ also use.
            memberPictures_[static_cast<size_t>(3 * u + m)].Load(kFieldMemberPack, name);
        }
    }
}

// Leaves field_ alone, so that ReloadPictures can load the same pictures after a device loss.
void CStoryFieldWnd::ReleasePictures() {
    storyPicture_.Clear();
    for (StoryArchivePicture& p : faces_) p.Clear();
    for (StoryArchivePicture& p : memberPictures_) p.Clear();
}

void CStoryFieldWnd::ReloadPictures() {
    LoadStoryPicture();
    LoadFacePictures();
}

// Opens the category menu, or closes it when it is open. The callers check for a formation first,
// because picking a category drops it.
void CStoryFieldWnd::ToggleCategoryMenu() {
    if (menuOpen_) {
        // With the flag already down, a cancel message that arrives from here on is not remembered
        // as a cancel at the label.
        menuOpen_ = false;
        categoryLabel_.SetFocus();
        ClosePopupMenus();
        FreeCategoryMenu();
        return;
    }
    menuOpen_ = true;
    FreeCategoryMenu();
    StoryFieldEntryState& entry = Entry();
    std::vector<StoryFieldCategory> categories;
    // The whole set of categories is offered only when the server fixed neither a category nor a
    // field; otherwise the menu holds just the one shown.
    if (entry.category < 0 && entry.pendingFieldId < 0) {
        categories = StoryFieldCategories(entry.kind);
    } else if (const StoryGroupName* name = CStoryFieldContainer::Instance().FindGroupName(entry.kind, category_)) {
        categories.push_back({category_, name->name});
    }
    if (categories.empty()) return;
    // The menu items point into these strings, so all texts are in place before the first pointer
    // is taken and must stay untouched while the menu is up.
    menuTexts_.reserve(categories.size());
    for (const StoryFieldCategory& c : categories) menuTexts_.push_back(c.name);
    for (size_t n = 0; n < categories.size(); ++n) {
        // The id is the category plus one, so category 0 answers with 1; OnMessage takes the one
        // off again.
        menu_.push_back(PopupMenuItem{menuTexts_[n].c_str(), kMenuItemColour, categories[n].category + 1});
    }
    // The menu gets a bare pointer without a count, so an empty item marks its end.
    menu_.push_back(PopupMenuItem{});
    const Rect abs = GetAbsRect();
    ShowPopupMenuWithTarget(abs.left + categoryLabel_.rect.left + 8, abs.top + categoryLabel_.rect.bottom + 8, menu_.data(),
                            this, &categoryButton, kCategoryMenuId, kFieldMenuFont);
}

// Both go together, since items left behind would point at freed texts.
void CStoryFieldWnd::FreeCategoryMenu() {
    menu_.clear();
    menuTexts_.clear();
}

// Warns that the formation will be lost. Confirming sends the given answer id to OnMessage, which
// carries out the change; cancelling sends kFieldCancelAnswer.
void CStoryFieldWnd::AskChange(int32_t answer) {
    ShowMsgBox2(nullptr, LookupTextF("GAME_STORYFIELDWND_CHANGE_TITLE").c_str(),
                LookupTextF("GAME_STORYFIELDWND_CHANGE_WARNING").c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_,
                answer);
}

// Closing by the player goes through this question; the window is destroyed only when the answer
// comes back to OnMessage.
void CStoryFieldWnd::AskClose() {
    ShowMsgBox(LookupTextF("GAME_STORYFIELDWND_CLOSEBOX_TITLE").c_str(), LookupTextF("GAME_STORYFIELDWND_CLOSEBOX").c_str(),
               true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kCloseAnswer);
}

// Two pixels taller than the label at the top and the bottom. Mouse presses, the cancel test and
// the drawn box all use this rectangle, so what looks clickable is clickable.
Rect CStoryFieldWnd::CategoryHitRect() const {
    const Rect& r = categoryLabel_.rect;
    return Rect{r.left, r.top - 2, r.right, r.bottom + 2};
}

int32_t CStoryFieldWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // The point is local to the window, like the label's rectangle.
    const bool cancelledAtLabel = std::exchange(menuCancelledAtLabel_, false);
    if (message == platform::WM_LBUTTONDOWN) {
        if (!CategoryHitRect().Contains(vanta::Point{x, y})) {
            // A press anywhere else in the window counts as the end of the menu.
            menuOpen_ = false;
            categoryLabel_.SetFocus();
        } else if (menuOpen_ || cancelledAtLabel) {
            // The press that should close the menu may already have cancelled it, so menuOpen_
            // alone is not enough; without the remembered cancel, the same press would open it
            // again.
            menuOpen_ = false;
            categoryLabel_.SetFocus();
            ClosePopupMenus();
        } else if (Entry().HasFormation()) {
            AskChange(kCategoryAnswer);
        } else {
            ToggleCategoryMenu();
        }
    }
    CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
    return 1;
}

int32_t CStoryFieldWnd::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    // Movement is only collected here, with the last point; Update turns it into scrolling.
    wheel_ += delta;
    wheelAt_ = vanta::Point{x, y};
    return CCtrlDialog::OnMouseWheel(keys, delta, x, y);
}

int32_t CStoryFieldWnd::Update() {
    // The remembered cancel is good for a press that comes before this point; a later press on the
    // label opens the menu normally.
    menuCancelledAtLabel_ = false;
    if (IsCreated() && IsVisible() && GetActiveWindow() == this) {
        // Whole notches are taken and the rest stays for later: a sum of 300 gives 2 notches and
        // leaves 60. Only the sign decides the step below.
        const int32_t notches = wheel_ / kFieldWheelStep;
        wheel_ -= notches * kFieldWheelStep;
        // When the focused list has scrolled by itself, the bar follows the list; without this,
        // the comparison further down would let the bar win and pull the list back.
        if (GetFocus() == &list && listBar.position != list.top) {
            listBar.SetPos(list.top);
        } else if (notches != 0) {
            const int32_t step = notches > 0 ? -1 : 1;
            const Rect abs = GetAbsRect();
            // The wheel point is absolute, the rectangles are local to the window.
            const vanta::Point at{wheelAt_.x - abs.left, wheelAt_.y - abs.top};
            if (listFrame_.Contains(at)) {
                listBar.Scroll(step);
                // The list takes the bar's position after the scroll, so it follows whatever the
                // bar allowed at its ends.
                list.top = listBar.position;
            } else if (story_.rect.Contains(at)) {
                storyBar.Scroll(step);
                story_.SetTopLine(storyBar.position);
            }
        }
        // Catches every other movement of the bar, such as dragging, by comparing with the
        // position handled last.
        if (listBar.position != lastListBar_) {
            lastListBar_ = listBar.position;
            list.top = listBar.position;
        }
        if (storyBar.position != lastStoryBar_) {
            lastStoryBar_ = storyBar.position;
            story_.SetTopLine(storyBar.position);
        }
        if (list.GetCurSel() != lastSelection_) {
            if (Entry().HasFormation()) {
                // lastSelection_ keeps the old row until the answer, so that a cancel can go back
                // to it. While the question is the active window, the test at the top keeps it
                // from being asked again.
                AskChange(kChangeAnswer);
            } else {
                lastSelection_ = list.GetCurSel();
                Entry().ResetFormation();
                ShowSelectedField();
            }
        }
    }
    return CCtrlDialog::Update();
}

int32_t CStoryFieldWnd::OnCommand(int32_t id) {
    if (id == kCategoryButtonId) {
        if (Entry().HasFormation()) {
            // The button follows the same rule as a press on the label.
            AskChange(kCategoryAnswer);
        } else {
            ToggleCategoryMenu();
        }
    } else if (id == kUnitButtonId && field_ != nullptr) {
        // The unit setting window edits the formation; this window waits.
        OpenStoryFieldUnitSetting(*this, *field_, kFieldUnitOwner);
    }
    return 0;
}

void CStoryFieldWnd::OnOK() {
    if (field_ == nullptr) return;
    // The window waits for the server's answer only once the choice went out.
    if (SendStoryFieldSelect(field_->id) < 0) return;
    Entry().chosenFieldId = field_->id;
    EnableWindow(0);
}

void CStoryFieldWnd::OnCancel() { AskClose(); }

int32_t CStoryFieldWnd::OnButtonIcon(int32_t icon) {
    // Handled before the base class, so the icon leads to the question instead of closing at once.
    if (icon == kCloseIcon) {
        AskClose();
        return 1;
    }
    return CCtrlDialog::OnButtonIcon(icon);
}

// Handles two kinds of command, told apart by lParam: message box answers and the category menu.
// Anything else goes to the base class.
int32_t CStoryFieldWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message != platform::WM_COMMAND) return CCtrlDialog::OnMessage(message, wParam, lParam, result);
    // Goes through the signed type so that a cancel, sent as all bits set, reads as -1.
    const auto command = static_cast<int32_t>(static_cast<int64_t>(wParam));
    if (lParam == kFieldMsgBoxId) {
        if (command == kFieldCancelAnswer) {
            // Puts the list back on the row whose field is still shown. For the other questions
            // the selection has not moved, so nothing changes.
            list.SetCurSel(lastSelection_);
        } else if (command == kCloseAnswer) {
            // Sent only on a close the player confirmed; CloseStoryFieldWnd destroys the window
            // without it.
            SendStoryVisitorList(-1, nullptr, 0);
            Destroy();
        } else if (command == kChangeAnswer) {
            // Accepts the new row as handled, otherwise the next Update would see the change
            // again.
            lastSelection_ = list.GetCurSel();
            Entry().ResetFormation();
            ShowSelectedField();
        } else if (command == kCategoryAnswer) {
            // The formation is still kept here. It goes when a category is picked, so backing out
            // of the menu loses nothing.
            ToggleCategoryMenu();
        } else {
            return CCtrlDialog::OnMessage(message, wParam, lParam, result);
        }
        return 1;
    }
    if (lParam == kCategoryMenuId) {
        // Undoes the offset given in ToggleCategoryMenu; -1 is the cancel and picks nothing.
        if (command != -1) SelectCategory(command - 1);
        if (command == -1 && menuOpen_) {
            const Rect abs = GetAbsRect();
            const vanta::Point cursor = vanta::GetCursorClientPos();
            // Remembers a cancel with the cursor on the label for OnMouse, after turning the
            // cursor point into window coordinates.
            menuCancelledAtLabel_ = CategoryHitRect().Contains(vanta::Point{cursor.x - abs.left, cursor.y - abs.top});
        }
        menuOpen_ = false;
        categoryLabel_.SetFocus();
        ClosePopupMenus();
        // Freed last, when the menu no longer needs the texts; the message still goes on to the
        // base class.
        FreeCategoryMenu();
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CStoryFieldWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key >= kFaceTipFirst && key < kFaceTipFirst + 8) {
        const int32_t k = key - kFaceTipFirst;
        if (field_ != nullptr && field_->slotValues[k] > 0 && !field_->slotTexts[k].empty()) {
            tip_ = field_->slotTexts[k].substr(0, 255);
            return pp_ui::AnswerTip(request, tip_) ? 1 : 0;
        }
        return CCtrlDialog::GetToolTip(key, request, extra);
    }
    if (key >= kMemberFirstId && key < kMemberFirstId + 9) {
        // Slots count through the units: slot 5 is member 2 of unit 1.
        const int32_t slot = key - kMemberFirstId, m = slot % 3;
        const StoryUnitBase* unit = FieldUnit(field_, slot / 3);
        // An empty or frame-only slot counts as handled but gets no text, so the base class is not
        // asked.
        if (unit == nullptr || unit->a[m] <= 0 || unit->c[m] == 2) return 1;
        const CombatNpcRecord* npc = CCombatNPCContainer::Instance().Find(unit->a[m]);
        if (npc == nullptr) return 1;
        // Held in a member, so the text is still there after the function returns.
        tip_ = npc->name.substr(0, 255);
        pp_ui::AnswerTip(request, tip_);
        return 1;
    }
    return CCtrlDialog::GetToolTip(key, request, extra);
}

void CStoryFieldWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    const Rect label = CategoryHitRect();
    // This call takes absolute coordinates, while the pp_ui helpers get the window and local
    // rectangles.
    vanta::DrawBevelRect(FieldShift(label, abs.left, abs.top), 1.0f, kFieldBevelFill, 0xFFFFFFFF, 0xFFFFFFFF, 0);
    pp_ui::DrawFrame(*this, story_.rect, 2);
    pp_ui::DrawFrame(*this, Rect{listFrame_.left - 4, listFrame_.top - 4, listFrame_.right + 4, listFrame_.bottom + 4}, 2);
    if (field_ == nullptr) return;
    // The frames, lines and tags go under the pictures and the member slots.
    for (int32_t n = 0; n < 5; ++n) pp_ui::DrawFrame(*this, FieldBox(FieldPart(u"FRAME", n).c_str()), 1);
    for (int32_t n = 0; n < 2; ++n) pp_ui::DrawSprite(*this, kFieldLine, FieldBox(FieldPart(u"LINE", n).c_str()));
    const Rect under = FieldBox(u"TAG_IMG");
    for (int32_t n = 0; n < 5; ++n) {
        const Rect tag = FieldBox(FieldPart(u"TAG_IMG", n).c_str());
        pp_ui::DrawSprite(*this, kFieldTagFirst + n, tag);
        // TAG_IMG gives the place relative to a tag's top: a top of 12 under a tag at 100 is drawn
        // at 112.
        pp_ui::DrawSprite(*this, kFieldTagUnder, FieldShift(under, 0, tag.top));
    }
    DrawStoryPictureCut(*this, storyPicture_, storyBox_);
    for (size_t k = 0; k < faces_.size(); ++k) DrawStoryPicture(*this, faces_[k], faceRects_[k]);
    for (int32_t u = 0; u < 3; ++u) {
        const StoryUnitBase* unit = FieldUnit(field_, u);
        for (int32_t m = 0; m < 3; ++m) {
            const size_t slot = static_cast<size_t>(3 * u + m);
            const Rect& box = memberRects_[slot];
            const int32_t frame = unit != nullptr && unit->d[m] != 0 ? kFieldFrameMarked : kFieldFrame;
            // The first case that fits decides: a frame alone for c value 2, the empty frame
            // without a picture, or frame and picture while the icon is hidden. A visible icon
            // shows its own item, so nothing is painted for it.
            if (unit != nullptr && unit->c[m] == 2) {
                pp_ui::DrawSprite(*this, frame, box);
            } else if (!memberPictures_[slot].Loaded()) {
                pp_ui::DrawSprite(*this, kFieldFrameEmpty, box);
            } else if (!members_[slot].IsVisible()) {
                pp_ui::DrawSprite(*this, frame, box);
                DrawFieldPictureCentred(*this, memberPictures_[slot], box);
            }
        }
    }
}

// Releases what the window holds outside its controls. The window object is static and is used
// again, so anything left here would still be there at the next opening.
void CStoryFieldWnd::OnClose() {
    if (menuOpen_) ClosePopupMenus();
    menuOpen_ = false;
    FreeCategoryMenu();
    ReleasePictures();
    Entry().ClearOpenFields();
    field_ = nullptr;
    // Removes the tips that OnCreate added for faces and members, which would otherwise stay
    // registered for a closed window. At shutdown the desktop or its tooltip may already be
    // missing.
    if (GetDesktop() && GetDesktop()->ToolTip()) GetDesktop()->ToolTip()->DelAllTools(this);
    CCtrlDialog::OnClose();
}

std::u16string CStoryFieldWnd::StaticText(int32_t n) const { return StoryStaticText(statics_[static_cast<size_t>(n)]); }

uint32_t CStoryFieldWnd::StaticColour(int32_t n) const { return statics_[static_cast<size_t>(n)].textColour; }

std::u16string CStoryFieldWnd::CategoryText() const { return StoryStaticText(categoryLabel_); }

std::u16string CStoryFieldWnd::StoryText() const { return StoryStaticText(story_); }

// The index is the place on screen, not the record's column, because rewards are packed; a hidden
// place gives 0.
int32_t CStoryFieldWnd::RewardItemId(int32_t n) const {
    const CStoryFieldIcon& icon = rewards_[static_cast<size_t>(n)];
    return icon.IsVisible() && icon.master != nullptr ? icon.master->id : 0;
}

std::u16string CStoryFieldWnd::RewardText(int32_t n) const { return StoryStaticText(rewardLabels_[static_cast<size_t>(n)]); }

int32_t CStoryFieldWnd::MemberSerial(int32_t slot) const {
    const CStoryFieldIcon& icon = members_[static_cast<size_t>(slot)];
    // A hidden icon counts as an empty slot, whatever serial it still holds.
    return icon.IsVisible() ? icon.serial : 0;
}

int32_t CStoryFieldWnd::LoadedFaces() const {
    return static_cast<int32_t>(std::count_if(faces_.begin(), faces_.end(), [](const StoryArchivePicture& p) { return p.Loaded(); }));
}

// ---- the handlers' side -----------------------------------------------------------

bool IsStoryFieldWndOpen() { return CStoryFieldWnd::Instance().IsCreated() != 0; }

void OpenStoryFieldWnd() {
    CStoryFieldWnd& w = CStoryFieldWnd::Instance();
    // There is one window object, so a second request brings the open window forward and keeps its
    // selection.
    if (w.IsCreated()) {
        w.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    LayoutBox base = pp_ui::BaseBox(kFieldLayout);
    // Without a usable size in the layout, the window still opens at 600 by 400.
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, 600, 400};
    if (!w.Create(LookupTextF("GAME_STORYFIELDWND_TITLE").c_str(), kFieldStyle, Rect{0, 0, base.cx, base.cy}, desktop,
                  CStoryFieldWnd::kWindowId)) {
        return;
    }
    // Created at the origin with its size alone, so it is centred afterwards.
    w.CenterWindow();
}

void CloseStoryFieldWnd() {
    if (IsStoryFieldWndOpen()) CStoryFieldWnd::Instance().Destroy();
}

void RefreshStoryFieldWnd() {
    // The selected row stays; the texts, pictures and buttons are built again from the current
    // entry state.
    if (IsStoryFieldWndOpen()) CStoryFieldWnd::Instance().ShowSelectedField();
}

void GiveStoryFieldWndBack() {
    // The unit setting window and the visitor list keep it disabled while
    // they are open.
    if (!IsStoryFieldWndOpen() || IsUnitSettingWndOpen() || IsStoryVisitorListWndOpen()) return;
    // Ends the wait that OnOK began when it disabled the window.
    CStoryFieldWnd::Instance().EnableWindow(1);
}
