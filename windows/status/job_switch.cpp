/*
 * Lets the player choose which skills to keep on a job switch and sends the choice to the server.
 * StartJobSwitch fills the one shared JobSwitchState and opens the selection window; clicks change
 * that state, and OK leads to the finish window, directly or through a caution box. The selection
 * window is only hidden meanwhile, so cancelling the finish window brings it back with its marks.
 * Both windows read the offer from the shared state, so it must be filled before either is
 * created. Both are static objects that can be created again after Destroy, so OnCreate must reset
 * what an earlier opening left.
 */
#include "windows/status/job_switch.h"

#include <algorithm>
#include <string>
#include <utility>

#include "chara/own_player.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "effect/skill_records.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "services/util/name_tables.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

using vanta::Rect;

namespace {

constexpr uint32_t kJobSwitchStyle = 0x12C00000;
constexpr uint32_t kJobSwitchButtonStyle = 0x30000000;
constexpr int32_t kJobSwitchFont = 1;
constexpr int32_t kJobSwitchTextId = 3250;
// Given to the caution box and expected back as lParam in CJobSwitchWnd::OnMessage, which tells
// its answer from other WM_COMMAND messages by it.
constexpr int32_t kJobSwitchBoxId = 1;
constexpr uint32_t kJobSwitchSelectedFill = 0xC05555FF;
constexpr int32_t kJobSwitchMaxSent = 10000;  // every chosen id goes to the sender, which caps them
constexpr uint32_t kJobSwitchAlignFlags = 8;

// The key goes in as an argument, so a percent sign in it would not be read as a format.
std::u16string JobSwitchText(const char* key) { return LookupTextF("%s", key); }

// std::to_string gives only ASCII digits and a minus sign here, so widening it char by char to
// UTF-16 is exact.
std::u16string JobSwitchNumber(int32_t value) {
    const std::string s = std::to_string(value);
    return std::u16string(s.begin(), s.end());
}

// A u16string cannot be built from a null pointer, so a job without a name becomes empty text.
std::u16string JobSwitchJobName(int32_t jobId) {
    const char16_t* name = GetJobName(jobId);
    return name != nullptr ? name : u"";
}

void JobSwitchStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, const char16_t* text, int32_t id,
                     int32_t colour, uint32_t align) {
    s.Create(vanta::kStyleVisible, text, r, parent, id);
    s.SetFont(vanta::GetTexFont(kJobSwitchFont));
    s.textColour = GetTextColor(colour);
    s.textFormat = align;
}

// Both buttons are placed from the right and bottom edges, each 56 by 16 with 15 pixels between
// them. In the finish window, 270 wide, OK spans x 128 to 184 and cancel 199 to 255.
void JobSwitchOkCancel(vanta::CButton& ok, vanta::CButton& cancel, vanta::CCtrlBase* parent, int32_t w, int32_t h,
                       int32_t fromBottom) {
    ok.Create(kJobSwitchButtonStyle, Rect{w - 142, h - fromBottom, w - 86, h - fromBottom + 16}, parent, 1);
    ok.SetImages(857, 859, 858);
    ok.SetFocusAndDisabledImages(860, 861);
    cancel.Create(kJobSwitchButtonStyle, Rect{w - 71, h - fromBottom, w - 15, h - fromBottom + 16}, parent, 2);
    cancel.SetImages(862, 864, 863);
    cancel.SetFocusAndDisabledImages(865, 866);
}

// A row's skill name; the row keeps its text when the skill has no record.
void JobSwitchShowSkill(JobSwitchRow& row, const ReserveSkill& skill) {
    // The lookup asks for level 1 at least, so a skill offered at level 0 can still find its name.
    // The row keeps the real level, and JobSwitchDrawRowLevel draws nothing for 0.
    if (const SkillEffectRecord* r = FindSkillEffectRecord(static_cast<int16_t>(skill.skillId),
                                                           static_cast<uint8_t>(std::max<int8_t>(skill.level, 1)))) {
        row.text.SetText(r->name.c_str());
    }
    row.level = skill.level;
}

