/*
 * Runs the dialog in which the player edits the partner's talk lines, one situation at a time, and
 * tries them out on a preview character. Opening it creates the controls, the render target and
 * the character, then lists the situations the equipped partner item offers and loads the first
 * line from CPartnerTalkMng. Edits stay in the window until saved; dirty_ marks them and makes
 * closing or changing the situation ask first. Answers from message boxes and popups come back
 * through OnMessage. The preview view is registered separately; the window shows its target and
 * draws the test balloon over it.
 */
#include "windows/partner/partner_talk_preview.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "services/device_formats.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/partner_tables.h"
#include "chara/preview_target_scope.h"
#include "core/text/banned_word_list.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "data/item_container.h"
#include "data/partner_tables.h"
#include "data/picture_table.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/image_draw.h"
#include "game/game_input_task.h"
#include "game/item_manager.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "services/input_snapshot.h"
#include "services/log/log_lines.h"
#include "services/util/option_accessors.h"
#include "services/window_registry.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/guide/speech_balloons.h"
#include "windows/partner/partner_talk.h"

using vanta::Rect;

namespace partner_talk_wnd {
namespace {

constexpr const char16_t* kTalkLayout = u"UI_PARTNERTALK_WND";
constexpr uint32_t kTalkStyle = 0x12C00000;  // visible, caption, close button
constexpr uint32_t kTalkButtonStyle = 0x30000000;
constexpr uint32_t kTalkTagColour = 0xFF5A280F;
constexpr uint32_t kTalkTextColour = 0xFF86411F;
constexpr uint32_t kTalkWhite = 0xFFFFFFFF;
constexpr uint32_t kTalkClearColour = 0xFFEADB90;
constexpr int32_t kTalkSituationTip = 16;
// Comes back as lParam of the WM_COMMAND for a popup choice, which is how OnMessage tells it from
// a message box answer.
constexpr int32_t kTalkPopupId = 10;
constexpr int32_t kTalkPartnerPlace = 18;
constexpr int16_t kTalkPartnerKind = 85;
// Indexed by level, so level 3 stands for 60 per cent. The level names are looked up by the same
// index, so table and texts must change together.
constexpr int32_t kTalkPercents[kPartnerTalkLevels] = {0, 20, 40, 60, 80, 100};
constexpr int32_t kTalkPreviewTarget = 18;
constexpr int32_t kTalkBalloonWrap = 252;
constexpr uint32_t kTalkBalloonExtraMs = 3000;

// The preview buttons: relative to the preview's right and bottom edges
// (the note picture to its left and bottom), their images and held action.
struct TalkPreviewButton {
    int32_t id;
    Rect rect;
    // In the order CreateControls passes them on: three for SetImages, then the focus image; the
    // first serves as the disabled image too.
    std::array<int32_t, 4> images;
};
// The order matters: Update switches on the index of the first six to move or zoom the camera,
// while the seventh, 10334, resets it through OnCommand. With a preview whose right edge is at 500
// and bottom at 300, the first button covers 440, 195 to 461, 217.
constexpr TalkPreviewButton kTalkPreviewButtons[7] = {
    {10328, {-60, -105, -39, -83}, {2927, 2930, 2928, 2929}}, {10329, {-34, -105, -13, -83}, {2931, 2934, 2932, 2933}},
    {10330, {-47, -129, -26, -107}, {2935, 2938, 2936, 2937}}, {10331, {-47, -81, -26, -59}, {2939, 2942, 2940, 2941}},
    {10332, {-60, -51, -39, -29}, {2943, 2946, 2944, 2945}},   {10333, {-34, -51, -13, -29}, {2947, 2950, 2948, 2949}},
    {10334, {-64, -23, -8, -7}, {2951, 2954, 2952, 2953}},
};

WindowParamId TalkLayoutId() { return WindowParamDoc::FindWindowId(kTalkLayout); }

Rect TalkBox(const char16_t* part) {
    const LayoutBox b = GetLayoutBox(TalkLayoutId(), part);
    return Rect{b.px, b.py, b.px + b.cx, b.py + b.cy};
}

std::u16string TalkText(const char* key) { return LookupTextF("%s", key); }

void TalkStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const char16_t* part, const std::u16string& text,
                uint32_t colour, int32_t font = 2) {
    s.Create(vanta::kStyleVisible, text.c_str(), TalkBox(part), parent, kTalkSituationTip);
    if (CdxTexFont* f = vanta::GetTexFont(font)) s.SetFont(f);
    s.textColour = colour;
}

void TalkButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& rect, int32_t id, std::array<int32_t, 5> images) {
    b.Create(kTalkButtonStyle, rect, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

// Gives the smallest power of two that is not below n: 200 gives 256, 256 stays 256, and 0 or less
// gives 1.
int32_t TalkPowerOfTwo(int32_t n) {
    int32_t size = 1;
    while (size < n) size *= 2;
    return size;
}

// The right and bottom edges do not count as inside, so a point on the border of two adjoining
// boxes belongs to one of them only.
bool TalkInside(const Rect& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

void TalkShowBox(const char* key, bool modal, MsgBoxType type, vanta::CCtrl* owner, int32_t answer) {
    const std::u16string text = TalkText(key);
    ShowMsgBox(u"", text.c_str(), modal, type, 0, 0, 0, owner, answer);
}

}  // namespace
}  // namespace partner_talk_wnd

using namespace partner_talk_wnd;

// ---- the edit --------------------------------------------------------------

void CPartnerTalkEdit::InputChar(const char16_t* text) {
    // The base class applies the change first, then the window is told; the two deletes below do
    // the same. Until CreateControls sets the pointer there is no window to tell.
    vanta::CEdit::InputChar(text);
    if (window != nullptr) window->OnTextChanged();
}

void CPartnerTalkEdit::DeleteBack() {
    vanta::CEdit::DeleteBack();
    if (window != nullptr) window->OnTextChanged();
}

void CPartnerTalkEdit::DeleteForward() {
    vanta::CEdit::DeleteForward();
    if (window != nullptr) window->OnTextChanged();
}

// ---- the window ------------------------------------------------------------

CPartnerTalkWnd& CPartnerTalkWnd::Instance() {
    static CPartnerTalkWnd window;
    return window;
}

// One view shared by the window, which creates, shows and releases its target, and by the preview
// entry registered at the end. It is separate from the window object, so it can be asked for while
// the window is closed.
WindowPreviewView& CPartnerTalkWnd::PreviewView() {
    static WindowPreviewView view(kTalkPreviewTarget);
    return view;
}

CPartnerTalkWnd::~CPartnerTalkWnd() {
    if (IsCreated()) DestroyCtrl();
}

// The order counts. The layout boxes are read before the target is created because its size comes
// from previewRect_; the target comes before ResetCamera, whose viewport must match it; and the
// blank character must exist before SetupPreview looks it up and dresses it. The widths are needed
// by SetExpanded.
int32_t CPartnerTalkWnd::OnCreate() {
    // Suspend and resume belong together; a return added between them would leave automatic focus
    // suspended.
    vanta::SuspendAutoFocus();
    CreateControls();
    vanta::ResumeAutoFocus();
    previewRect_ = TalkBox(u"TRYCHR");
    lineRect_ = TalkBox(u"LINE");
    WindowPreviewView& view = PreviewView();
    // Without a device the target stays uncreated: PreviewTargetSize then works from the layout
    // box and Draw fills the preview with a plain colour.
    if (platform::gfx::Device* device = GetEngineDevice()) {
        const platform::gfx::Format adapter = GetBackBufferSurfaceDesc().format;
        const platform::Size size = PreviewTargetSize();
        view.Target().Create(device, size.cx, size.cy,
                             RenderTargetTextureFormatFor(adapter), DepthStencilFormatFor(adapter));
    }
    ResetCamera();
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->CreateBlankChara(kPartnerTalkPreviewChara);
    // Taken before SetExpanded narrows the window, since this is the width it goes back to on
    // expanding.
    fullWidth_ = rect.right - rect.left;
    int32_t compact = 0;
    // When the layout has no cx2 value, collapsing hides the preview but leaves the window at its
    // full width.
    compactWidth_ = GetWindowParamInt(&compact, TalkLayoutId(), u"BASE/CODE[@KEY='cx2']") ? compact : fullWidth_;
    SetExpanded(false);
    SetupPreview();
    testActive_ = false;
    return CCtrlDialog::OnCreate();
}

void CPartnerTalkWnd::CreateControls() {
    TalkStatic(situationTag_, this, u"STC_SITUATION_TAG", TalkText("GAME_PARTNERTALKWND_STC_SITUATION"), kTalkTagColour);
    TalkStatic(probabilityTag_, this, u"STC_PROBABILITY_TAG", TalkText("GAME_PARTNERTALKWND_STC_PROBABILITY"),
               kTalkTagColour);
    TalkStatic(percentTag_, this, u"STC_PERCENT", TalkText("GAME_PARTNERTALKWND_STC_PERCENT"), kTalkTagColour);
    TalkStatic(editTag_, this, u"STC_EDIT_TAG", TalkText("GAME_PARTNERTALKWND_STC_EDIT"), kTalkTagColour);
    TalkStatic(comment_, this, u"STC_COMMENT", TalkText("GAME_PARTNERTALKWND_STC_COMMENT"), kTalkTextColour);
    TalkStatic(name_, this, u"STC_NAME", u"", kTalkTextColour, 3);
    TalkStatic(situation_, this, u"STC_SITUATION", u"", kTalkWhite);
    situation_.mode = 3;
    TalkStatic(probability_, this, u"STC_PROBABILITY", u"", kTalkWhite);
    percent_edit_.Create(0x30000000, vanta::kInputDigits, TalkBox(u"EDIT_PERCENT"), this, kPartnerTalkPercentId);
    percent_edit_.SetLimitText(3);
    percent_edit_.textColour = kTalkTextColour;
    // Display only: the percentage follows from the chosen level, so the player cannot type one
    // here.
    percent_edit_.EnableWindow(0);
    edit_.window = this;
    edit_.Create(0x30000004, vanta::kInputAny, TalkBox(u"EDIT_TALK"), this, kPartnerTalkEditId);
    // The limit set next counts bytes, not characters, so text with multi-byte characters fills
    // the edit sooner.
    edit_.countUnit = vanta::kCountAnsiBytes;
    edit_.SetLimitText(kPartnerTalkEditBytes);
    edit_.SetLineLimit(kPartnerTalkEditLines);
    if (CdxTexFont* f = vanta::GetTexFont(2)) {
        edit_.SetFont(f);
        percent_edit_.SetFont(f);
    }
    TalkButton(situationButton_, this, TalkBox(u"BTN_SITUATION"), kPartnerTalkSituationId, {2003, 2006, 2004, 2005, -1});
    TalkButton(probabilityButton_, this, TalkBox(u"BTN_PERCENT"), kPartnerTalkProbabilityId,
               {2003, 2006, 2004, 2005, -1});
    TalkButton(close_, this, TalkBox(u"BTN_CLOSE"), kPartnerTalkCloseId, {3360, 3363, 3361, 3362, 3360});
    TalkButton(save_, this, TalkBox(u"BTN_SAVE"), kPartnerTalkSaveId, {3368, 3371, 3369, 3370, 3368});
    TalkButton(test_, this, TalkBox(u"BTN_TEST"), kPartnerTalkTestId, {3372, 3375, 3373, 3374, 3372});
    TalkButton(expand_, this, TalkBox(u"BTN_EXP"), kPartnerTalkExpandId, {1246, 1247, 1246, 1246, 1246});
    TalkButton(reset_, this, TalkBox(u"BTN_RESET"), kPartnerTalkResetId, {3364, 3367, 3365, 3366, 3364});
    const Rect preview = TalkBox(u"TRYCHR");
    for (size_t i = 0; i < previewButtons_.size(); ++i) {
        const TalkPreviewButton& p = kTalkPreviewButtons[i];
        const Rect r{preview.right + p.rect.left, preview.bottom + p.rect.top, preview.right + p.rect.right,
                     preview.bottom + p.rect.bottom};
        TalkButton(previewButtons_[i], this, r, p.id, {p.images[0], p.images[1], p.images[2], p.images[3], p.images[0]});
        // Hidden until SetExpanded shows the buttons together with the note picture and the test
        // button.
        previewButtons_[i].ShowWindow(0);
    }
    note_.Create(vanta::kStyleVisible, Rect{preview.left + 30, preview.bottom - 20, preview.left + 155, preview.bottom - 6},
                 this, 3516);
    note_.SetImage(2125);
    note_.ShowWindow(0);
    // The relay is a control of a real kind: a control created with no kind
    // counts as never created, so closing the window would leave it linked
    // among the children and the next opening would link it twice.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    // The tip is registered by key alone, with no text; GetToolTip supplies the name of the
    // current situation when asked.
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop != nullptr && desktop->ToolTip()) {
        desktop->ToolTip()->AddTool(this, nullptr, &situation_.rect, kTalkSituationTip);
    }
}

