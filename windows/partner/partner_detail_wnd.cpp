/*
 * Runs the partner status window: it shows the current partner's record, equipment, meal list and
 * guidance points, and turns drops and buttons into requests. Opening sets shownSerial, then calls
 * RefreshPartnerKind, which sets the item restrictions, then UpdateParams, whose equipment and
 * food parts read them; keep that order. Update polls the held guidance buttons, the meal timer
 * and the food scroll bar. Guidance changes stay in the guidance object until OK sends them. The
 * view button switches between full and compact height. The functions at the end are registered as
 * window hooks, actions and a slash command.
 */
#include "windows/partner/partner_detail_wnd.h"

#include <algorithm>
#include <string>
#include <utility>

#include "chara/chara_manager.h"
#include "chara/chara_world.h"
#include "chara/own_player.h"
#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "data/item_container.h"
#include "data/misc_tables.h"
#include "data/war_order_tables.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "game/slash_commands.h"
#include "platform/os/clock.h"
#include "services/input_snapshot.h"
#include "services/log/log_lines.h"
#include "services/util/item_record.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/number_image.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/partner/actcube_info.h"
#include "windows/partner/ai_custom_setting_wnd.h"
#include "windows/partner/partner_meal_list.h"
#include "windows/partner/partner_talk_preview.h"
#include "windows/partner/simple_ai_setting_wnd.h"

using vanta::Rect;

namespace partner_detail_wnd {
namespace {

constexpr const char16_t* kDetailLayout = u"UI_PARTNERDETAIL_WND";
constexpr const char* kDetailSection = "PartnerDetailWin";
constexpr uint32_t kDetailStyle = 0x12C10000;  // visible, caption, close button, view button
constexpr uint32_t kDetailButtonStyle = 0x30000000;
constexpr int32_t kDetailPartnerPlace = 18;
constexpr int16_t kDetailKindPartner = 85;
constexpr int16_t kDetailKindRidePartner = 88;
constexpr int16_t kDetailKindWeapon = 89;
constexpr int16_t kDetailKindCostume = 90;
constexpr int16_t kDetailKindFood = 92;
constexpr int16_t kDetailKindIrisCard = 10;
constexpr uint32_t kDetailNoItemFlag = 0x40;      // partner-info flag: no items, no automatic feeding
constexpr int32_t kDetailSkinNormal = 1082;
constexpr int32_t kDetailSkinDimmed = 1083;
constexpr int32_t kDetailPenaltyLevels = 30;
constexpr int32_t kDetailStageMapKind = 17;
constexpr int32_t kDetailMealListMax = 20;
constexpr uint32_t kDetailTextRight = 0x80;  // right-aligned static text

// Takes the position when the window closes and supplies the rectangle for the next opening.
WindowPlacement g_detailPlace(kDetailSection, true);
// Both counters grow even while the window is closed, because the refresh functions count before
// they check IsCreated.
int32_t g_detailRefreshes = 0;
int32_t g_partnerRefreshes = 0;

WindowParamId DetailLayoutId() { return WindowParamDoc::FindWindowId(kDetailLayout); }

// Converts a layout entry's position and size to edges. dx and dy move the box without resizing
// it, so one entry serves a whole column of repeated controls, as with i * addy in CreateControls.
Rect DetailBox(const char16_t* part, int32_t dx = 0, int32_t dy = 0) {
    const LayoutBox b = GetLayoutBox(DetailLayoutId(), part);
    return Rect{b.px + dx, b.py + dy, b.px + dx + b.cx, b.py + dy + b.cy};
}

// The fallback stands in only when the lookup fails; a parameter that is present with the value 0
// comes back as 0.
int32_t DetailParam(const char16_t* path, int32_t fallback = 0) {
    int32_t value = 0;
    return GetWindowParamInt(&value, DetailLayoutId(), path) ? value : fallback;
}

// Keeps top and bottom, shifts the left edge by dx and sets a new width, which puts a value on the
// same line as its label.
Rect DetailWidened(const Rect& r, int32_t width, int32_t dx) { return Rect{r.left + dx, r.top, r.left + dx + width, r.bottom}; }

// The key goes in as an argument of "%s", so a percent sign in it is not taken for a format.
std::u16string DetailText(const char* key) { return LookupTextF("%s", key); }

std::u16string DetailNumber(int64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Font, colour and format are set after Create. When the font lookup fails the control keeps the
// font it already has.
void DetailStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& rect, int32_t id, const std::u16string& text,
                int32_t font, uint32_t colour, uint32_t format = 0) {
    s.Create(vanta::kStyleVisible, text.c_str(), rect, parent, id);
    if (CdxTexFont* f = vanta::GetTexFont(font)) s.SetFont(f);
    s.textColour = colour;
    s.textFormat = format;
}

// The IsCreated check lets the show functions run before the controls exist; in that case neither
// text nor colour is changed.
void DetailShowText(vanta::CStatic& s, const std::u16string& text, uint32_t colour) {
    if (!s.IsCreated()) return;
    s.SetText(text.c_str());
    s.textColour = colour;
}

// The five images are, in order, the three for SetImages, then the focus image and the disabled
// image.
void DetailButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& rect, int32_t id,
                std::array<int32_t, 5> images) {
    b.Create(kDetailButtonStyle, rect, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

// A sprite that cannot be found is left out and the rest of the window still draws.
void DetailDrawSprite(int32_t id, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    vanta::ImageRecord image;
    if (!vanta::LookupUiSpriteImage(id, &image)) return;
    vanta::DrawImageStretched(image, left, top, right, bottom, 1.0f, 0xFFFFFFFF);
}

// At least 1, also for a missing sprite, so the rectangles built from it in Draw keep a positive
// width.
int32_t DetailSpriteWidth(int32_t id) {
    vanta::ImageRecord image;
    return vanta::LookupUiSpriteImage(id, &image) ? std::max(image.width, 1) : 1;
}

int32_t DetailSpriteHeight(int32_t id) {
    vanta::ImageRecord image;
    return vanta::LookupUiSpriteImage(id, &image) ? std::max(image.height, 1) : 1;
}

void DetailSystemLine(const std::u16string& text) { AddLogMessage(0, text.c_str()); }

// The serial is tested as a signed number, so 0 and values above 0x7FFFFFFF count as no worn
// partner.
const ItemRecord* DetailWornPartner() {
    const ItemRecord* worn = CItemManager::Instance().GetEquipSlot(kDetailPartnerPlace);
    return worn != nullptr && static_cast<int32_t>(worn->Serial) > 0 ? worn : nullptr;
}

// The partner table is keyed by the model number of the item's master record, not by the item id.
// Null when the item or its master is missing.
const PartnerTableRow* DetailPartnerRow(const ItemRecord* item) {
    if (item == nullptr || item->Master == nullptr) return nullptr;
    return CPartnerTables::Instance().FindPartner(item->Master->modelNo);
}

// The meal timer's seconds and arrival: the last meal message, else the record's.
void DetailMealTime(int32_t* seconds, uint32_t* arrived) {
    const CurrentPartnerRecord& record = GetCurrentPartner();
    // Without a meal start the seconds become -1, which PartnerMealTimerText shows as dashes.
    if (record.care.mealStart != PartnerCare::kNoStart) {
        *seconds = record.care.meal;
        *arrived = record.care.mealStart;
        return;
    }
    *seconds = -1;
    *arrived = 0;
}

}  // namespace
}  // namespace partner_detail_wnd

using namespace partner_detail_wnd;

// ---- icons -----------------------------------------------------------------

void CPartnerDetailIcon::Use() {
    // An empty slot has item id 0, set by ShowEquipment and RefreshFoodList, and using it does
    // nothing.
    if (itemId <= 0) return;
    const CPartnerDetailWnd& window = CPartnerDetailWnd::Instance();
    if (id == kPartnerDetailWeaponIconId || id == kPartnerDetailCostumeIconId) {
        // Item serial -1 asks to take the piece off. The slot is the distance from the weapon
        // icon's id, 0 for the weapon and 1 for the costume, so the two ids must stay consecutive.
        SendPartnerEquip(window.shownSerial, -1, id - kPartnerDetailWeaponIconId);
    } else {
        // The leading 0 takes the food off the meal list; AddFood sends the same request with 1 to
        // add one.
        SendPartnerAutoFood(0, itemId);
    }
}

void CPartnerDetailIcon::OnDrop(int32_t, int32_t, vanta::CCtrlBase* target) {
    if (itemId <= 0) return;
    // Only the two equipment icons treat the field as no target. A food icon dropped there still
    // leaves the meal list.
    const bool equipment = id == kPartnerDetailWeaponIconId || id == kPartnerDetailCostumeIconId;
    // Dropped back onto the field: the equipment stays on.
    if (equipment && target == vanta::CCtrlBase::GetDesktop()) return;
    Use();
}

int32_t CPartnerDetailIcon::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // The low word of wParam names the kind of the dragged icon and lParam carries the item's
    // serial. Target 2 means the meal list and 1 an equipment slot; the window itself passes 0.
    if (message == kIconDropMessage && static_cast<int32_t>(wParam & 0xFFFF) == kInventoryIconId) {
        const int32_t target = id >= kPartnerDetailFirstFoodIconId ? 2 : 1;
        CPartnerDetailWnd::Instance().DropItem(static_cast<int32_t>(lParam), target);
        return 1;
    }
    return CItemIcon::OnMessage(message, wParam, lParam, result);
}

