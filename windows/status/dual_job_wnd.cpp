/*
 * Runs the dual job window: a job view with list and details, and a skill view with the learnable
 * skills and the places for the chosen ones. OpenDualJobWnd stores the mode in the shared State()
 * and creates the window, whose OnCreate builds the controls and entries_ before ApplyView shows
 * one view. Clicks and drops on icons go through AddChosen and RemoveChosen to chosen_, and
 * ShowChosen copies that to the icons and to State().chosenIds. OnOK only asks for confirmation;
 * the request is sent from OnMessage once the box is answered. The state lives apart from the
 * window and has to be filled before it opens.
 */
#include "windows/status/dual_job_wnd.h"

#include <algorithm>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "effect/skill_records.h"
#include "platform/window/messages.h"
#include "services/input_snapshot.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

namespace {

constexpr uint32_t kDualJobWndStyle = 0x12C00000;
constexpr int32_t kDualJobLayout = 160;
// Both tab strips report with the same message, so OnMessage tells them apart by these two ids.
constexpr int32_t kDualJobViewTabsId = 11101;
constexpr int32_t kDualJobListId = 11102;
constexpr int32_t kDualJobSkillTabsId = 11103;
constexpr int32_t kDualJobScrollId = 11104;
constexpr int32_t kDualJobStaticId = 16;
constexpr int32_t kDualJobRowIconId = 401;
constexpr int32_t kDualJobLineSprite = 1078;
constexpr int32_t kDualJobSelectSkin = 1082;
// OnMessage recognises the answer of a message box by this value in lParam.
constexpr int32_t kDualJobBoxId = 9;
constexpr int32_t kDualJobFont = 1;
constexpr uint32_t kDualJobAlignCentre = 32;
constexpr int32_t kDualJobNameMode = 3;  // one line, a long name ends with the ellipsis
// The change modes' rows: the list's plain white (a colour of 0 drew them
// fully transparent).
constexpr uint32_t kDualJobListColour = 0xFFFFFFFF;

// The key goes in as an argument and not as the format, so a percent sign in it would not be
// expanded.
std::u16string DualJobText(const char* key) { return LookupTextF("%s", key); }

std::u16string DualJobFormat(const char* key, const TextArgument& argument) {
    return FillTextArguments(DualJobText(key), {argument}, 255);
}

vanta::Rect DualJobPart(const char16_t* part) {
    platform::Rect r{};
    GetLayoutRect(&r, kDualJobLayout, part);
    return vanta::Rect{r.left, r.top, r.right, r.bottom};
}

void DualJobStatic(vanta::CStatic& text, vanta::CCtrlBase* parent, const vanta::Rect& r, const char16_t* content,
                   uint32_t align) {
    text.Create(vanta::kStyleVisible, content, r, parent, kDualJobStaticId);
    text.SetFont(vanta::GetTexFont(kDualJobFont));
    text.textFormat = align;
}

vanta::Rect DualJobWidened(vanta::Rect r, int32_t by) { return vanta::Rect{r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// Null while the window is not created. The icons and the list box reach the window through this,
// so an event outside its lifetime does nothing.
CDualJobWnd* DualJobWindowIfOpen() {
    CDualJobWnd& window = CDualJobWnd::Instance();
    return window.IsCreated() ? &window : nullptr;
}

}  // namespace

// ---- the controls ----

int32_t CDualJobListBox::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // The base class goes first because it moves the selection, and OnJobClicked reads the
    // selected row from the list.
    const int32_t handled = vanta::CListBox::OnMouse(message, x, y, wParam, lParam);
    if (message == platform::WM_LBUTTONDOWN) {
        if (CDualJobWnd* window = DualJobWindowIfOpen()) window->OnJobClicked();
    }
    return handled;
}

int32_t CDualJobListBox::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    const int32_t handled = vanta::CListBox::OnKeyDown(key, repeat, flags);
    // 37 to 40 are the arrow keys. They run the same step as a click, so the details and the
    // chosen skills follow the selection from the keyboard too.
    if (key >= 37 && key <= 40) {
        if (CDualJobWnd* window = DualJobWindowIfOpen()) window->OnJobClicked();
    }
    return handled;
}