// Puts the camera at its starting view, both on opening and for the reset button. The viewport
// takes the size of the render target, so that points projected with this camera come out in
// target pixels. The pitch 0.17453294 equals 10 degrees in radians.
void CPartnerTalkWnd::ResetCamera() {
    CCamera& camera = GetCamera();
    camera.Init();
    camera.SetMode(22);
    const platform::Size target = PreviewTargetSize();
    camera.SetViewport(target.cx, target.cy);
    camera.SetZoom(0.3f);
    camera.SetYaw(0.0f);
    camera.SetPitch(0.17453294f);
    const Vector3 t = camera.GetTargetPtr();
    // The 50 is added to the target as it stands after Init, which lifts the point looked at above
    // the spot Init chose.
    camera.SetTarget(t.x, t.y + 50.0f, t.z);
}

// Fills the window from the summoned partner. Without a partner record, a character manager or an
// item in the partner's equipment place it returns early, before the list of situations is built.
void CPartnerTalkWnd::SetupPreview() {
    const CurrentPartnerRecord& record = GetCurrentPartner();
    if (record.info.GetSerial() < 1) return;
    name_.SetText(record.info.GetName().c_str());
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    const ItemRecord* partner = CItemManager::Instance().GetEquipSlot(kTalkPartnerPlace);
    if (manager == nullptr || partner == nullptr || partner->ItemId == 0) return;
    // The item id of the equipped partner doubles as the talk set id, the key under which the
    // situations it offers are found.
    talkSetId_ = static_cast<int32_t>(partner->ItemId);
    if (auto* chara = dynamic_cast<CClientBaseChara*>(manager->FindWindowCharaById(kPartnerTalkPreviewChara))) {
        chara->RebuildParts();
        // The model number is looked up as a partner only when the item's master data is of the
        // partner kind; otherwise row stays null and no partner parts are put on.
        const PartnerTableRow* row = partner->Master != nullptr && partner->Master->kind == kTalkPartnerKind
                                         ? CPartnerTables::Instance().FindPartner(partner->Master->modelNo)
                                         : nullptr;
        if (row != nullptr) {
            if (const CharaPartsDesc* desc = CPictContainer::Instance().Find(static_cast<uint32_t>(row->pictureId))) {
                chara->ApplyPartsDesc(*desc, false);
                chara->SetRightWeaponGraphic(0, row->rightMotionTable);
            }
        }
        // Comes after the parts and the weapon graphic are set, so the model is loaded with them,
        // and before the motion starts.
        chara->ReloadModel(0xFFFFFFFF);
        chara->PlayMotion(1, true, 0, false, true, false);
        chara->SetShowFlag(15);
    }
    ResetCamera();
    // Outside the block above on purpose of order: the list needs talkSetId_ but no character, so
    // the lines can be edited even when the preview character is not found.
    BuildSituationList();
}

