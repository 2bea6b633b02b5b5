/*
 * Runs the partner catalogue window: a searchable partner list, a model preview, the partner's
 * action cubes and a calculator for its parameters. Choosing a list row sets selected_, and the
 * cube list, the preview and Recalculate follow from it in that order. Recalculate hands level,
 * reliance, form and allotted points to the simulator. Clicks arrive in OnCommand, Enter and the
 * colour menu in OnMessage; held buttons, wheel and scroll bars are polled in Update against the
 * last shown positions. The one window object outlives each opening, so OnCreate resets its state
 * and OnClose gives the preview slot back.
 */
#include "windows/partner/partner_catalog_wnd.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/partner_tables.h"
#include "chara/window_preview_view.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "data/item_container.h"
#include "data/misc_tables.h"
#include "data/partner_tables.h"
#include "data/picture_table.h"
#include "game/game_input_task.h"
#include "game/item_kinds.h"
#include "platform/os/unicode.h"
#include "platform/window/messages.h"
#include "services/input_snapshot.h"
#include "services/log/log_lines.h"
#include "services/window_registry.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/framework/window_preview_panel.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/partner/partner_catalog.h"

using vanta::Rect;

namespace partner_catalog_wnd {
namespace {

constexpr const char16_t* kCatalogLayout = u"UI_PARTNERCATALOG_WND";
constexpr const char* kCatalogSection = "PartnerCatalog";
constexpr const char* kCatalogKey = "Style";
constexpr uint32_t kCatalogStyle = 0x12C00000;  // visible, caption, close button
constexpr uint32_t kCatalogButtonStyle = 0x30000000;
constexpr uint32_t kCatalogWhite = 0xFFFFFFFF;
constexpr uint32_t kCatalogBrown = 0xFF86411F;
constexpr uint32_t kCatalogDarkBrown = 0xFF5A280F;
constexpr uint32_t kCatalogBlack = 0xFF000000;
constexpr int32_t kCatalogStaticId = 16;
// The preview calls in this window all use this one slot of the character manager; KeepPreview
// checks its owner to see whether the window still holds it.
constexpr int32_t kCatalogSlot = 0;
constexpr int32_t kCatalogCameraMode = 22;
constexpr float kCatalogZoom = 0.3f;
constexpr float kCatalogMoveSpeed = 300.0f;
constexpr float kCatalogMoveBound = 500.0f;
constexpr float kCatalogZoomSpeed = 3.0f;
constexpr float kCatalogWheelSpeed = 5.0f;
constexpr int32_t kCatalogRelianceColours = 10;
constexpr int32_t kCatalogPopupKind = 82;
constexpr int32_t kCatalogShowFlag = 20;
constexpr int32_t kCatalogCubeFrame = 1082;
constexpr int32_t kCatalogLineImage = 1079;
constexpr size_t kCatalogLogChars = 256;
constexpr int32_t kCatalogEditChars = 64;
// First image of each camera button; CreateControls derives three more from it. The index is
// shared with kCatalogCameraParts and cameraButtons_, and Update reads 0 to 3 as moves and 4 and 5
// as zoom, so the order must stay the same in all three.
constexpr int32_t kCatalogCameraImages[7] = {2927, 2931, 2935, 2939, 2115, 2120, 2951};
constexpr const char16_t* kCatalogCameraParts[7] = {u"CAMLEFTBTN",   u"CAMRIGHTBTN",    u"CAMUPBTN", u"CAMDOWNBTN",
                                                    u"CAMZOOMINBTN", u"CAMZOOMOUTBTN", u"EQRESETBTN"};
// A row without a fixed label here takes its text from the key of the same index below. One of the
// two must be set for each row, or a null key would reach the text lookup.
constexpr const char16_t* kCatalogInfoLabels[kPartnerCatalogInfoRows] = {
    u"射程", u"攻撃回数", u"攻撃倍率", u"移動速度", nullptr, nullptr, nullptr};
constexpr const char* kCatalogInfoKeys[kPartnerCatalogInfoRows] = {
    nullptr, nullptr, nullptr, nullptr, "GAME_PARTNERDETAILWND_PARAM_TYPE", "GAME_PARTNERDETAILWND_PARAM_KIND",
    "GAME_ITEM_PARTNER_ATKTYPE"};
constexpr const char16_t* kCatalogExtraLabels[kPartnerCatalogExtraRows] = {
    u"魔法命中", u"魔法回避", u"クリティカル", u"クリティカル回避", u"HP回復力", u"MP回復力", u"SP回復力"};

WindowParamId CatalogLayoutId() { return WindowParamDoc::FindWindowId(kCatalogLayout); }

// Turns a layout box (place and size) into a rectangle, shifted without changing its size: px 10,
// cx 50 and dx 5 give left 15 and right 65. Repeated rows pass a multiple of their row step.
Rect CatalogBox(const char16_t* part, int32_t dx = 0, int32_t dy = 0) {
    const LayoutBox b = GetLayoutBox(CatalogLayoutId(), part);
    return Rect{b.px + dx, b.py + dy, b.px + dx + b.cx, b.py + dy + b.cy};
}

// A value that cannot be read counts as 0, so rows whose step is absent from the layout all land
// on the place of the first.
int32_t CatalogParam(const char16_t* path) {
    int32_t value = 0;
    return GetWindowParamInt(&value, CatalogLayoutId(), path) ? value : 0;
}

// The key goes in as an argument, not as the format, so a percent sign in it would not be read as
// a directive.
std::u16string CatalogText(const char* key) { return LookupTextF("%s", key); }

// to_string yields ASCII digits and perhaps a minus, so widening char by char already gives
// correct UTF-16.
std::u16string CatalogNumber(int64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// A null text becomes an empty one, since a std::u16string must not be built from a null pointer.
std::u16string CatalogCtrlText(const vanta::CCtrlBase& c) {
    const char16_t* text = c.GetText();
    return text != nullptr ? text : u"";
}

void CatalogStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& rect, const std::u16string& text,
                   int32_t font, uint32_t colour, uint32_t format = 0) {
    s.Create(vanta::kStyleVisible, text.c_str(), rect, parent, kCatalogStaticId);
    if (CdxTexFont* f = vanta::GetTexFont(font)) s.SetFont(f);
    s.textColour = colour;
    s.textFormat = format;
}

// The first three images are the arguments of SetImages in their order, the last two the focus and
// the disabled image.
void CatalogButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& rect, int32_t id,
                   std::array<int32_t, 5> images) {
    b.Create(kCatalogButtonStyle, rect, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

void CatalogEdit(vanta::CEdit& e, vanta::CCtrlBase* parent, const Rect& rect, int32_t id, int32_t inputMode) {
    e.Create(0x30000000, inputMode, rect, parent, id);
    e.SetLimitText(kCatalogEditChars);
    e.backColour = kCatalogBlack;
    e.textColour = kCatalogWhite;
    if (CdxTexFont* f = vanta::GetTexFont(1)) e.SetFont(f);
}

// Touches the button only when its state really changes, as ShowStatus goes through all twelve
// arrow buttons after every point change.
void CatalogEnable(vanta::CButton& b, bool enable) {
    if (b.IsCreated() && b.IsEnabled() != enable) b.EnableWindow(enable ? 1 : 0);
}

// The right and bottom edges lie outside, so a point on the border of two touching boxes belongs
// to just one of them.
bool CatalogInside(const Rect& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// A button disabled while pressed no longer counts as held, so a repeat ends as soon as ShowStatus
// disables its arrow.
bool CatalogHeld(const vanta::CButton& b) { return b.IsCreated() && b.IsEnabled() && b.GetCheck() == 1; }

}  // namespace
}  // namespace partner_catalog_wnd

using namespace partner_catalog_wnd;

// ---- the edit --------------------------------------------------------------

int32_t CPartnerCatalogWindow::CPartnerCatalogEdit::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    if (key == platform::VK_RETURN && parent != nullptr) {
        int64_t result = 0;
        // Enter reaches the window as a command with the edit's id raised by
        // kPartnerCatalogEnterBase and 13 (VK_RETURN) as lParam; OnMessage takes the base off
        // again to find the edit. The window acts on the text before the edit itself handles the
        // key.
        parent->OnMessage(platform::WM_COMMAND, static_cast<uint64_t>(id + kPartnerCatalogEnterBase), 13, &result);
        // The wrapped path edit takes no line break: Enter confirms it.
        if ((style & vanta::kEditMultiLine) != 0) return 1;
    }
    return vanta::CEdit::OnKeyDown(key, repeat, flags);
}

// ---- the window ------------------------------------------------------------

CPartnerCatalogWindow& CPartnerCatalogWindow::Instance() {
    static CPartnerCatalogWindow window;
    return window;
}

std::u16string& CPartnerCatalogWindow::DataFolder() {
    // Stands apart from the state OnCreate resets, so a folder chosen earlier in the session
    // serves the next opening; the stored setting is read just when this is empty.
    static std::u16string folder;
    return folder;
}

CPartnerCatalogWindow::~CPartnerCatalogWindow() {
    // The object is a function-local static, destroyed at program exit, when the window may still
    // be open.
    if (IsCreated()) DestroyCtrl();
}

// The order matters: the controls come first because the rest writes into them, previewRect_ must
// be known before AttachPreview and the camera use it, and LoadDataFolder comes after the resets
// because it selects the first partner and calculates with level, reliance and form.
int32_t CPartnerCatalogWindow::OnCreate() {
    vanta::SuspendAutoFocus();
    CreateControls();
    vanta::ResumeAutoFocus();
    previewRect_ = CatalogBox(u"TRYCHRTEX");
    lineRect_ = CatalogBox(u"LINE0");
    AttachPreview();
    ResetPreviewCamera();
    list_.SetCurSel(-1);
    listBar_.SetRange(0, 0);
    cubeBar_.SetRange(0, 0);
    std::u16string& folder = DataFolder();
    if (folder.empty()) {
        char stored[kSettingTextSize] = {};
        ReadSettingString(kCatalogSection, kCatalogKey, stored, "");
        folder = platform::Utf8ToUtf16(stored).text;
    }
    allotment_.Reset();
    relianceIndex_ = 0;
    transformed_ = false;
    popupOpen_ = false;
    selected_ = nullptr;
    cubes_.clear();
    shownSelection_ = -1;
    shownCubeScroll_ = 0;
    level_.SetText(u"1");
    reliance_.SetText(LookupTextF("GAME_PARTNERDETAILWND_BALLOON_COLOR%d", relianceIndex_).c_str());
    form_.SetText(LookupTextF("GAME_ITEM_PARTNER_TRANS%d", transformed_ ? 1 : 0).c_str());
    path_.SetText(folder.c_str());
    ShowStatus();
    // folder refers to DataFolder() itself, so the assignment inside LoadDataFolder is a
    // self-assignment here, which std::u16string allows.
    LoadDataFolder(folder);
    return CCtrlDialog::OnCreate();
}

void CPartnerCatalogWindow::CreateControls() {
    for (size_t i = 0; i < cameraButtons_.size(); ++i) {
        const int32_t b = kCatalogCameraImages[i];
        // Image 2927 gives 2927, 2930 and 2928 to SetImages, 2929 for focus and -1 for disabled.
        CatalogButton(cameraButtons_[i], this, CatalogBox(kCatalogCameraParts[i]), kPartnerCatalogCamFirstId + static_cast<int32_t>(i),
                      {b, b + 3, b + 1, b + 2, -1});
    }
    comment_.Create(vanta::kStyleVisible, CatalogBox(u"COMMENT"), this, kCatalogStaticId);
    comment_.SetImage(2125);

    list_.Create(vanta::kStyleVisible | vanta::kStyleTabStop, CatalogBox(u"LIST0"), this, kCatalogStaticId);
    if (CdxTexFont* f = vanta::GetTexFont(1)) list_.SetFont(f);
    list_.backColour = kCatalogBlack;
    list_.oneClick = 1;
    listBar_.Create(vanta::kStyleVisible, CatalogBox(u"BAR0"), this, kCatalogStaticId);
    listBar_.SetImages(97);
    // At least 1, even when the list box is too low for a full row.
    listBar_.page = std::max(list_.visibleRows, 1);
    CatalogEdit(search_, this, CatalogBox(u"EDIT_SEARCH"), kPartnerCatalogSearchId, vanta::kInputAny);

    CatalogStatic(pathLabel_, this, CatalogBox(u"STC_PATH"), u"trunk", 2, kCatalogDarkBrown);
    // The path wraps over the edit's rows; Enter or the browse button reads it.
    CatalogEdit(path_, this, CatalogBox(u"PATH_EDIT"), kPartnerCatalogPathId, vanta::kInputAny);
    // CPartnerCatalogEdit::OnKeyDown tests this same bit to tell the path edit from the others, so
    // the two must change together.
    path_.style |= vanta::kEditMultiLine;
    path_.SetLimitText(static_cast<int32_t>(kSettingTextSize) - 1);
    CatalogButton(browse_, this, CatalogBox(u"PATH_BTN"), kPartnerCatalogBrowseId, {947, 950, 948, 949, 947});

    const char16_t* tagParts[3] = {u"TAG_LV", u"TAG_RELIANCE", u"TAG_TALEWIND"};
    const std::u16string tagTexts[3] = {u"Lv", CatalogText("GAME_FRIEND_ROOM_SORT_4"), CatalogText("GAME_ITEM_PETPARAM_ADV")};
    for (size_t i = 0; i < tags_.size(); ++i) CatalogStatic(tags_[i], this, CatalogBox(tagParts[i]), tagTexts[i], 1, kCatalogDarkBrown);
    CatalogEdit(level_, this, CatalogBox(u"EDIT_LV"), kPartnerCatalogLevelId, vanta::kInputDigits);
    // Replaces the 64 characters CatalogEdit allowed; three digits reach 999 at most.
    level_.SetLimitText(3);
    CatalogEdit(reliance_, this, CatalogBox(u"EDIT_RELIANCE"), kPartnerCatalogRelianceId, vanta::kInputAny);
    // The reliance and form edits are displays: they stay disabled, and their text changes through
    // SetReliance and the form button.
    reliance_.EnableWindow(0);
    CatalogEdit(form_, this, CatalogBox(u"EDIT_TALEWIND"), kPartnerCatalogFormId, vanta::kInputAny);
    form_.EnableWindow(0);
    CatalogButton(levelButton_, this, CatalogBox(u"BTN_LV"), kPartnerCatalogLevelButtonId, {947, 950, 948, 949, 947});
    levelButton_.ShowWindow(0);
    CatalogButton(relianceButton_, this, CatalogBox(u"BTN_RELIANCE"), kPartnerCatalogRelianceButtonId,
                  {947, 950, 948, 949, 947});
    CatalogButton(formButton_, this, CatalogBox(u"BTN_TALEWIND"), kPartnerCatalogFormButtonId, {947, 950, 948, 949, 947});

    const Rect grow = CatalogBox(u"STC_STATUS_GROW");
    CatalogStatic(growth_, this, grow, CatalogText("GAME_PARTNERDETAILWND_STATUS_GROWTH"), 1, kCatalogBrown);
    const int32_t growX = CatalogParam(u"STC_STATUS_GROW/CODE[@KEY='addx']");
    CatalogStatic(pool_, this, Rect{grow.left + growX, grow.top, grow.right + growX, grow.bottom},
                  CatalogNumber(kPartnerSimPool), 1, kCatalogBrown);
    const int32_t statusY = CatalogParam(u"STC_STATUS_PARAM/CODE[@KEY='addy']");
    for (int32_t i = 0; i < 6; ++i) {
        const size_t k = static_cast<size_t>(i);
        const int32_t dy = i * statusY;
        CatalogStatic(statusLabels_[k], this, CatalogBox(u"STC_STATUS_PARAM", 0, dy),
                      LookupTextF("GAME_PARTNERDETAILWND_STATUS_GUIDING%d", i), 1, kCatalogWhite);
        CatalogStatic(statusValues_[k], this, CatalogBox(u"STC_STATUS_POINT", 0, dy), u"0", 1, kCatalogWhite, 0x84);
        CatalogButton(ups_[k], this, CatalogBox(u"BTN_STATUS_UP", 0, dy), kPartnerCatalogFirstUpId + i, {961, 964, 962, 963, 965});
        CatalogButton(downs_[k], this, CatalogBox(u"BTN_STATUS_DOWN", 0, dy), kPartnerCatalogFirstDownId + i,
                      {966, 969, 967, 968, 970});
        // Disabled for now; ShowStatus, run later in OnCreate, sets the real state from
        // allotment_.
        downs_[k].EnableWindow(0);
    }

    const int32_t infoX = CatalogParam(u"STC_PARAM_INFO/CODE[@KEY='addx']");
    const int32_t infoY = CatalogParam(u"STC_PARAM_INFO/CODE[@KEY='addy']");
    for (int32_t i = 0; i < kPartnerCatalogInfoRows; ++i) {
        const size_t k = static_cast<size_t>(i);
        // Rows 4 to 6 form a second column one and a half steps to the right, with values one step
        // beyond their labels: for an addx of 80 the labels stand at 0 and 120, the values at 80
        // and 200.
        const int32_t column = i < 4 ? 0 : infoX * 3 / 2;
        const int32_t row = i < 4 ? i : i - 4;
        const std::u16string label = kCatalogInfoLabels[k] != nullptr ? kCatalogInfoLabels[k] : CatalogText(kCatalogInfoKeys[k]);
        CatalogStatic(infoLabels_[k], this, CatalogBox(u"STC_PARAM_INFO", column, row * infoY), label, 1, kCatalogBrown);
        CatalogStatic(infoValues_[k], this, CatalogBox(u"STC_PARAM_INFO", column + infoX, row * infoY), u"", 1, kCatalogBrown);
    }
    CatalogStatic(paramTag_, this, CatalogBox(u"STC_TAG_INFO"), CatalogText("GAME_PARTNERDETAILWND_PARAM_TAG"), 2, kCatalogBrown);

    const int32_t paramY = CatalogParam(u"STC_PARAM/CODE[@KEY='addy']");
    const int32_t labelX = CatalogParam(u"STC_PARAM/CODE[@KEY='addx']");
    const int32_t valueX = CatalogParam(u"STC_PARAM_NUM/CODE[@KEY='addx']");
    // Nine rows go to a column: row 12 lands in the second one at 3 * paramY. Labels and numbers
    // have column steps of their own in the layout.
    const auto place = [&](vanta::CStatic& label, vanta::CStatic& value, int32_t row, const std::u16string& text) {
        const bool second = row >= 9;
        const int32_t dy = (second ? row - 9 : row) * paramY;
        CatalogStatic(label, this, CatalogBox(u"STC_PARAM", second ? labelX : 0, dy), text, 1, kCatalogBrown);
        CatalogStatic(value, this, CatalogBox(u"STC_PARAM_NUM", second ? valueX : 0, dy), u"", 1, kCatalogBrown, 0x84);
    };
    for (int32_t i = 0; i < kPartnerCatalogParamRows; ++i) {
        place(paramLabels_[static_cast<size_t>(i)], paramValues_[static_cast<size_t>(i)], i,
              LookupTextF("GAME_PARTNERDETAILWND_PARAM%d", i));
    }
    // Nine rows below the parameters: four in the first column, three in the second.
    for (int32_t i = 0; i < kPartnerCatalogExtraRows; ++i) {
        // place cannot serve here, as it would put row 9 at the top of the second column. Entry 0
        // gets row 9 in the first column, entry 4 gets row 18 less 9 in the second, so both stand
        // at 9 * paramY and the block starts level.
        const int32_t row = i < 4 ? 9 + i : 9 + 9 + (i - 4);
        const bool second = i >= 4;
        const int32_t dy = (second ? row - 9 : row) * paramY;
        const size_t k = static_cast<size_t>(i);
        CatalogStatic(extraLabels_[k], this, CatalogBox(u"STC_PARAM", second ? labelX : 0, dy), kCatalogExtraLabels[k], 1,
                      kCatalogBrown);
        CatalogStatic(extraValues_[k], this, CatalogBox(u"STC_PARAM_NUM", second ? valueX : 0, dy), u"", 1, kCatalogBrown,
                      0x84);
    }

    const int32_t cubeY = CatalogParam(u"ICON_CUBE/CODE[@KEY='addy']");
    for (int32_t i = 0; i < kPartnerCatalogCubeRows; ++i) {
        const size_t k = static_cast<size_t>(i);
        cubeIcons_[k].Create(vanta::kStyleVisible, CatalogBox(u"ICON_CUBE", 0, i * cubeY), this, kPartnerCatalogFirstCubeId + i);
        cubeIcons_[k].skinId = kCatalogCubeFrame;
        CatalogStatic(cubeNames_[k], this, CatalogBox(u"STC_CUBE", 0, i * cubeY), u"", 1, kCatalogBrown, 0x1 | 0x4);
    }
    cubeBar_.Create(vanta::kStyleVisible, CatalogBox(u"BAR1"), this, kCatalogStaticId);
    cubeBar_.SetImages(97);
    // The page is the number of rows shown at once, while FillCubeList sets the full number of
    // cubes as the range.
    cubeBar_.page = kPartnerCatalogCubeRows;
}

// Takes the preview slot step by step: the slot exists first, then gets a target of the preview's
// size, then this window and its camera, and last the mapped character. False without a manager or
// when the character cannot be made; KeepPreview then tries again on the next Update.
bool CPartnerCatalogWindow::AttachPreview() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (manager == nullptr) return false;
    manager->EnsurePreviewSlot(kCatalogSlot);
    manager->SetPreviewRenderTarget(kCatalogSlot, previewRect_);
    manager->AttachPreviewSlot(kCatalogSlot, this, &camera_);
    return manager->CreateMappedPreviewChara(kCatalogSlot);
}

