#include "windows/item/item_info.h"

#include <algorithm>
#include <cstdio>

#include "chara/own_player_info.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/trade/trade_manager.h"
#include "windows/warehouse/warehouse_manager.h"

using vanta::Rect;

namespace {

constexpr const char* kItemInfoSection = "ItemInfo";
constexpr int32_t kUnread = -1024;
constexpr int32_t kTabButtonFirst = 5420;
constexpr int32_t kItemInfoScrollId = 5400;
constexpr int32_t kItemInfoIconId = 5402;
constexpr int32_t kLabelX = 9;
constexpr int32_t kValueX = 117;
constexpr int32_t kDifferenceX = 169;
constexpr uint32_t kNameColour = 0xFF86411F;
constexpr uint32_t kNoZOrder = 0x4, kNoActivate = 0x10;
constexpr uint32_t kItemInfoStyle = 0x12C40000;
constexpr int32_t kTradeSerialFirst = 400000000;
constexpr int32_t kTradeSerialLast = 499999999;
constexpr int32_t kWarehouseSerialFirst = 200000000;
constexpr int32_t kOwnedSerialLast = 299999999;
constexpr int32_t kOwnedHighFirst = 900000000;

// Tab images (normal, pressed, hover) by kind.
constexpr std::array<std::array<int32_t, 3>, kItemInfoTabs> kTabImages = {
    {{1224, 1223, 1225}, {1227, 1226, 1228}, {1233, 1232, 1234}, {1236, 1235, 1237}, {1239, 1238, 1240}}};

int32_t g_refreshes = 0;
ItemInfoRequest& Request() {
    static ItemInfoRequest request;
    return request;
}
struct CachedSize {
    int32_t width = kUnread;
    int32_t height = kUnread;
    int32_t tab = -1;
};
CachedSize& Cached() {
    static CachedSize size;
    return size;
}

WindowParamId InfoLayout() { return WindowParamDoc::FindWindowId(u"UI_ITEMINFO"); }
int32_t InfoParam(const char16_t* path) {
    int32_t v = 0;
    GetWindowParamInt(&v, InfoLayout(), path);
    return v;
}

// The instance a serial names, by the store its range belongs to.
const ItemRecord* FindShownInstance(int32_t serial) {
    if (serial <= 0) return nullptr;
    if (serial <= kOwnedSerialLast || serial >= kOwnedHighFirst) {
        if (const ItemRecord* r = CItemManager::Instance().FindItem(serial)) return r;
    }
    if (serial >= kWarehouseSerialFirst && serial <= kOwnedSerialLast) {
        for (const ItemRecord& r : CWarehouseManager::Instance().Items()) {
            if (static_cast<int32_t>(r.Serial) == serial) return &r;
        }
    }
    if (serial >= kTradeSerialFirst && serial <= kTradeSerialLast) {
        for (const ItemRecord& r : CTradeMng::Instance().PartnerItems()) {
            if (static_cast<int32_t>(r.Serial) == serial) return &r;  // stored raised
        }
    }
    return nullptr;
}

std::u16string Tenths(int32_t tenths) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%4.1f", static_cast<double>(tenths) / 10.0);
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

}  // namespace

CItemInfo& CItemInfo::Instance() {
    static CItemInfo window;
    return window;
}

int32_t CItemInfo::TabKind(int32_t index) const {
    return index >= 0 && index < kItemInfoTabs ? tabKinds_[static_cast<size_t>(index)] : -1;
}