// The position in the item's value list is the topic number, and a value above 0 means the item
// offers that topic: values 0, 1, 0, 2 offer numbers 1 and 3. A number without a topic is passed
// over.
void CPartnerTalkWnd::BuildSituationList() {
    situations_.clear();
    const CPartnerTalkContainer& tables = CPartnerTalkContainer::Instance();
    const PartnerTalkInfo* index = tables.FindInfo(talkSetId_);
    if (index != nullptr) {
        for (size_t j = 0; j < index->values.size(); ++j) {
            if (index->values[j] <= 0) continue;
            if (const PartnerTalkTopic* topic = tables.FindTopicByNumber(static_cast<int32_t>(j))) {
                // The topic's own id is kept, not its number j, because the store finds its
                // entries by that id.
                situations_.emplace_back(topic->id, topic->text);
            }
        }
    }
    // Selecting the first situation also loads its line into the controls.
    if (!situations_.empty()) SelectSituation(0);
}

std::u16string CPartnerTalkWnd::EditText() const { return edit_.GetText() != nullptr ? edit_.GetText() : u""; }

void CPartnerTalkWnd::SetEditText(const std::u16string& text) {
    // Put in as stored: the edit's banned-word check of inserted text stays off.
    const uint32_t style = edit_.style;
    edit_.style |= 0x2000;
    edit_.SetText(text.c_str());
    // The whole old style is put back instead of clearing the bit, so an edit that already had the
    // bit set keeps it.
    edit_.style = style;
}