void CPartnerCatalogWindow::KeepPreview() {
    // A map change rebuilds the character manager's preview slots and window
    // characters: the open catalogue takes its slot again.
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (manager == nullptr) return;
    const CCharaMngForCli::PreviewSlot* slot = manager->GetPreviewSlot(kCatalogSlot);
    // The slot is still held only if owner, render target and character are all there; when one is
    // gone, everything is attached anew.
    if (slot != nullptr && slot->owner == this && slot->target != nullptr && manager->FindWindowChara(kCatalogSlot) != nullptr) {
        return;
    }
    // ShowPreview ends by resetting the camera, so the user's target, zoom and yaw are saved
    // before it and put back after.
    const Vector3 target = camera_.GetTargetPtr();
    const float zoom = camera_.GetZoom(), yaw = camera_.GetYaw();
    if (!AttachPreview()) return;
    ShowPreview();
    camera_.SetTarget(target);
    camera_.SetZoom(zoom);
    camera_.SetYaw(yaw);
}

// Needs previewRect_, from which the viewport gets the same side lengths as a preview target.
// Besides opening and the reset button, ShowPreview ends here, so a newly chosen partner is seen
// from the starting view.
void CPartnerCatalogWindow::ResetPreviewCamera() {
    camera_.Init();
    camera_.SetMode(kCatalogCameraMode);
    camera_.SetViewport(static_cast<int32_t>(CCharaMngForCli::PreviewTargetSide(previewRect_.Width())),
                        static_cast<int32_t>(CCharaMngForCli::PreviewTargetSide(previewRect_.Height())));
    camera_.SetZoom(kCatalogZoom);
    camera_.SetYaw(0.0f);
    camera_.SetPitch(0.0f);
    // The bits 0x42F00001 are the first float above 120, so the camera aims at practically that
    // height, straight at the middle.
    camera_.SetTarget(0.0f, std::bit_cast<float>(0x42F00001u), 0.0f);
}