// ---- the window ------------------------------------------------------------

CPartnerDetailWnd& CPartnerDetailWnd::Instance() {
    // Built on first use and kept until the program ends. Closing destroys the control but not
    // this object, so fields such as autoMeal and shownSerial outlive a close.
    static CPartnerDetailWnd window;
    return window;
}

CPartnerDetailWnd::~CPartnerDetailWnd() {
    if (IsCreated()) DestroyCtrl();
}

void CPartnerDetailWnd::Reset() {
    // Fields not cleared below, such as infoFlags_, ride_ and rank_, are set again by
    // RefreshPartnerKind and UpdateParams at the next opening.
    if (IsCreated()) Destroy();
    shownSerial = -1;
    autoMeal = false;
    editing = false;
    paramUpdates = 0;
    guidance = PartnerGuidance{};
    reloads = 0;
    previewShown = false;
    previewWords = {};
    previewParams = {};
    previewFurther = {};
    confirmed_ = PartnerParams{};
    fullView_ = true;
    foodScroll_ = savedFoodScroll_ = 0;
}

// Opens for the serial shown last, which is -1 after Reset or ResetPartnerMealState.
void CPartnerDetailWnd::Open() { OpenPartnerDetailWnd(shownSerial); }

void CPartnerDetailWnd::Close() { ClosePartnerDetailWnd(); }

int32_t CPartnerDetailWnd::OnCreate() {
    // Suspend and resume must stay paired around the creation of the children, or automatic focus
    // stays off.
    vanta::SuspendAutoFocus();
    CreateControls();
    vanta::ResumeAutoFocus();
    fullView_ = true;
    // Without a layout value the full height is the height the window was created with.
    // ApplyViewMode switches between these two heights.
    fullHeight_ = DetailParam(u"BASE/CODE[@KEY='cy']", rect.bottom - rect.top);
    compactHeight_ = DetailParam(u"BASE/CODE[@KEY='miny']", 68);
    return CCtrlDialog::OnCreate();
}