// Shows one situation with its stored level and text, replacing what the controls held. Callers
// ask about unsaved edits beforehand; nothing is saved here.
void CPartnerTalkWnd::SelectSituation(int32_t index) {
    if (index < 0 || situations_.empty() || CPartnerTalkContainer::Instance().FindInfo(talkSetId_) == nullptr) return;
    // An index past the end picks the last situation: with 4 in the list, 9 becomes 3.
    selected_ = std::min(index, static_cast<int32_t>(situations_.size()) - 1);
    const auto& [id, situationName] = situations_[static_cast<size_t>(selected_)];
    situation_.SetText(situationName.c_str());
    if (const PartnerTalkEntry* entry = CPartnerTalkMng::Instance().Find(id)) {
        SetProbabilityLevel(entry->level);
        SetEditText(entry->text);
    } else {
        // A situation without a stored entry starts at level 0 with no text.
        SetProbabilityLevel(0);
        SetEditText(u"");
    }
    testActive_ = false;
    // Must come after the setters above, since SetProbabilityLevel marks the window as changed
    // even when it only shows a stored value.
    dirty_ = false;
    ignoreNextChange_ = !EditText().empty();
}

// The one place where level and percentage change, which keeps the two in step. The level is
// limited here because the talk file's reader does not limit it: a stored 9 becomes 5, which is
// 100 per cent.
void CPartnerTalkWnd::SetProbabilityLevel(int32_t level) {
    level_ = std::clamp(level, 0, kPartnerTalkLevels - 1);
    probability_.SetText(LookupTextF("GAME_PARTNERTALKWND_PROBABILITY%d", level_).c_str());
    // The percentage is taken from the table and not from the stored entry, so an entry with level
    // 2 is shown as 40 per cent whatever percentage its record held.
    percent_ = kTalkPercents[level_];
    const std::string digits = std::to_string(percent_);
    // The digits are plain ASCII, so copying them one by one into 16-bit units gives valid UTF-16.
    percent_edit_.SetText(std::u16string(digits.begin(), digits.end()).c_str());
    percent_edit_.textColour = kTalkTextColour;
    // Set on every call, so code that only loads a stored value has to clear it afterwards.
    dirty_ = true;
}

void CPartnerTalkWnd::SetExpanded(bool expanded) {
    expanded_ = expanded;
    for (vanta::CButton& b : previewButtons_) b.ShowWindow(expanded ? 1 : 0);
    note_.ShowWindow(expanded ? 1 : 0);
    test_.ShowWindow(expanded ? 1 : 0);
    // Only the size is applied, so the zeros are not a position; the height stays as it is.
    SetWindowPos(0, 0, 0, expanded ? fullWidth_ : compactWidth_, rect.bottom - rect.top, vanta::kSizeOnly);
    const int32_t image = expanded ? 1244 : 1246;
    expand_.SetImages(image, image + 1, image);
    expand_.SetFocusAndDisabledImages(image, image);
}

void CPartnerTalkWnd::ResetAll() {
    CPartnerTalkMng& store = CPartnerTalkMng::Instance();
    store.ClearAll();
    store.SendRates();
    SetEditText(u"");
    SetProbabilityLevel(0);
    // Cleared last, because setting the level to 0 just above has marked the window as changed.
    dirty_ = false;
    ignoreNextChange_ = false;
}