void CPartnerCatalogWindow::BrowseDataFolder() {
    // No folder picker here: the path edit takes the folder's path and the
    // button reads it.
    if (!path_.IsEnabled()) {
        path_.EnableWindow(1);
        path_.SetFocus();
        return;
    }
    LoadDataFolder(CatalogCtrlText(path_));
}

void CPartnerCatalogWindow::LoadDataFolder(const std::u16string& folder) {
    // The folder is kept whole: the edit may show less of a long path than it holds.
    DataFolder() = folder;
    std::vector<std::u16string> failures;
    // The result is not needed: a folder that is no directory reads nothing and adds no failure,
    // and the list still fills, since PartnerCatalogRows takes its rows from CPartnerTables and
    // not from this folder.
    LoadPartnerCatalogFolder(DataFolder(), CPartnerParamContainer::Instance(), &failures);
    for (const std::u16string& failure : failures) AddLogMessage(0, failure.c_str());
    FillPartnerList();
}

void CPartnerCatalogWindow::FillPartnerList() {
    const std::vector<const PartnerTableRow*> found = PartnerCatalogRows(CPartnerTables::Instance(), CatalogCtrlText(search_));
    // rows_ and the strings of the list must keep the same order and length, because the list's
    // selection serves as an index into rows_.
    rows_ = found;
    list_.ResetContent();
    for (const PartnerTableRow* row : rows_) list_.AddString(row->name.c_str(), kCatalogWhite);
    if (list_.GetCount() > 0) list_.SetCurSel(0);
    listBar_.SetRange(0, static_cast<int32_t>(rows_.size()));
    listBar_.SetPos(0);
    list_.top = 0;
    // The remembered positions follow the reset; otherwise Update would take it for a scroll or a
    // new choice and do the work again.
    shownListTop_ = shownListBar_ = 0;
    shownSelection_ = list_.GetCurSel();
    // With nothing found, selected_ and the values on screen stay those of the partner shown
    // before.
    if (shownSelection_ < 0) return;
    selected_ = rows_[static_cast<size_t>(shownSelection_)];
    FillCubeList();
    ShowPreview();
    Recalculate();
}