int32_t CItemInfo::OnCreate() {
    vanta::SuspendAutoFocus();
    SetIconImage(3314);
    icon_.Create(vanta::kStyleVisible, Rect{9, 24, 45, 60}, this, kItemInfoIconId);
    icon_.SetSkin(1082);
    icon_.EnableWindow(0);
    for (int32_t i = 0; i < kItemInfoTabs; ++i) {
        tabs_[static_cast<size_t>(i)].Create(0, Rect{40 * i, 69, 40 * i + 40, 86}, this, kTabButtonFirst + i);
    }
    scrollBar_.Create(vanta::kStyleVisible, Rect{Width() - 24, 96, Width() - 8, Height() - 16}, this, kItemInfoScrollId);
    scrollBar_.SetRange(0, 0);
    const auto fitted = [](const char* key) {
        std::u16string t = LookupTextF("%s", key);
        if (t.size() > item_detail::kLabelChars) t.resize(item_detail::kLabelChars);
        return t;
    };
    weightText_ = fitted("GAME_WEIGHT");
    capacityText_ = fitted("GAME_CAPACITY");
    equipCapacityText_ = fitted("GAME_ITEM_EQUIP_CAPACITY");
    const LayoutBox base = GetLayoutBox(InfoLayout(), u"BASE");
    minHeight_ = InfoParam(u"PARAM/CODE[@KEY='cy_min']") + 48;
    maxHeight_ = std::max(InfoParam(u"PARAM/CODE[@KEY='cy_max']") + 2, minHeight_);
    (void)base;
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CItemInfo::BuildTabs(uint32_t mask) {
    tabKinds_.fill(-1);
    tabCount_ = 0;
    tabKinds_[static_cast<size_t>(tabCount_++)] = 0;
    for (int32_t kind = 1; kind < kItemInfoTabs; ++kind) {
        if (mask & (1u << kind)) tabKinds_[static_cast<size_t>(tabCount_++)] = kind;
    }
    const bool parts = master_ != nullptr && master_->kind >= 118 && master_->kind <= 129;
    for (int32_t i = 0; i < kItemInfoTabs; ++i) {
        vanta::CButton& tab = tabs_[static_cast<size_t>(i)];
        const int32_t kind = tabKinds_[static_cast<size_t>(i)];
        if (kind < 0) {
            tab.ShowWindow(0);
            continue;
        }
        const auto& images = kTabImages[static_cast<size_t>(kind)];
        if (kind == 4 && parts) {
            tab.SetImages(1242, 1241, 1243);
        } else {
            tab.SetImages(images[0], images[1], images[2]);
        }
        tab.ShowWindow(1);
    }
}

std::vector<const item_detail::ItemInfoLine*> CItemInfo::VisibleLines() const {
    std::vector<const item_detail::ItemInfoLine*> lines;
    const int32_t kind = TabKind(currentTab_);
    if (kind < 0) return lines;
    for (const item_detail::ItemInfoLine& line : content_.lines) {
        if (line.sections & (1u << kind)) lines.push_back(&line);
    }
    return lines;
}

void CItemInfo::ApplyFilter() {
    rowsPerPage_ = std::max((Height() - kItemInfoFirstRow) / kItemInfoRowHeight, 0);
    const auto visible = static_cast<int32_t>(VisibleLines().size());
    scrollBar_.page = std::max(rowsPerPage_, 1);
    scrollBar_.SetRange(0, visible);
    firstRow_ = std::clamp(firstRow_, 0, std::max(visible - rowsPerPage_, 0));
    scrollBar_.SetPos(firstRow_);
    for (int32_t i = 0; i < kItemInfoTabs; ++i) tabs_[static_cast<size_t>(i)].SetImageState(i == currentTab_ ? 1 : 0);
}

void CItemInfo::SelectTab(int32_t index) {
    if (index < 0 || index >= tabCount_) index = 0;
    if (index != currentTab_) firstRow_ = 0;
    currentTab_ = index;
    ApplyFilter();
}

void CItemInfo::ScrollRows(int32_t rows) {
    firstRow_ += rows;
    ApplyFilter();
}

void CItemInfo::SetItem(const ItemMasterRecord* master, int32_t serial, int32_t lookItemId) {
    master_ = master;
    serial_ = serial;
    lookItemId_ = lookItemId;
    if (master == nullptr) {
        content_ = item_detail::DetailText{};
        return;
    }
    item_detail::DetailContext context = item_detail::DefaultDetailContext();
    context.ownJobId = GetOwnPlayerInfo().base.jobId;
    context.levelReduction = GetOwnPlayerInfo().levelSyncId;
    context.nowMs = platform::TimeGetTime();
    const ItemRecord* instance = FindShownInstance(serial);
    content_ = item_detail::BuildDetailText(*master, instance, serial, lookItemId, context);
    if (instance != nullptr && instance->TimerFlag == 1) {
        shownMinutes_ = item_detail::BuildState(*master, instance, context.nowMs).remainSeconds / 60;
    } else {
        shownMinutes_ = -1;
    }
    if (!IsCreated()) return;
    icon_.SetItem(serial > 0 ? serial : 0, master, lookItemId);
    icon_.recordOverride = nullptr;  // lists of other stores may move their records
    BuildTabs(content_.tabs);
    if (currentTab_ >= tabCount_) currentTab_ = 0;
    ApplyFilter();
}

void CItemInfo::Refresh() {
    if (!IsCreated()) return;
    if (master_ == nullptr) {
        CloseItemInfo();
        return;
    }
    if (serial_ <= 0 || FindShownInstance(serial_) != nullptr) {
        SetItem(master_, serial_, lookItemId_);
        return;
    }
    if (CItemManager::Instance().FindItem(serial_) == nullptr && serial_ <= kOwnedSerialLast) CloseItemInfo();
}

std::u16string CItemInfo::ShownName() const {
    if (master_ == nullptr) return {};
    const ItemRecord* instance = FindShownInstance(serial_);
    if (!content_.judged && serial_ > 0) return GetBalloonText(master_);
    if (instance != nullptr && instance->CustomName[0] != 0) {
        size_t n = 0;
        while (n < kItemCustomNameUnits && instance->CustomName[n] != 0) ++n;
        return std::u16string(instance->CustomName, n);
    }
    return master_->name;
}

std::u16string CItemInfo::DescriptionText() const {
    if (master_ == nullptr) return {};
    std::u16string text = master_->description;
    for (size_t at = text.find(u"$R"); at != std::u16string::npos; at = text.find(u"$R", at)) text.replace(at, 2, u"\n");
    return text;
}

int32_t CItemInfo::OnCommand(int32_t command) {
    if (command >= kTabButtonFirst && command < kTabButtonFirst + kItemInfoTabs) {
        SelectTab(command - kTabButtonFirst);
        return 1;
    }
    return 0;
}

void CItemInfo::DrawLine(const item_detail::ItemInfoLine& line, int32_t x, int32_t y, int32_t width) {
    CdxTexFont* font = vanta::GetTexFont(0);
    if (font == nullptr) return;
    if (line.code == 1 && master_ != nullptr) {
        font->DrawText(static_cast<float>(x + kLabelX), static_cast<float>(y), 1.0f, item_detail::kLabelSilver,
                       (weightText_ + u" " + Tenths(master_->weight)).c_str(), 0);
        const int32_t step = master_->carryWeight != 0 ? 75 : 108;
        font->DrawText(static_cast<float>(x + kLabelX + step), static_cast<float>(y), 1.0f, item_detail::kLabelSilver,
                       (capacityText_ + u" " + Tenths(master_->volume)).c_str(), 0);
        if (master_->carryWeight != 0) {
            font->DrawText(static_cast<float>(x + kLabelX + 150), static_cast<float>(y), 1.0f,
                           item_detail::kLabelSilver, (equipCapacityText_ + u" " + Tenths(master_->carryWeight)).c_str(), 0);
        }
        return;
    }
    const bool fullRow = line.value.empty() && line.difference.empty();
    if (fullRow) {
        const Rect row{x + kLabelX, y, x + width - 28, y + kItemInfoRowHeight};
        font->DrawTextRect(&row, 1.0f, line.labelColour, line.label.c_str(), 0);
        return;
    }
    font->DrawText(static_cast<float>(x + kLabelX), static_cast<float>(y), 1.0f, line.labelColour, line.label.c_str(), 0);
    font->DrawText(static_cast<float>(x + kValueX), static_cast<float>(y), 1.0f, line.valueColour, line.value.c_str(), 0);
    if (!line.difference.empty()) {
        font->DrawText(static_cast<float>(x + kDifferenceX + 40), static_cast<float>(y), 1.0f, line.differenceColour,
                       line.difference.c_str(), 0);
    }
}

void CItemInfo::DrawAlt() {
    CCtrlDialog::DrawAlt();
    if (master_ == nullptr) return;
    const Rect abs = GetAbsRect();
    if (CdxTexFont* large = vanta::GetTexFont(1)) {
        const Rect name{abs.left + 52, abs.top + 32, abs.right - 72, abs.top + 54};
        large->DrawTextRect(&name, 1.0f, kNameColour, ShownName().c_str(), 0);
    }
    const std::vector<const item_detail::ItemInfoLine*> lines = VisibleLines();
    int32_t y = abs.top + kItemInfoFirstRow;
    for (int32_t i = firstRow_; i < static_cast<int32_t>(lines.size()) && i < firstRow_ + rowsPerPage_; ++i) {
        DrawLine(*lines[static_cast<size_t>(i)], abs.left, y, Width());
        y += kItemInfoRowHeight;
    }
    // The description below the lines of the basic tab.
    if (TabKind(currentTab_) == 0 && y + kItemInfoRowHeight < abs.bottom - 3) {
        if (CdxTexFont* small = vanta::GetTexFont(0)) {
            const Rect box{abs.left + kLabelX, y + 2, abs.right - 28, std::min(y + 54, abs.bottom - 3)};
            small->DrawTextRect(&box, 1.0f, item_detail::kTextBrown, DescriptionText().c_str(), 0);
        }
    }
}

int32_t CItemInfo::Update() {
    if (IsVisible()) {
        if (scrollBar_.position != firstRow_) {
            firstRow_ = scrollBar_.position;
        }
        // A running timed item is rebuilt when its shown minute changes.
        if (shownMinutes_ >= 0 && master_ != nullptr) {
            const ItemRecord* instance = FindShownInstance(serial_);
            if (instance != nullptr) {
                const int32_t minutes =
                    item_detail::BuildState(*master_, instance, platform::TimeGetTime()).remainSeconds / 60;
                if (minutes != shownMinutes_) {
                    const int32_t keep = firstRow_;
                    Refresh();
                    firstRow_ = keep;
                    ApplyFilter();
                }
            }
        }
    }
    return CCtrlDialog::Update();
}

void CItemInfo::OnSizing(int32_t* width, int32_t* height) {
    const LayoutBox base = GetLayoutBox(InfoLayout(), u"BASE");
    if (base.cx > 0) *width = base.cx;
    *height = std::clamp(*height, minHeight_, maxHeight_);
}

void CItemInfo::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrlDialog::OnSize(type, width, height);
    if (!scrollBar_.IsCreated()) return;
    scrollBar_.SetWindowPos(0, Width() - 24, 96, 16, std::max(Height() - 112, 0), kNoZOrder | kNoActivate);
    scrollBar_.ShowWindow(Height() > 44 ? 1 : 0);
    ApplyFilter();
}