// The level numbers of a job box: the base level baseGap pixels right of
// picture 554, the job level 10 pixels right of picture 555.
void JobSwitchDrawLevels(const vanta::CCtrlBase& window, const vanta::CPicBox& base, const vanta::CPicBox& job,
                         int32_t baseLevel, int32_t jobLevel, int32_t baseGap) {
    CdxTexFont* font = vanta::GetTexFont(kJobSwitchFont);
    if (font == nullptr) return;
    // The picture rectangles are relative to the window, so its absolute corner is added. With the
    // selection window at 100, 200 and a gap of 4, the current base level lands at x 100 + 96 + 4
    // = 200, y 200 + 48 = 248.
    const Rect a = window.GetAbsRect();
    Rect b, j;
    base.GetRect(&b);
    job.GetRect(&j);
    const uint32_t colour = GetTextColor(82);
    font->DrawText(static_cast<float>(a.left + b.right + baseGap), static_cast<float>(a.top + b.top), 1.0f, colour,
                   JobSwitchNumber(baseLevel).c_str(), 0);
    font->DrawText(static_cast<float>(a.left + j.right + 10), static_cast<float>(a.top + j.top), 1.0f, colour,
                   JobSwitchNumber(jobLevel).c_str(), 0);
}

// A row's level at its right edge less inset, vertically centred, with the
// level sprite 20 pixels left of it. True when drawn.
bool JobSwitchDrawRowLevel(const vanta::CCtrlBase& window, const JobSwitchRow& row, const vanta::ImageRecord& sprite,
                           int32_t inset) {
    // An unused row has an empty rectangle and level 0; either one alone is enough to skip it.
    if (row.level == 0 || row.rect.Width() <= 0) return false;
    CdxTexFont* font = vanta::GetTexFont(kJobSwitchFont);
    const Rect a = window.GetAbsRect();
    const int32_t x = a.left + row.rect.right - inset;
    // Without a font the height falls back to 12, so the sprite can still be placed. In an 18
    // pixel row a 12 pixel cell starts (18 - 12) / 2 = 3 pixels down.
    const int32_t cell = font != nullptr ? font->CellHeight() : 12;
    const int32_t y = a.top + row.rect.top + (row.rect.Height() - cell) / 2;
    if (sprite.texture) vanta::DrawImageStretched(sprite, x - 20, y, x - 20 + sprite.width, y + sprite.height, 1.0f, 0xFFFFFFFF);
    if (font != nullptr) {
        font->DrawText(static_cast<float>(x), static_cast<float>(y), 1.0f, GetTextColor(0),
                       JobSwitchNumber(row.level).c_str(), 0);
    }
    return true;
}

}  // namespace

// ---- the selection window ----

CJobSwitchWnd& CJobSwitchWnd::Instance() {
    static CJobSwitchWnd window;
    return window;
}

int32_t CJobSwitchWnd::OnCreate() {
    const int32_t w = Width();
    const int32_t h = Height();
    JobSwitchOkCancel(ok_, cancel_, this, w, h, 30);
    for (int32_t i = 0; i < kJobSwitchRows; ++i) {
        JobSwitchRow& row = rows_[static_cast<size_t>(i)];
        // Rows are 18 high on a step of 20, so row 2 covers y 230 to 248. RefreshList computes the
        // same top again, so the two formulas must change together.
        const int32_t top = 190 + 20 * i;
        JobSwitchStatic(row.text, this, Rect{20, top, 250, top + 18}, u"", kJobSwitchFirstRowId + i, 0, 0);
        row.rect = Rect{16, top, 270, top + 18};
        row.level = 0;
        row.fill = 0;
    }
    scroll_.Create(vanta::kStyleVisible, Rect{w - 26, 185, w - 10, h - 46}, this, kJobSwitchScrollId);
    scroll_.SetImages(97);
    scroll_.page = kJobSwitchRows;
    // Block 0 is the current job and block 1 the new one, 60 pixels lower. In levelPictures_ the
    // even index holds the base level picture and the odd one the job level picture; Draw relies
    // on that pairing.
    for (int32_t k = 0; k < 2; ++k) {
        JobSwitchStatic(jobNames_[static_cast<size_t>(k)], this, Rect{16, 26 + 60 * k, 96, 40 + 60 * k}, u"",
                        kJobSwitchTextId, 0, 0);
        vanta::CPicBox& base = levelPictures_[static_cast<size_t>(2 * k)];
        base.Create(vanta::kStyleVisible, Rect{60, 48 + 60 * k, 96, 60 + 60 * k}, this, kJobSwitchTextId);
        base.SetImage(554);
        vanta::CPicBox& job = levelPictures_[static_cast<size_t>(2 * k + 1)];
        job.Create(vanta::kStyleVisible, Rect{120, 48 + 60 * k, 156, 60 + 60 * k}, this, kJobSwitchTextId);
        job.SetImage(555);
    }
    static constexpr Rect kTexts[3] = {{16, 64, 96, 76}, {16, 130, 96, 142}, {16, 160, 96, 172}};
    for (int32_t j = 0; j < 3; ++j) {
        JobSwitchStatic(texts_[static_cast<size_t>(j)], this, kTexts[j], LookupTextF("GAME_JOBSWITCH_TEXT_%d", j).c_str(),
                        kJobSwitchTextId, 43, kJobSwitchAlignFlags);
    }
    // An empty-sized child that is handed to the caution box to take its answer, so it has to
    // exist before OnOK can run.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    // Cleared first so that no sprite from an earlier opening can remain; a record without a
    // texture is skipped when the levels are drawn.
    levelSprite_ = vanta::ImageRecord{};
    vanta::LookupUiSpriteImage(740, &levelSprite_);
    // No clamped scroll position equals -1, so the first Update of the active window refreshes the
    // list even at position 0.
    lastScrollPos_ = -1;
    forceHidden = 0;
    // Comes after the controls are created, because it writes the row texts, the job names and the
    // scroll range.
    RefreshList();
    confirmState_ = 0;
    return CCtrlDialog::OnCreate();
}