// The scroll goes back to 0 before ShowCubes, because that indexes cubes_ from shownCubeScroll_
// and the new list may be shorter than the old one.
void CPartnerCatalogWindow::FillCubeList() {
    cubes_ = selected_ != nullptr ? PartnerCatalogCubes(*selected_) : std::vector<int32_t>{};
    cubeBar_.SetRange(0, static_cast<int32_t>(cubes_.size()));
    cubeBar_.SetPos(0);
    shownCubeScroll_ = 0;
    ShowCubes();
}

void CPartnerCatalogWindow::ShowCubes() {
    for (int32_t i = 0; i < kPartnerCatalogCubeRows; ++i) {
        const size_t k = static_cast<size_t>(i);
        // With the scroll at 3, row 2 shows cubes_[5]. Rows past the end, like a cube or item that
        // is not found, are written blank, so nothing of the partner before remains.
        const size_t entry = static_cast<size_t>(shownCubeScroll_ + i);
        const ActcubeEntry* cube = entry < cubes_.size() ? CActcubeInfoContainer::Instance().Find(cubes_[entry]) : nullptr;
        const ItemMasterRecord* item = cube != nullptr ? FindKnownItem(cube->itemId) : nullptr;
        if (item != nullptr) {
            cubeIcons_[k].SetItem(-1, item, 0);
            cubeNames_[k].SetText(cube->name.c_str());
        } else {
            cubeIcons_[k].SetItem(-1, nullptr, 0);
            cubeNames_[k].SetText(u"");
        }
    }
}