void CPartnerTalkWnd::Save() {
    const std::u16string text = EditText();
    // Checked before the store is touched. On a hit dirty_ stays set, so closing the window still
    // asks.
    if (ContainsBannedWord(text, true)) {
        TalkShowBox("GAME_PARTNERTALKWND_SAVE_NG", true, kMsgBoxOk, nullptr, 1);
        return;
    }
    // Guards the list access below for a window that has no situations.
    if (selected_ < 0 || selected_ >= static_cast<int32_t>(situations_.size())) return;
    // The store writes the file first and reports the percentage only once
    // it is on the disk; a failed write keeps the entry as it was.
    const PartnerTalkCommit result =
        CPartnerTalkMng::Instance().CommitEntry(situations_[static_cast<size_t>(selected_)].first, level_, percent_, text);
    if (result == PartnerTalkCommit::Saved) {
        const std::u16string line = TalkText("GAME_PARTNERTALKWND_SAVE_OK");
        AddLogMessage(0, line.c_str());
        // Cleared only on success, so after a failed write the text stays in the edit and closing
        // still asks.
        dirty_ = false;
    } else if (result == PartnerTalkCommit::NotSaved) {
        TalkShowBox("GAME_PARTNERTALKWND_SAVE_NG2", false, kMsgBoxOk, nullptr, 1);
    }
}

void CPartnerTalkWnd::Test() {
    std::u16string text = EditText();
    if (ContainsBannedWord(text, true)) {
        TalkShowBox("GAME_PARTNERTALKWND_TEST_NG", false, kMsgBoxOk, nullptr, 1);
        return;
    }
    // Each "$R" becomes a real line break, so "Hi$Ryou" is shown as two lines. The search goes on
    // from the replaced spot, which now holds the break and cannot match again. Only the copy
    // changes; the edit keeps its "$R".
    for (size_t at = text.find(u"$R"); at != std::u16string::npos; at = text.find(u"$R", at)) text.replace(at, 2, u"\n");
    testText_ = text;
    if (testText_.empty()) return;
    testActive_ = true;
    // The balloon's time grows with the text: 20 units at 50 ms each plus the fixed 3000 ms make
    // 4000 ms. A negative time per character counts as 0.
    testEnd_ = platform::TimeGetTime() +
               static_cast<uint32_t>(testText_.size()) * static_cast<uint32_t>(std::max(GetBalloonCharTime(), 0)) +
               kTalkBalloonExtraMs;
}

void CPartnerTalkWnd::OnTextChanged() {
    if (!ignoreNextChange_) dirty_ = true;
    ignoreNextChange_ = false;
    // The balloon shows a copy of the text taken when the test began, so an edit ends the test
    // instead of leaving old words on screen.
    testActive_ = false;
}

void CPartnerTalkWnd::OpenSituationPopup() {
    // With one situation or none there is nothing else to choose.
    if (situations_.size() <= 1) return;
    if (popupOpen_) {
        ClosePopup();
        return;
    }
    popupTexts_.clear();
    popupItems_.clear();
    // All texts are collected before the first pointer is taken in the next loop. Taking pointers
    // while this vector still grows would leave them dangling, because growing moves the strings.
    for (size_t i = 0; i < situations_.size(); ++i) {
        if (static_cast<int32_t>(i) != selected_) popupTexts_.push_back(situations_[i].second);
    }
    for (size_t i = 0, t = 0; i < situations_.size(); ++i) {
        if (static_cast<int32_t>(i) == selected_) continue;
        // The item carries the index in the full list plus 1, so 0 can mean no choice. With three
        // situations and the second selected, the items carry 1 and 3, while t counts only the
        // texts collected.
        popupItems_.push_back(PopupMenuItem{popupTexts_[t++].c_str(), 82, static_cast<int32_t>(i) + 1});
    }
    // An empty item ends the list, as the popup is given no count.
    popupItems_.push_back(PopupMenuItem{});
    const Rect abs = GetAbsRect();
    popupOpen_ = ShowPopupMenuWithTarget(abs.left + situation_.rect.left + 8, abs.top + situation_.rect.bottom + 8,
                                         popupItems_.data(), this, &situationButton_, kTalkPopupId, 2);
    // Tells OnMessage which list a choice belongs to, since both popups use the same id: 0 for
    // situations, 1 for probabilities.
    popupKind_ = 0;
}

void CPartnerTalkWnd::OpenProbabilityPopup() {
    if (popupOpen_) {
        ClosePopup();
        return;
    }
    popupTexts_.clear();
    popupItems_.clear();
    // Here the current level is listed too, so the item values are simply level plus 1. As above,
    // the texts are complete before pointers to them are taken.
    for (int32_t level = 0; level < kPartnerTalkLevels; ++level) {
        popupTexts_.push_back(LookupTextF("GAME_PARTNERTALKWND_PROBABILITY%d", level));
    }
    for (int32_t level = 0; level < kPartnerTalkLevels; ++level) {
        popupItems_.push_back(PopupMenuItem{popupTexts_[static_cast<size_t>(level)].c_str(), 82, level + 1});
    }
    popupItems_.push_back(PopupMenuItem{});
    const Rect abs = GetAbsRect();
    popupOpen_ = ShowPopupMenuWithTarget(abs.left + probability_.rect.left + 8, abs.top + probability_.rect.bottom + 8,
                                         popupItems_.data(), this, &probabilityButton_, kTalkPopupId, 2);
    popupKind_ = 1;
}

void CPartnerTalkWnd::ClosePopup() {
    popupOpen_ = false;
    // The menus close before the items and texts are cleared, because the items point into the
    // strings.
    ClosePopupMenus();
    popupItems_.clear();
    popupTexts_.clear();
}