// Builds one skill row: a 36 by 36 icon and five texts. The texts are children of the window and
// not of the icon, so they are placed, shown and hidden separately. rowRect keeps the full row
// height for the mark that Draw puts around a chosen skill.
void CDualJobSkillIcon::CreateRow(vanta::CCtrlBase* parent, const vanta::Rect& row) {
    rowRect = vanta::Rect{row.left, row.top, row.left + 36, row.bottom};
    Create(vanta::kStyleVisible, vanta::Rect{row.left, row.top, row.left + 36, row.top + 36}, parent, kDualJobRowIconId);
    const struct {
        const char16_t* part;
        const char16_t* text;
        uint32_t align;
    } parts[5] = {{u"CONT_NAME", u"", 0},
                  {u"CONT_NOWLV", u"", kDualJobAlignCentre},
                  {u"CONT_SLASH", u"/", kDualJobAlignCentre},
                  {u"CONT_MAXLV", u"", kDualJobAlignCentre},
                  {u"CONT_NEXT", u"", 0}};
    for (size_t i = 0; i < texts.size(); ++i) {
        vanta::Rect r = DualJobPart(parts[i].part);
        // The layout gives the text parts relative to the row: a part at left 40 in a row that
        // starts at left 10 lands at 50.
        r = vanta::Rect{r.left + row.left, r.top + row.top, r.right + row.left, r.bottom + row.top};
        DualJobStatic(texts[i], parent, r, parts[i].text, parts[i].align);
        // A one-line row of the layout's height still holds its text (the
        // name's cut-off form needs the line inside the margins).
        texts[i].SetMargins(texts[i].marginX, 1);
    }
    texts[0].mode = kDualJobNameMode;
}

// Hiding also clears shownSkill, the value by which Draw decides whether a row can carry the mark
// of a chosen skill. Showing leaves it alone; SetRow fills it in afterwards.
void CDualJobSkillIcon::ShowRow(bool show) {
    ShowWindow(show ? 1 : 0);
    EnableWindow(show ? 1 : 0);
    for (vanta::CStatic& t : texts) t.ShowWindow(show ? 1 : 0);
    if (!show) shownSkill = 0;
}

void CDualJobSkillIcon::SetRow(const DualJobSkillRow& row) {
    shownSkill = row.skillId;
    // The lines below read record, so a skill that cannot be set ends the work here and the texts
    // keep their former content.
    if (SetSkill(row.skillId, row.level) == nullptr) return;
    const DualJobRowLook look = DualJobSkillRowLook(row, record->maxLevel);
    SetDragEnabled(look.draggable ? 1 : 0);
    texts[0].SetText(record->name.c_str());
    texts[1].SetText(look.level.c_str());
    texts[3].SetText(look.maxLevel.c_str());
    // A value of 0 means there is no further level to name, and that text is taken without a
    // number.
    const std::u16string next = look.nextValue != 0 ? DualJobFormat(look.nextKey, TextArgument::Number(look.nextValue))
                                                    : DualJobText(look.nextKey);
    texts[4].SetText(next.c_str());
    for (vanta::CStatic& t : texts) t.textColour = GetTextColor(look.colour);
    // Has to come after the loop, which gives all five texts the common colour. The maximum
    // differs when the learning table defines fewer levels than the skill itself has.
    texts[3].textColour = GetTextColor(look.maxColour);
}

// Adds the skill to the chosen ones, or takes it out when it is already among them, since
// AddChosen toggles. SetRow disables dragging for skill level 0, so this check also keeps skills
// that are not reached yet out of the choice.
void CDualJobSkillIcon::Use() {
    if (record == nullptr || !dragEnabled) return;
    if (CDualJobWnd* window = DualJobWindowIfOpen()) window->AddChosen(record->skillId, record->key);
}

void CDualJobSkillIcon::OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) {
    CDualJobWnd* window = DualJobWindowIfOpen();
    if (target == nullptr || record == nullptr || !dragEnabled || window == nullptr) return;
    // Two targets count: the window itself at the height of the selection area, or one of the
    // selection icons, which lie on top of the window and are then the target in its place.
    if ((target == window && window->IsInSelectArea(screenX, screenY)) || target->id == kDualJobSelectIconId) {
        window->AddChosen(record->skillId, record->key);
    }
}

void CDualJobSelectSkillIcon::Use() {
    if (record == nullptr) return;
    if (CDualJobWnd* window = DualJobWindowIfOpen()) window->RemoveChosen(record->skillId);
}

// Dragging a chosen skill out of the selection area removes it. A drop inside the area changes
// nothing, so the order of the chosen skills stays as it is, and a drop without a target is
// ignored.
void CDualJobSelectSkillIcon::OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) {
    CDualJobWnd* window = DualJobWindowIfOpen();
    if (target == nullptr || record == nullptr || window == nullptr) return;
    const bool inside = (target == window || target->id == kDualJobSelectIconId) && window->IsInSelectArea(screenX, screenY);
    if (!inside) window->RemoveChosen(record->skillId);
}

// ---- the window ----

CDualJobWnd& CDualJobWnd::Instance() {
    static CDualJobWnd window;
    return window;
}

// A function static separate from the window object, so the mode can be written before the window
// is created and the state is still there after its controls are destroyed.
DualJobState& CDualJobWnd::State() {
    static DualJobState state;
    return state;
}

void CDualJobWnd::Reset() { State().Reset(); }