void CPartnerCatalogWindow::ShowPreview() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (selected_ == nullptr || manager == nullptr) return;
    // A dynamic_cast of null gives null, so the one test below covers both an absent character and
    // one of another class.
    auto* chara = dynamic_cast<CClientBaseChara*>(manager->FindWindowChara(kCatalogSlot));
    if (chara == nullptr) return;
    // A partner without a picture record keeps the model shown before.
    if (CPictContainer::Instance().Find(static_cast<uint32_t>(selected_->pictureId)) != nullptr) {
        DressPreviewChara(*chara, selected_->pictureId, selected_->scale, selected_->rightMotionTable);
    }
    chara->PlayMotion(1, true, 0, false, true, false);
    chara->SetShowFlag(kCatalogShowFlag);
    ResetPreviewCamera();
}

void CPartnerCatalogWindow::ToggleColorPopup() {
    if (popupOpen_) {
        ClosePopup();
        return;
    }
    for (int32_t i = 0; i < kCatalogRelianceColours; ++i) {
        const size_t k = static_cast<size_t>(i);
        popupTexts_[k] = LookupTextF("GAME_PARTNERDETAILWND_BALLOON_COLOR%d", i);
        // The items point into popupTexts_, so those strings must not change while the menu is
        // open. Ids start at 1: colour 0 has id 1, which leaves 0 free for no choice, and
        // OnMessage subtracts the 1 again.
        popupItems_[k] = PopupMenuItem{popupTexts_[k].c_str(), kCatalogPopupKind, i + 1};
    }
    // The menu call gets no count, so this empty item ends the list; popupItems_ needs room for
    // the ten colours and this one.
    popupItems_[kCatalogRelianceColours] = PopupMenuItem{};
    const Rect abs = GetAbsRect();
    popupOpen_ = ShowPopupMenuWithTarget(abs.left + relianceButton_.rect.left + 8, abs.top + relianceButton_.rect.top + 8,
                                         popupItems_.data(), this, &relianceButton_, kPartnerCatalogPopupId, 2);
}

// The menus close before the texts are cleared, as the items hold pointers into those strings.
void CPartnerCatalogWindow::ClosePopup() {
    popupOpen_ = false;
    ClosePopupMenus();
    for (std::u16string& text : popupTexts_) text.clear();
    popupItems_.fill(PopupMenuItem{});
}