// Creates the children once per opening, with boxes from the layout and mostly empty value texts
// that UpdateParams and RefreshPartnerKind fill. The tooltips come last because they copy
// positions from controls that must already exist.
void CPartnerDetailWnd::CreateControls() {
    const uint32_t brown = kPartnerTextColour;
    DetailStatic(name_, this, DetailBox(u"STC_NAME"), kPartnerDetailNameId, u"", 3, brown);
    picture_.Create(vanta::kStyleVisible, DetailBox(u"ICON"), this, kPartnerDetailWndId);
    picture_.skinId = kDetailSkinDimmed;
    DetailStatic(levelLabel_, this, DetailBox(u"STC_LEVEL"), kPartnerDetailWndId, DetailText("GAME_PARTNERDETAILWND_LEVEL"), 1, brown);
    DetailStatic(levelValue_, this, DetailBox(u"STC_LEVEL_NUM"), kPartnerDetailWndId, u"", 1, brown);
    DetailStatic(trustLabel_, this, DetailBox(u"STC_TRUST"), kPartnerDetailTrustId, DetailText("GAME_PARTNERDETAILWND_TRUST"), 1,
               brown);

    const int32_t tagX = DetailParam(u"STC_TAG_INFO/CODE[@KEY='addx']");
    const int32_t tagY = DetailParam(u"STC_TAG_INFO/CODE[@KEY='addy']");
    const int32_t equipY = DetailParam(u"STC_TAG_INFO/CODE[@KEY='equip_y']");
    // The five section captions share one layout box; the pair beside each text key is its x and y
    // offset from that box.
    const std::pair<const char*, std::pair<int32_t, int32_t>> tags[5] = {
        {"GAME_PARTNERDETAILWND_PARAM_TAG", {0, 0}},
        {"GAME_PARTNERDETAILWND_STATUS_TAG", {tagX, 0}},
        {"GAME_PARTNERDETAILWND_EQUIP_TAG0", {0, tagY}},
        {"GAME_PARTNERDETAILWND_EQUIP_TAG1", {0, tagY + equipY}},
        {"GAME_PARTNERDETAILWND_FOOD_TAG", {tagX, tagY}}};
    for (size_t i = 0; i < captions_.size(); ++i) {
        DetailStatic(captions_[i], this, DetailBox(u"STC_TAG_INFO", tags[i].second.first, tags[i].second.second),
                   kPartnerDetailWndId, DetailText(tags[i].first), 2, brown);
    }

    const int32_t addy = DetailParam(u"STC_PARAM/CODE[@KEY='addy']");
    const int32_t labelX = DetailParam(u"STC_PARAM/CODE[@KEY='addx']");
    const int32_t valueX = DetailParam(u"STC_PARAM_NUM/CODE[@KEY='addx']");
    for (int32_t i = 0; i < kPartnerParamRows; ++i) {
        const bool second = i >= 9;
        const int32_t row = second ? i - 9 : i;
        DetailStatic(paramLabels_[static_cast<size_t>(i)], this, DetailBox(u"STC_PARAM", second ? labelX : 0, row * addy),
                   kPartnerDetailFirstParamId + i, LookupTextF("GAME_PARTNERDETAILWND_PARAM%d", i), 2, brown);
        DetailStatic(paramValues_[static_cast<size_t>(i)], this, DetailBox(u"STC_PARAM_NUM", second ? valueX : 0, row * addy),
                   kPartnerDetailFirstParamId + i, u"", 2, brown, vanta::kTextCentred);
    }
    const char* infoKeys[4] = {"GAME_PARTNERDETAILWND_PARAM_TYPE", "GAME_PARTNERDETAILWND_PARAM_KIND",
                               "GAME_ITEM_PARTNER_ATKTYPE", "GAME_PARTNERDETAILWND_PARAM_TRANS_TAG"};
    const int32_t infoWidth = DetailParam(u"STC_PARAM_INFO/CODE[@KEY='width']");
    const int32_t infoX = DetailParam(u"STC_PARAM_INFO/CODE[@KEY='addx']");
    // The info rows use the line distance of the parameter rows, addy, so both blocks move
    // together when the layout changes it.
    for (int32_t i = 0; i < 4; ++i) {
        const Rect label = DetailBox(u"STC_PARAM_INFO", 0, i * addy);
        DetailStatic(infoLabels_[static_cast<size_t>(i)], this, label, kPartnerDetailFirstInfoId + i, DetailText(infoKeys[i]), 2,
                   brown);
        DetailStatic(infoValues_[static_cast<size_t>(i)], this, DetailWidened(label, infoWidth, infoX),
                   kPartnerDetailFirstInfoId + i, u"", 2, brown);
    }
    DetailStatic(penalty_, this, DetailBox(u"STC_PARAM_PENALTY"), kPartnerDetailPenaltyId,
               DetailText("GAME_PARTNERDETAILWND_PARAM_PENALTY"), 2, kPartnerWarningColour);
    // Hidden until ShowPenalty has compared the levels.
    penalty_.ShowWindow(0);

    // Creates a label and its value from one layout part. The value keeps the label's top and
    // bottom and takes its own width and x offset from the layout.
    const auto row = [this](vanta::CStatic& label, vanta::CStatic& value, const char16_t* part, const char16_t* width,
                            const char16_t* addx, const char* key, int32_t id, uint32_t format) {
        const Rect box = DetailBox(part);
        DetailStatic(label, this, box, id, DetailText(key), 2, kPartnerTextColour, format);
        DetailStatic(value, this, DetailWidened(box, DetailParam(width), DetailParam(addx)), id, u"", 2, kPartnerTextColour, format);
    };
    row(timerLabel_, timerValue_, u"STC_FOOD_TIME", u"STC_FOOD_TIME/CODE[@KEY='width']",
        u"STC_FOOD_TIME/CODE[@KEY='addx']", "GAME_PARTNERDETAILWND_STATUS_TIMETAG", kPartnerDetailWndId, 0);
    row(trustNumLabel_, trustNumValue_, u"STC_TRUSTNUM", u"STC_TRUSTNUM/CODE[@KEY='width']",
        u"STC_TRUSTNUM/CODE[@KEY='addx']", "GAME_PARTNERDETAILWND_STATUS_TRUSTTAG", kPartnerDetailWndId, 0);
    row(growthLabel_, growthValue_, u"STC_STATUS_GROW", u"STC_STATUS_GROW/CODE[@KEY='width']",
        u"STC_STATUS_GROW/CODE[@KEY='addx']", "GAME_PARTNERDETAILWND_STATUS_GROWTH", kPartnerDetailGrowthId, 0);
    Rect growth = growthValue_.rect;
    growth.Offset(4, 4);
    growthValue_.SetWindowPos(0, growth.left, growth.top, 0, 0, vanta::kMoveOnly);
    // The row helper gives label and value the same format, so centring the value alone has to
    // come after it.
    growthValue_.textFormat = vanta::kTextCentred;

    const int32_t guideY = DetailParam(u"STC_STATUS_PARAM/CODE[@KEY='addy']");
    for (int32_t i = 0; i < kPartnerGuidanceRows; ++i) {
        const size_t k = static_cast<size_t>(i);
        // The label has the same id as the up button of its row, and that id is also the key of
        // the row's tooltip.
        DetailStatic(guideLabels_[k], this, DetailBox(u"STC_STATUS_PARAM", 0, i * guideY), kPartnerDetailFirstUpId + i,
                   LookupTextF("GAME_PARTNERDETAILWND_STATUS_GUIDING%d", i), 2, kPartnerWhite, vanta::kTextCentred);
        DetailStatic(guideValues_[k], this, DetailBox(u"STC_STATUS_POINT", 0, i * guideY), kPartnerDetailWndId, u"0", 2,
                   kPartnerWhite, vanta::kTextCentred);
        DetailButton(upButtons_[k], this, DetailBox(u"BTN_STATUS_UP", 0, i * guideY), kPartnerDetailFirstUpId + i,
                   {961, 964, 962, 963, 965});
        DetailButton(downButtons_[k], this, DetailBox(u"BTN_STATUS_DOWN", 0, i * guideY), kPartnerDetailFirstDownId + i,
                   {966, 969, 967, 968, 970});
    }
    DetailButton(ok_, this, DetailBox(u"BTN_STATUS_OKCANCEL"), kPartnerDetailOkId, {857, 859, 858, 860, 861});
    DetailButton(cancel_, this, DetailBox(u"BTN_STATUS_OKCANCEL", DetailParam(u"BTN_STATUS_OKCANCEL/CODE[@KEY='addx']"), 0),
               kPartnerDetailCancelId, {862, 864, 863, 865, 866});

    // The lower section stands relative to the window's bottom.
    const int32_t below = rect.bottom - rect.top;
    // Index 0 is the weapon and 1 the costume, matching params.pair and the slot numbers sent with
    // an equip request.
    for (int32_t j = 0; j < 2; ++j) {
        const size_t k = static_cast<size_t>(j);
        DetailStatic(equipNames_[k], this, DetailBox(u"STC_EQUIP_NAME", 0, below + j * equipY), kPartnerDetailWndId, u"", 2,
                   brown);
        equipIcons_[k].Create(vanta::kStyleVisible, DetailBox(u"ICON_EQUIP", 0, below + j * equipY), this,
                              kPartnerDetailWeaponIconId + j);
        equipIcons_[k].skinId = kDetailSkinNormal;
    }
    DetailStatic(foodCheck_, this, DetailBox(u"STC_FOODCHK", 0, below - 4), kPartnerDetailWndId,
               DetailText("GAME_PARTNERDETAILWND_FOOD_CHK"), 2, brown);
    DetailStatic(foodCount_, this, DetailBox(u"STC_FOODNUMNOW", 0, below), kPartnerDetailWndId, u"", 2, brown,
               kDetailTextRight);
    DetailStatic(foodMax_, this, DetailBox(u"STC_FOODNUMMAX", 0, below), kPartnerDetailWndId,
               FillTextArguments(DetailText("GAME_PARTNERDETAILWND_FOOD_MAXNUM"), {TextArgument::Number(kDetailMealListMax)}), 2, brown);
    const int32_t foodY = DetailParam(u"ICON_FOOD/CODE[@KEY='addy']");
    for (int32_t k = 0; k < kPartnerDetailFoodRows; ++k) {
        const size_t n = static_cast<size_t>(k);
        foodIcons_[n].Create(vanta::kStyleVisible, DetailBox(u"ICON_FOOD", 0, below + k * foodY), this,
                             kPartnerDetailFirstFoodIconId + k);
        foodIcons_[n].skinId = kDetailSkinNormal;
        DetailStatic(foodNames_[n], this, DetailBox(u"STC_FOODNAME", 0, below + k * foodY), kPartnerDetailWndId, u"", 2, brown);
        DetailStatic(foodNums_[n], this, DetailBox(u"STC_FOODNUM", 0, below + k * foodY), kPartnerDetailWndId, u"", 2,
                   kPartnerWhite, 0x84);
    }
    foodBar_.Create(vanta::kStyleVisible, DetailBox(u"SCBAR_FOOD", 0, below), this, kPartnerDetailFoodBarId);
    // The page equals the number of visible food rows.
    foodBar_.page = kPartnerDetailFoodRows;
    autoMealButton_.Create(0x30000002, DetailBox(u"BTN_FOODCHK", 0, below), this, kPartnerDetailAutoMealId);
    autoMealButton_.buttonType = vanta::kButtonToggle;
    autoMealButton_.SetImages(971, 972, 971);
    autoMealButton_.SetFocusAndDisabledImages(973, -1);

    // The tools are added without a text: GetToolTip supplies it for the key given here, so a new
    // tool needs a branch there as well.
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop != nullptr && desktop->ToolTip()) {
        vanta::CToolTip* tips = desktop->ToolTip();
        tips->AddTool(this, nullptr, &name_.rect, kPartnerDetailNameId);
        tips->AddTool(this, nullptr, &trustLabel_.rect, kPartnerDetailTrustId);
        for (int32_t i = 0; i < kPartnerParamRows; ++i) {
            // The area runs from the label's left edge to the value's right edge, so pointing at
            // either one, or between them, brings up the tip.
            const Rect r{paramLabels_[static_cast<size_t>(i)].rect.left, paramLabels_[static_cast<size_t>(i)].rect.top,
                         paramValues_[static_cast<size_t>(i)].rect.right,
                         paramValues_[static_cast<size_t>(i)].rect.bottom};
            tips->AddTool(this, nullptr, &r, kPartnerDetailFirstParamId + i);
        }
        const Rect info{infoLabels_[0].rect.left, infoLabels_[0].rect.top, infoValues_[0].rect.right,
                        infoValues_[0].rect.bottom};
        tips->AddTool(this, nullptr, &info, kPartnerDetailFirstInfoId);
        const Rect growthRow{growthLabel_.rect.left, growthLabel_.rect.top, growthValue_.rect.right,
                             growthValue_.rect.bottom};
        tips->AddTool(this, nullptr, &growthRow, kPartnerDetailGrowthId);
        for (int32_t i = 0; i < kPartnerGuidanceRows; ++i) {
            tips->AddTool(this, nullptr, &guideLabels_[static_cast<size_t>(i)].rect, kPartnerDetailFirstUpId + i);
        }
    }
}

