/*
 * Shows one skill's data in one of two windows: a narrow one, and a wide one for skills with a row
 * in CAnotherSkillInfoContainer. OpenSkillInfoForRecord picks between them, and opening one closes
 * the other and takes over its place. BuildSkillInfoTexts turns a record into texts and shown
 * flags, SetSkill passes these to the controls and wraps the description, and Draw paints the name
 * and the visible description lines. CAnotherSkillInfoWnd builds on all of this and adds up to
 * five skill icons. RegisterSkillInfoWnd connects the windows to the shared opener and the window
 * registry.
 */
#include "windows/status/skill_info_wnd.h"

#include <algorithm>
#include <string>
#include <utility>

#include "chara/my_player.h"
#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "core/text/text_table.h"
#include "data/another_tables.h"
#include "effect/skill_records.h"
#include "game/skill_use.h"
#include "platform/window/messages.h"
#include "services/util/job_tests.h"
#include "services/window_registry.h"
#include "ui/framework/skill_info_opener.h"
#include "ui/framework/text_color_table.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/status/skill_list_model.h"
#include "windows/status/skill_targets.h"

using vanta::Rect;

namespace {

constexpr uint32_t kSkillInfoStyle = 0x12C00000;
constexpr int32_t kSkillInfoWidth = 229;
constexpr int32_t kAnotherSkillInfoWidth = 411;
constexpr int32_t kSkillInfoHeight = 291;
constexpr int32_t kSkillInfoIconId = 3801;
constexpr int32_t kSkillInfoFirstStaticId = 3803;
constexpr int32_t kSkillInfoFirstLabelId = 3812;
constexpr int32_t kSkillInfoScrollId = 3820;
constexpr int32_t kSkillInfoWeaponTipKey = 3808;
constexpr int32_t kSkillInfoWeaponStatic = 5;
constexpr int32_t kNormalAttackSkill = 2566;
constexpr int32_t kSkillInfoTextColour = 82;
constexpr int32_t kSkillInfoFont = 1;
constexpr uint32_t kNotForTrancers = 0x800;
constexpr uint32_t kNotForHosts = 0x1000;
constexpr int32_t kLabelRowTop = 60;
constexpr int32_t kLabelRowPitch = 15;

// The key goes in as an argument of "%s", so a percent sign in it would not be read as a format.
std::u16string SkillInfoText(const char* key) { return LookupTextF("%s", key); }

std::u16string SkillInfoDecimal(int32_t v) {
    const std::string text = std::to_string(v);
    // Digits and the minus sign are ASCII, so widening them one by one gives correct UTF-16.
    return std::u16string(text.begin(), text.end());
}

// The table of the own player's job category: base jobs 0, second-tier jobs
// 1 (ending in 3) and 2 (ending in 5), third-tier jobs 6.
int32_t SkillInfoJobTable(int32_t jobId) {
    if (IsThirdTierJob(jobId)) return 6;
    if (IsSecondTierJob(jobId)) return IsTechnicalJob(jobId) ? 2 : 1;
    return 0;
}

// The own player's level requirements of a skill: the last slot listing it.
// Its job level counts only in the table of the job's category, and only
// while no joint job is active.
void SkillInfoRequirements(int32_t skillId, int32_t* baseLevel, int32_t* jobLevel) {
    *baseLevel = *jobLevel = 0;
    const CMyPlayerChara* own = OwnPlayerChara();
    if (own == nullptr) return;
    const LearnedSkillTable& s = own->GetSkillList();
    const CharaBaseInfo& base = GetOwnPlayerInfo().base;
    // With a joint job the table is -1, which matches no index, so a listed skill gets job level 1
    // and its line stays hidden.
    const int32_t jobTable = base.dualJobId == 0 ? SkillInfoJobTable(base.jobId) : -1;
    for (size_t t = 0; t < static_cast<size_t>(LearnedSkillTable::kKinds); ++t) {
        for (size_t i = 0; i < static_cast<size_t>(LearnedSkillTable::kPerKind); ++i) {
            // Id 0 marks an empty slot. It is skipped first, so that asking for skill 0 does not
            // match the empty slots.
            if (s.ids[t][i] == 0 || s.ids[t][i] != skillId) continue;
            *baseLevel = static_cast<int8_t>(s.second[t][i]);
            *jobLevel = static_cast<int32_t>(t) == jobTable ? static_cast<int8_t>(s.third[t][i]) : 1;
        }
    }
}

// Rows of the label pictures and statics: left column in both windows; the
// another-world window puts the restriction and war lines on the right.
Rect SkillInfoStaticRect(int32_t k, bool another) {
    const int32_t right = another ? 180 : kSkillInfoWidth - 9;
    // Row k starts at 60 + 15 * k and is 12 high: row 3 spans 105 to 117, and row 7 ends at 177,
    // just above the lines that start at 181 in the narrow window.
    if (k < 8) return Rect{61, kLabelRowTop + kLabelRowPitch * k, right, kLabelRowTop + kLabelRowPitch * k + 12};
    if (another) {
        // Six entries for statics 8 to 13. A further static needs an entry both here and in
        // kBelow, or the index runs past the end.
        static constexpr Rect kRight[6] = {{187, 60, 400, 72},  {187, 74, 400, 86},  {187, 90, 250, 102},
                                           {254, 90, 400, 102}, {187, 104, 250, 116}, {254, 104, 400, 116}};
        return kRight[k - 8];
    }
    // The second entry shares its row with the third and fourth. That works because
    // BuildSkillInfoTexts leaves static 9 empty in this window and joins both restrictions in
    // static 8.
    static constexpr Rect kBelow[6] = {{9, 181, 220, 193}, {9, 193, 220, 205}, {9, 193, 80, 205},
                                       {84, 193, 220, 205}, {9, 205, 80, 217},  {84, 205, 220, 217}};
    return kBelow[k - 8];
}

}  // namespace