// Takes 0 to 9 and clamps the rest. Recalculate must follow, because the simulator reads
// relianceIndex_ and not the text of the edit.
void CPartnerCatalogWindow::SetReliance(int32_t index) {
    relianceIndex_ = std::clamp(index, 0, kCatalogRelianceColours - 1);
    reliance_.SetText(LookupTextF("GAME_PARTNERDETAILWND_BALLOON_COLOR%d", relianceIndex_).c_str());
    Recalculate();
}

// One click moves one point. Holding an arrow goes through allotment_.Repeat in Update instead,
// which ends in the same two refreshes.
void CPartnerCatalogWindow::ChangeStatusPoint(int32_t index, int32_t delta) {
    allotment_.Change(index, delta);
    ShowStatus();
    Recalculate();
}

void CPartnerCatalogWindow::ShowStatus() {
    for (int32_t k = 0; k < 6; ++k) {
        CatalogEnable(ups_[static_cast<size_t>(k)], allotment_.UpEnabled(k));
        CatalogEnable(downs_[static_cast<size_t>(k)], allotment_.DownEnabled(k));
        statusValues_[static_cast<size_t>(k)].SetText(CatalogNumber(allotment_.Values()[static_cast<size_t>(k)]).c_str());
    }
    pool_.SetText(CatalogNumber(allotment_.Pool()).c_str());
}

// Brings the computed values in line with the inputs; a change of partner, reliance, form or
// points must end here. The list test matters after a search without hits, when selected_ still
// names the earlier partner.
void CPartnerCatalogWindow::Recalculate() {
    if (selected_ == nullptr || list_.GetCurSel() < 0) return;
    // The typed text goes through PartnerSimLevel and the result is written back, so the edit
    // shows the level the values are computed for.
    const int32_t level = PartnerSimLevel(CatalogCtrlText(level_));
    level_.SetText(CatalogNumber(level).c_str());
    std::u16string failure;
    // Without level rows just the base facts are shown and the parameter texts stay as they were.
    // The failure goes to the log, cut to 256 characters.
    if (!EnsurePartnerCatalogLevels(DataFolder(), selected_->partnerId, CPartnerParamContainer::Instance(), &failure)) {
        if (failure.size() > kCatalogLogChars) failure.resize(kCatalogLogChars);
        if (!failure.empty()) AddLogMessage(0, failure.c_str());
        const PartnerSimBaseInfo info = PartnerBaseInfoOf(*selected_);
        for (size_t i = 0; i < infoValues_.size(); ++i) infoValues_[i].SetText(info.values[i].c_str());
        return;
    }
    PartnerSimInput in;
    in.partnerId = selected_->partnerId;
    in.partnerType = static_cast<int8_t>(selected_->partnerKind);
    in.level = level;
    in.reliance = relianceIndex_;
    in.transformed = transformed_;
    in.status = allotment_.Values();
    const PartnerSimBaseInfo info = PartnerBaseInfoOf(*selected_);
    for (size_t i = 0; i < infoValues_.size(); ++i) infoValues_[i].SetText(info.values[i].c_str());
    ShowResult(SimulatePartnerParams(in, CPartnerParamContainer::Instance()), info.noKind);
}

void CPartnerCatalogWindow::ShowResult(const PartnerSimResult& result, bool noKind) {
    // A result that was not computed leaves the numbers on screen as they are.
    if (!result.computed) return;
    for (size_t i = 0; i < paramValues_.size(); ++i) {
        // For a partner without a kind, parameters 1 and 2 show a dash; the others keep their
        // number.
        const bool dash = noKind && (i == 1 || i == 2);
        paramValues_[i].SetText(dash ? u"-" : CatalogNumber(result.params[i]).c_str());
    }
    // The order must match kCatalogExtraLabels, as the index alone joins a number to its label.
    const int32_t extras[kPartnerCatalogExtraRows] = {result.magicHit,   result.magicEvasion, result.critical,
                                                      result.criticalEvasion, result.hpRecovery, result.mpRecovery,
                                                      result.spRecovery};
    for (size_t i = 0; i < extraValues_.size(); ++i) extraValues_[i].SetText(CatalogNumber(extras[i]).c_str());
}

// This and the three readers below clamp the row, so -1 reads the first and a row too large the
// last, instead of running off the array.
std::u16string CPartnerCatalogWindow::ParamText(int32_t row) const {
    return CatalogCtrlText(paramValues_[static_cast<size_t>(std::clamp(row, 0, kPartnerCatalogParamRows - 1))]);
}
std::u16string CPartnerCatalogWindow::ExtraText(int32_t row) const {
    return CatalogCtrlText(extraValues_[static_cast<size_t>(std::clamp(row, 0, kPartnerCatalogExtraRows - 1))]);
}
std::u16string CPartnerCatalogWindow::InfoText(int32_t row) const {
    return CatalogCtrlText(infoValues_[static_cast<size_t>(std::clamp(row, 0, kPartnerCatalogInfoRows - 1))]);
}
std::u16string CPartnerCatalogWindow::CubeName(int32_t row) const {
    return CatalogCtrlText(cubeNames_[static_cast<size_t>(std::clamp(row, 0, kPartnerCatalogCubeRows - 1))]);
}

int32_t CPartnerCatalogWindow::OnCommand(int32_t id) {
    // Each arrow column owns six ids in a row, so the distance from the first id is the status
    // index: the first id plus 2 changes status 2.
    if (id >= kPartnerCatalogFirstUpId && id < kPartnerCatalogFirstUpId + 6) {
        ChangeStatusPoint(id - kPartnerCatalogFirstUpId, +1);
        return 1;
    }
    if (id >= kPartnerCatalogFirstDownId && id < kPartnerCatalogFirstDownId + 6) {
        ChangeStatusPoint(id - kPartnerCatalogFirstDownId, -1);
        return 1;
    }
    switch (id) {
        case kPartnerCatalogBrowseId:
            BrowseDataFolder();
            return 1;
        case kPartnerCatalogCamResetId:
            ResetPreviewCamera();
            return 1;
        case kPartnerCatalogRelianceButtonId:
            ToggleColorPopup();
            return 1;
        case kPartnerCatalogFormButtonId:
            // The switch comes before the text and the calculation, as both read the new state:
            // the key ends in 1 once transformed, in 0 otherwise.
            transformed_ = !transformed_;
            form_.SetText(LookupTextF("GAME_ITEM_PARTNER_TRANS%d", transformed_ ? 1 : 0).c_str());
            Recalculate();
            return 1;
        default:
            return CCtrlDialog::OnCommand(id);
    }
}