// Creates the controls from the layout, then the job entries, and shows a view last, because
// ApplyView fills the list, the rows and the selection icons. The mode in State() has to be set by
// then: it decides the tabs and the first view.
int32_t CDualJobWnd::OnCreate() {
    DualJobState& state = State();
    const int32_t w = Width();
    viewTabs_.Create(vanta::kStyleVisible, vanta::Rect{1, 20, w - 1, 37}, this, kDualJobViewTabsId);
    viewTabs_.tabWidth = 80;
    viewTabs_.tabHeight = 16;
    const auto tabImages = [](int32_t a, int32_t b, int32_t c) {
        vanta::CTabCtrl::Tab tab;
        vanta::LookupUiSpriteImage(a, &tab.normal);
        vanta::LookupUiSpriteImage(b, &tab.selected);
        vanta::LookupUiSpriteImage(c, &tab.disabled);
        return tab;
    };
    // Mode 2 has a single learned job, so there is nothing to pick: only the skill tab exists and
    // the window starts in the skill view. Tab 0 then stands for view 1, which OnMessage has to
    // allow for.
    if (state.mode == 2) {
        viewTabs_.SetTabCount(1);
        viewTabs_.SetTabImages(0, tabImages(3039, 3040, 3041));
        view_ = 1;
    } else {
        viewTabs_.SetTabCount(2);
        viewTabs_.SetTabImages(0, tabImages(3036, 3037, 3038));
        viewTabs_.SetTabImages(1, tabImages(3039, 3040, 3041));
        view_ = 0;
    }
    viewTabs_.selected = 0;
    ok_.Create(vanta::kStyleVisible, DualJobPart(u"BTN_OK"), this, 1);
    ok_.SetImages(857, 859, 858);
    ok_.SetFocusAndDisabledImages(860, 861);
    cancel_.Create(vanta::kStyleVisible, DualJobPart(u"BTN_CANCEL"), this, 2);
    cancel_.SetImages(862, 864, 863);
    cancel_.SetFocusAndDisabledImages(865, 866);
    line_ = ImageRecord{};
    vanta::LookupUiSpriteImage(kDualJobLineSprite, &line_);
    // At least one pixel, so the line rectangles keep a height when the sprite has none.
    const int32_t lineHeight = std::max(line_.height, 1);
    line1_ = DualJobPart(u"LINE1");
    line1_ = vanta::Rect{line1_.left, line1_.top, line1_.left + w - 2, line1_.top + lineHeight};
    line2_ = DualJobPart(u"LINE2");
    line2_ = vanta::Rect{line2_.left, line2_.top, line2_.left + w - 2, line2_.top + lineHeight};
    jobList_.Create(0x30000000, DualJobPart(u"TYPE_LIST"), this, kDualJobListId);
    jobList_.SetFont(vanta::GetTexFont(kDualJobFont));
    jobList_.backColour = 0xFF000000;
    jobList_.focusedColour = jobList_.unfocusedColour = 0xE0659CE1;
    jobList_.ResetContent();
    infoFrame_ = DualJobPart(u"TYPE_INFO_FRAME");
    DualJobStatic(jobName_, this, DualJobPart(u"TYPE_INFO_NAME"), u"", 0);
    DualJobStatic(jobLevel_, this, DualJobPart(u"TYPE_INFO_JOBLV"), u"", 0);
    DualJobStatic(detail_, this, DualJobPart(u"TYPE_INFO_STC"), u"", 0);
    detail_.mode = 5;
    const vanta::Rect bar = DualJobPart(u"LIST_BAR");
    for (int32_t i = 0; i < 3; ++i) {
        const std::u16string part = u"STC_LIST_TXTBTN" + std::u16string(1, static_cast<char16_t>(u'0' + i));
        const vanta::Rect r = DualJobPart(part.c_str());
        CTextButton& header = headers_[static_cast<size_t>(i)];
        header.Create(vanta::kStyleVisible, r, this, kDualJobStaticId);
        header.SetText(LookupTextF("GAME_DUALJOB_LIST_TEXTBTN%d", i).c_str());
        header.SetFont(vanta::GetTexFont(kDualJobFont));
        header.SetTextColor(GetTextColor(0));
        header.SetFrameImages(1434, -1);
        header.textAlign = CTextButton::kAlignCentre;
        // The headers are captions only, so they take no input.
        header.EnableWindow(0);
        headerRects_[static_cast<size_t>(i)] = DualJobWidened(r, 1);
        // The column frame starts at its header and reaches down to the end of the scroll bar, so
        // that it encloses the whole list.
        columnRects_[static_cast<size_t>(i)] = DualJobWidened(vanta::Rect{r.left, r.top, r.right, bar.bottom}, 1);
    }
    DualJobStatic(selectCaption_, this, DualJobPart(u"STC_SELECT"), DualJobText("GAME_DUALJOB_SELECT").c_str(), 0);
    listLine_ = DualJobPart(u"LIST_LINE");
    listLine_ = vanta::Rect{listLine_.left, listLine_.top, listLine_.left + w - 2, listLine_.top + lineHeight};
    skillTabs_.Create(vanta::kStyleVisible, vanta::Rect{1, 40, w - 1, 57}, this, kDualJobSkillTabsId);
    skillTabs_.tabWidth = 63;
    skillTabs_.tabHeight = 17;
    skillTabs_.pageImage = ImageRecord{};  // the column headers sit right below the tabs
    // The layout places only the first row; each further row lies addy lower. A first top of 100
    // and a step of 38 would give 100, 138, 176 and so on.
    vanta::Rect row = DualJobPart(u"SKILL_LIST");
    int32_t step = 0;
    GetWindowParamInt(&step, kDualJobLayout, u"SKILL_LIST/CODE[@KEY='addy']");
    for (CDualJobSkillIcon& r : rows_) {
        r.CreateRow(this, row);
        row = vanta::Rect{row.left, row.top + step, row.right, row.bottom + step};
    }
    vanta::Rect place = DualJobPart(u"SELECT_SKILL");
    int32_t addx = 0;
    GetWindowParamInt(&addx, kDualJobLayout, u"SELECT_SKILL/CODE[@KEY='addx']");
    for (CDualJobSelectSkillIcon& icon : selectIcons_) {
        icon.Create(vanta::kStyleVisible, place, this, kDualJobSelectIconId);
        icon.SetSkin(kDualJobSelectSkin);
        // Kept because Draw puts a frame around each place, whether or not it holds a skill.
        icon.place = place;
        place = vanta::Rect{place.left + addx, place.top, place.right + addx, place.bottom};
    }
    scrollBar_.Create(vanta::kStyleVisible, bar, this, kDualJobScrollId);
    scrollBar_.SetImages(97);
    // A control of zero size that is handed to every ShowMsgBox call of this window, so it has to
    // exist before the first box is opened.
    relay_.Create(0, vanta::kKindPicture, u"", 0, vanta::Rect{0, 0, 0, 0}, this, 0);
    entries_ = BuildDualJobEntries();
    // A new window starts without the choices of the last one (they would
    // hide the current skills of a change).
    chosen_.clear();
    if (state.mode == 2) state.chosenIds = state.serverSkills;
    // Differs from the position 0 of a fresh list, so Update regards the rows as out of date until
    // FillSkillRows has stored the real position.
    shownScroll_ = -1;
    ApplyView();
    return CCtrlDialog::OnCreate();
}