int32_t CPartnerTalkWnd::OnCommand(int32_t id) {
    switch (id) {
        // The last preview button acts once on a click; the other six work while held and are read
        // in Update.
        case 10334:
            ResetCamera();
            return 1;
        case kPartnerTalkCloseId:
            if (dirty_) {
                // Nothing closes yet: the answer arrives later in OnMessage as
                // kPartnerTalkCloseAnswer, and the window is destroyed there.
                TalkShowBox("GAME_PARTNERTALKWND_SAVE_WARNING", true, kMsgBoxOkCancel, &relay_, kPartnerTalkCloseAnswer);
            } else {
                Destroy();
            }
            return 1;
        case kPartnerTalkSaveId:
            Save();
            return 1;
        case kPartnerTalkTestId:
            Test();
            return 1;
        case kPartnerTalkSituationId:
            // Choosing another situation replaces the text in the edit, so unsaved changes are
            // asked about before the list opens.
            if (dirty_) {
                const std::u16string text = TalkText("GAME_PARTNERTALKWND_CHANGE_WARNING");
                ShowMsgBox2(nullptr, u"", text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kPartnerTalkChangeAnswer);
            } else {
                OpenSituationPopup();
            }
            return 1;
        case kPartnerTalkProbabilityId:
            OpenProbabilityPopup();
            return 1;
        case kPartnerTalkExpandId:
            SetExpanded(!expanded_);
            return 1;
        case kPartnerTalkResetId:
            TalkShowBox("GAME_PARTNERTALKWND_RESET_CONFIRM", true, kMsgBoxOkCancel, &relay_, kPartnerTalkResetAnswer);
            return 1;
        default:
            return 0;
    }
}

int32_t CPartnerTalkWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        // For a message box wParam carries the answer code given when the box was shown. Codes not
        // listed, such as the 1 of the plain notices, are taken as handled and do nothing.
        switch (static_cast<int32_t>(wParam)) {
            case kPartnerTalkResetAnswer:
                ResetAll();
                return 1;
            case kPartnerTalkCloseAnswer:
                Destroy();
                return 1;
            case kPartnerTalkChangeAnswer:
                SetFocus();
                OpenSituationPopup();
                return 1;
            default:
                return 1;
        }
    }
    if (message == platform::WM_COMMAND && lParam == kTalkPopupId) {
        const auto value = static_cast<int32_t>(wParam);
        const int32_t kind = popupKind_;
        // The popup's state is cleared for every reply, also one without a choice; otherwise the
        // next click on the button would only close a popup that is already gone.
        ClosePopup();
        // Undoes the plus 1 from building the items: 3 from the situation list selects index 2,
        // and 3 from the probability list sets level 2, which is 40 per cent.
        if (value > 0 && kind == 0) SelectSituation(value - 1);
        if (value > 0 && kind == 1) SetProbabilityLevel(value - 1);
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CPartnerTalkWnd::OnButtonIcon(int32_t type) {
    // The close icon asks first while the line is not saved.
    if (type == 20 && dirty_) {
        TalkShowBox("GAME_PARTNERTALKWND_SAVE_WARNING", true, kMsgBoxOkCancel, &relay_, kPartnerTalkCloseAnswer);
        return 1;
    }
    return CCtrlDialog::OnButtonIcon(type);
}

int32_t CPartnerTalkWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDOWN) {
        if (TalkInside(situation_.rect, x, y)) {
            // Goes through OnCommand so that a click on the name asks about unsaved changes just
            // as the button does.
            OnCommand(kPartnerTalkSituationId);
            return 1;
        }
        if (TalkInside(probability_.rect, x, y)) {
            // Needs no question first, because a new level leaves the text in the edit alone.
            OpenProbabilityPopup();
            return 1;
        }
    } else if (message == platform::WM_RBUTTONDOWN && expanded_ && TalkInside(previewRect_, x, y)) {
        // The capture keeps the drag with this window when the cursor leaves the preview; the
        // release of the right button below ends both capture and drag.
        vanta::SetCtrlCapture(this, nullptr, 2);
        SetWindowModelDragging(1);
        return 1;
    } else if (message == platform::WM_RBUTTONUP) {
        vanta::ReleaseCtrlCapture();
        SetWindowModelDragging(0);
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

int32_t CPartnerTalkWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    auto* r = static_cast<vanta::ToolTipRequest*>(request);
    if (key != kTalkSituationTip || r == nullptr) return CCtrlDialog::GetToolTip(key, request, extra);
    // Kept in a member because the request receives only a pointer, which has to stay valid after
    // this method returns.
    tip_ = situation_.GetText() != nullptr ? situation_.GetText() : u"";
    r->text = tip_.c_str();
    return 1;
}