// Two kinds of WM_COMMAND are told apart by lParam: the id of the colour menu, or VK_RETURN from
// CPartnerCatalogEdit. The rest, Enter from other ids included, goes on to the dialog.
int32_t CPartnerCatalogWindow::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kPartnerCatalogPopupId) {
        const auto value = static_cast<int32_t>(wParam);
        // A value of 0 or less picks nothing but still closes the menu, so popupOpen_ does not
        // stay set after the menu's answer.
        if (value > 0) SetReliance(value - 1);
        ClosePopup();
        return 1;
    }
    if (message == platform::WM_COMMAND && lParam == platform::VK_RETURN) {
        switch (static_cast<int32_t>(wParam) - kPartnerCatalogEnterBase) {
            case kPartnerCatalogSearchId:
                FillPartnerList();
                return 1;
            case kPartnerCatalogLevelId:
                Recalculate();
                return 1;
            case kPartnerCatalogPathId:
                LoadDataFolder(CatalogCtrlText(path_));
                return 1;
            default:
                break;
        }
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CPartnerCatalogWindow::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_RBUTTONDOWN && CatalogInside(previewRect_, x, y)) {
        BeginPreviewCameraDrag(this, camera_);
        dragging_ = true;
        return 1;
    }
    // The release counts wherever the pointer is, as long as a drag was started; testing for the
    // preview here would leave the drag running once the pointer had left it.
    if (message == platform::WM_RBUTTONUP && dragging_) {
        dragging_ = false;
        EndPreviewCameraDrag(camera_);
        return 1;
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

std::array<bool, 6> CPartnerCatalogWindow::HeldStatusButtons(bool up) const {
    std::array<bool, 6> held{};
    for (size_t i = 0; i < held.size(); ++i) held[i] = CatalogHeld(up ? ups_[i] : downs_[i]);
    return held;
}

// previewRect_ is relative to the window; the cursor test in Update and the frame in Draw need it
// moved by the window's corner.
Rect CPartnerCatalogWindow::AbsPreview() const {
    const Rect abs = GetAbsRect();
    return Rect{abs.left + previewRect_.left, abs.top + previewRect_.top, abs.left + previewRect_.right,
                abs.top + previewRect_.bottom};
}

// Whether the point shows this window: no other window stands over it there.
bool CPartnerCatalogWindow::UnderCursor(const platform::Point& cursor) {
    // The cursor comes in client coordinates, while WindowFromPoint works on screen ones. The hit
    // may be a child control, so its owner window is compared, not the control.
    const vanta::Point screen = vanta::ClientToScreen(vanta::Point{cursor.x, cursor.y});
    vanta::CCtrlBase* under = vanta::WindowFromPoint(screen.x, screen.y, 0);
    return under != nullptr && under->GetOwnerWindow() == this;
}

// The order counts: the preview slot is restored before the camera is moved, since restoring
// resets the camera; the wheel is read before the bars are compared, so a notch shows in the same
// frame; and the list selection comes before the cube bar, which a new partner sets back to 0.
int32_t CPartnerCatalogWindow::Update() {
    KeepPreview();
    const float dt = GetFrameDeltaTime();
    Vector3 target = camera_.GetTargetPtr();
    // The speed is per second: at a frame time of 1/60 s the step is 300 / 60 = 5 units.
    const float step = kCatalogMoveSpeed * dt;
    // The bound is tested before the step, so the target can end up to one step beyond 500 before
    // it stops. Each direction tests just its own side, which keeps the way back open.
    if (CatalogHeld(cameraButtons_[0]) && target.x >= -kCatalogMoveBound) target.x -= step;
    if (CatalogHeld(cameraButtons_[1]) && target.x <= kCatalogMoveBound) target.x += step;
    if (CatalogHeld(cameraButtons_[2]) && target.y <= kCatalogMoveBound) target.y += step;
    if (CatalogHeld(cameraButtons_[3]) && target.y >= -kCatalogMoveBound) target.y -= step;
    camera_.SetTarget(target);
    if (CatalogHeld(cameraButtons_[4])) camera_.SetZoom(camera_.GetZoom() - kCatalogZoomSpeed * dt);
    if (CatalogHeld(cameraButtons_[5])) camera_.SetZoom(camera_.GetZoom() + kCatalogZoomSpeed * dt);
    if (camera_.dragActive != 0) camera_.SetYaw(camera_.GetYaw() + camera_.yawSpeed);

    // The texts and the calculation are refreshed only when Repeat reports a change, not on every
    // frame a button is held.
    if (allotment_.Repeat(dt, HeldStatusButtons(true), HeldStatusButtons(false))) {
        ShowStatus();
        Recalculate();
    }

    const int32_t wheel = GetMouseWheelDelta();
    platform::Point cursor{};
    GetMousePos(&cursor);
    // The boxes tested below cannot tell whether another window covers them, so the window must
    // also be active and be the one found under the cursor.
    if (wheel != 0 && GetActiveWindow() == this && UnderCursor(cursor)) {
        const Rect abs = GetAbsRect();
        const Rect first = cubeIcons_[0].GetAbsRect();
        const Rect last = cubeNames_[kPartnerCatalogCubeRows - 1].GetAbsRect();
        if (CatalogInside(AbsPreview(), cursor.x, cursor.y)) {
            // One notch is 120: 240 counts as 2, and a smaller turn of 60 divides to 0. At 1/60 s
            // one notch changes the zoom by 5 / 60, about 0.083.
            camera_.SetZoom(camera_.GetZoom() + dt * kCatalogWheelSpeed * static_cast<float>(wheel / 120));
        } else if (CatalogInside(abs, cursor.x, cursor.y) &&
                   CatalogInside(Rect{first.left, first.top, std::max(first.right, last.right), last.bottom}, cursor.x,
                                 cursor.y)) {
            // The sign is turned round, so a positive wheel value moves towards the start of the
            // cubes.
            cubeBar_.Scroll(-(wheel / 120));
        }
    }

    // Bar and list follow each other, and the bar wins when both moved. Either branch stores both
    // positions, or the follower's own change would look like new input on the next frame.
    if (listBar_.position != shownListBar_) {
        // With 30 entries a position of 35 gives 29; for an empty list the upper limit is held at
        // 0, as clamp needs it not to lie below the lower one.
        list_.top = std::clamp(listBar_.position, 0, std::max(list_.GetCount() - 1, 0));
        shownListBar_ = listBar_.position;
        shownListTop_ = list_.top;
    } else if (list_.top != shownListTop_) {
        listBar_.SetPos(list_.top);
        shownListTop_ = list_.top;
        shownListBar_ = listBar_.position;
    }
    const int32_t selection = list_.GetCurSel();
    // Comparing with shownSelection_ keeps the model and the values from being rebuilt on each
    // frame, and the size test guards the index into rows_.
    if (selection >= 0 && selection != shownSelection_ && static_cast<size_t>(selection) < rows_.size()) {
        shownSelection_ = selection;
        selected_ = rows_[static_cast<size_t>(selection)];
        FillCubeList();
        ShowPreview();
        Recalculate();
    }
    if (cubeBar_.position != shownCubeScroll_) {
        shownCubeScroll_ = cubeBar_.position;
        ShowCubes();
    }
    return CCtrlDialog::Update();
}

void CPartnerCatalogWindow::Draw() {
    // The dialog draws its controls first, so the line, the preview and the status boxes go over
    // them.
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    vanta::ImageRecord line;
    if (vanta::LookupUiSpriteImage(kCatalogLineImage, &line)) {
        vanta::DrawImageStretched(line, abs.left + lineRect_.left, abs.top + lineRect_.top, abs.left + lineRect_.right,
                                  abs.top + lineRect_.bottom, 1.0f, 0xFFFFFFFF);
    }
    const Rect preview = AbsPreview();
    // The frame reaches one pixel beyond the preview on each side and is drawn before it, so it
    // cannot cover the model.
    if (vanta::FrameImageSet* set = vanta::GetFrameImageSet(1)) {
        vanta::DrawFrameImages(this, preview.left - 1, preview.top - 1, preview.right + 1, preview.bottom + 1, *set,
                               frameColour, false, 0);
    }
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->DrawPreviewSlot(kCatalogSlot, previewRect_);
    for (size_t i = 0; i < statusLabels_.size(); ++i) {
        // Six pairs give twelve boxes, each two pixels larger on every side than the control it
        // stands behind.
        for (const vanta::CStatic* s : {&statusLabels_[i], &statusValues_[i]}) {
            const Rect r{abs.left + s->rect.left - 2, abs.top + s->rect.top - 2, abs.left + s->rect.right + 2,
                         abs.top + s->rect.bottom + 2};
            vanta::DrawBevelRect(r, 1.0f, 0xFFCC3300, 0xFFF38000, 0xFFF38000, 0);
        }
    }
    // The labels stand on the boxes: draw them again over the fills.
    for (size_t i = 0; i < statusLabels_.size(); ++i) {
        statusLabels_[i].Draw();
        statusValues_[i].Draw();
    }
}

// A running drag must be ended and the camera's drag owner cleared here, because camera_ lives on
// in the static window object. The character is released before the render target of its slot.
void CPartnerCatalogWindow::OnClose() {
    if (popupOpen_) ClosePopup();
    if (dragging_) {
        dragging_ = false;
        EndPreviewCameraDrag(camera_);
    }
    ClearPreviewDragOwner(camera_);
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) {
        manager->ReleaseMappedPreviewChara(kCatalogSlot);
        manager->ReleasePreviewSlotTarget(kCatalogSlot);
    }
    // Stores the folder last given to LoadDataFolder, not the text of the edit, so a path typed
    // but never confirmed is not kept.
    WriteSettingString(kCatalogSection, kCatalogKey, platform::Utf16ToUtf8(DataFolder()).text.c_str());
    // These point into the partner table; dropping them keeps the closed window from holding rows
    // that may be gone by the next opening.
    selected_ = nullptr;
    rows_.clear();
    CCtrlDialog::OnClose();
}