// Index k means the same line throughout: the text here, the rectangle in SkillInfoStaticRect, the
// static control and, below 8, the label picture. Moving a line means changing all of them
// together.
SkillInfoTexts BuildSkillInfoTexts(const SkillEffectRecord& record, bool another) {
    SkillInfoTexts t;
    // An empty text also marks the line as not shown, so passing an empty string is how a line is
    // left out.
    const auto set = [&t](int32_t k, std::u16string text) {
        t.shown[static_cast<size_t>(k)] = !text.empty();
        t.statics[static_cast<size_t>(k)] = std::move(text);
    };
    for (int32_t k = 0; k < 3; ++k) {
        // Zero hides the line; a negative value is shown with its sign.
        const int16_t v = record.properties[static_cast<size_t>(k)];
        set(k, v != 0 ? SkillInfoDecimal(v) : u"");
    }
    if (record.active == 0) {
        set(3, SkillInfoText("GAME_SKILL_INFO_PASSIVE"));
    } else {
        set(3, GetSkillTargetText(record.targetFlags, record.areaType));
    }
    set(4, record.range >= 0 ? SkillInfoDecimal(record.range) : u"");
    std::u16string weapons;
    for (const char* key : SkillWeaponKeys(record.weaponMask)) {
        weapons += SkillInfoText(key);
        if (record.weaponMask != 0) weapons += SkillInfoText("GAME_SKILL_INFO_W_SEP");
    }
    // Set without the helper, so the weapon line counts as shown even when its text is empty.
    // SetSkill uses the same string for the tooltip.
    t.statics[kSkillInfoWeaponStatic] = weapons;
    t.shown[kSkillInfoWeaponStatic] = true;
    // Levels of 0 and 1 hide their lines, which is why SkillInfoRequirements can return 1 for a
    // job level that does not count.
    int32_t needBase = 0, needJob = 0;
    SkillInfoRequirements(record.skillId, &needBase, &needJob);
    set(6, needBase > 1 ? SkillInfoDecimal(needBase) : u"");
    set(7, needJob > 1 ? SkillInfoDecimal(needJob) : u"");
    const std::u16string notTrancer =
        (record.flags & kNotForTrancers) != 0 ? SkillInfoText("GAME_SKILL_INFO_NOT_TRANCER") : u"";
    const std::u16string notHost = (record.flags & kNotForHosts) != 0 ? SkillInfoText("GAME_SKILL_INFO_NOT_USE_HOST") : u"";
    // The wide window has a static for each restriction. A host restriction on its own moves up to
    // static 8, so no empty line stands above it.
    if (another) {
        set(8, notTrancer.empty() ? notHost : notTrancer);
        set(9, notTrancer.empty() ? u"" : notHost);
    } else {
        std::u16string line = notTrancer;
        if (!notTrancer.empty()) line += SkillInfoText("GAME_SKILL_INFO_W_SEP");
        line += notHost;
        set(8, line);
        set(9, u"");
    }
    // Zero means no condition. Otherwise the number picks the text: 2 reads
    // GAME_SKILL_INFO_KWARCOND_2.
    if (record.warCondition != 0) {
        set(10, SkillInfoText("GAME_SKILL_INFO_KWARCOND"));
        set(11, LookupTextF("GAME_SKILL_INFO_KWARCOND_%d", record.warCondition));
    } else {
        set(10, u"");
        set(11, u"");
    }
    // Takes its text from the same KWARCOND keys as the line above, so a number reads alike in
    // both; only the heading differs.
    if (record.warTransCondition != 0) {
        set(12, SkillInfoText("GAME_SKILL_INFO_KWARTRANSCOND"));
        set(13, LookupTextF("GAME_SKILL_INFO_KWARCOND_%d", record.warTransCondition));
    } else {
        set(12, u"");
        set(13, u"");
    }
    return t;
}