// The old view is hidden before the new one is shown. ShowSkillView(true) works from the job
// selected in the list, which keeps its selection while hidden.
void CDualJobWnd::ApplyView() {
    if (view_ == 0) {
        ShowSkillView(false);
        ShowJobView(true);
    } else {
        ShowJobView(false);
        ShowSkillView(true);
    }
}

// Gives an index into entries_, not a list row: in the change modes the list holds the learned
// jobs only. Callers have to check the range, as -1 or a value beyond the entries is possible.
int32_t CDualJobWnd::GetSelectedJobIndex() const {
    return DualJobSelectedIndex(State(), jobList_.GetCurSel(), entries_);
}

void CDualJobWnd::ShowJobView(bool show) {
    for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{&jobList_, &jobName_, &jobLevel_, &detail_}) {
        c->ShowWindow(show ? 1 : 0);
        c->EnableWindow(show ? 1 : 0);
    }
    if (!show) return;
    const DualJobState& state = State();
    // Read before ResetContent so that the selection can be restored after the list is rebuilt. A
    // negative value means nothing was selected yet, as on the first showing.
    const int32_t kept = jobList_.GetCurSel();
    jobList_.ResetContent();
    bool selected = false;
    for (size_t k = 0; k < entries_.size(); ++k) {
        DualJobEntry& e = entries_[k];
        // Pairs and entries are matched by position: pairs[k] holds the level of entries_[k].
        const bool learned = k < kDualJobPairs && state.pairs[k].level > 0;
        if (state.mode == 0) {
            jobList_.AddString(e.name.c_str(), GetTextColor(learned ? 14 : 0));
        } else if (learned) {
            if (e.id == state.currentJob) {
                const std::u16string star = e.name + DualJobText("GAME_RECIPE_STAR");
                jobList_.AddString(star.c_str(), kDualJobListColour);
                if (kept < 0) {
                    // The current job was just appended, so it is the last row. It has to be
                    // selected before AutoFillChosen, which works on the selected job and would
                    // otherwise not see the current one.
                    jobList_.SetCurSel(jobList_.GetCount() - 1);
                    selected = true;
                    AutoFillChosen();
                }
            } else {
                jobList_.AddString(e.name.c_str(), kDualJobListColour);
            }
        }
        // The skill lists are dropped here; ShowSkillView builds them again for the job selected
        // by then.
        for (auto& tab : e.tabs) tab.clear();
    }
    if (!selected) jobList_.SetCurSel(std::max(kept, 0));
    ShowJobInfo();
}