// Copies the confirmed block and lays the previewed numbers over it, so whatever the preview does
// not cover keeps its confirmed value, the attack type included.
PartnerParams CPartnerDetailWnd::PreviewParams(const PartnerParams& confirmed) const {
    PartnerParams working = confirmed;
    for (size_t i = 0; i < previewWords.size(); ++i) working.values[i] = static_cast<int32_t>(previewWords[i]);
    for (size_t i = 0; i < previewParams.size(); ++i) working.status[i] = previewParams[i];
    // These four status places feed the last four parameter rows, 13 to 16; they lie apart from
    // the run copied above and need their own list.
    const size_t further[4] = {17, 18, 24, 25};
    for (size_t i = 0; i < previewFurther.size(); ++i) working.status[further[i]] = previewFurther[i];
    return working;
}

// Refreshes the whole window from the current partner record. With preview set, the guidance
// object is left alone and the rows show the previewed numbers against the confirmed ones.
void CPartnerDetailWnd::UpdateParams(bool preview) {
    ++paramUpdates;
    previewShown = preview;
    const CurrentPartnerRecord& record = GetCurrentPartner();
    const PartnerParams& params = record.info.Params();
    if (!preview) {
        // The guidance gets the record's points even while the window is closed, since this runs
        // before the IsCreated check. Negative bytes count as 0.
        guidance.Refresh(params.typeValue, [&params] {
            std::array<int32_t, kPartnerGuidanceRows> values{};
            for (int32_t i = 0; i < kPartnerGuidanceRows; ++i) {
                values[static_cast<size_t>(i)] = std::max(params.bytes[static_cast<size_t>(i)], 0);
            }
            return values;
        }());
    }
    if (!IsCreated()) return;
    confirmed_ = params;
    partnerName_ = record.info.GetName();
    DetailShowText(name_, partnerName_, kPartnerTextColour);
    const ItemRecord* item = CItemManager::Instance().FindItem(shownSerial);
    // Set before ShowEquipment and ShowParams, which both read ride_. An item that cannot be found
    // counts as an ordinary partner.
    ride_ = item != nullptr && item->Master != nullptr && item->Master->kind == kDetailKindRidePartner;
    DetailShowText(infoValues_[3],
            DetailText(record.info.IsTransformed() ? "GAME_PARTNERDETAILWND_PARAM_TRANS1" : "GAME_PARTNERDETAILWND_PARAM_TRANS0"),
            kPartnerTextColour);
    // Replaces the kind text that RefreshPartnerKind wrote. That is why its callers run
    // UpdateParams afterwards: otherwise a ride partner would show its kinds instead of the dash.
    if (ride_) {
        infoLabels_[1].textColour = kPartnerGreyColour;
        DetailShowText(infoValues_[1], u"-", kPartnerGreyColour);
    }
    // Draw adds this number to sprite 2809, and 2819 already begins the rank pictures, so it has
    // to stay within 0 to 9.
    balloon_ = std::clamp<int32_t>(record.info.BalloonColour(), 0, 9);
    rank_ = PartnerRankPictureOf(record.care.rank);
    // The trust comes from levelValue. The clamp keeps the gauge fill within its 76 pixels.
    trust_ = std::clamp(params.levelValue, 0, 1000);
    autoMealButton_.state = autoMeal ? 1 : 0;
    autoMealButton_.ShowImage(autoMeal ? 972 : 971);
    // Equipment and food read infoFlags_, which this method does not compute; it is still the
    // value from the last RefreshPartnerKind.
    ShowEquipment(params);
    RefreshFoodList();
    ShowParams(params, preview);
    ShowGuidance();
    ShowOwnValues();
    ShowPenalty();
}

void CPartnerDetailWnd::ShowParams(const PartnerParams& confirmed, bool preview) {
    const CCharaMngForCli* charas = CCharaMngForCli::Get();
    // Without a character manager the sync id is 0. When no sync row is found, PartnerCapsOf
    // returns -1 for each cap and nothing is coloured as capped.
    const int32_t syncId = charas != nullptr ? charas->GetTargetPair(1) : 0;
    const PartnerSyncCaps caps = PartnerCapsOf(CSyncContainer::Instance().Find(syncId));
    // The level comes from the confirmed block even during a preview.
    const PartnerShownValue level = PartnerShownLevel(confirmed, caps);
    DetailShowText(levelValue_, DetailNumber(level.value), level.colour);
    const PartnerParams working = PreviewParams(confirmed);
    const auto rows = PartnerShownParams(confirmed, preview ? &working : nullptr, caps, ride_);
    for (int32_t i = 0; i < kPartnerParamRows; ++i) {
        const PartnerShownValue& shown = rows[static_cast<size_t>(i)];
        DetailShowText(paramValues_[static_cast<size_t>(i)], shown.dash ? u"-" : DetailNumber(shown.value), shown.colour);
    }
    // The labels match the greyed dashes of a ride partner's rows. The normal colour is written
    // back too, because the open window can change to another partner.
    for (const int32_t i : {1, 2}) {
        paramLabels_[static_cast<size_t>(i)].textColour = ride_ ? kPartnerGreyColour : kPartnerTextColour;
    }
}

// Shows the guidance object's working values, not the record's, so it can follow a single button
// press without a full UpdateParams.
void CPartnerDetailWnd::ShowGuidance() {
    for (int32_t i = 0; i < kPartnerGuidanceRows; ++i) {
        const PartnerGuidanceRow row = guidance.Row(i);
        DetailShowText(guideValues_[static_cast<size_t>(i)], DetailNumber(row.value), row.raised ? kPartnerRaisedColour : kPartnerWhite);
        upButtons_[static_cast<size_t>(i)].EnableWindow(row.upEnabled ? 1 : 0);
        downButtons_[static_cast<size_t>(i)].EnableWindow(row.downEnabled ? 1 : 0);
    }
    DetailShowText(growthValue_, DetailNumber(guidance.PointsLeft()), kPartnerTextColour);
}

// The pair holds the item ids of weapon and costume. A ride partner, or one with the no-items
// flag, still shows its pieces, but dimmed and with grey names.
void CPartnerDetailWnd::ShowEquipment(const PartnerParams& params) {
    const bool blocked = ride_ || (infoFlags_ & kDetailNoItemFlag) != 0;
    for (int32_t slot = 0; slot < 2; ++slot) {
        const size_t k = static_cast<size_t>(slot);
        CPartnerDetailIcon& icon = equipIcons_[k];
        const ItemMasterRecord* master = CItemContainer::Instance().Find(params.pair[k]);
        // An id of 0 is what makes Use and OnDrop ignore an empty slot.
        icon.itemId = master != nullptr ? master->id : 0;
        icon.SetItem(-1, master, 0);
        icon.skinId = blocked ? kDetailSkinDimmed : kDetailSkinNormal;
        icon.halfTint = blocked ? 1 : 0;
        DetailShowText(equipNames_[k], master != nullptr ? master->name : u"", blocked ? kPartnerGreyColour : kPartnerTextColour);
    }
}