// Maps the nine rows onto the skills from the scroll position on. With 12 skills and position 5,
// rows 0 to 6 show entries 5 to 11 and rows 7 and 8 are blanked. Call it after any change to the
// marks, since the fills are copied into the rows here.
void CJobSwitchWnd::RefreshList() {
    const JobSwitchState& state = GetJobSwitchState();
    const int32_t count = static_cast<int32_t>(state.skills.size());
    if (scroll_.max != count || scroll_.min != 0) scroll_.SetRange(0, count);
    const int32_t first = std::max(scroll_.position, 0);
    for (int32_t i = 0; i < kJobSwitchRows; ++i) {
        JobSwitchRow& row = rows_[static_cast<size_t>(i)];
        const int32_t top = 190 + 20 * i;
        const int32_t e = first + i;
        if (e < count) {
            const ReserveSkill& skill = state.skills[static_cast<size_t>(e)];
            JobSwitchShowSkill(row, skill);
            row.fill = skill.selected != 0 ? kJobSwitchSelectedFill : 0;
            row.rect = Rect{16, top, 270, top + 18};
        } else {
            row.text.SetText(u"");
            row.level = 0;
            row.fill = 0;
            // The empty rectangle also makes OnMouse and Draw pass over the row.
            row.rect = Rect{};
        }
    }
    jobNames_[0].SetText(JobSwitchJobName(state.currentJobId).c_str());
    jobNames_[1].SetText(JobSwitchJobName(state.newJobId).c_str());
}

int32_t CJobSwitchWnd::Update() {
    // Scrolling is noticed by comparing positions, not by a message, and only while this window is
    // visible and active.
    if (IsVisible() && GetActiveWindow() == this && scroll_.position != lastScrollPos_) {
        lastScrollPos_ = scroll_.position;
        RefreshList();
    }
    return CCtrlDialog::Update();
}

int32_t CJobSwitchWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t, int64_t) {
    if (message != platform::WM_LBUTTONDOWN) return 1;
    JobSwitchState& state = GetJobSwitchState();
    for (int32_t i = 0; i < kJobSwitchRows; ++i) {
        const Rect& r = rows_[static_cast<size_t>(i)].rect;
        if (r.Width() <= 0 || !r.Contains(vanta::Point{x, y})) continue;
        // Uses the same clamped position as RefreshList, so the entry toggled is the one shown:
        // with position 3, a click at y 240 hits row 2 and toggles entry 5. A refused toggle
        // changes nothing and needs no refresh.
        if (state.Toggle(std::max(scroll_.position, 0) + i)) RefreshList();
        break;
    }
    return 1;
}