void CDualJobWnd::ShowJobInfo() {
    const DualJobState& state = State();
    const int32_t j = GetSelectedJobIndex();
    if (j < 0 || j >= static_cast<int32_t>(entries_.size())) {
        jobName_.SetText(u"");
        jobLevel_.SetText(u"");
        detail_.SetText(u"");
        return;
    }
    const DualJobEntry& e = entries_[static_cast<size_t>(j)];
    jobName_.SetText(DualJobFormat("GAME_DUALJOB_NAME", TextArgument::Text(e.name.c_str())).c_str());
    // 12 stands in without a font, and the minimum of 1 keeps the division below from dividing by
    // zero. A text field 40 high with lines of 12 gives (40 - 4) / 12 = 3, which still gets the
    // extra breaks.
    const int32_t lineHeight = std::max(vanta::GetTexFont(kDualJobFont) ? vanta::GetTexFont(kDualJobFont)->CellHeight() : 12, 1);
    detailWrapped_ = WrapDualJobDetail(e.detail, (detail_.Height() - 4) / lineHeight);
    detail_.SetText(detailWrapped_.c_str());
    const int8_t level = j < kDualJobPairs ? state.pairs[static_cast<size_t>(j)].level : 0;
    jobLevel_.SetText(level > 0 ? DualJobFormat("GAME_DUALJOB_JOBLV", TextArgument::Number(level)).c_str() : u"");
    // Only learn mode locks anything. OK and the skill tab are switched on first and then off
    // again for a job already learned, so moving from a learned job to an unlearned one frees
    // them.
    if (state.mode != 0) return;
    ok_.EnableWindow(1);
    viewTabs_.EnableTab(1, true);
    if (j < kDualJobPairs && level > 0) {
        detail_.SetText(DualJobText("GAME_DUALJOB_JOBDETAIL_NOTSELECT").c_str());
        ok_.EnableWindow(0);
        viewTabs_.EnableTab(1, false);
    }
}

void CDualJobWnd::ShowSkillView(bool show) {
    if (!show) {
        for (CDualJobSkillIcon& r : rows_) r.ShowRow(false);
        for (CDualJobSelectSkillIcon& icon : selectIcons_) icon.ShowWindow(0);
        for (CTextButton& h : headers_) h.ShowWindow(0);
        selectCaption_.ShowWindow(0);
        skillTabs_.ShowWindow(0);
        skillTabs_.EnableWindow(0);
        scrollBar_.ShowWindow(0);
        scrollBar_.EnableWindow(0);
        // Update hands the mouse wheel to the scroll bar in either view, so page and range are
        // emptied along with hiding it.
        scrollBar_.page = 0;
        scrollBar_.SetRange(0, 0);
        return;
    }
    for (CDualJobSelectSkillIcon& icon : selectIcons_) {
        icon.ShowWindow(1);
        icon.EnableWindow(1);
    }
    // Comes before the scroll range and the rows, which are both taken from the lists built here.
    BuildSkillLists();
    for (CTextButton& h : headers_) h.ShowWindow(1);
    selectCaption_.ShowWindow(1);
    skillTabs_.ShowWindow(1);
    skillTabs_.EnableWindow(1);
    const int32_t j = GetSelectedJobIndex();
    const bool known = j >= 0 && j < static_cast<int32_t>(entries_.size());
    // The limit matches the four rows of kTabImages and the four lists of an entry. A job that is
    // not in the table gets no tabs.
    const int32_t tabs = known ? std::clamp(entries_[static_cast<size_t>(j)].tabCount, 0, kDualJobSkillTabs) : 0;
    skillTabs_.SetTabCount(tabs);
    // Each job takes two neighbouring images per tab: job 0 uses 3042 and 3043 on the first tab,
    // job 1 uses 3044 and 3045. Twelve jobs fill 24 numbers, and the second tab starts right
    // behind them at 3066.
    static constexpr int32_t kTabImages[4][2] = {{3042, 3043}, {3066, 3067}, {3090, 3091}, {3114, 3115}};
    for (int32_t t = 0; t < tabs; ++t) {
        vanta::CTabCtrl::Tab tab;
        vanta::LookupUiSpriteImage(kTabImages[t][0] + 2 * j, &tab.normal);
        vanta::LookupUiSpriteImage(kTabImages[t][1] + 2 * j, &tab.selected);
        vanta::LookupUiSpriteImage(kTabImages[t][0] + 2 * j, &tab.disabled);
        skillTabs_.SetTabImages(t, tab);
    }
    skillTabs_.selected = 0;
    scrollBar_.ShowWindow(1);
    scrollBar_.EnableWindow(1);
    scrollBar_.page = kDualJobRows;
    scrollBar_.SetRange(0, known ? static_cast<int32_t>(entries_[static_cast<size_t>(j)].tabs[0].size()) : 0);
    // FillSkillRows reads the position, so it is set back first.
    scrollBar_.SetPos(0);
    FillSkillRows();
    AutoFillChosen();
    // AutoFillChosen may add nothing, for example in learn mode, so the icons and chosenIds are
    // brought up to date here in any case.
    ShowChosen();
    scrollBar_.SetPos(0);
}

