/*
 * Lets the player browse the captures of one side by category, shows the selected one in detail
 * and confirms it in the way the team's captureMode asks for. SelectCategory fills the list and
 * rows_ in the same order, so a list index is also an index into rows_. Update polls the list, its
 * bar and the story bar each time it runs, and a changed selection leads to Refresh, which
 * rebuilds the whole panel from the selected row. The window is a single object reused for each
 * opening, so OnCreate resets its state and OnClose gives up textures and tooltips.
 */
#include "windows/minigame/another_capture.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "platform/window/messages.h"
#include "services/input_snapshot.h"
#include "session/game_send.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/texture_draw.h"
#include "ui/toolkit/tooltip.h"
#include "windows/minigame/another_world.h"
#include "windows/minigame/capture_talk_log.h"
#include "windows/war/ancient_arch_state.h"

using vanta::Rect;

namespace {

constexpr uint32_t kCaptureWndStyle = 0x10C00000;
constexpr uint32_t kCaptureButtonStyle = 0x30000000;
constexpr int32_t kCaptureOkId = 1;
constexpr int32_t kCaptureCancelId = 2;
constexpr int32_t kCaptureListBarId = 17;
constexpr int32_t kCaptureStoryBarId = 18;
constexpr int32_t kCaptureRewardId = 5402;
constexpr int32_t kCaptureListPage = 7;
constexpr int32_t kCaptureSkin = 97;
constexpr int32_t kCaptureStoryPack = 13;
constexpr int32_t kCaptureFacePack = 15;
constexpr int32_t kCaptureClosedCode = 20;
constexpr int32_t kCaptureDateCode = 10;
constexpr size_t kCaptureTipChars = 255;
constexpr int32_t kCaptureWorldSide = 1;

WindowParamId CaptureWndLayout() { return WindowParamDoc::FindWindowId(u"UI_ANOTHERCAPTURE_WND"); }

Rect CaptureWndPart(const char16_t* part, int32_t dx = 0, int32_t dy = 0) {
    Rect r{};
    GetLayoutRect(&r, CaptureWndLayout(), part);
    return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The fallback covers a layout without this value; callers pass the part's own width or height,
// which places repeated parts edge to edge.
int32_t CaptureWndInt(const char16_t* path, int32_t fallback) {
    int32_t value = 0;
    return GetWindowParamInt(&value, CaptureWndLayout(), path) ? value : fallback;
}

Rect CaptureWndMoved(const Rect& r, int32_t dx, int32_t dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

void CaptureWndStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, const std::u16string& text,
                      int32_t id, uint32_t colour) {
    s.Create(vanta::kStyleVisible, text.c_str(), r, parent, id);
    s.SetFont(vanta::GetTexFont(1));
    s.textColour = colour;
    s.textFormat = 0;
}

// The first three images go to SetImages in the given order, the fourth is the focus image and the
// fifth the disabled one. Keep that order in the callers, where the ids do not simply count up.
void CaptureWndButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id,
                      std::array<int32_t, 5> images) {
    b.Create(kCaptureButtonStyle, r, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

// The key is passed as an argument to "%s" and not as the format itself, so its characters are
// never read as format specifiers.
std::u16string CaptureWndNumber(const char* key, int64_t number) {
    return FillTextArguments(LookupTextF("%s", key), {TextArgument::Number(number)});
}

std::u16string CaptureWndNumbers(const char* key, int64_t first, int64_t second) {
    return FillTextArguments(LookupTextF("%s", key), {TextArgument::Number(first), TextArgument::Number(second)});
}

// The item of an id the item table knows; null for the others (the table
// answers unknown ids with its default row).
const ItemMasterRecord* CaptureKnownItem(int32_t itemId) {
    if (itemId <= 0) return nullptr;
    const ItemMasterRecord* item = CItemContainer::Instance().Find(itemId);
    return item != &CItemContainer::DefaultRecord() ? item : nullptr;
}

std::u16string CaptureItemName(int32_t itemId) {
    const ItemMasterRecord* item = CaptureKnownItem(itemId);
    return item != nullptr ? item->name : std::u16string();
}

// A file that does not open gives null, which the window stores as having no picture in that
// place.
std::unique_ptr<CTextureFile> CaptureTexture(int32_t pack, const char* name) {
    auto texture = std::make_unique<CTextureFile>();
    if (!texture->OpenFromPack(pack, name)) return nullptr;
    return texture;
}

void DrawCaptureTexture(const CTextureFile* texture, const Rect& r) {
    vanta::DrawTextureFileStretched(texture, r, 1.0f);
}

void DrawCaptureSprite(int32_t sprite, const Rect& r) {
    vanta::ImageRecord img{};
    if (vanta::LookupUiSpriteImage(sprite, &img) == 0 || !img.texture) return;
    vanta::DrawImageStretched(img, r.left, r.top, r.right, r.bottom, 1.0f, 0xFFFFFFFF);
}

void DrawCaptureFrame(vanta::CCtrlBase* owner, int32_t set, const Rect& r) {
    if (vanta::FrameImageSet* frames = vanta::GetFrameImageSet(set))
        vanta::DrawFrameImages(owner, r.left, r.top, r.right, r.bottom, *frames, 0xFFFFFFFF, false, 0);
}

bool CaptureOpen(int32_t captureId) { return GetAArchCaptureSelection().IsCaptureOpen(captureId); }

// Left and top edges count as inside, right and bottom do not, so two rectangles that touch never
// both claim a point.
bool CaptureInside(const Rect& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

// Builds the condition lines for statics 2 to 6; statics 0 and 1 hold the name and time. Lines are
// packed upwards, so a condition that does not apply leaves no gap except where static 3 is
// skipped. With all five present they take 2, 3, 4, 5 and 6.
std::vector<AnotherCaptureLine> AnotherCaptureConditions(const CaptureRecord& row) {
    const int32_t minLevel = row.values8[0], maxLevel = row.values8[1], transform = row.values8[2];
    const int32_t month = row.values8[3], day = row.values8[4], netCafe = row.values8[5];
    std::vector<AnotherCaptureLine> lines;
    int32_t slot = 2;
    if (minLevel >= 1) lines.push_back({slot++, CaptureWndNumber("GAME_ANOTHERCAPTUREWND_STC_LV_MIN", minLevel), 'R'});
    if (maxLevel >= 1) lines.push_back({slot++, CaptureWndNumber("GAME_ANOTHERCAPTUREWND_STC_LV_MAX", maxLevel), 'R'});
    // Zero is a real value for the transform and the month, so these test for 0 or more, while a
    // level limit of 0 means that there is no limit.
    if (transform >= 0) lines.push_back({slot++, LookupTextF("GAME_ANOTHERCAPTUREWND_STC_TRANS%d", transform), 'R'});
    // The date and net-cafe lines never take static 3.
    const auto skipThree = [](int32_t s) { return s == 3 ? 4 : s; };
    if (month >= 0) {
        // The moved slot is stored back so that the net-cafe line follows it. With only a minimum
        // level, a date and a net cafe, the lines take 2, 4 and 5.
        slot = skipThree(slot);
        lines.push_back({slot++, CaptureWndNumbers("GAME_ANOTHERCAPTUREWND_STC_DATE", month, day), kCaptureDateCode});
    }
    if (netCafe > 0) lines.push_back({skipThree(slot), LookupTextF("GAME_ANOTHERCAPTUREWND_STC_NETCAFE"), kCaptureDateCode});
    return lines;
}

// Points win over an item. With points the first text is the point cost and the second the item's
// name, empty if there is none; with an item alone its name moves up to the first text, and with
// neither the first text says that nothing is used.
std::array<std::u16string, 2> AnotherCaptureCost(const CaptureRecord& row) {
    const int32_t points = row.values8[6], item = row.values8[7];
    if (points > 0) return {CaptureWndNumber("GAME_ANOTHERCAPTUREWND_STC_NEEDPOINT", points), CaptureItemName(item)};
    if (item <= 0) return {LookupTextF("GAME_ANOTHERCAPTUREWND_STC_NOUSE"), u""};
    return {CaptureItemName(item), u""};
}

std::vector<const CaptureRecord*> AnotherCaptureRows(int32_t categoryId) {
    std::vector<const CaptureRecord*> rows;
    for (const auto& [index, row] : CCaptureContainer::Instance().SelectEntries(categoryId, kCaptureWorldSide)) {
        // The pointers come from Find and not from the selection being walked, so they do not
        // depend on how long that selection lives. SelectCurrent relies on this too, since it
        // looks up its row by address.
        if (const CaptureRecord* stored = CCaptureContainer::Instance().Find(row.id)) rows.push_back(stored);
    }
    return rows;
}

CAnotherCaptureWnd& CAnotherCaptureWnd::Instance() {
    static CAnotherCaptureWnd window;
    return window;
}

int32_t CAnotherCaptureWnd::OnCreate() {
    const uint32_t labelColour = GetTextColor('S');
    for (size_t k = 0; k < tabParts_.size(); ++k) {
        char16_t part[16];
        const std::string name = "TAG_IMG" + std::to_string(k);
        std::copy(name.begin(), name.end() + 1, part);
        tabParts_[k] = CaptureWndPart(part);
        const std::string frame = "FRAME" + std::to_string(k);
        std::copy(frame.begin(), frame.end() + 1, part);
        frames_[k] = CaptureWndPart(part);
    }
    tabDecoration_ = CaptureWndPart(u"TAG_IMG");
    static constexpr const char16_t* kTabLabels[3] = {u"TAG_STR0", u"TAG_STR1", u"TAG_STR2"};
    for (size_t k = 0; k < tabLabels_.size(); ++k) {
        CaptureWndStatic(tabLabels_[k], this, CaptureWndPart(kTabLabels[k], -4, -4),
                         LookupTextF("GAME_ANOTHERCAPTUREWND_TAG_STR%d", static_cast<int32_t>(k)), kAnotherCaptureWndId,
                         labelColour);
    }
    static constexpr const char16_t* kStatics[kAnotherCaptureStatics] = {
        u"STATIC0", u"STATIC1", u"STATIC2", u"STATIC3", u"STATIC4", u"STATIC5", u"STATIC6", u"STATIC7", u"STATIC8"};
    // The colour here is only a start: Refresh gives statics 2 to 6 the colour of each line it
    // puts there.
    for (size_t k = 0; k < statics_.size(); ++k)
        CaptureWndStatic(statics_[k], this, CaptureWndPart(kStatics[k]), u"", kAnotherCaptureWndId, GetTextColor('R'));
    CaptureWndButton(ok_, this, CaptureWndPart(u"BTN_OK"), kCaptureOkId, {3386, 3388, 3387, 3389, 3390});
    CaptureWndButton(cancel_, this, CaptureWndPart(u"BTN_CANCEL"), kCaptureCancelId, {3391, 3393, 3392, 3394, 3395});
    CaptureWndButton(replay_, this, CaptureWndPart(u"BTN_REPLAY"), kAnotherCaptureReplayId, {3810, 3812, 3811, 3813, 3814});
    CaptureWndButton(titleButton_, this, CaptureWndPart(u"BTN_TITLE"), kAnotherCaptureTitleId, {2003, 2006, 2004, 2005, -1});
    // OK has nothing to confirm in mode 2, where OnOK would only close the window.
    if (GetAnotherWorldTeam().captureMode == 2) ok_.ShowWindow(0);
    CaptureWndStatic(title_, this, CaptureWndPart(u"STC_TITLE"), u"", kAnotherCaptureWndId, GetTextColor(0));
    const Rect listPart = CaptureWndPart(u"LIST");
    // The frame may be wider than the list itself: its width is a separate layout value, and
    // without it the frame takes the list's width.
    listFrame_ = Rect{listPart.left, listPart.top, listPart.left + CaptureWndInt(u"LIST/CODE[@KEY='f_cx']", listPart.Width()),
                      listPart.bottom};
    list_.Create(kCaptureButtonStyle, listPart, this, kAnotherCaptureListId);
    list_.SetFont(vanta::GetTexFont(1));
    list_.textFormat = 0;
    // The list shows one page of seven rows, whatever the font's height.
    list_.SetWindowPos(0, listPart.left, listPart.top, listPart.Width(), kCaptureListPage * list_.GetItemHeight(),
                       vanta::kNoZOrder);
    // The height was changed after creation, so the visible rows are counted again. With items 14
    // high the list is now 98 high.
    list_.RecalcRows();
    listBar_.Create(vanta::kStyleVisible, CaptureWndPart(u"BAR_LIST"), this, kCaptureListBarId);
    listBar_.page = kCaptureListPage;
    listBar_.SetImages(kCaptureSkin);
    storyPart_ = CaptureWndPart(u"IMG_STORY");
    CaptureWndStatic(story_, this, CaptureWndPart(u"STC_STORY"), u"", kAnotherCaptureWndId, GetTextColor(0));
    story_.mode = 5;
    story_.SetMargins(2, 2);
    storyBar_.Create(vanta::kStyleVisible, CaptureWndPart(u"BAR_STORY"), this, kCaptureStoryBarId);
    storyBar_.page = kCaptureListPage;
    storyBar_.SetImages(kCaptureSkin);
    const Rect chara = CaptureWndPart(u"IMG_CHARA");
    const int32_t charaStep = CaptureWndInt(u"IMG_CHARA/CODE[@KEY='addx']", chara.Width());
    vanta::CToolTip* tips = GetDesktop() != nullptr ? GetDesktop()->ToolTip() : nullptr;
    for (size_t k = 0; k < charaParts_.size(); ++k) {
        charaParts_[k] = CaptureWndMoved(chara, charaStep * static_cast<int32_t>(k), 0);
        // The key encodes the picture's index, which GetToolTip subtracts again to find the name.
        // OnClose removes the same keys.
        if (tips != nullptr) tips->AddTool(this, nullptr, &charaParts_[k], kAnotherCaptureCharaTip + static_cast<int32_t>(k));
    }
    const Rect icon = CaptureWndPart(u"ITEM_ICON");
    const int32_t iconStep = CaptureWndInt(u"ITEM_ICON/CODE[@KEY='addy']", icon.Height());
    const Rect itemName = CaptureWndPart(u"STC_ITEM");
    for (size_t k = 0; k < rewards_.size(); ++k) {
        const int32_t dy = iconStep * static_cast<int32_t>(k);
        rewards_[k].Create(vanta::kStyleVisible, CaptureWndMoved(icon, 0, dy), this, kCaptureRewardId);
        rewards_[k].SetSkin(1082);
        rewards_[k].SetDragEnabled(0);
        CaptureWndStatic(rewardNames_[k], this, CaptureWndMoved(itemName, 0, dy), u"", kAnotherCaptureWndId, GetTextColor('R'));
    }
    // Values from the previous opening are still in the object. They are reset before a category
    // is chosen, because SelectCategory and Refresh set several of them anew.
    category_ = -1;
    selected_ = nullptr;
    rows_.clear();
    lastSelection_ = -1;
    lastTop_ = lastListBar_ = lastStoryBar_ = 0;
    popupOpen_ = false;
    const auto& categories = CCaptureContainer::Instance().Groups(kCaptureWorldSide);
    // The first category is only the default. SelectCurrent must come after it, since it replaces
    // the choice when the group already has a capture on this side and otherwise leaves it
    // standing.
    if (!categories.empty()) SelectCategory(categories.begin()->first);
    SelectCurrent();
    return CCtrlDialog::OnCreate();
}

// Switches the list to a category. An unknown category or one without a name leaves an empty list,
// a blank title and a hidden bar, and Refresh then clears the panel.
void CAnotherCaptureWnd::SelectCategory(int32_t categoryId) {
    category_ = categoryId;
    const CaptureGroupRecord* category = CCaptureContainer::Instance().FindGroup(kCaptureWorldSide, categoryId);
    // List and rows_ are emptied together and filled together below; an entry added to only one of
    // them would make Refresh show the wrong capture.
    list_.ResetContent();
    rows_.clear();
    if (category != nullptr && !category->groupName.empty()) {
        title_.SetText(category->groupName.c_str());
        rows_ = AnotherCaptureRows(categoryId);
        // Captures that are not open stay in the list in another colour. They can be selected and
        // read, but Refresh keeps OK disabled for them.
        for (const CaptureRecord* row : rows_)
            list_.AddString(row->text5.c_str(), GetTextColor(CaptureOpen(row->id) ? 0 : kCaptureClosedCode));
        list_.SetCurSel(0);
        listBar_.page = kCaptureListPage;
        listBar_.SetRange(0, static_cast<int32_t>(rows_.size()));
        listBar_.SetPos(0);
        listBar_.ShowWindow(1);
    } else {
        title_.SetText(u"");
        listBar_.ShowWindow(0);
        listBar_.SetRange(0, 0);
    }
    // Records the selection just made, so the next Update does not take it for a click and refresh
    // a second time.
    lastSelection_ = list_.GetCurSel();
    Refresh();
}

void CAnotherCaptureWnd::SelectCurrent() {
    const int32_t current = AnotherGroupCurrentCapture();
    const CaptureRecord* row = CCaptureContainer::Instance().Find(current);
    if (row == nullptr || row->side != kCaptureWorldSide) return;
    SelectCategory(row->groupId);
    const auto at = std::find(rows_.begin(), rows_.end(), row);
    if (at == rows_.end()) return;
    const int32_t i = static_cast<int32_t>(at - rows_.begin());
    if (i > kCaptureListPage) return;  // past the first page: not preselected
    list_.SetCurSel(i);
    // Indexes 0 to 6 fit with the list at the top. Index 7, the eighth row, passes the test above
    // and gives 7 - 6 = 1, which puts it last in view.
    list_.SetTopIndex(i < kCaptureListPage ? 0 : i - (kCaptureListPage - 1));
    lastSelection_ = i;
    Refresh();
}

// Empties everything that depends on the selected row and disables both buttons. Refresh runs it
// first, so a row with fewer rewards or pictures shows nothing left over from the one before.
void CAnotherCaptureWnd::ClearPanel() {
    selected_ = nullptr;
    for (vanta::CStatic& s : statics_) s.SetText(u"");
    storyPicture_.reset();
    story_.SetText(u"");
    storyBar_.ShowWindow(0);
    storyBar_.SetRange(0, 0);
    for (auto& c : charas_) c.reset();
    for (size_t k = 0; k < rewards_.size(); ++k) {
        rewards_[k].ShowWindow(0);
        rewardNames_[k].SetText(u"");
    }
    ok_.EnableWindow(0);
    replay_.EnableWindow(0);
}

void CAnotherCaptureWnd::Refresh() {
    if (!IsCreated()) return;
    ClearPanel();
    const int32_t at = list_.GetCurSel();
    // No selection, or an index outside rows_, ends here with the panel already cleared and
    // selected_ null.
    if (at < 0 || at >= static_cast<int32_t>(rows_.size())) return;
    const CaptureRecord& row = *rows_[static_cast<size_t>(at)];
    selected_ = &row;
    ok_.EnableWindow(CaptureOpen(row.id) ? 1 : 0);
    replay_.EnableWindow(HasCaptureTalkLog(row.id) ? 1 : 0);
    statics_[0].SetText(row.text5.c_str());
    statics_[1].SetText(CaptureWndNumber("GAME_ANOTHERCAPTUREWND_STC_TIME", row.value6).c_str());
    for (const AnotherCaptureLine& line : AnotherCaptureConditions(row)) {
        // Protects the array access and keeps condition lines off the statics for name, time and
        // cost.
        if (line.slot < 2 || line.slot > 6) continue;
        vanta::CStatic& s = statics_[static_cast<size_t>(line.slot)];
        s.SetText(line.text.c_str());
        s.textColour = GetTextColor(line.colourCode);
    }
    const std::array<std::u16string, 2> cost = AnotherCaptureCost(row);
    statics_[7].SetText(cost[0].c_str());
    statics_[8].SetText(cost[1].c_str());
    std::u16string story = row.text63;
    // Each two-character $R becomes one line break, and the search resumes just behind it, so $R$R
    // gives two breaks.
    for (size_t p = story.find(u"$R"); p != std::u16string::npos; p = story.find(u"$R", p + 1)) story.replace(p, 2, u"\n");
    story_.SetText(story.c_str());
    // The line counts are read after SetText because they describe the new text. A page of at
    // least 1 keeps the bar usable when no line is visible.
    storyBar_.page = std::max(1, story_.visibleLines);
    storyBar_.SetRange(0, story_.totalLines);
    storyBar_.SetPos(0);
    storyBar_.ShowWindow(story_.totalLines > story_.visibleLines ? 1 : 0);
    // Matches the position just set, so Update does not see the reset bar as a move by the player.
    lastStoryBar_ = 0;
    LoadPictures();
    size_t next = 0;
    // Rewards are packed without gaps: item ids 0, 501, 0, 502 put 501 in the first place and 502
    // in the second, if both are known. Items beyond the last place are dropped.
    for (int32_t itemId : row.values29) {
        const ItemMasterRecord* item = CaptureKnownItem(itemId);
        if (item == nullptr || next >= rewards_.size()) continue;
        rewards_[next].ShowWindow(1);
        rewards_[next].SetItem(0, item, 0);
        rewardNames_[next].SetText(item->name.c_str());
        ++next;
    }
}

void CAnotherCaptureWnd::LoadPictures() {
    if (selected_ == nullptr) return;
    char name[32];
    // The number is padded to six digits, so 12 gives 000012_exaa.png; the faces below use four,
    // so 7 gives 0007_01.png.
    std::snprintf(name, sizeof name, "%06d_exaa.png", selected_->value62);
    storyPicture_ = CaptureTexture(kCaptureStoryPack, name);
    for (size_t k = 0; k < charas_.size(); ++k) {
        // Reset before the test, so a place without a face in this row loses the previous row's
        // picture.
        charas_[k].reset();
        if (selected_->rewardValues[k] <= 0) continue;
        std::snprintf(name, sizeof name, "%04d_01.png", selected_->rewardValues[k]);
        charas_[k] = CaptureTexture(kCaptureFacePack, name);
    }
}

// Drops only the textures. selected_ stays, which is what lets RestoreImages load the same
// pictures again.
void CAnotherCaptureWnd::ReleaseImages() {
    storyPicture_.reset();
    for (auto& c : charas_) c.reset();
}

void CAnotherCaptureWnd::RestoreImages() { LoadPictures(); }

// Mode 0 announces the choice and disables the window, so it takes no further input meanwhile.
// Mode 1 sends a different capture as the group's selection and stays open. Choosing the current
// capture in mode 1, or any other mode, just closes the window.
void CAnotherCaptureWnd::OnOK() {
    if (selected_ == nullptr) return;
    AnotherWorldTeam& team = GetAnotherWorldTeam();
    const int32_t id = selected_->id;
    if (team.captureMode == 0) {
        // The id is recorded before the send, so it is already in the shared selection when an
        // answer comes.
        GetAArchCaptureSelection().PendingCaptureId = id;
        EnableWindow(0);
        SendAArchAnnounceClear(id);
    } else if (team.captureMode == 1 && id != AnotherGroupCurrentCapture()) {
        GetAArchCaptureSelection().PendingCaptureId = id;
        SendGroupSelect(id);
    } else {
        Destroy();
    }
}

void CAnotherCaptureWnd::OnCancel() {
    // Mode 0 sends a visitor-list request and then lets the base class cancel; the other modes
    // destroy the window and must return before the base call.
    if (GetAnotherWorldTeam().captureMode == 0) {
        SendAArchVisitorList(-1);
    } else {
        Destroy();
        return;
    }
    CCtrlDialog::OnCancel();
}

void CAnotherCaptureWnd::ClosePopup() {
    popupOpen_ = false;
    title_.SetFocus();
    ClosePopupMenus();
}

void CAnotherCaptureWnd::TogglePopup() {
    if (popupOpen_) {
        ClosePopup();
        return;
    }
    popupOpen_ = true;
    popupTexts_.clear();
    popupItems_.clear();
    const auto& categories = CCaptureContainer::Instance().Groups(kCaptureWorldSide);
    // All texts are stored before the second loop takes pointers to them. Doing both in one loop
    // would break, because a growing vector moves its strings and earlier pointers would go stale.
    // Both are members so that they outlast this call while the menu is open.
    for (const auto& [id, category] : categories) popupTexts_.push_back(category.groupName);
    size_t k = 0;
    // Ids are sent one higher than the category, and OnMessage takes the one off again: category 2
    // travels as 3.
    for (const auto& [id, category] : categories) popupItems_.push_back({popupTexts_[k++].c_str(), 'R', id + 1});
    // An empty item ends the list, since the menu is given only a pointer and no count.
    popupItems_.push_back({});
    const Rect r = title_.GetAbsRect();
    ShowPopupMenuWithTarget(r.left, r.bottom, popupItems_.data(), this, &title_, kAnotherCaptureMenuId, -1);
}

int32_t CAnotherCaptureWnd::OnCommand(int32_t id) {
    if (id == kAnotherCaptureTitleId) {
        TogglePopup();
        return 1;
    }
    if (id == kAnotherCaptureReplayId) {
        if (selected_ != nullptr) ReplayCaptureTalkLog(selected_->id);
        return 1;
    }
    if (id == kCaptureOkId) {
        OnOK();
        return 1;
    }
    if (id == kCaptureCancelId) {
        OnCancel();
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

int32_t CAnotherCaptureWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kAnotherCaptureMenuId) {
        // Cutting the value down to 32 signed bits turns an all-ones value back into -1, which
        // means that nothing was chosen. The menu is closed either way.
        const int32_t value = static_cast<int32_t>(static_cast<int64_t>(wParam));
        if (value != -1) SelectCategory(value - 1);
        ClosePopup();
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CAnotherCaptureWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDOWN) {
        Rect t{};
        title_.GetRect(&t);
        // The clickable area is 2 pixels taller above and below than the title control, the same
        // area that Draw outlines.
        if (CaptureInside(Rect{t.left, t.top - 2, t.right, t.bottom + 2}, x, y)) {
            TogglePopup();
            return 1;
        }
        // A press elsewhere marks the menu as closed; otherwise the next press on the title would
        // close it instead of opening it.
        popupOpen_ = false;
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

int32_t CAnotherCaptureWnd::Update() {
    if (IsCreated() && IsVisible() && GetActiveWindow() == this) {
        const InputSnapshot& input = GetInputSnapshot();
        const Rect abs = GetAbsRect();
        const int32_t mx = input.mousePos.x - abs.left, my = input.mousePos.y - abs.top;
        // With the focus on the list, the list leads and its bar follows. Otherwise the wheel
        // moves the bar of whichever area is under the mouse, and the text follows below. A
        // negative wheel value scrolls down by one.
        if (GetFocus() == &list_) {
            if (list_.top != lastTop_) listBar_.SetPos(list_.top);
        } else if (input.wheel != 0) {
            const int32_t step = input.wheel < 0 ? 1 : -1;
            Rect l{}, s{};
            list_.GetRect(&l);
            story_.GetRect(&s);
            if (CaptureInside(l, mx, my)) {
                listBar_.SetPos(listBar_.position + step);
            } else if (CaptureInside(s, mx, my)) {
                storyBar_.SetPos(storyBar_.position + step);
            }
        }
        if (listBar_.position != lastListBar_) list_.SetTopIndex(listBar_.position);
        if (storyBar_.position != lastStoryBar_) story_.SetTopLine(storyBar_.position);
        // Saved after both sides agree, so the next pass sees only new moves. If the bar went from
        // 0 to 3, lastTop_ is read after the list has scrolled; read earlier, it would look as if
        // the list had moved by itself.
        lastListBar_ = listBar_.position;
        lastStoryBar_ = storyBar_.position;
        lastTop_ = list_.top;
        if (list_.GetCurSel() != lastSelection_) {
            lastSelection_ = list_.GetCurSel();
            Refresh();
        }
    }
    return CCtrlDialog::Update();
}

void CAnotherCaptureWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    Rect t{};
    title_.GetRect(&t);
    // The control rectangles are relative to the window and are shifted by its absolute position
    // before drawing, as are the parts below.
    vanta::DrawBevelRect(Rect{abs.left + t.left, abs.top + t.top - 2, abs.left + t.right, abs.top + t.bottom + 2}, 1.0f,
                         0xFFAF9687, 0xFFFFFFFF, 0xFFFFFFFF, 0);
    Rect s{};
    story_.GetRect(&s);
    DrawCaptureFrame(this, 1, CaptureWndMoved(s, abs.left, abs.top));
    DrawCaptureFrame(this, 1,
                     Rect{abs.left + listFrame_.left - 4, abs.top + listFrame_.top - 4, abs.left + listFrame_.right + 4,
                          abs.top + listFrame_.bottom + 4});
    for (const Rect& f : frames_) DrawCaptureFrame(this, 1, CaptureWndMoved(f, abs.left, abs.top));
    DrawCaptureTexture(storyPicture_.get(), CaptureWndMoved(storyPart_, abs.left, abs.top));
    for (size_t k = 0; k < charas_.size(); ++k) DrawCaptureTexture(charas_[k].get(), CaptureWndMoved(charaParts_[k], abs.left, abs.top));
    for (size_t k = 0; k < tabParts_.size(); ++k) {
        DrawCaptureSprite(3805 + static_cast<int32_t>(k), CaptureWndMoved(tabParts_[k], abs.left, abs.top));
        // One decoration rectangle serves each tab: its layout top counts from the tab's top, so 5
        // in the layout and a tab at 100 give 105. Its left edge is the same for all tabs.
        DrawCaptureSprite(3809, CaptureWndMoved(tabDecoration_, abs.left, abs.top + tabParts_[k].top));
    }
}

std::u16string CAnotherCaptureWnd::CharaTip(int32_t k) const {
    if (selected_ == nullptr || k < 0 || k >= 3) return {};
    // The same test as in LoadPictures, so a place without a face has no tip either.
    if (selected_->rewardValues[k] <= 0) return {};
    std::u16string name = selected_->rewardTexts[k];
    if (name.size() > kCaptureTipChars) name.resize(kCaptureTipChars);
    return name;
}

int32_t CAnotherCaptureWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key >= kAnotherCaptureCharaTip && key < kAnotherCaptureCharaTip + 3 && request != nullptr) {
        // The request receives only a pointer to the characters, so the text is kept in a member;
        // a local string would be gone when the tip is drawn. An empty name leaves the request to
        // the base class.
        tip_ = CharaTip(key - kAnotherCaptureCharaTip);
        if (!tip_.empty()) {
            static_cast<vanta::ToolTipRequest*>(request)->text = tip_.c_str();
            return 1;
        }
    }
    return CCtrlDialog::GetToolTip(key, request, extra);
}

void CAnotherCaptureWnd::OnClose() {
    // Closed first, while the title control that takes the focus still exists.
    if (popupOpen_) ClosePopup();
    ReleaseImages();
    if (vanta::CToolTip* tips = GetDesktop() != nullptr ? GetDesktop()->ToolTip() : nullptr) {
        // The keys are removed because OnCreate adds them again at the next opening of this same
        // object.
        for (int32_t k = 0; k < 3; ++k) tips->DelTool(this, kAnotherCaptureCharaTip + k);
    }
    CloseAnotherTalkWnd();
    AfterAnotherCaptureWndClosed();
    CCtrlDialog::OnClose();
}

void OpenAnotherCaptureWnd() {
    CAnotherCaptureWnd& window = CAnotherCaptureWnd::Instance();
    // Only one such window exists, so a second call brings the open one forward and keeps its
    // category and selection.
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    const LayoutBox base = GetLayoutBox(CaptureWndLayout(), u"BASE");
    // Created at the origin in the size of the layout's base box and centred afterwards; a failed
    // creation returns before that.
    if (window.Create(LookupTextF("GAME_ANOTHERCAPTUREWND_TITLE").c_str(), kCaptureWndStyle, Rect{0, 0, base.cx, base.cy},
                      desktop, kAnotherCaptureWndId) == 0) {
        return;
    }
    window.CenterWindow();
}

void CloseAnotherCaptureWnd() {
    CAnotherCaptureWnd& window = CAnotherCaptureWnd::Instance();
    if (window.IsCreated()) window.Destroy();
}

bool IsAnotherCaptureWndOpen() { return CAnotherCaptureWnd::Instance().IsCreated(); }