int32_t CItemInfo::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_RBUTTONDOWN) {
        CloseItemInfo();  // a right press anywhere in the window closes it
        return 1;
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

int32_t CItemInfo::OnMouseWheel(uint32_t, int32_t, int32_t, int32_t delta) {
    ScrollRows(-delta / 120);
    return 1;
}

int32_t CItemInfo::GetToolTip(int32_t key, void* request, int32_t extra) {
    const int32_t index = key - kTabButtonFirst;
    if (index >= 0 && index < kItemInfoTabs && request != nullptr) {
        const int32_t kind = TabKind(index);
        const bool parts = master_ != nullptr && ((master_->kind >= 118 && master_->kind <= 125) || master_->kind == 127);
        thread_local std::u16string text;
        text = kind == 4 && parts ? LookupTextF("%s", "GAME_ITEM_TIP_PARTS") : LookupTextF("GAME_ITEM_TIP_%d", kind);
        if (text.empty()) return 0;
        static_cast<vanta::ToolTipRequest*>(request)->text = text.c_str();
        return 1;
    }
    return CCtrlDialog::GetToolTip(key, request, extra);
}

void CItemInfo::OnCancel() { CloseItemInfo(); }

void CItemInfo::OnClose() {
    if (currentTab_ >= 0) {
        WriteSettingInt(kItemInfoSection, "Tab", currentTab_);
        Cached().tab = currentTab_;
    }
    Cached().height = Height();
    WriteSettingInt(kItemInfoSection, "cy", Height());
    master_ = nullptr;
    serial_ = 0;
    content_ = item_detail::DetailText{};
    currentTab_ = 0;
    firstRow_ = 0;
    CCtrlDialog::OnClose();
}

void OpenItemInfo(int32_t x, int32_t y, const ItemMasterRecord* master, int32_t serial, int32_t overlayItemId,
                  int32_t allowAction, int32_t mode) {
    if (master == nullptr) return;
    ItemInfoRequest& r = Request();
    r = ItemInfoRequest{x, y, master, serial, overlayItemId, allowAction, mode, r.opened + 1};
    CItemInfo& w = CItemInfo::Instance();
    if (w.IsCreated()) {
        w.SetItem(master, serial, overlayItemId);
        w.Activate();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    CachedSize& size = Cached();
    if (size.width == kUnread) {
        const LayoutBox base = GetLayoutBox(InfoLayout(), u"BASE");
        size.width = ReadSettingInt(kItemInfoSection, "cx", base.cx > 0 ? base.cx : 300);
        size.height = ReadSettingInt(kItemInfoSection, "cy", base.cy > 0 ? base.cy : 360);
    }
    const vanta::Point at = vanta::ScreenToClient(vanta::Point{x, y});  // openers pass screen points
    Rect rect{at.x, at.y, at.x + size.width, at.y + size.height};
    const Rect bounds{desktop->rect.left + 8, desktop->rect.top + 8, desktop->rect.right - 8, desktop->rect.bottom - 8};
    if (rect.right > bounds.right) rect.Offset(bounds.right - rect.right, 0);
    if (rect.bottom > bounds.bottom) rect.Offset(0, bounds.bottom - rect.bottom);
    if (rect.left < bounds.left) rect.Offset(bounds.left - rect.left, 0);
    if (rect.top < bounds.top) rect.Offset(0, bounds.top - rect.top);
    if (!w.Create(LookupTextF("%s", "GAME_ITEM_INFO_TITLE").c_str(), kItemInfoStyle, rect, desktop, kItemInfoWindowId)) {
        return;
    }
    w.SetItem(master, serial, overlayItemId);
    if (size.tab == -1) size.tab = ReadSettingInt(kItemInfoSection, "Tab", 0);
    int32_t tab = size.tab;
    if (w.TabKind(tab) == 3 && master->kind != 12) tab = 0;
    w.SelectTab(tab < w.TabCount() ? tab : 0);
}

void CloseItemInfo() {
    CItemInfo& w = CItemInfo::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsItemInfoOpen() { return CItemInfo::Instance().IsCreated(); }

const ItemInfoRequest& GetItemInfoRequest() { return Request(); }

void RefreshItemInfo() {
    ++g_refreshes;
    CItemInfo::Instance().Refresh();
}
int32_t GetItemInfoRefreshCount() { return g_refreshes; }
