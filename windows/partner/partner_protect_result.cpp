/*
 * Shows the outcome of a partner-protect stage: a picture for cleared or failed, two grouped
 * numbers and a scrolling list of reward lines. The data stays in the room state of
 * CPartnerProtectMng; the window holds no copy and reads it again on each refresh. OnCreate builds
 * the controls and fills them through Refresh, then Update turns wheel movement into scroll steps
 * and rewrites the rows once the bar has moved. Confirming with OK sends the close message before
 * the dialog's own OK handling runs.
 */
#include "windows/partner/partner_protect_result.h"

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/partner_protect.h"
#include "services/desktop_view.h"
#include "session/game_send.h"
#include "ui/framework/num_edit.h"
#include "ui/toolkit/tex_font.h"
#include "windows/partner/partner_protect_ui.h"

using vanta::Rect;

namespace pp_result {
namespace {

constexpr const char16_t* kResultLayout = u"UI_PARTNERPROTECT_RESULT_WND";
constexpr uint32_t kResultStyle = 0x10C00000;  // visible, caption, no close icon
// Base number: Refresh adds 1 when the stage was cleared, so 3518 is failed and 3519 is cleared.
constexpr int32_t kResultFailedPicture = 3518;
constexpr int32_t kResultWheelStep = 120;
constexpr uint32_t kResultTextRight = 0x80;

// dy moves the layout part's rectangle down, which lets one STC_REWARD entry place every reward
// row.
Rect ResultBox(const char16_t* part, int32_t dy = 0) { return pp_ui::PartRect(kResultLayout, part, 0, dy); }

std::u16string ResultGrouped(int64_t value) {
    std::u16string text;
    FormatGroupedNumber(value, &text);
    return text;
}

}  // namespace
}  // namespace pp_result

using namespace pp_result;

// Negative kinds are the win and lose lines, 0 is a plain amount, and any other kind is treated as
// an item with a count. For kind -2 the value picks the rank's text key, so 3 looks up
// GAME_PARTNERPROTECT_RESULT_RANK3.
std::u16string PartnerProtectRewardText(const PPResultEntry& entry) {
    switch (entry.kind) {
        case -2: {
            const std::u16string rank = LookupTextF("GAME_PARTNERPROTECT_RESULT_RANK%d", entry.value);
            return FillTextArguments(pp_ui::Text("GAME_PARTNERPROTECT_RESULT_REWARD_WIN"),
                                     {TextArgument::Text(rank.c_str())});
        }
        case -1: return pp_ui::Text("GAME_PARTNERPROTECT_RESULT_REWARD_LOSE");
        case 0:
            return FillTextArguments(pp_ui::Text("GAME_PARTNERPROTECT_RESULT_REWARD_0"),
                                     {TextArgument::Number(entry.value)});
        default: break;
    }
    const ItemMasterRecord* item = pp_ui::KnownItem(entry.itemId);
    // An item that isn't known gives empty text, which RefreshRewardRows takes as a sign to hide
    // the row.
    if (item == nullptr) return u"";
    return FillTextArguments(pp_ui::Text("GAME_PARTNERPROTECT_RESULT_REWARD_1"),
                             {TextArgument::Text(item->name.c_str()), TextArgument::Number(entry.value)});
}

CPartnerProtectResultWnd& CPartnerProtectResultWnd::Instance() {
    static CPartnerProtectResultWnd window;
    return window;
}

int32_t CPartnerProtectResultWnd::OnCreate() {
    picture.Create(vanta::kStyleVisible, ResultBox(u"PICT"), this, 0);
    pp_ui::MakeButton(okButton, this, ResultBox(u"BTN_OK"), kIdOk, {3513, 3516, 3514, 3515, 3517});
    const int32_t step = pp_ui::PartCode(kResultLayout, u"STC_REWARD", u"addy", 18);
    for (int32_t r = 0; r < kPPResultRows; ++r) {
        pp_ui::MakeStatic(rewards[static_cast<size_t>(r)], this, ResultBox(u"STC_REWARD", r * step), 0, pp_ui::kWhite);
    }
    pp_ui::MakeStatic(firstLabel, this, ResultBox(u"STC_CONTINFO"), 0, pp_ui::kDarkBrown,
                      pp_ui::Text("GAME_PARTNERPROTECT_RESULT_CONT0_INFO"));
    pp_ui::MakeStatic(secondLabel, this, ResultBox(u"STC_CONT2INFO"), 0, pp_ui::kDarkBrown,
                      pp_ui::Text("GAME_PARTNERPROTECT_RESULT_CONT1_INFO"));
    pp_ui::MakeStatic(firstNumber, this, ResultBox(u"STC_CONTNUM"), kResultTextRight, pp_ui::kWhite);
    pp_ui::MakeStatic(secondNumber, this, ResultBox(u"STC_CONT2NUM"), kResultTextRight, pp_ui::kWhite);
    bar.Create(vanta::kStyleVisible, ResultBox(u"SCBAR"), this, 0);
    bar.SetImages(97);
    bar.page = kPPResultRows;
    // The range comes from the result list as it stands at creation; Refresh rewrites texts but
    // leaves the range alone.
    bar.SetRange(0, static_cast<int32_t>(CPartnerProtectMng::Rooms().result.size()));
    bar.SetPos(0);
    lastBar_ = 0;
    const int32_t result = CCtrlDialog::OnCreate();
    // Comes last because it writes into the controls made above, and it does nothing unless
    // IsCreated() holds.
    Refresh();
    return result;
}