void CPartnerDetailWnd::ShowOwnValues() {
    const CurrentPartnerRecord& record = GetCurrentPartner();
    // With no active partner the multiplier keeps its last text.
    if (record.Active()) DetailShowText(trustNumValue_, PartnerTrustMultiplierText(record.info.TrustRate()), kPartnerTextColour);
    int32_t seconds = -1;
    uint32_t arrived = 0;
    DetailMealTime(&seconds, &arrived);
    DetailShowText(timerValue_, PartnerMealTimerText(seconds, arrived, platform::TimeGetTime()), kPartnerTextColour);
}

void CPartnerDetailWnd::ShowPenalty() {
    const CMyPlayerChara* me = OwnPlayerChara();
    // Compact view hides the label, so nothing is decided there; ApplyViewMode calls this again
    // when the full view returns.
    if (me == nullptr || !fullView_) return;
    const int32_t own = me->GetBaseInfo().level;
    const int32_t partner = static_cast<int8_t>(confirmed_.level);
    // The partner must be more than 30 levels above the player: with an own level of 100, a
    // partner of 130 gives no warning and one of 131 does.
    const bool shown = own < partner && partner - own > kDetailPenaltyLevels;
    // The partner-protect stage sets its own levels: no penalty there.
    const bool stage = GetCharaWorld().GetMapKind() == kDetailStageMapKind;
    penalty_.ShowWindow(shown && !stage ? 1 : 0);
}

// Sets what depends on which partner is shown: type, kinds, attack type, picture and the item
// restrictions in infoFlags_. UpdateParams has to follow, since it redraws equipment and food with
// the new flags.
void CPartnerDetailWnd::RefreshPartnerKind() {
    const CurrentPartnerRecord& record = GetCurrentPartner();
    confirmed_ = record.info.Params();
    if (!IsCreated()) return;
    const int32_t type = std::max(confirmed_.partnerKind, 0);
    DetailShowText(infoValues_[0], CUnionPetTypeContainer::Instance().GetName(type), kPartnerTextColour);
    // Cleared first, so a partner without a table row has no item restriction left over from the
    // one before.
    infoFlags_ = 0;
    const PartnerTableRow* row = DetailPartnerRow(CItemManager::Instance().FindItem(shownSerial));
    int32_t kindIndex = 0;
    if (row != nullptr) {
        infoFlags_ = row->typeBits;
        kindIndex = row->partnerKind;
    }
    const bool noItems = (infoFlags_ & kDetailNoItemFlag) != 0;
    // The button needs both conditions, full view and a partner that takes items; ApplyViewMode
    // applies the same test.
    autoMealButton_.ShowWindow(noItems || !fullView_ ? 0 : 1);
    DetailShowText(foodCheck_, DetailText(noItems ? "GAME_PARTNERDETAILWND_FOOD_CHK_NO" : "GAME_PARTNERDETAILWND_FOOD_CHK"),
            noItems ? kPartnerWarningColour : kPartnerTextColour);
    const int32_t mask = CUnionPetTypeContainer::Instance().GetKindFlags(kindIndex);
    std::u16string kinds;
    // The names of the set bits are joined without a separator: a mask of 5 gives the texts 0 and
    // 2 one after the other.
    for (int32_t bit = 0; bit < 10; ++bit) {
        if (mask & (1 << bit)) kinds += LookupTextF("GAME_ITEM_PARTNER_KIND_STR_%d", bit);
    }
    DetailShowText(infoValues_[1], kinds, kPartnerTextColour);
    DetailShowText(infoValues_[2], LookupTextF("GAME_ITEM_PARTNER_ATKTYPE%d", std::max(confirmed_.attackType, 0)),
            kPartnerTextColour);
    // The picture shows the partner worn now, whereas the flags above come from the item with
    // shownSerial.
    const ItemRecord* worn = DetailWornPartner();
    picture_.SetItem(worn != nullptr ? static_cast<int32_t>(worn->Serial) : -1, worn != nullptr ? worn->Master : nullptr,
                     0);
}

void CPartnerDetailWnd::RefreshFoodList() {
    if (!IsCreated()) return;
    const bool noItems = (infoFlags_ & kDetailNoItemFlag) != 0;
    // The rows are emptied first, because a list shorter than the visible rows would leave old
    // entries below it.
    for (int32_t k = 0; k < kPartnerDetailFoodRows; ++k) {
        const size_t n = static_cast<size_t>(k);
        foodIcons_[n].itemId = 0;
        foodIcons_[n].SetItem(-1, nullptr, 0);
        foodIcons_[n].skinId = noItems ? kDetailSkinDimmed : kDetailSkinNormal;
        DetailShowText(foodNames_[n], u"", kPartnerTextColour);
        DetailShowText(foodNums_[n], u"", kPartnerWhite);
    }
    const std::vector<int32_t>& ids = PartnerMealList::Instance().Ids();
    // In compact view the bar keeps the empty range ApplyViewMode gave it.
    if (fullView_) {
        foodBar_.SetRange(0, static_cast<int32_t>(ids.size()));
        foodBar_.SetPos(foodScroll_);
    }
    int32_t shown = 0;
    // foodScroll_ counts list entries: at 2 the first row shows ids[2]. An id without a master
    // record is skipped and takes up no row.
    for (size_t i = static_cast<size_t>(std::max(foodScroll_, 0)); i < ids.size() && shown < kPartnerDetailFoodRows;
         ++i) {
        const ItemMasterRecord* master = CItemContainer::Instance().Find(ids[i]);
        if (master == nullptr) continue;
        const size_t n = static_cast<size_t>(shown++);
        CPartnerDetailIcon& icon = foodIcons_[n];
        icon.itemId = master->id;
        icon.SetItem(-1, master, 0);
        // A food on the list but not in the bag stays visible in grey with the count 0, so the
        // player can still take it off.
        const bool held = CItemManager::Instance().FindBagItemById(master->id) != nullptr;
        const bool grey = !held || noItems;
        icon.halfTint = grey ? 1 : 0;
        // Larger counts are shown as 999.
        const int32_t count = held ? std::min(CItemManager::Instance().CountItem(master->id, 0, 0), 999) : 0;
        DetailShowText(foodNames_[n], master->name, grey ? kPartnerGreyColour : kPartnerTextColour);
        DetailShowText(foodNums_[n], DetailNumber(count), grey ? kPartnerGreyColour : kPartnerWhite);
    }
    char count[8];
    // The space flag puts a blank before the number: 5 gives " 5" and 12 gives " 12".
    std::snprintf(count, sizeof count, "% 2d", static_cast<int>(ids.size()));
    DetailShowText(foodCount_, std::u16string(count, count + std::char_traits<char>::length(count)), kPartnerTextColour);
}