void CDualJobWnd::BuildSkillLists() { BuildDualJobSkillLists(entries_, GetSelectedJobIndex(), State()); }

void CDualJobWnd::FillSkillRows() {
    // Update also calls this in the job view; leaving early keeps the rows hidden there.
    if (view_ != 1) return;
    const int32_t j = GetSelectedJobIndex();
    const int32_t tab = std::clamp(skillTabs_.GetCurSel(), 0, kDualJobSkillTabs - 1);
    const std::vector<DualJobSkillRow>* list =
        j >= 0 && j < static_cast<int32_t>(entries_.size()) ? &entries_[static_cast<size_t>(j)].tabs[static_cast<size_t>(tab)]
                                                             : nullptr;
    // Stored so that Update refills only after the next move of the bar.
    shownScroll_ = scrollBar_.position;
    for (int32_t i = 0; i < kDualJobRows; ++i) {
        // With the bar at 3, row 0 shows list entry 3 and row 1 entry 4; rows past the end of the
        // list are hidden.
        const size_t at = static_cast<size_t>(std::max(scrollBar_.position, 0) + i);
        CDualJobSkillIcon& r = rows_[static_cast<size_t>(i)];
        if (list == nullptr || at >= list->size()) {
            r.ShowRow(false);
            continue;
        }
        r.ShowRow(true);
        r.SetRow((*list)[at]);
    }
}

void CDualJobWnd::AddChosen(int32_t skillId, uint8_t level) {
    if (AddDualJobChoice(chosen_, skillId, level) == DualJobChoiceResult::kFull) {
        // The last argument is 0, where OnOK passes kDualJobConfirmAnswer, the value OnMessage
        // wants to see before it sends anything.
        pendingBox_ = ShowMsgBox(nullptr, DualJobText("GAME_DUALJOB_MSG_SKILLLIST_WARNIN").c_str(), true, kMsgBoxOk, 0, 0,
                                 0, &relay_, 0);
        return;
    }
    ShowChosen();
}

void CDualJobWnd::RemoveChosen(int32_t skillId) {
    RemoveDualJobChoice(chosen_, skillId);
    ShowChosen();
}

// Copies chosen_ to the icons and to State().chosenIds, with -1 for empty places. OnOK and the
// request read chosenIds and not chosen_, so each change of chosen_ has to be followed by this
// call. The two arrays share the index, so there may not be more icons than ids.
void CDualJobWnd::ShowChosen() {
    DualJobState& state = State();
    for (size_t i = 0; i < selectIcons_.size(); ++i) {
        CDualJobSelectSkillIcon& icon = selectIcons_[i];
        if (i < chosen_.size()) {
            icon.SetSkill(chosen_[i].skillId, chosen_[i].level);
            icon.SetDragEnabled(chosen_[i].level != 0 ? 1 : 0);
            state.chosenIds[i] = static_cast<int16_t>(chosen_[i].skillId);
        } else {
            icon.SetSkillRecord(nullptr, 0);
            state.chosenIds[i] = -1;
        }
    }
}

// Fills the choice with the skills the server holds, but only in the change modes, for the current
// job and while that job has a level above 0.
void CDualJobWnd::AutoFillChosen() {
    const DualJobState& state = State();
    if (state.mode == 0) return;
    const int32_t j = GetSelectedJobIndex();
    if (j < 0 || j >= static_cast<int32_t>(entries_.size()) || entries_[static_cast<size_t>(j)].id != state.currentJob) return;
    const int8_t level = j < kDualJobPairs ? state.pairs[static_cast<size_t>(j)].level : 0;
    if (level <= 0) return;
    const std::vector<DualJobChoice> server = DualJobServerChoices(state, level);
    // Choices already made stay. Without this check a second run, for example after switching
    // views, would take the same skills out again, because AddChosen toggles.
    if (!chosen_.empty()) return;
    for (const DualJobChoice& c : server) AddChosen(c.skillId, c.level);
}