// ---- the plain window ----

CSkillInfoWnd::CSkillInfoWnd(bool another) : isAnother_(another) {}

CSkillInfoWnd& CSkillInfoWnd::Instance() {
    static CSkillInfoWnd window(false);
    return window;
}

CSkillInfoWnd::~CSkillInfoWnd() {
    if (IsCreated()) DestroyCtrl();
}

// Builds the part both windows share, with isAnother_ choosing the places. Both callers wrap it in
// SuspendAutoFocus and ResumeAutoFocus.
void CSkillInfoWnd::CreateBody() {
    icon_.Create(vanta::kStyleVisible | vanta::kStyleDisabled, Rect{9, 24, 41, 56}, this, kSkillInfoIconId);
    CdxTexFont* font = vanta::GetTexFont(kSkillInfoFont);
    for (int32_t k = 0; k < kSkillInfoStatics; ++k) {
        vanta::CStatic& s = statics_[static_cast<size_t>(k)];
        s.Create(vanta::kStyleVisible, u"", SkillInfoStaticRect(k, isAnother_), this, kSkillInfoFirstStaticId + k);
        if (font != nullptr) s.SetFont(font);
        // Statics 10 and 12 hold the headings of the two war lines, and so get their own colour
        // and format.
        const bool heading = k == 10 || k == 12;
        s.textColour = GetTextColor(heading ? 17 : kSkillInfoTextColour);
        s.textFormat = heading ? 8 : 0;
    }
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t y = kLabelRowTop + kLabelRowPitch * k;
        vanta::CPicBox& pic = labels_[static_cast<size_t>(k)];
        pic.Create(vanta::kStyleVisible, Rect{9, y, 57, y + 12}, this, kSkillInfoFirstLabelId + k);
        // Pictures 710 to 717 belong to rows 0 to 7 in that order.
        pic.SetImage(710 + k);
    }
    // Kept as a member because SetSkill wraps to its width, Draw paints in it and OnMouseWheel
    // tests the pointer against it. The scroll bar starts 3 pixels to its right, at 210 or 390.
    descBox_ = isAnother_ ? Rect{187, 145, 387, 214} : Rect{7, 217, 207, 286};
    const Rect bar = isAnother_ ? Rect{390, 145, 406, 214} : Rect{210, 217, Width() - 3, 286};
    scroll_.Create(vanta::kStyleVisible, bar, this, kSkillInfoScrollId);
    scroll_.SetImages(97);
    // The bar counts description lines, not pixels: the page is the number of lines visible at
    // once, and SetSkill sets the range to the number of wrapped lines.
    scroll_.page = kSkillInfoDescPage;
    scroll_.SetRange(0, 0);
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop != nullptr && desktop->ToolTip()) {
        // The key lets GetToolTip tell the weapon line from requests meant for the base dialog.
        desktop->ToolTip()->AddTool(this, nullptr, &statics_[kSkillInfoWeaponStatic].rect, kSkillInfoWeaponTipKey);
    }
}