// Shows or hides the controls of the lower part and changes the height. The name, picture, level
// and trust label are not touched, as they belong to both views.
void CPartnerDetailWnd::ApplyViewMode() {
    if (!IsCreated()) return;
    const int32_t show = fullView_ ? 1 : 0;
    // Generic because the arrays hold different control types and lengths.
    const auto each = [show](auto& controls) {
        for (auto& c : controls) c.ShowWindow(show);
    };
    each(captions_);
    each(paramLabels_);
    each(paramValues_);
    each(infoLabels_);
    each(infoValues_);
    each(guideLabels_);
    each(guideValues_);
    each(upButtons_);
    each(downButtons_);
    each(equipNames_);
    each(equipIcons_);
    each(foodIcons_);
    each(foodNames_);
    each(foodNums_);
    for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{
             &penalty_, &timerLabel_, &timerValue_, &trustNumLabel_, &trustNumValue_, &growthLabel_, &growthValue_,
             &ok_, &cancel_, &foodCheck_, &foodCount_, &foodMax_, &foodBar_}) {
        c->ShowWindow(show);
    }
    // Kept out of the list above, since a partner with the no-items flag must not get the button
    // back with the full view.
    autoMealButton_.ShowWindow(fullView_ && (infoFlags_ & kDetailNoItemFlag) == 0 ? 1 : 0);
    if (fullView_) {
        // The scroll position has to be restored before RefreshFoodList, which hands it to the
        // bar.
        foodScroll_ = savedFoodScroll_;
        RefreshFoodList();
    } else {
        foodBar_.SetRange(0, 0);
        // Saved before it is zeroed; otherwise the list would return to its top after a visit to
        // compact view.
        savedFoodScroll_ = foodScroll_;
        foodScroll_ = 0;
    }
    const int32_t width = rect.right - rect.left;
    // Only the height changes: the width is the current one and the position arguments are
    // placeholders under kSizeOnly.
    SetWindowPos(0, 0, 0, width, fullView_ ? fullHeight_ : compactHeight_, vanta::kSizeOnly);
    // The list above showed the warning along with the other controls, so the level test must run
    // after it. ShowPenalty returns early in compact view and cannot hide it there.
    if (fullView_) {
        ShowPenalty();
    } else {
        penalty_.ShowWindow(0);
    }
}

// Reads the same bytes and points as UpdateParams but hands them to Commit instead of Refresh. It
// redraws nothing itself.
void CPartnerDetailWnd::TakeGuidanceResult() {
    const PartnerParams& params = GetCurrentPartner().info.Params();
    std::array<int32_t, kPartnerGuidanceRows> values{};
    for (int32_t i = 0; i < kPartnerGuidanceRows; ++i) {
        values[static_cast<size_t>(i)] = std::max(params.bytes[static_cast<size_t>(i)], 0);
    }
    guidance.Commit(params.typeValue, values);
}

void CPartnerDetailWnd::ReloadGuidance() {
    UpdateParams(false);
    // UpdateParams first gives the guidance the record's values, then they are taken over. The
    // second ShowGuidance is needed because the one inside UpdateParams ran before this step.
    guidance.TakeConfirmed();
    if (IsCreated()) ShowGuidance();
}

// Reads which buttons are down in this frame. A disabled button does not count even while pressed,
// so holding one stops having an effect once ShowGuidance disables it.
std::array<bool, kPartnerGuidanceRows> CPartnerDetailWnd::HeldButtons(bool up) {
    std::array<bool, kPartnerGuidanceRows> held{};
    for (int32_t i = 0; i < kPartnerGuidanceRows; ++i) {
        vanta::CButton& b = up ? upButtons_[static_cast<size_t>(i)] : downButtons_[static_cast<size_t>(i)];
        held[static_cast<size_t>(i)] = b.IsCreated() && !(b.style & vanta::kStyleDisabled) && b.GetCheck() == 1;
    }
    return held;
}

int32_t CPartnerDetailWnd::Update() {
    const int32_t before = guidance.Allocated();
    guidance.Update(GetFrameDeltaTime(), HeldButtons(true), HeldButtons(false), shownSerial, platform::TimeGetTime());
    // The rows are rewritten only when the allocated total has changed, not in each frame.
    if (guidance.Allocated() != before) ShowGuidance();
    if (fullView_) {
        int32_t seconds = -1;
        uint32_t arrived = 0;
        DetailMealTime(&seconds, &arrived);
        const std::u16string timer = PartnerMealTimerText(seconds, arrived, platform::TimeGetTime());
        // The text changes at most when the shown minute does, so comparing first avoids setting
        // the control in each frame.
        if (timerValue_.GetText() == nullptr || timer != timerValue_.GetText()) DetailShowText(timerValue_, timer, kPartnerTextColour);
        const int32_t wheel = GetMouseWheelDelta();
        if (wheel != 0 && GetActiveWindow() == this && foodBar_.IsCreated()) {
            const Rect bar = foodBar_.GetAbsRect();
            const Rect own = GetAbsRect();
            platform::Point cursor{};
            GetMousePos(&cursor);
            // The pointer must be at the bar's height but may be anywhere across the window, so
            // the wheel also works over the food names. One frame's wheel movement scrolls one
            // entry, whatever its size.
            if (cursor.y >= bar.top && cursor.y < bar.bottom && cursor.x >= own.left && cursor.x < own.right) {
                foodBar_.Scroll(wheel > 0 ? -1 : 1);
            }
        }
        // Bar clicks, dragging and the wheel are all picked up here by comparing positions.
        // Compact view skips this, so the emptied bar cannot overwrite the saved scroll position.
        if (foodBar_.position != foodScroll_) {
            foodScroll_ = savedFoodScroll_ = foodBar_.position;
            RefreshFoodList();
        }
    }
    return CCtrlDialog::Update();
}

// Draws the frame as left end, stretched middle and right end, from 352 to 432. The fill starts at
// 354 and at full trust ends at 430, which leaves 2 pixels on either side.
void CPartnerDetailWnd::DrawGauge(int32_t x, int32_t y) const {
    DetailDrawSprite(532, x + 352, y + 38, x + 358, y + 53);
    DetailDrawSprite(533, x + 358, y + 38, x + 426, y + 53);
    DetailDrawSprite(534, x + 426, y + 38, x + 432, y + 53);
    const int32_t width = PartnerTrustFillWidth(trust_);
    if (width > 0) DetailDrawSprite(521, x + 354, y + 40, x + 354 + width, y + 51);
    // Trust is shown in tenths: 735 is drawn as 73, a glyph, 5 and a closing glyph.
    UINumberImage::DrawSmallNumber(x + 390, y + 40, trust_ / 10, 2, 0, 0);
    UINumberImage::DrawSmallGlyph(x + 410, y + 45, 1);
    UINumberImage::DrawSmallNumber(x + 410, y + 40, trust_ % 10, 1, 0, 0);
    UINumberImage::DrawSmallGlyph(x + 422, y + 40, 0);
}

void CPartnerDetailWnd::Draw() {
    // The base draws first, so the sprites below lie on top of the dialog.
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    const int32_t x = abs.left, y = abs.top;
    const int32_t w = abs.right - abs.left, h = abs.bottom - abs.top;
    DetailDrawSprite(1079, x + 443, y + 16, x + 443 + DetailSpriteWidth(1079), y + 65);
    if (fullView_) {
        DetailDrawSprite(1079, x + 273, y + 65, x + 273 + DetailSpriteWidth(1079), y + h);
        DetailDrawSprite(1078, x + 1, y + 65, x + w - 1, y + 65 + DetailSpriteHeight(1078));
        DetailDrawSprite(1078, x + 1, y + h - 217, x + w - 1, y + h - 217 + DetailSpriteHeight(1078));
    }
    DrawGauge(x, y);
    DetailDrawSprite(2809 + balloon_, x + 535, y + 32, x + 551, y + 48);
    // Compact view ends here, with the header divider, the gauge and the balloon.
    if (!fullView_) return;
    // The tens run from 0 to 10 and use sprites 2819 to 2829; the next one, 2830, is the strip
    // under the stars. PartnerRankPictureOf caps the tens for this reason.
    DetailDrawSprite(2819 + rank_.tens, x + 294, y + 90, x + 328, y + 124);
    DetailDrawSprite(2830, x + 333, y + 95, x + 536, y + 120);
    // Units of 1 to 10 give 0 to 9 stars, 19 pixels apart: rank 25 draws picture 2 and four stars.
    // The ninth star is drawn one pixel wider.
    for (int32_t i = 0; i < rank_.units - 1 && i < 9; ++i) {
        DetailDrawSprite(2831 + i, x + 359 + 19 * i, y + 101, x + 377 + 19 * i + (i == 8 ? 1 : 0), y + 115);
    }
    if (vanta::FrameImageSet* frames = vanta::GetFrameImageSet(1)) {
        for (const auto* row : {&timerLabel_, &trustNumLabel_}) {
            const vanta::CStatic& value = row == &timerLabel_ ? timerValue_ : trustNumValue_;
            // The row's box grown by 4 on each side, then moved 4 right and down.
            vanta::DrawFrameImages(this, x + row->rect.left, y + row->rect.top, x + value.rect.right + 8,
                                   y + row->rect.bottom + 8, *frames, frameColour, false, 0);
        }
    }
    for (int32_t i = 0; i < kPartnerGuidanceRows; ++i) {
        for (const vanta::CStatic* s : {&guideLabels_[static_cast<size_t>(i)], &guideValues_[static_cast<size_t>(i)]}) {
            const Rect r{x + s->rect.left - 2, y + s->rect.top - 2, x + s->rect.right + 2, y + s->rect.bottom + 2};
            vanta::DrawBevelRect(r, 1.0f, 0xFFCC3300, 0xFFF38000, 0xFFF38000, 0);
        }
    }
    // The labels stand on the boxes: draw them again over the fills.
    for (size_t i = 0; i < guideLabels_.size(); ++i) {
        guideLabels_[i].Draw();
        guideValues_[i].Draw();
    }
}