// Runs once per frame: it ends a test whose time is up and moves the preview camera for held
// buttons and the wheel. Speeds are multiplied by the frame time, so movement does not depend on
// the frame rate.
int32_t CPartnerTalkWnd::Update() {
    if (testActive_ && platform::TimeGetTime() > testEnd_) testActive_ = false;
    const float dt = GetFrameDeltaTime();
    CCamera& camera = GetCamera();
    const Vector3 t = camera.GetTargetPtr();
    // Six, not all seven: the last button is the reset, handled in OnCommand. While the window is
    // collapsed nothing here moves the camera.
    for (size_t i = 0; i < 6 && expanded_; ++i) {
        if (previewButtons_[i].GetCheck() != 1) continue;
        switch (i) {
            // The limit is tested before the step, so the target can end slightly beyond it: from
            // -499 a frame of 0.05 s moves 15 units to -514, and the next frame stops. The other
            // directions work alike.
            case 0: if (t.x >= -500.0f) camera.SetTarget(t.x - 300.0f * dt, t.y, t.z); break;
            case 1: if (t.x <= 500.0f) camera.SetTarget(t.x + 300.0f * dt, t.y, t.z); break;
            case 2: if (t.y <= 500.0f) camera.SetTarget(t.x, t.y + 300.0f * dt, t.z); break;
            case 3: if (t.y >= -500.0f) camera.SetTarget(t.x, t.y - 300.0f * dt, t.z); break;
            case 4: camera.SetZoom(camera.GetZoom() - 3.0f * dt); break;
            default: camera.SetZoom(camera.GetZoom() + 3.0f * dt); break;
        }
    }
    const int32_t wheel = GetMouseWheelDelta();
    if (wheel != 0 && expanded_ && GetActiveWindow() == this) {
        platform::Point cursor{};
        GetMousePos(&cursor);
        const Rect abs = GetAbsRect();
        // Mouse position and preview box are compared relative to the window, so its screen
        // position is taken off first.
        if (TalkInside(previewRect_, cursor.x - abs.left, cursor.y - abs.top)) {
            // One wheel notch is 120, so a delta of 240 counts as 2 and changes the zoom by 10
            // times the frame time.
            camera.SetZoom(camera.GetZoom() + dt * 5.0f * static_cast<float>(wheel / 120));
        }
    }
    return CCtrlDialog::Update();
}

// A created target gives its real size. Before that, the answer is the size OnCreate asks for: the
// preview box rounded up on each side, so 200 by 300 gives 256 by 512. previewRect_ must be set by
// then.
platform::Size CPartnerTalkWnd::PreviewTargetSize() const {
    const dxRenderTarget& target = PreviewView().Target();
    if (target.IsCreated()) return {static_cast<int32_t>(target.Width()), static_cast<int32_t>(target.Height())};
    return {TalkPowerOfTwo(previewRect_.right - previewRect_.left), TalkPowerOfTwo(previewRect_.bottom - previewRect_.top)};
}

// Finds where the character's head appears in the render target, in target pixels, for placing the
// balloon. Without a character the middle of the target is used.
platform::Point CPartnerTalkWnd::HeadInPreviewTarget(int32_t targetWidth, int32_t targetHeight) const {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    const auto* chara = manager != nullptr
                            ? dynamic_cast<const CClientBaseChara*>(manager->FindWindowCharaById(kPartnerTalkPreviewChara))
                            : nullptr;
    if (chara == nullptr) return {targetWidth / 2, targetHeight / 2};
    // The preview camera's matrices of this frame, then the field camera's again.
    CCamera& camera = GetCamera();
    camera.Update();
    const dxViewportRect viewport{0.0f, 0.0f, static_cast<float>(camera.GetViewportWidth()),
                                  static_cast<float>(camera.GetViewportHeight()), 0.0f, 1.0f};
    // The point lies on the vertical axis through the origin, at the head height cut to a whole
    // number.
    const Vector3 head{0.0f, std::trunc(chara->GetHeadHeight(0.0f)), 0.0f};
    const Vector3 at = ProjectPoint(head, viewport, camera.GetProjMatrix(), camera.GetViewMatrix(), Matrix4{});
    // Needed on the way out: what is drawn after this relies on the field camera's matrices, not
    // the preview's.
    GetMainCamera().Update();
    return {static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)};
}

// Works out the balloon's outer box on the screen, or nothing when there is no font, text or
// window. The head position goes from target pixels to preview pixels to screen pixels.
std::optional<Rect> CPartnerTalkWnd::BalloonBox() const {
    CdxTexFont* font = vanta::GetTexFont(2);
    if (font == nullptr || testText_.empty() || !IsCreated()) return std::nullopt;
    const platform::Size extent = font->GetWrappedExtent(testText_.c_str(), kTalkBalloonWrap);
    // The lower bound keeps very short texts from giving a box too narrow for its frame.
    const int32_t w = std::max(18, static_cast<int32_t>(extent.cx));
    const int32_t h = extent.cy;
    // The preview shows the target's middle at 1:1: target pixels move by
    // the part left out on each side.
    const int32_t pw = previewRect_.right - previewRect_.left, ph = previewRect_.bottom - previewRect_.top;
    const platform::Size target = PreviewTargetSize();
    const platform::Rect source = CentredPreviewSource(target.cx, target.cy, pw, ph);
    const platform::Point head = HeadInPreviewTarget(target.cx, target.cy);
    const Rect abs = GetAbsRect();
    // Example: with a target 256 wide and a preview 200 wide the middle part starts at 28, so a
    // head at 128 lies 100 pixels from the preview's left edge.
    const int32_t x = abs.left + previewRect_.left + head.x - source.left;
    const int32_t y = abs.top + previewRect_.top + head.y - source.top;
    // For a text of 100 by 40 and a head at 300, 200 the box is 234, 128 to 366, 216. The right
    // edge is worked out from the left one, so an odd width loses no pixel to the halving.
    return Rect{x - w / 2 - 16, y - h - 16 - 16, x - w / 2 + w + 16, y + 16};
}