int32_t CSkillInfoWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    CreateBody();
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// Fills the controls, so it has to run after Create. If creation failed it does nothing, which
// lets the open functions call it without a test.
void CSkillInfoWnd::SetSkill(const SkillEffectRecord* record) {
    if (record == nullptr || !IsCreated()) return;
    // The normal attack is shown as the variant that ResolveSkillVariant gives, at the same key.
    // If that variant has no record, the one passed in is shown.
    if (record->skillId == kNormalAttackSkill) {
        const int32_t resolved = ResolveSkillVariant(kNormalAttackSkill);
        if (const SkillEffectRecord* normal = FindSkillEffectRecord(static_cast<int16_t>(resolved), record->key)) {
            record = normal;
        }
    }
    record_ = record;
    icon_.SetSkillRecord(record, record->key);
    name_ = record->name;
    const SkillInfoTexts texts = BuildSkillInfoTexts(*record, isAnother_);
    for (int32_t k = 0; k < kSkillInfoStatics; ++k) {
        vanta::CStatic& s = statics_[static_cast<size_t>(k)];
        s.SetText(texts.statics[static_cast<size_t>(k)].c_str());
        s.ShowWindow(texts.shown[static_cast<size_t>(k)] ? 1 : 0);
        // The first eight statics have a label picture, which is hidden along with its text so
        // that no label stands alone.
        if (k < 8) labels_[static_cast<size_t>(k)].ShowWindow(texts.shown[static_cast<size_t>(k)] ? 1 : 0);
    }
    weaponTip_ = texts.statics[kSkillInfoWeaponStatic];
    CdxTexFont* font = vanta::GetTexFont(kSkillInfoFont);
    // Draw insets the text by 4 pixels on each side, so 8 are taken off here. Both windows come to
    // 192: 207 - 7 - 8 and 387 - 187 - 8.
    const int32_t width = descBox_.right - descBox_.left - 8;
    const int32_t lineHeight = font != nullptr ? std::max(1, font->GetTextExtent(u"M").cy) : 12;
    // Tells the wrapper how much of a piece fits on one line, by offering the font a box one line
    // high. Without a font the whole piece counts as fitting.
    descLines_ = WrapSkillDescription(record->description, [font, width, lineHeight](const std::u16string& piece) {
        if (font == nullptr) return static_cast<int32_t>(piece.size());
        char16_t buffer[256] = {};
        return font->CopyFittingText(buffer, 256, width, lineHeight, piece.c_str());
    });
    // A new skill starts at its first line. Draw reads descTop_ and not the bar, so the two must
    // be reset together.
    descTop_ = 0;
    scroll_.SetRange(0, static_cast<int32_t>(descLines_.size()));
    scroll_.SetPos(0);
}

// RefreshSkillInfoIcon calls this on both windows whether they are open or not, hence the tests.
void CSkillInfoWnd::RefreshIcon() {
    if (IsCreated() && record_ != nullptr) icon_.Refresh();
}

void CSkillInfoWnd::Draw() {
    CCtrlDialog::Draw();
    const Rect abs = GetAbsRect();
    CdxTexFont* font = vanta::GetTexFont(kSkillInfoFont);
    // Without the font the name, the description and the box's frame are all left out.
    if (font == nullptr) return;
    const uint32_t colour = GetTextColor(kSkillInfoTextColour);
    const Rect nameRect{abs.left + 52, abs.top + 27, abs.left + 179, abs.top + 52};
    font->DrawTextRect(&nameRect, 1.0f, colour, name_.c_str(), 0);
    if (vanta::FrameImageSet* set = vanta::GetFrameImageSet(1)) {
        vanta::DrawFrameImages(this, abs.left + descBox_.left, abs.top + descBox_.top, abs.left + descBox_.right,
                               abs.top + descBox_.bottom, *set, frameColour, false, 0);
    }
    std::u16string shown;
    // Takes one page of lines from descTop_ on. The second test ends the loop at the last line, so
    // a short description gives fewer lines and an empty one none.
    for (int32_t i = descTop_; i < descTop_ + kSkillInfoDescPage && i < static_cast<int32_t>(descLines_.size()); ++i) {
        shown += descLines_[static_cast<size_t>(i)] + u"\n";
    }
    // This inset has to match the width used for wrapping in SetSkill, or lines that were already
    // wrapped could break a second time.
    const Rect inner{abs.left + descBox_.left + 4, abs.top + descBox_.top + 4, abs.left + descBox_.right - 4,
                     abs.top + descBox_.bottom - 4};
    font->DrawTextRect(&inner, 1.0f, colour, shown.c_str(), 0);
}