void CPartnerDetailWnd::OnClose() {
    Rect r{};
    GetRect(&r);
    // Only the corner is kept, so closing in compact view does not carry the small height into the
    // next opening.
    g_detailPlace.Remember(r.left, r.top);
    fullView_ = true;
    // Closed by the player (or anything else): the next partner status does
    // not open it again; the map change marks it after this close.
    SetWindowReopenMark("CPartnerDetailWnd", false);
    CCtrlDialog::OnClose();
}

int32_t CPartnerDetailWnd::OnButtonIcon(int32_t type) {
    // Other title buttons, such as the close button, are left to the dialog.
    if (type != kPartnerDetailViewButtonType) return CCtrlDialog::OnButtonIcon(type);
    fullView_ = !fullView_;
    ApplyViewMode();
    return 1;
}

int32_t CPartnerDetailWnd::OnCommand(int32_t id) {
    if (id >= kPartnerDetailFirstUpId && id < kPartnerDetailFirstUpId + kPartnerGuidanceRows) {
        // Up needs a point left to spend, while Down below has no such test. The rows are redrawn
        // only if the guidance accepted the step.
        if (guidance.PointsLeft() > 0 && guidance.Up(id - kPartnerDetailFirstUpId)) ShowGuidance();
        return 1;
    }
    if (id >= kPartnerDetailFirstDownId && id < kPartnerDetailFirstDownId + kPartnerGuidanceRows) {
        if (guidance.Down(id - kPartnerDetailFirstDownId, shownSerial, platform::TimeGetTime())) ShowGuidance();
        return 1;
    }
    switch (id) {
        case kPartnerDetailOkId:
            guidance.Send(shownSerial, GetCurrentPartner().info.IsTransformed());
            return 1;
        case kPartnerDetailCancelId:
            // The pending points are dropped first, so the refresh that follows shows the
            // confirmed values and ends a preview.
            guidance.Cancel();
            UpdateParams(false);
            return 1;
        case kPartnerDetailAutoMealId: {
            autoMeal = !autoMeal;
            const CurrentPartnerRecord& record = GetCurrentPartner();
            // Switching on feeds at once only when no meal time is left; with time remaining, just
            // the switch changes.
            if (autoMeal && record.care.meal <= 0) {
                const int32_t food = PartnerMealList::Instance().FindAutoMealFood();
                // -1 and 0 are two reasons for having no food, each with its own message; other
                // results are the item to feed.
                if (food == -1) {
                    DetailSystemLine(DetailText("GAME_PARTNER_MEAL_NOUSE"));
                } else if (food == 0) {
                    DetailSystemLine(DetailText("GAME_PARTNER_MEAL_NOSET"));
                } else {
                    DetailSystemLine(DetailText("GAME_PARTNER_MEAL_AUTO"));
                    SendPartnerMeal(shownSerial, food);
                }
            }
            // Brings the button's state and image in line with autoMeal.
            UpdateParams(false);
            return 1;
        }
        default:
            return 0;
    }
}

int32_t CPartnerDetailWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == kIconDropMessage && static_cast<int32_t>(wParam & 0xFFFF) == kInventoryIconId) {
        // Target 0: the item was dropped on the window rather than on one of its icons, so its
        // kind decides what happens.
        DropItem(static_cast<int32_t>(lParam), 0);
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CPartnerDetailWnd::SendEquip(int32_t itemSerial, int32_t slot) const { SendPartnerEquip(shownSerial, itemSerial, slot); }

void CPartnerDetailWnd::AddFood(int32_t itemId) const {
    // Sends nothing for a partner that takes no items or for a food already on the list, and gives
    // no message in either case.
    if ((infoFlags_ & kDetailNoItemFlag) != 0 || !PartnerMealList::Instance().Lacks(itemId)) return;
    SendPartnerAutoFood(1, itemId);
}

// Sorts a dropped inventory item by target and kind. Equipment goes to SendEquip with slot 0 for a
// weapon and 1 for a costume, food goes to AddFood, and the rest ends in a message that depends on
// the target.
void CPartnerDetailWnd::DropItem(int32_t serial, int32_t target) {
    CItemManager& items = CItemManager::Instance();
    const ItemRecord* item = items.FindItem(serial);
    if (item == nullptr || item->Master == nullptr) return;
    const int16_t kind = item->Master->kind;
    const bool equippable = items.CanEquipUnionItem(shownSerial, item->Master);
    const bool blocked = ride_ || (infoFlags_ & kDetailNoItemFlag) != 0;
    const auto equip = [&] {
        // A blocked partner or an empty stack ends the drop silently.
        if (blocked || item->Count < 1) return;
        if (kind == kDetailKindWeapon) SendEquip(serial, 0);
        if (kind == kDetailKindCostume) SendEquip(serial, 1);
    };
    // The food rows take food alone; even a fitting weapon dropped there gets the message and is
    // not equipped.
    if (target == 2) {
        if (kind == kDetailKindFood) {
            AddFood(item->Master->id);
        } else {
            DetailSystemLine(DetailText("GAME_HAVE_NOT_SETTING_COND"));
        }
        return;
    }
    if (equippable) {
        equip();
        return;
    }
    // An equipment icon refuses food with the equip message, while the window's free area passes
    // it on to the meal list.
    if (target == 1) {
        DetailSystemLine(DetailText("GAME_HAVE_NOT_EQUIP_COND"));
    } else if (kind == kDetailKindFood) {
        AddFood(item->Master->id);
    } else {
        DetailSystemLine(DetailText("GAME_HAVE_NOT_COND"));
    }
}

int32_t CPartnerDetailWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    auto* r = static_cast<vanta::ToolTipRequest*>(request);
    if (r == nullptr) return CCtrlDialog::GetToolTip(key, request, extra);
    if (key == kPartnerDetailNameId) {
        tip_ = partnerName_;
    } else if (key == kPartnerDetailTrustId) {
        // The range reaches one step past the parameter rows to the first info id, so the info
        // row's balloon text is numbered from the first parameter as well.
        tip_ = LookupTextF("GAME_PARTNERDETAILWND_BALLOON_COLOR%d", balloon_);
    } else if (key >= kPartnerDetailFirstParamId && key <= kPartnerDetailFirstInfoId) {
        tip_ = LookupTextF("GAME_PARTNERDETAILWND_PARAM_BALLOON%d", key - kPartnerDetailFirstParamId);
    } else if (key == kPartnerDetailGrowthId) {
        tip_ = DetailText("GAME_STATUS_BONUS");
    } else if (key >= kPartnerDetailFirstUpId && key < kPartnerDetailFirstUpId + kPartnerGuidanceRows) {
        tip_ = LookupTextF("GAME_PARTNERDETAILWND_STATUS_GUIDING_BALLOON%d", key - kPartnerDetailFirstUpId);
    } else {
        return CCtrlDialog::GetToolTip(key, request, extra);
    }
    // The request gets a pointer, not a copy. tip_ is a member so the text is still there after
    // the return; the next tip replaces it.
    r->text = tip_.c_str();
    return 1;
}