void CPartnerTalkWnd::DrawBalloon() const {
    CdxTexFont* font = vanta::GetTexFont(2);
    const std::optional<Rect> box = BalloonBox();
    if (font == nullptr || !box) return;
    // The speech balloons' own frame; the panel text keeps the frame's
    // 16-pixel inset and the tail's room by itself.
    vanta::DrawPanelFrame(box->left, box->top, box->right, box->bottom, DefaultBalloonFrameSet(), true, 0x80FFFFFF);
    vanta::DrawPanelText(*font, box->left, box->top, box->right, box->bottom, testText_.c_str(), 0xFFFFFFFF, true);
}

void CPartnerTalkWnd::Draw() {
    // The base draws the body and the controls first; the frames, the preview and the balloon go
    // on top.
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    if (vanta::FrameImageSet* set = vanta::GetFrameImageSet(2)) {
        for (const vanta::CCtrlBase* c : {static_cast<const vanta::CCtrlBase*>(&situation_),
                                          static_cast<const vanta::CCtrlBase*>(&probability_),
                                          static_cast<const vanta::CCtrlBase*>(&percent_edit_),
                                          static_cast<const vanta::CCtrlBase*>(&edit_)}) {
            // Each frame is one pixel larger than its control on every side, so it surrounds the
            // contents without covering them.
            vanta::DrawFrameImages(this, abs.left + c->rect.left - 1, abs.top + c->rect.top - 1,
                                   abs.left + c->rect.right + 1, abs.top + c->rect.bottom + 1, *set, frameColour, false,
                                   0);
        }
    }
    // What follows belongs to the expanded part, so a collapsed window is done here, and a running
    // test shows no balloon.
    if (!expanded_) return;
    vanta::ImageRecord line;
    if (vanta::LookupUiSpriteImage(1079, &line)) {
        vanta::DrawImageStretched(line, abs.left + lineRect_.left, abs.top + lineRect_.top, abs.left + lineRect_.right,
                                  abs.top + lineRect_.bottom, 1.0f, 0xFFFFFFFF);
    }
    const Rect preview{abs.left + previewRect_.left, abs.top + previewRect_.top, abs.left + previewRect_.right,
                       abs.top + previewRect_.bottom};
    if (vanta::FrameImageSet* set = vanta::GetFrameImageSet(1)) {
        vanta::DrawFrameImages(this, preview.left - 1, preview.top - 1, preview.right + 1, preview.bottom + 1, *set,
                               frameColour, false, 0);
    }
    const dxRenderTarget& target = PreviewView().Target();
    if (target.IsCreated()) {
        // In the window's own drawing order and opaque, over the window's body.
        vanta::DrawRenderTargetPicture(target, preview, 1.0f);
    } else {
        vanta::FillRect(preview, 1.0f, kTalkClearColour);
    }
    // Drawn last so that the preview picture does not cover it.
    if (testActive_) DrawBalloon();
}

// The window object outlives its closing, so what one opening acquired is given back here and the
// flags are cleared for the next. The popup goes first, while its texts still exist; the character
// and the target are made anew by OnCreate.
void CPartnerTalkWnd::OnClose() {
    if (popupOpen_) ClosePopup();
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->ReleaseWindowChara(kPartnerTalkPreviewChara);
    PreviewView().Target().Release();
    testActive_ = false;
    dirty_ = false;
    CCtrlDialog::OnClose();
}

void OpenPartnerTalkWnd() {
    CPartnerTalkWnd& w = CPartnerTalkWnd::Instance();
    // A window that is already open keeps its place and its unsaved text and is only brought to
    // the front.
    if (!w.IsCreated()) {
        vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr) return;
        const LayoutBox base = GetLayoutBox(TalkLayoutId(), u"BASE");
        const std::u16string title = TalkText("GAME_PARTNERTALKWND_TITTLE");
        // A layout without a usable base size falls back to 520 by 300. This width becomes the
        // expanded width in OnCreate.
        if (!w.Create(title.c_str(), kTalkStyle, Rect{0, 0, base.cx > 0 ? base.cx : 520, base.cy > 0 ? base.cy : 300},
                      desktop, kPartnerTalkWndId)) {
            return;
        }
        w.CenterWindow();
    }
    w.Activate();
}

void ClosePartnerTalkWnd() {
    CPartnerTalkWnd& w = CPartnerTalkWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsPartnerTalkWndOpen() { return CPartnerTalkWnd::Instance().IsCreated() != 0; }

void RegisterPartnerTalkWnd() {
    GameWindowEntry entry;
    entry.name = "PartnerTalkWnd";
    entry.close = ClosePartnerTalkWnd;
    entry.isOpen = IsPartnerTalkWndOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 122;
    entry.partnerMapChangeOrder = 3;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("OpenPartnerTalkWnd", OpenPartnerTalkWnd);
}

void RegisterPartnerTalkPreview() {
    WindowPreviewEntry entry;
    // The argument is ignored because this entry has a single view and camera. Both are looked up
    // on each call, and the view is the same one whose target the window creates and draws.
    entry.view = [](int32_t) -> WindowPreviewView& { return CPartnerTalkWnd::PreviewView(); };
    entry.camera = [](int32_t) -> CCamera& { return CPartnerTalkWnd::GetCamera(); };
    entry.charaId = 320017;
    entry.shadow = PreviewShadow::Character;
    RegisterWindowPreview(entry);
}