int32_t CSkillInfoWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // A right click closes the window; returning at once keeps the base from handling a click on a
    // window that has just been destroyed.
    if (message == platform::WM_RBUTTONDOWN) {
        Destroy();
        return 1;
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

int32_t CSkillInfoWnd::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    const Rect abs = GetAbsRect();
    const Rect box{abs.left + descBox_.left, abs.top + descBox_.top, abs.left + descBox_.right, abs.top + descBox_.bottom};
    if (box.Contains(vanta::Point{x, y})) {
        // One step for each wheel message, whatever the size of delta: a negative delta moves one
        // line down, any other one line up. The position is then read back from the bar, so
        // descTop_ cannot drift away from it.
        scroll_.Scroll(delta < 0 ? 1 : -1);
        descTop_ = scroll_.position;
        return 1;
    }
    return CCtrlDialog::OnMouseWheel(keys, delta, x, y);
}

int32_t CSkillInfoWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // Covers moves made on the bar itself. The sender is not checked, as scroll_ is the one bar
    // this window creates.
    if (message == vanta::kWmVScroll) {
        descTop_ = scroll_.position;
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CSkillInfoWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    // An empty weapon text is not answered here; the request then goes to the base like that of
    // any other key.
    if (key == kSkillInfoWeaponTipKey && !weaponTip_.empty() && request != nullptr) {
        static_cast<vanta::ToolTipRequest*>(request)->text = weaponTip_.c_str();
        return 1;
    }
    return CCtrlDialog::GetToolTip(key, request, extra);
}

// ---- the another-world window ----

int32_t CAnotherSkillInfoWnd::CAddSkillIcon::GetToolTip(int32_t, void* request, int32_t) {
    // SetAnotherSkill fills the tip and clears it for unused icons, which therefore answer 0.
    return tip.empty() ? 0 : AnswerToolTip(request, tip);
}

int32_t CAnotherSkillInfoWnd::CAddSkillIcon::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam,
                                                      int64_t lParam) {
    // On an icon a right click opens that skill in the narrow window, where elsewhere on the
    // window it would close it. The call also closes the window holding this icon, so the handler
    // returns straight after it.
    if (message == platform::WM_RBUTTONDOWN && record != nullptr) {
        const Rect at = CAnotherSkillInfoWnd::Instance().GetAbsRect();
        OpenSkillInfoWnd(at.left, at.top, record);
        return 1;
    }
    return CIconCtrl::OnMouse(message, x, y, wParam, lParam);
}

CAnotherSkillInfoWnd::CAnotherSkillInfoWnd() : CSkillInfoWnd(true) {}

CAnotherSkillInfoWnd& CAnotherSkillInfoWnd::Instance() {
    static CAnotherSkillInfoWnd window;
    return window;
}

// Needed although the base destructor makes the same test: the caption and the icons are destroyed
// before the base destructor runs, so the window must be taken down while they still exist.
CAnotherSkillInfoWnd::~CAnotherSkillInfoWnd() {
    if (IsCreated()) DestroyCtrl();
}