void CPartnerProtectResultWnd::Refresh() {
    if (!IsCreated()) return;
    const PartnerProtectRoomState& rooms = CPartnerProtectMng::Rooms();
    picture.SetImage(kResultFailedPicture + (rooms.cleared != 0 ? 1 : 0));
    firstNumber.SetText(ResultGrouped(rooms.resultNumber1).c_str());
    secondNumber.SetText(ResultGrouped(rooms.resultNumber2).c_str());
    RefreshRewardRows();
}

// Row r shows entry bar.position + r: at position 2, row 3 shows entry 5. Rows past the end of the
// list get empty text and are hidden. An entry without text still uses up its row, so a gap
// remains there.
void CPartnerProtectResultWnd::RefreshRewardRows() {
    const std::vector<PPResultEntry>& result = CPartnerProtectMng::Rooms().result;
    for (int32_t r = 0; r < kPPResultRows; ++r) {
        vanta::CStatic& row = rewards[static_cast<size_t>(r)];
        const int32_t i = bar.position + r;
        const std::u16string text =
            i >= 0 && i < static_cast<int32_t>(result.size()) ? PartnerProtectRewardText(result[static_cast<size_t>(i)])
                                                              : u"";
        row.SetText(text.c_str());
        row.ShowWindow(text.empty() ? 0 : 1);
    }
    // Marks this position as drawn, so Update skips the rewrite until the bar moves again.
    lastBar_ = bar.position;
}

void CPartnerProtectResultWnd::OnOK() {
    SendPartnerProtectResultClose();
    CCtrlDialog::OnOK();
}

int32_t CPartnerProtectResultWnd::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    // Only adds up the movement; the scrolling itself waits for Update.
    wheel_ += delta;
    return CCtrlDialog::OnMouseWheel(keys, delta, x, y);
}

int32_t CPartnerProtectResultWnd::Update() {
    if (IsCreated()) {
        if (IsVisible()) {
            // Each full 120 moves one row, up for positive movement, and the remainder is kept:
            // 300 gives two steps and leaves 60 for later.
            while (wheel_ >= kResultWheelStep) {
                bar.SetPos(bar.position - 1);
                wheel_ -= kResultWheelStep;
            }
            while (wheel_ <= -kResultWheelStep) {
                bar.SetPos(bar.position + 1);
                wheel_ += kResultWheelStep;
            }
            // Comparing positions also catches moves that didn't come from the wheel.
            if (bar.position != lastBar_) RefreshRewardRows();
        } else if (ScreenshotMode == 0 && CPartnerProtectMng::IsInStage()) {
            // A hidden window comes back by itself during a stage once ScreenshotMode is 0, so
            // hiding it there lasts only until the next such Update.
            ShowWindow(1);
        }
    }
    return CCtrlDialog::Update();
}

void CPartnerProtectResultWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    // Drawn after the base class, so the frames land over what it painted.
    for (const char16_t* frame : {u"FRAME_REWARD", u"FRAME_CONT", u"FRAME_CONT2"}) pp_ui::DrawFrame(*this, ResultBox(frame), 1);
}

void OpenPartnerProtectResult() {
    pp_ui::CreateCentred(CPartnerProtectResultWnd::Instance(), kResultLayout, "GAME_PARTNERPROTECT_RESULT_TITLE", kResultStyle,
                         kPPResultId);
}

void ClosePartnerProtectResult() {
    // Goes straight to Destroy without passing through OnOK, and does nothing when the window
    // isn't open.
    if (IsPartnerProtectResultOpen()) CPartnerProtectResultWnd::Instance().Destroy();
}

bool IsPartnerProtectResultOpen() { return CPartnerProtectResultWnd::Instance().IsCreated() != 0; }