// With the window already open this just activates it, so a window the user has moved keeps its
// place; centring belongs to creation. Without a desktop, or when Create fails, nothing opens.
void OpenPartnerCatalogWindow() {
    CPartnerCatalogWindow& w = CPartnerCatalogWindow::Instance();
    if (!w.IsCreated()) {
        vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr) return;
        const LayoutBox base = GetLayoutBox(CatalogLayoutId(), u"BASE");
        const std::u16string title = CatalogText("GAME_PARTNERCATALOGWND_TITTLE");
        // Each side falls back on its own when the layout gives no size: cx 0 and cy 600 make a
        // window of 760 by 600.
        if (!w.Create(title.c_str(), kCatalogStyle, Rect{0, 0, base.cx > 0 ? base.cx : 760, base.cy > 0 ? base.cy : 560},
                      desktop, kPartnerCatalogWndId)) {
            return;
        }
        w.CenterWindow();
    }
    w.Activate();
}

void ClosePartnerCatalogWindow() {
    CPartnerCatalogWindow& w = CPartnerCatalogWindow::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsPartnerCatalogWindowOpen() { return CPartnerCatalogWindow::Instance().IsCreated() != 0; }

// Tells the window registry how to close and query the catalogue, and gives the opener a name it
// can be called by. The functions reach the window through Instance(), so no window has to be
// created yet. blocksActions answers false, so an open catalogue does not report itself as
// blocking.
void RegisterPartnerCatalogWindow() {
    GameWindowEntry entry;
    entry.name = "CPartnerCatalogWindow";
    entry.close = ClosePartnerCatalogWindow;
    entry.isOpen = IsPartnerCatalogWindowOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 123;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("OpenPartnerCatalogWindow", OpenPartnerCatalogWindow);
}