// Repeats the base's steps instead of calling CSkillInfoWnd::OnCreate, so that the caption and the
// icons are also made before focus handling resumes and before CCtrlDialog::OnCreate.
int32_t CAnotherSkillInfoWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    CreateBody();
    const std::u16string text = SkillInfoText("GAME_SKILL_INFO_ANOTHER");
    caption_.Create(vanta::kStyleVisible, text.c_str(), Rect{7, 211, 67, 223}, this, kAnotherSkillInfoWndId);
    if (CdxTexFont* font = vanta::GetTexFont(kSkillInfoFont)) caption_.SetFont(font);
    caption_.textColour = GetTextColor(83);
    caption_.textFormat = 8;
    for (int32_t i = 0; i < 5; ++i) {
        // Icons are 32 wide and 70 apart: the first spans 26 to 58 and the fifth 306 to 338,
        // inside the frame that Draw puts from 12 to 358.
        const int32_t x = 26 + 70 * i;
        added_[static_cast<size_t>(i)].kindCode = 7;
        added_[static_cast<size_t>(i)].Create(vanta::kStyleVisible, Rect{x, 240, x + 32, 272}, this,
                                              kAnotherSkillInfoWndId + 1 + i);
    }
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CAnotherSkillInfoWnd::SetAnotherSkill(const AnotherSkillInfoRecord* row, int32_t level) {
    if (row == nullptr) {
        CloseAnotherSkillInfoWnd();
        return;
    }
    if (!IsCreated()) return;
    // The level is clamped before it is narrowed to a byte: 300 looks up level 255, where the bare
    // cast would turn it into 44.
    const SkillEffectRecord* record =
        FindSkillEffectRecord(static_cast<int16_t>(row->id), static_cast<uint8_t>(std::clamp(level, 1, 255)));
    // Counts the icons filled so far, so values without a record leave no gap: if only values 0
    // and 3 have one, they take icons 0 and 1.
    size_t next = 0;
    for (int32_t k = 0; k < 5; ++k) {
        const SkillEffectRecord* added = FindSkillEffectRecord(static_cast<int16_t>(row->values[k]), 1);
        if (added == nullptr) continue;
        CAddSkillIcon& icon = added_[next++];
        icon.SetSkillRecord(added, 1);
        std::u16string description = row->texts[k];
        // The text marks line breaks with $R. The replacement contains no $R itself, so searching
        // on from the same position is enough and the loop ends.
        for (size_t at = description.find(u"$R"); at != std::u16string::npos; at = description.find(u"$R", at)) {
            description.replace(at, 2, u"\n");
        }
        icon.tip = added->name + u"\n" + description;
        icon.ShowWindow(1);
    }
    // Icons beyond the last filled one may still hold an earlier skill. Record and tip are cleared
    // as well as hidden, so that neither can be used again.
    for (; next < added_.size(); ++next) {
        added_[next].SetSkillRecord(nullptr, 0);
        added_[next].tip.clear();
        added_[next].ShowWindow(0);
    }
    SetSkill(record);
}

void CAnotherSkillInfoWnd::Draw() {
    CSkillInfoWnd::Draw();
    const Rect abs = GetAbsRect();
    if (vanta::FrameImageSet* set = vanta::GetFrameImageSet(1)) {
        // Frames the icon row, leaving 10 pixels above the icons, which start at 240, and 8 below
        // them.
        vanta::DrawFrameImages(this, abs.left + 12, abs.top + 230, abs.left + 358, abs.top + 280, *set, frameColour, false,
                               0);
    }
}

// ---- free operations ----

namespace {

// Where a newly opened window goes: the other window's place while that is
// open, else the point kept inside the desktop less 8 pixels each side.
Rect SkillInfoPlace(int32_t x, int32_t y, int32_t width, const CSkillInfoWnd& other) {
    if (other.IsCreated()) {
        const Rect r = other.GetAbsRect();
        return Rect{r.left, r.top, r.left + width, r.top + kSkillInfoHeight};
    }
    const vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    const Rect area = desktop != nullptr ? desktop->GetAbsRect() : Rect{0, 0, 1024, 768};
    // Shifts the window only by the part that sticks out on the right or below. On a desktop 1024
    // wide, x = 900 with width 229 is 113 past 1016, so x becomes 787.
    x -= std::max(0, x + width - (area.right - 8));
    y -= std::max(0, y + kSkillInfoHeight - (area.bottom - 8));
    return Rect{x, y, x + width, y + kSkillInfoHeight};
}

}  // namespace