// Follows a new selection in the job list. Skills belong to one job, so picking another job
// empties the choice; coming back to the current job in a change mode finds it empty and fills in
// the server's skills again. In learn mode each click empties it.
void CDualJobWnd::OnJobClicked() {
    ShowJobInfo();
    const int32_t j = GetSelectedJobIndex();
    const bool current = j >= 0 && j < static_cast<int32_t>(entries_.size()) && entries_[static_cast<size_t>(j)].id == State().currentJob;
    if (current && State().mode != 0) {
        AutoFillChosen();
    } else {
        chosen_.clear();
        ShowChosen();
    }
}

void CDualJobWnd::OnSkillTabChanged() {
    const int32_t j = GetSelectedJobIndex();
    const int32_t tab = std::clamp(skillTabs_.GetCurSel(), 0, kDualJobSkillTabs - 1);
    const bool known = j >= 0 && j < static_cast<int32_t>(entries_.size());
    // Range, position, rows: the rows are filled from the position, which has to suit the new
    // tab's length first.
    scrollBar_.SetRange(0, known ? static_cast<int32_t>(entries_[static_cast<size_t>(j)].tabs[static_cast<size_t>(tab)].size()) : 0);
    scrollBar_.SetPos(0);
    FillSkillRows();
}

bool CDualJobWnd::IsInSelectArea(int32_t screenX, int32_t screenY) const {
    // The drop arrives on the screen; the window stands on the desktop.
    const vanta::Point client = vanta::ScreenToClient(vanta::Point{screenX, screenY});
    const int32_t y = client.y - GetAbsRect().top;
    // Only the height is compared, from the line above the chosen skills down to the second line;
    // the horizontal place is left to the caller's check of the drop target.
    return y >= listLine_.top && y <= line2_.bottom;
}

int32_t CDualJobWnd::Update() {
    if (IsVisible()) {
        if (GetActiveWindow() == this) {
            platform::Point p{};
            GetMousePos(&p);
            // One wheel notch is 120, and a turn upwards is positive: 120 scrolls by -1, towards
            // the start of the list. Less than a full notch gives 0.
            const int32_t delta = GetMouseWheelDelta();
            if (delta != 0 && GetAbsRect().Contains(vanta::Point{p.x, p.y})) scrollBar_.Scroll(-(delta / 120));
        }
        // Comparing positions catches every way the bar can move, be it by wheel or by dragging,
        // without a message from it.
        if (scrollBar_.position != shownScroll_) FillSkillRows();
    }
    return CCtrlDialog::Update();
}