// Rows outside the range are clamped: -1 reads row 0 and 99 reads row 16. The result refers to one
// buffer per thread that the next call overwrites, so copy it before reading a second row.
const std::u16string& CPartnerDetailWnd::ParamText(int32_t row) const {
    static const std::u16string kNone;
    const vanta::CStatic& s = paramValues_[static_cast<size_t>(std::clamp(row, 0, kPartnerParamRows - 1))];
    if (!s.IsCreated() || s.GetText() == nullptr) return kNone;
    thread_local std::u16string text;
    text = s.GetText();
    return text;
}

// ---- openers ---------------------------------------------------------------

void OpenPartnerDetailWnd(int32_t partnerSerial) {
    CPartnerDetailWnd& w = CPartnerDetailWnd::Instance();
    const LayoutBox base = GetLayoutBox(DetailLayoutId(), u"BASE");
    // The size used when the layout gives none.
    const int32_t cx = base.cx > 0 ? base.cx : 560, cy = base.cy > 0 ? base.cy : 520;
    if (!w.IsCreated()) {
        if (vanta::CCtrlBase::GetDesktop() == nullptr) return;
        if (!w.Create(DetailText("GAME_PARTNERDETAILWND_TITTLE").c_str(), kDetailStyle,
                      g_detailPlace.OpenRect(-1, -1, cx, cy), vanta::CCtrlBase::GetDesktop(), kPartnerDetailWndId)) {
            return;
        }
        // Tracking and centring happen only on creation; an open window stays where the player put
        // it and just changes to the new partner.
        g_detailPlace.Track(&w);
        if (g_detailPlace.Centred()) w.CenterWindow();
    }
    // Must come before the two refreshes, as both look up the item by this serial.
    w.shownSerial = partnerSerial;
    w.RefreshPartnerKind();
    w.UpdateParams(false);
    w.Activate();
}

void ClosePartnerDetailWnd() {
    CPartnerDetailWnd& w = CPartnerDetailWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsPartnerDetailWndOpen() { return CPartnerDetailWnd::Instance().IsCreated() != 0; }

int32_t TogglePartnerDetailWnd() {
    const CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return 1;
    // Closing is tested before the form and the worn partner, so those conditions cannot keep an
    // open window from being closed.
    if (IsPartnerDetailWndOpen()) {
        ClosePartnerDetailWnd();
        return 1;
    }
    if (me->GetBaseInfo().race == kRaceDem && me->GetBaseInfo().form == 1) {
        DetailSystemLine(DetailText("GAME_PARTNERDETAILWND_OPEN_ERR"));
        return 1;
    }
    const ItemRecord* worn = DetailWornPartner();
    // The one case that returns 0; the other refusals return 1.
    if (worn == nullptr) {
        DetailSystemLine(DetailText("GAME_SHORTCUTTOOL_ERR_13"));
        return 0;
    }
    // A worn item without a master record gets kind 0 and so ends in the wrong-kind message.
    const int16_t kind = worn->Master != nullptr ? worn->Master->kind : 0;
    if (kind != kDetailKindPartner && kind != kDetailKindRidePartner) {
        DetailSystemLine(DetailText("GAME_SHORTCUTTOOL_ERR_14"));
        return 1;
    }
    OpenPartnerDetailWnd(static_cast<int32_t>(worn->Serial));
    return 1;
}

// The middle button on the own partner: its status window, open or brought
// forward (no toggle), for the partner item worn in place 18.
void OpenWornPartnerDetailWnd() {
    const ItemRecord* worn = DetailWornPartner();
    // Unlike the toggle, this gives no message when there is no suitable partner.
    if (worn == nullptr || worn->Master == nullptr) return;
    const int16_t kind = worn->Master->kind;
    if (kind != kDetailKindPartner && kind != kDetailKindRidePartner) return;
    OpenPartnerDetailWnd(static_cast<int32_t>(worn->Serial));
}

// An open window is centred at once; for a closed one the remembered place is dropped, which
// affects the next opening.
void ResetPartnerDetailWndPos() {
    if (IsPartnerDetailWndOpen()) {
        CPartnerDetailWnd::Instance().CenterWindow();
    } else {
        g_detailPlace.Forget();
    }
}

void RefreshPartnerDetailWnd() {
    ++g_detailRefreshes;
    CPartnerDetailWnd& w = CPartnerDetailWnd::Instance();
    if (w.IsCreated()) w.UpdateParams(false);
}

int32_t GetPartnerDetailRefreshes() { return g_detailRefreshes; }

void RefreshPartnerWindows() {
    ++g_partnerRefreshes;
    CPartnerDetailWnd& w = CPartnerDetailWnd::Instance();
    if (w.IsCreated()) {
        // The worn partner may be of another kind now, so the flags and kind texts are renewed
        // before the values. shownSerial stays as it is.
        w.RefreshPartnerKind();
        w.UpdateParams(false);
    }
}

int32_t GetPartnerWindowRefreshes() { return g_partnerRefreshes; }

void ResetPartnerDetailRecords() {
    g_detailRefreshes = 0;
    g_partnerRefreshes = 0;
}

void ResetPartnerMealState() {
    PartnerMealList::Instance().Reset();
    CPartnerDetailWnd& w = CPartnerDetailWnd::Instance();
    w.shownSerial = -1;
    w.autoMeal = false;
}

void ClosePartnerWindowsForPlaceChange(uint32_t serial) {
    CloseSimpleAISettingWnd();
    CloseAICustomSettingWnd();
    CloseActcubeInfoWndOfPartner();
    ClosePartnerTalkWnd();
    const ItemRecord* worn = CItemManager::Instance().GetEquipSlot(kDetailPartnerPlace);
    const bool leaving = worn != nullptr && worn->Serial == serial;
    const int32_t shown = CPartnerDetailWnd::Instance().shownSerial;
    // Closes when both tests agree. For serial 7 it closes if 7 is worn and shown, or if 7 is
    // neither; it stays open if 7 is shown but not yet worn, or worn while another partner is
    // shown.
    if (leaving == (shown == static_cast<int32_t>(serial))) ClosePartnerDetailWnd();
}

void RegisterPartnerDetailWnd() {
    GameWindowEntry entry;
    // The same name is used for the reopen mark in OnClose; the two must match.
    entry.name = "CPartnerDetailWnd";
    entry.close = ClosePartnerDetailWnd;
    entry.isOpen = IsPartnerDetailWndOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 120;
    entry.partnerMapChangeOrder = 2;
    entry.reopensAfterMapChange = true;
    // Runs where the character manager is reset: a new character starts
    // with an empty meal list and automatic feeding off.
    entry.logoutReset = ResetPartnerMealState;
    RegisterGameWindow(std::move(entry));
    // Wrapped in a lambda that drops the toggle's return value.
    RegisterWindowAction("TogglePartnerDetailWnd", [] { TogglePartnerDetailWnd(); });
    RegisterWindowAction("OpenPartnerDetailWnd", OpenWornPartnerDetailWnd);
    RegisterWindowAction("RefreshPartnerDetailWnd", RefreshPartnerDetailWnd);
    RegisterWindowAction("ResetPartnerDetailWndPosition", ResetPartnerDetailWndPos);
    RegisterSlashAction(u"/ui_partner", [](const std::vector<std::u16string>&) { TogglePartnerDetailWnd(); });
    // Assigning the hook replaces whatever function was set there before.
    GetItemWindowHooks().closePartnerWindows = ClosePartnerWindowsForPlaceChange;
}