void OpenSkillInfoWnd(int32_t x, int32_t y, const SkillEffectRecord* record) {
    if (record == nullptr) return;
    CSkillInfoWnd& window = CSkillInfoWnd::Instance();
    // An open window keeps its place and takes the new skill.
    if (window.IsCreated()) {
        window.SetSkill(record);
        window.Activate();
        return;
    }
    // Must be worked out before the other window is closed, because its rectangle is gone
    // afterwards.
    const Rect place = SkillInfoPlace(x, y, kSkillInfoWidth, CAnotherSkillInfoWnd::Instance());
    CloseAnotherSkillInfoWnd();
    const std::u16string title = SkillInfoText("GAME_SKILL_INFO_TITLE");
    window.Create(title.c_str(), kSkillInfoStyle, place, vanta::CCtrlBase::GetDesktop(), kSkillInfoWndId);
    window.SetSkill(record);
}

void OpenAnotherSkillInfoWnd(int32_t x, int32_t y, const AnotherSkillInfoRecord* row, int32_t level) {
    if (row == nullptr) return;
    CAnotherSkillInfoWnd& window = CAnotherSkillInfoWnd::Instance();
    if (window.IsCreated()) {
        window.SetAnotherSkill(row, level);
        window.Activate();
        return;
    }
    // The same order as in OpenSkillInfoWnd: the narrow window's place is read while it still
    // exists, and only then is it closed.
    const Rect place = SkillInfoPlace(x, y, kAnotherSkillInfoWidth, CSkillInfoWnd::Instance());
    CloseSkillInfoWnd();
    const std::u16string title = SkillInfoText("GAME_SKILL_INFO_TITLE");
    window.Create(title.c_str(), kSkillInfoStyle, place, vanta::CCtrlBase::GetDesktop(), kAnotherSkillInfoWndId);
    window.SetAnotherSkill(row, level);
}

// The function given to SetSkillInfoOpener. A skill with a row in the container opens the wide
// window, with the record's key as the level; all others open the narrow one.
void OpenSkillInfoForRecord(int32_t x, int32_t y, const SkillEffectRecord* record) {
    if (record == nullptr) return;
    // The icons give the point on the screen; the windows live in the
    // main window's client area.
    const vanta::Point at = vanta::ScreenToClient(vanta::Point{x, y});
    x = at.x;
    y = at.y;
    if (const AnotherSkillInfoRecord* row = CAnotherSkillInfoContainer::Instance().Find(record->skillId)) {
        OpenAnotherSkillInfoWnd(x, y, row, record->key);
        return;
    }
    OpenSkillInfoWnd(x, y, record);
}

void CloseSkillInfoWnd() {
    if (CSkillInfoWnd::Instance().IsCreated()) CSkillInfoWnd::Instance().Destroy();
}

void CloseAnotherSkillInfoWnd() {
    if (CAnotherSkillInfoWnd::Instance().IsCreated()) CAnotherSkillInfoWnd::Instance().Destroy();
}

bool IsSkillInfoWndOpen() { return CSkillInfoWnd::Instance().IsCreated(); }
bool IsAnotherSkillInfoWndOpen() { return CAnotherSkillInfoWnd::Instance().IsCreated(); }

void RefreshSkillInfoIcon() {
    CSkillInfoWnd::Instance().RefreshIcon();
    CAnotherSkillInfoWnd::Instance().RefreshIcon();
}

void RegisterSkillInfoWnd() {
    SetSkillInfoOpener(OpenSkillInfoForRecord);
    struct InfoEntry {
        const char* name;
        void (*close)();
        bool (*isOpen)();
    };
    // Both windows register alike under their own names, so a setting changed in the loop applies
    // to both.
    for (const InfoEntry& e : {InfoEntry{"SkillInfoWnd", CloseSkillInfoWnd, IsSkillInfoWndOpen},
                               InfoEntry{"AnotherSkillInfoWnd", CloseAnotherSkillInfoWnd, IsAnotherSkillInfoWndOpen}}) {
        GameWindowEntry entry;
        entry.name = e.name;
        entry.close = e.close;
        entry.isOpen = e.isOpen;
        entry.blocksActions = [] { return false; };
        entry.closeOrder = 100;
        RegisterGameWindow(std::move(entry));
    }
}