void CJobSwitchWnd::SetForcedHidden(bool hidden) {
    forceHidden = hidden ? 1 : 0;
    ShowWindow(hidden ? 0 : 1);
    // Showing also activates the window, because Update follows the scroll bar only while it is
    // the active one.
    if (!hidden) Activate();
}

void CJobSwitchWnd::OnOK() {
    const JobSwitchState& state = GetJobSwitchState();
    const int32_t selected = state.SelectedCount();
    // Toggle refuses marks beyond the required number, so a mismatch means too few: 2 marked of 3
    // required brings up the caution. State 2 means that its answer is awaited.
    if (selected == state.requiredCount) {
        confirmState_ = 0;
        OpenJobSwitchFinishWnd(selected);
    } else {
        confirmState_ = 2;
        ShowMsgBoxWithId(kJobSwitchBoxId, JobSwitchText("GAME_JOBSWITCH_CAUTION").c_str(),
                         JobSwitchText("GAME_JOBSWITCH_CAUTION_RESERVE_SKILL_NOTMAX").c_str(), false, kMsgBoxOkCancel, 0,
                         0, 0, &relay_, 1);
    }
    SetForcedHidden(true);
}

void CJobSwitchWnd::OnCancel() {
    Destroy();
}

int32_t CJobSwitchWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // The state check ignores an answer that arrives when no caution is pending, for example after
    // OnClose has reset it.
    if (IsCreated() && message == platform::WM_COMMAND && lParam == kJobSwitchBoxId && confirmState_ == 2) {
        confirmState_ = 0;
        if (wParam == 1) {
            // The selection window stays hidden here, since the finish window now takes the place
            // of the caution.
            OpenJobSwitchFinishWnd(GetJobSwitchState().SelectedCount());
        } else {
            SetForcedHidden(false);
        }
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CJobSwitchWnd::Draw() {
    CCtrlDialog::Draw();
    const Rect a = GetAbsRect();
    if (vanta::FrameImageSet* frames = vanta::GetFrameImageSet(2))
        vanta::DrawFrameImages(this, a.left + 15, a.top + 183, a.right - 30, a.bottom - 47, *frames, 0xFFFFFFFF, false, 0);
    const JobSwitchState& state = GetJobSwitchState();
    JobSwitchDrawLevels(*this, levelPictures_[0], levelPictures_[1], state.currentBaseLevel, state.currentJobLevel, 4);
    JobSwitchDrawLevels(*this, levelPictures_[2], levelPictures_[3], state.newBaseLevel, state.newJobLevel, 4);
    for (const JobSwitchRow& row : rows_) {
        // The fill goes down before the level of the same row, so the number and sprite stay on
        // top of it.
        if (row.fill != 0 && row.rect.Width() > 0) {
            vanta::FillRect(Rect{a.left + row.rect.left, a.top + row.rect.top, a.left + row.rect.right, a.top + row.rect.bottom},
                            1.0f, row.fill);
        }
        JobSwitchDrawRowLevel(*this, row, levelSprite_, 20);
    }
    if (CdxTexFont* font = vanta::GetTexFont(kJobSwitchFont)) {
        Rect t;
        texts_[2].GetRect(&t);
        // Counted again on every draw, so it follows each toggle; two marks of three required read
        // "2/3", 3 pixels below the top of the third caption.
        const std::u16string counter = JobSwitchNumber(state.SelectedCount()) + u"/" + JobSwitchNumber(state.requiredCount);
        font->DrawText(static_cast<float>(a.left + 250), static_cast<float>(a.top + t.top + 3), 1.0f, GetTextColor(82),
                       counter.c_str(), 0);
    }
}

void CJobSwitchWnd::OnClose() {
    Rect r;
    GetRect(&r);
    // The position is read and remembered before the base class closes the window.
    place.Remember(r.left, r.top);
    // Sent on every close, also after a confirmed choice, so the finish window must send its own
    // message before it destroys this one.
    SendJobSwitch(0, 0, nullptr, 0);
    confirmState_ = 0;
    forceHidden = 0;
    CCtrlDialog::OnClose();
}

// ---- the finish window ----

CJobSwitchFinishWnd& CJobSwitchFinishWnd::Instance() {
    static CJobSwitchFinishWnd window;
    return window;
}

int32_t CJobSwitchFinishWnd::OnCreate() {
    const JobSwitchState& state = GetJobSwitchState();
    const int32_t w = Width();
    const int32_t h = Height();
    JobSwitchOkCancel(ok_, cancel_, this, w, h, 28);
    JobSwitchStatic(jobName_, this, Rect{9, 26, 96, 40}, JobSwitchJobName(state.newJobId).c_str(), kJobSwitchTextId, 0, 0);
    levelPictures_[0].Create(vanta::kStyleVisible, Rect{50, 48, 86, 60}, this, kJobSwitchTextId);
    levelPictures_[0].SetImage(554);
    levelPictures_[1].Create(vanta::kStyleVisible, Rect{120, 48, 156, 60}, this, kJobSwitchTextId);
    levelPictures_[1].SetImage(555);
    std::vector<const ReserveSkill*> chosen;
    for (const ReserveSkill& s : state.skills) {
        // Pointers into the shared skill list, good only while that list is unchanged; they are
        // not kept beyond this function. The cap matches the row array: an eleventh marked skill
        // gets no row, yet OnOK still sends its id.
        if (s.selected != 0 && static_cast<int32_t>(chosen.size()) < kJobSwitchFinishRows) chosen.push_back(&s);
    }
    rowCount_ = static_cast<int32_t>(chosen.size());
    for (int32_t i = 0; i < kJobSwitchFinishRows; ++i) {
        JobSwitchRow& row = rows_[static_cast<size_t>(i)];
        // Every row is reset, but only the first rowCount_ rows get a text control, so later loops
        // must stop at rowCount_.
        row.level = 0;
        row.rect = Rect{};
        if (i >= rowCount_) continue;
        const int32_t top = 115 + 20 * i;
        JobSwitchStatic(row.text, this, Rect{10, top, 250, top + 18}, u"", kJobSwitchFirstRowId + i, 0, 0);
        row.rect = Rect{16, top, 270, top + 18};
        JobSwitchShowSkill(row, *chosen[static_cast<size_t>(i)]);
    }
    JobSwitchStatic(texts_[0], this, Rect{9, 70, 89, 82}, JobSwitchText("GAME_JOBSWITCH_FH_0").c_str(), kJobSwitchTextId,
                    43, kJobSwitchAlignFlags);
    JobSwitchStatic(texts_[1], this, Rect{9, 90, 89, 102}, JobSwitchText("GAME_JOBSWITCH_FH_1").c_str(), kJobSwitchTextId,
                    43, kJobSwitchAlignFlags);
    levelSprite_ = vanta::ImageRecord{};
    vanta::LookupUiSpriteImage(554, &levelSprite_);
    confirmed_ = false;
    return CCtrlDialog::OnCreate();
}

void CJobSwitchFinishWnd::Draw() {
    CCtrlDialog::Draw();
    const JobSwitchState& state = GetJobSwitchState();
    JobSwitchDrawLevels(*this, levelPictures_[0], levelPictures_[1], state.newBaseLevel, state.newJobLevel, 10);
    // The frame round the rows (when any shows a level) goes under the levels.
    const bool anyLevel = std::any_of(rows_.begin(), rows_.begin() + rowCount_,
                                      [](const JobSwitchRow& row) { return row.level != 0 && row.rect.Width() > 0; });
    const Rect a = GetAbsRect();
    vanta::FrameImageSet* frames = vanta::GetFrameImageSet(1);
    if (anyLevel && frames != nullptr)
        vanta::DrawFrameImages(this, a.left + 9, a.top + 113, a.left + 259, a.top + Height() - 35, *frames, 0xFFFFFFFF, false, 0);
    for (int32_t i = 0; i < rowCount_; ++i) JobSwitchDrawRowLevel(*this, rows_[static_cast<size_t>(i)], levelSprite_, 30);
}

void CJobSwitchFinishWnd::OnOK() {
    const std::vector<uint16_t> ids = GetJobSwitchState().SelectedIds(kJobSwitchMaxSent);
    // The choice goes out before the selection window is destroyed, because closing that window
    // sends its own message with 0.
    SendJobSwitch(1, 0, ids.data(), static_cast<int32_t>(ids.size()));
    confirmed_ = true;
    if (CJobSwitchWnd::Instance().IsCreated()) CJobSwitchWnd::Instance().Destroy();
    Destroy();
}

void CJobSwitchFinishWnd::OnCancel() {
    CJobSwitchWnd& selection = CJobSwitchWnd::Instance();
    // Must come before Destroy: OnClose destroys a selection window that is still hidden, and
    // showing it first is what saves it.
    if (selection.IsCreated()) selection.SetForcedHidden(false);
    Destroy();
}

void CJobSwitchFinishWnd::OnClose() {
    CJobSwitchWnd& selection = CJobSwitchWnd::Instance();
    // Covers closing by a way other than OK or cancel, where a hidden selection window would
    // otherwise stay behind with nothing to bring it back.
    if (selection.IsCreated() && !selection.IsVisible()) selection.Destroy();
    CCtrlDialog::OnClose();
}

// ---- free operations ----

void StartJobSwitch(uint16_t newJob, uint8_t newLevel, uint8_t extra, uint16_t required, const uint16_t* ids,
                    const uint8_t* levels, int32_t idCount, int32_t levelCount) {
    // Without an own player these values stay 0 and present stays false, so the current job and
    // levels of the offer read 0.
    JobSwitchOwnValues own;
    if (const CMyPlayerChara* me = OwnPlayerChara()) {
        own.present = true;
        own.jobId = me->GetBaseInfo().jobId;
        own.baseLevel = me->GetBaseInfo().level;
        own.jobLevel = me->GetJobLevel();
    }
    // The state has to be filled first, because the selection window's OnCreate reads the skills
    // and jobs from it.
    GetJobSwitchState().Start(newJob, newLevel, extra, required, ids, levels, idCount, levelCount, own);
    OpenJobSwitchWnd();
}

// Any other code writes nothing.
void ShowJobSwitchError(int32_t code) {
    if (code == -2) AddLogMessage(0, JobSwitchText("GAME_JOBSWITCH_ERR_2").c_str());
    if (code == -1) AddLogMessage(0, JobSwitchText("GAME_JOBSWITCH_ERR_1").c_str());
}

void OpenJobSwitchWnd() {
    CJobSwitchWnd& window = CJobSwitchWnd::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    const WindowParamId layout = WindowParamDoc::FindWindowId(u"UI_JOBSWITCH");
    // The layout's box supplies the position and size passed to the placement; Track runs only
    // once the window has really been created.
    const LayoutBox base = GetLayoutBox(layout, u"BASE");
    if (window.Create(JobSwitchText("GAME_JOBSWITCH_WND").c_str(), kJobSwitchStyle,
                      window.place.OpenRect(base.px, base.py, base.cx, base.cy), desktop, kJobSwitchWndId) != 0) {
        window.place.Track(&window);
    }
}

void OpenJobSwitchFinishWnd(int32_t count) {
    CJobSwitchFinishWnd& window = CJobSwitchFinishWnd::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    // The count only sizes the window, while OnCreate collects the rows from the state, so pass
    // SelectedCount to keep them in step. Three skills give 3 * 20 + 155 = 215: the last row ends
    // at 173, the frame at 180, and the buttons start at 187.
    const int32_t rows = std::clamp(count, 0, kJobSwitchFinishRows);
    if (window.Create(u"", kJobSwitchStyle, Rect{0, 0, 270, rows * 20 + 155}, desktop, kJobSwitchFinishWndId) == 0) return;
    window.CenterWindow();
    window.Activate();
}

void CloseJobSwitchWindows() {
    // The selection window goes first, so the finish window's OnClose finds nothing left to
    // destroy.
    if (CJobSwitchWnd::Instance().IsCreated()) CJobSwitchWnd::Instance().Destroy();
    if (CJobSwitchFinishWnd::Instance().IsCreated()) CJobSwitchFinishWnd::Instance().Destroy();
}

bool IsJobSwitchWndOpen() { return CJobSwitchWnd::Instance().IsCreated(); }
bool IsJobSwitchFinishWndOpen() { return CJobSwitchFinishWnd::Instance().IsCreated(); }

void RegisterJobSwitchWindows() {
    GameWindowEntry entry;
    entry.name = "JobSwitchWnd";
    entry.close = CloseJobSwitchWindows;
    // One entry stands for both windows, so it counts as open while either exists, and closing it
    // closes both.
    entry.isOpen = [] { return IsJobSwitchWndOpen() || IsJobSwitchFinishWndOpen(); };
    entry.closeOrder = 100;
    RegisterGameWindow(std::move(entry));
}