int32_t CDualJobWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (!IsCreated()) return CCtrlDialog::OnMessage(message, wParam, lParam, result);
    if (message == platform::WM_COMMAND && lParam == kDualJobBoxId && pendingBox_ != nullptr) {
        // Cleared before anything else so that one box is answered only once. A refused
        // confirmation and the notice about a full list end here too, without sending.
        pendingBox_ = nullptr;
        if (wParam == static_cast<uint64_t>(kDualJobConfirmAnswer)) {
            const int32_t j = GetSelectedJobIndex();
            if (j >= 0 && j < static_cast<int32_t>(entries_.size())) {
                std::array<uint16_t, kDualJobChoices> ids{};
                // All ten places are sent; an empty one goes out as 65535, the unsigned form of
                // -1.
                for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<uint16_t>(State().chosenIds[i]);
                SendDualJobChange(entries_[static_cast<size_t>(j)].id, ids.data(), kDualJobChoices);
            }
        }
        return 1;
    }
    if (message == vanta::kTabSelectionMessage && static_cast<int32_t>(wParam) == kDualJobViewTabsId) {
        const int32_t tab = static_cast<int32_t>(lParam);
        // In mode 2 the only tab has index 0 while view_ is 1, so without the mode check a click
        // on it would open the job view. The second check spares rebuilding the view already
        // shown.
        if (State().mode != 2 && tab != view_) {
            view_ = tab;
            ApplyView();
        }
        return 1;
    }
    if (message == vanta::kTabSelectionMessage && static_cast<int32_t>(wParam) == kDualJobSkillTabsId && view_ == 1) {
        OnSkillTabChanged();
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CDualJobWnd::OnOK() {
    const DualJobState& state = State();
    // An empty choice is allowed, but it gets its own warning text, so mode and choice together
    // pick one of four.
    const bool any = std::any_of(state.chosenIds.begin(), state.chosenIds.end(), [](int16_t id) { return id > 0; });
    const char* key = any ? (state.mode != 0 ? "GAME_DUALJOB_MSG_WARNIN_CHANGE" : "GAME_DUALJOB_MSG_WARNIN_LEARN")
                          : (state.mode != 0 ? "GAME_DUALJOB_MSG_NOSKILL_WARNIN_CHANGE" : "GAME_DUALJOB_MSG_NOSKILL_WARNIN_LEARN");
    pendingBox_ = ShowMsgBox(nullptr, DualJobText(key).c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_,
                             kDualJobConfirmAnswer);
}

void CDualJobWnd::OnCancel() {
    Destroy();
    CCtrlDialog::OnCancel();
}

void CDualJobWnd::OnClose() {
    // With no box pending, OnMessage ignores an answer that arrives after closing.
    pendingBox_ = nullptr;
    SendDualJobWndClosed();
    CCtrlDialog::OnClose();
}

// Adds frames, lines and marks to what the base class draws. The stored rectangles are relative to
// the window, so each is shifted to its present place; image sets and the line sprite may be
// missing and are checked before use.
void CDualJobWnd::Draw() {
    CCtrlDialog::Draw();
    const vanta::Rect abs = GetAbsRect();
    const auto shifted = [&abs](const vanta::Rect& r) {
        return vanta::Rect{abs.left + r.left, abs.top + r.top, abs.left + r.right, abs.top + r.bottom};
    };
    vanta::FrameImageSet* frames = vanta::GetFrameImageSet(2);
    if (view_ == 0) {
        if (frames != nullptr) {
            const vanta::Rect f = shifted(infoFrame_);
            vanta::DrawFrameImages(this, f.left, f.top, f.right, f.bottom, *frames, 0xFFFFFFFF, false, 0);
        }
        vanta::Rect list{};
        jobList_.GetRect(&list);
        vanta::DrawBevelRect(shifted(DualJobWidened(list, 2)), 1.0f, backColour, 0xFFE0E0E0, 0xFFE0E0E0, 0);
    } else {
        if (frames != nullptr) {
            for (size_t i = 0; i < headers_.size(); ++i) {
                for (const vanta::Rect& at : {headerRects_[i], columnRects_[i]}) {
                    const vanta::Rect r = shifted(at);
                    vanta::DrawFrameImages(this, r.left, r.top, r.right, r.bottom, *frames, 0xFFFFFFFF, false, 0);
                }
            }
        }
        if (line_.texture) {
            const vanta::Rect l = shifted(listLine_);
            vanta::DrawImageStretched(line_, l.left, l.top, l.right, l.bottom, 1.0f, 0xFFFFFFFF);
        }
        if (vanta::FrameImageSet* set1 = vanta::GetFrameImageSet(1)) {
            for (const CDualJobSelectSkillIcon& icon : selectIcons_) {
                const vanta::Rect r = shifted(DualJobWidened(icon.place, 1));
                vanta::DrawFrameImages(this, r.left, r.top, r.right, r.bottom, *set1, 0xFFFFFFFF, false, 0);
            }
        }
        for (const CDualJobSkillIcon& row : rows_) {
            if (!row.IsVisible() || row.shownSkill == 0) continue;
            // Compares the skill id alone, so a row is marked whatever level the choice was stored
            // with.
            const bool picked = std::any_of(chosen_.begin(), chosen_.end(),
                                            [&row](const DualJobChoice& c) { return c.skillId == row.shownSkill; });
            if (picked) vanta::DrawBevelRect(shifted(row.rowRect), 1.0f, 0x00000000, GetTextColor(49), GetTextColor(49), 0);
        }
    }
    if (line_.texture) {
        for (const vanta::Rect& r : {line1_, line2_}) {
            const vanta::Rect l = shifted(r);
            vanta::DrawImageStretched(line_, l.left, l.top, l.right, l.bottom, 1.0f, 0xFFFFFFFF);
        }
    }
}

void OpenDualJobWnd(int32_t mode) {
    // Written before Create, since OnCreate reads the mode to set up the tabs. A window that is
    // already open is only centred and activated, and its controls are not built again.
    CDualJobWnd::State().mode = mode;
    CDualJobWnd& window = CDualJobWnd::Instance();
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    if (!window.IsCreated()) {
        const LayoutBox base = GetLayoutBox(kDualJobLayout, u"BASE");
        const std::u16string title = DualJobText(mode != 0 ? "GAME_DUALJOB_TITLE" : "GAME_DUALJOB_TITLE_LEARN");
        if (window.Create(title.c_str(), kDualJobWndStyle, vanta::Rect{0, 0, base.cx, base.cy}, desktop, kDualJobWndId) == 0)
            return;
    }
    window.CenterWindow();
    window.Activate();
}

// Does nothing when the window is not open, so both the window registry and the named action below
// can call it at any time.
void CloseDualJobWnd() {
    if (CDualJobWnd::Instance().IsCreated()) CDualJobWnd::Instance().Destroy();
}

bool IsDualJobWndOpen() { return CDualJobWnd::Instance().IsCreated(); }

void RegisterDualJobWnd() {
    GameWindowEntry entry;
    entry.name = "DualJobWnd";
    entry.close = CloseDualJobWnd;
    entry.isOpen = IsDualJobWndOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 100;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("CloseDualJobWnd", CloseDualJobWnd);
}
