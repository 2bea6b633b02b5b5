// The crop information and crop list windows.
#include "windows/castle/crop_info_wnd.h"

#include <algorithm>
#include <cstdlib>

#include "chara/chara_manager.h"
#include "chara/player.h"
#include "core/fs/settings_store.h"
#include "core/task/task.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/guide_farm_tables.h"
#include "data/item_container.h"
#include "field/castle_lists.h"
#include "game/castle_state.h"
#include "game/member_manager.h"
#include "game/right_menu_commands.h"
#include "protocol/event_script.h"
#include "services/ingame_utils.h"
#include "services/log/log_lines.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/castle/farm_window_parts.h"
#include "windows/castle/sow_seed_wnd.h"

using vanta::Rect;

namespace {

// Shows the growth and time of one farm bed, or the average growth of the player's beds in a farm
// group, and sends cultivation and harvest requests for that target. A second window lists what a
// harvest brought. The target is a bed id or a group id with the other at -1, and it has to be set
// after creation, which resets both. Refresh gathers the bed, the player and the ring member and
// lets the free rule functions decide colours and enabled buttons. The harvest list sizes itself
// to its result and closes itself when there is no gain to show.
constexpr const char16_t* kCropInfoLayout = u"UI_CROPINFO_WND";
constexpr const char16_t* kCropListLayout = u"UI_CROPLIST_WND";
constexpr const char* kCropInfoSection = "CropInfoWin";
constexpr uint32_t kCropInfoStyle = 0x12C00000u;
constexpr uint32_t kCropListStyle = 0x10C00000u;
constexpr uint32_t kCropAlignCentreV = 8;
constexpr int32_t kCropButtonFrames = 1434;
constexpr int32_t kCropFillSprites[2] = {522, 519};
constexpr int32_t kCropBackSprites[2] = {535, 526};  // left; middle and right follow
constexpr uint8_t kCropOwnerBit = 0x01, kCropMemberBit = 0x02, kCropVisitorBit = 0x04, kCropGroupBit = 0x08,
                  kCropFarmasistBit = 0x10;
// This mark belongs to the bed's actions byte. The same value in a command's permission byte is
// the group bit, so the two bytes must not be compared bit for bit here.
constexpr uint8_t kCropFarmasistDone = 0x08;
constexpr int32_t kCropFarmasistJobLine = 9;
constexpr int32_t kCropRipeSoonDays = 4, kCropRipeLongDays = 7;
constexpr int32_t kCropSecondsPerDay = 86400;
constexpr int32_t kCropMenuEntry = 27;

WindowPlacement& CropInfoPlace() {
    static WindowPlacement place{kCropInfoSection};
    return place;
}

int32_t CropInfoId() { return WindowParamDoc::FindWindowId(kCropInfoLayout); }
int32_t CropListId() { return WindowParamDoc::FindWindowId(kCropListLayout); }

std::u16string CropKeyText(const char* key) { return LookupTextF("%s", key); }

// Returns a copy, so callers hold one consistent state of the bed while they work. A negative id,
// as in group mode, skips the search and gives a default entry.
FarmUnitEntry CropBed(int32_t bedId) {
    FarmUnitEntry e;
    if (bedId >= 0) FarmUnitList::Instance().Find(&e, bedId);
    return e;
}

const MemberEntry* CropRingMember(int32_t id) { return CRingMng::GetInstance().FindMember(id); }

bool CropInOwnCastle() { return GetFCastleInfo().ringId == CRingMng::GetInstance().ringId; }

}  // namespace

// ---- rules ----

bool CropActionDayIsToday(int32_t dayNumber, const platform::LocalDate& today) {
    if (dayNumber <= 0) return false;
    // The day number counts days of 86400 seconds from the epoch. The product is made in 64 bits
    // because in 32 bits it would overflow from day 24856 on. The comparison is by local calendar
    // date, not by elapsed hours.
    const platform::LocalTime day = platform::LocalTimeOfEpoch(int64_t{dayNumber} * kCropSecondsPerDay);
    return day.year == today.year && day.month == today.month && day.day == today.day;
}

// The ticks are subtracted as unsigned numbers, which stays right when the counter wraps: stored
// at 0xFFFFFC18 and read at 1000, 2000 ms have passed. With 100 seconds left and 2500 ms gone the
// result is 98. It goes below 0 once the crop is ripe, which Refresh relies on.
int64_t CropRemainingSeconds(int32_t remainingSeconds, uint32_t nowTick, uint32_t storeTick) {
    return int64_t{remainingSeconds} - static_cast<int64_t>((nowTick - storeTick) / 1000u);
}

// The tests run from weakest to strongest and later ones overwrite the result, so their order
// matters. A ripe single bed allows no command at all. A permission bit grants the command, and
// the matching action bit means it has been used already.
bool CropCommandEnabled(uint8_t permission, const CropCommandContext& c) {
    if (!c.groupMode && c.ripe) return false;
    bool enabled = false;
    if (c.ownerInRing) {
        // The owner and the other ring members have separate bits: with permission 0x02, a member
        // may act until action bit 0x02 is set, while the owner may not act at all.
        enabled = c.iAmOwner ? (permission & kCropOwnerBit) != 0 && (c.actions & kCropOwnerBit) == 0
                             : (permission & kCropMemberBit) != 0 && (c.actions & kCropMemberBit) == 0;
    }
    // This replaces the result from above instead of adding to it. With permission 0x11, an owner
    // who is not a farmasist gets true from the owner bit and then false here.
    if ((permission & kCropFarmasistBit) != 0) enabled = c.farmasist && (c.actions & kCropFarmasistDone) == 0;
    // Group mode looks at the group bit alone and ignores the actions. For a single bed whose
    // owner is not in the ring, the visitor bit decides, even over the farmasist result.
    if (c.groupMode) {
        enabled = (permission & kCropGroupBit) != 0;
    } else if (!c.ownerInRing) {
        enabled = (permission & kCropVisitorBit) != 0 && (c.actions & kCropVisitorBit) == 0;
    }
    return enabled;
}

// The owner may harvest as soon as the crop is ripe, anyone else in the castle from the fourth day
// after that: 3 days give false, 4 give true. A group is not harvested through this window.
bool CropHarvestEnabled(bool groupMode, bool inOwnCastle, bool iAmOwner, bool ripe, int32_t ripeDays) {
    if (groupMode || !inOwnCastle) return false;
    return iAmOwner ? ripe : ripe && ripeDays >= kCropRipeSoonDays;
}

// Growth counts in ten-thousandths: 5000 fills 60 of 120 pixels, and 12000 is held at 120. A
// negative growth gives a negative width, which DrawGauge leaves undrawn.
int32_t CropGaugeFill(int32_t growth, int32_t fullWidth) {
    const auto w = static_cast<int32_t>(static_cast<double>(growth) * 0.0001 * fullWidth);
    return std::min(fullWidth, w);
}

uint32_t CropTimeColour(bool ripe, int32_t ripeDays) {
    // The longer limit must be tested first, since 7 days also pass the test for 4.
    if (ripe && ripeDays >= kCropRipeLongDays) return CCropInfoWnd::kRipeLongColour;
    if (ripe && ripeDays >= kCropRipeSoonDays) return CCropInfoWnd::kRipeSoonColour;
    return CCropInfoWnd::kInfoColour;
}

// ---- the crop information window ----

CCropInfoWnd& CCropInfoWnd::Instance() {
    static CCropInfoWnd window;
    return window;
}

// The limit is the number of buttons really created, not the size of the array, so a row without a
// table record gives null.
CTextButton* CCropInfoWnd::CommandButton(int32_t row) {
    if (row < 0 || row >= commandCount_) return nullptr;
    return &commands_[static_cast<size_t>(row)];
}

bool CCropInfoWnd::HarvestAsked() const { return FarmBoxIsOpen(box_); }

int32_t CCropInfoWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    const int32_t id = CropInfoId();
    const FarmLayout layout{id};
    const LayoutBox tag = layout.Box(u"STC_TAG"), info = layout.Box(u"STC_INFO"), gauge = layout.Box(u"STC_GAUGE");
    const int32_t tagStep = layout.Step(u"STC_TAG", "addY"), infoStep = layout.Step(u"STC_INFO", "addY");
    const int32_t gaugeStep = layout.Step(u"STC_GAUGE", "addY");
    // The three lines are, in order, the seed name, the owner and the time; Refresh and
    // RefreshGroup address them by these indexes.
    for (int32_t i = 0; i < 3; ++i) {
        const auto k = static_cast<size_t>(i);
        FarmStatic(tags_[k], this, tag, 0, tagStep * i, 1, 0, kTagColour, kWindowId,
                   LookupTextF("GAME_FCFARM_CROPINFOWND_INFOTAG%d", i));
        FarmStatic(infos_[k], this, info, 0, infoStep * i, 1, 0, kInfoColour, kWindowId, u"");
        infos_[k].mode = 3;
    }
    for (int32_t i = 0; i < 2; ++i) {
        FarmStatic(gaugeCaptions_[static_cast<size_t>(i)], this, gauge, 0, gaugeStep * i, 1, kCropAlignCentreV,
                   kTagColour, kWindowId, LookupTextF("GAME_FCFARM_CROPINFOWND_GAUGE%d", i));
    }
    FarmStatic(growCaption_, this, layout.Box(u"STC_GROW"), 0, 0, 1, kCropAlignCentreV, kTagColour, kWindowId,
               CropKeyText("GAME_FCFARM_CROPINFOWND_GROW"));
    const LayoutBox command = layout.Box(u"STC_COMMAND");
    const int32_t commandStep = layout.Step(u"STC_COMMAND", "addX");
    for (int32_t i = 0; i < 2; ++i) {
        FarmStatic(commandCaptions_[static_cast<size_t>(i)], this, command, commandStep * i, 0, 1, kCropAlignCentreV,
                   kTagColour, kWindowId, LookupTextF("GAME_FCFARM_CROPINFOWND_COMMAND%d", i));
    }
    FarmTextButton(harvest_, this, LayoutBoxRect(layout.Box(u"BTN_CROP")), kHarvestId,
                   CropKeyText("GAME_FCFARM_CROPINFOWND_CROP"), kCropButtonFrames);
    const LayoutBox button = layout.Box(u"BTN_COMMAND");
    const int32_t buttonX = layout.Step(u"BTN_COMMAND", "addX"), buttonY = layout.Step(u"BTN_COMMAND", "addY");
    // Each column counts its own next free place. Records with flags 0x01, 0x10 and 0x02 land in
    // column 0 row 0, column 1 row 0 and column 0 row 1.
    int32_t inColumn[2] = {0, 0};
    commandCount_ = 0;
    for (const CultivateRecord& row : CCultivateContainer::Instance().Rows()) {
        // The button, id and flag arrays have a fixed size, so further table records get no
        // button.
        if (commandCount_ >= kCommandButtons) break;
        const int32_t column = (row.flags & kCropFarmasistBit) != 0 ? 1 : 0;
        Rect r = LayoutBoxRect(button);
        r.Offset(buttonX * column, buttonY * inColumn[column]++);
        const auto k = static_cast<size_t>(commandCount_);
        // The control id carries the record id, which OnCommand recovers by subtracting
        // kFirstCommandId. The flags are kept beside the button for the later refreshes.
        FarmTextButton(commands_[k], this, r, kFirstCommandId + row.id, row.name, kCropButtonFrames);
        commandIds_[k] = row.id;
        commandBits_[k] = row.flags;
        ++commandCount_;
    }
    for (int32_t i = 0; i < 3; ++i) {
        const std::u16string name = u"IMG_GAUGEBG_" + std::u16string(1, static_cast<char16_t>(u'0' + i));
        gaugeBack_[0][static_cast<size_t>(i)] = LayoutBoxRect(layout.Box(name.c_str()));
    }
    const int32_t gaugeDown = layout.Step(u"IMG_GAUGE", "addY");
    for (int32_t i = 0; i < 3; ++i) {
        Rect r = gaugeBack_[0][static_cast<size_t>(i)];
        r.Offset(0, gaugeDown);
        gaugeBack_[1][static_cast<size_t>(i)] = r;
    }
    for (size_t g = 0; g < 2; ++g) {
        const Rect& first = gaugeBack_[g][0];
        int32_t width = 0;
        for (const Rect& piece : gaugeBack_[g]) width += piece.right - piece.left;
        // The fill spans all three background pieces less 2 pixels at each end: widths of 10, 100
        // and 10 give a fill of 116. This takes the pieces to lie side by side from the first
        // one's left edge.
        gaugeFill_[g] = Rect{first.left + 2, first.top + 2, first.left + 2 + width - 4, first.bottom - 2};
    }
    frame_ = LayoutBoxRect(layout.Box(u"IMG_FRAME"));
    frameStep_ = layout.Step(u"IMG_FRAME", "addX");
    // An empty control that the message box gets as the receiver of its answer; OnMessage
    // recognises the answer by this control's id.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kMsgBoxCtrlId);
    // The singleton keeps its members between openings, so the old target, growth and box pointer
    // are dropped here. A target set before Create would be lost.
    bedId_ = -1;
    farmGroup_ = -1;
    growth1_ = growth2_ = 0;
    box_ = nullptr;
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// Replaces the growth values with the averages over the player's own planted beds in the group. A
// result of false means that the window has been destroyed, and the caller must leave its controls
// alone.
bool CCropInfoWnd::RefreshGroup(int32_t myId) {
    infos_[0].SetText(u"");
    infos_[2].SetText(u"");
    if (const MemberEntry* me = CropRingMember(myId)) {
        infos_[1].SetText(me->name.c_str());
        tags_[1].textColour = kTagColour;
    }
    const int32_t first = CFarmContainer::Instance().FindFirstBedOfGroup(farmGroup_);
    int64_t sum1 = 0, sum2 = 0;
    int32_t count = 0;
    // The beds of a group have consecutive ids, so the first one is enough to walk them. A
    // negative first id skips the loop and ends in the error case below.
    for (int32_t bed = first; first >= 0 && bed < first + kGroupBeds; ++bed) {
        const FarmUnitEntry e = CropBed(bed);
        if (e.cropItemId <= 0 || e.value3 != myId) continue;
        sum1 += e.values[2];
        sum2 += e.values[3];
        ++count;
    }
    // Checked before the divisions, which would otherwise divide by zero. The averages drop the
    // fraction: growths of 4000 and 5001 give 4500.
    if (count < 1) {
        Destroy();
        FarmLogKey("GAME_FCFARM_CROPINFOWND_NPC_ERROR1");
        return false;
    }
    growth1_ = static_cast<int32_t>(sum1 / count);
    growth2_ = static_cast<int32_t>(sum2 / count);
    return true;
}

// Reads everything anew on each call and may destroy the window in group mode, so callers should
// not count on it being open afterwards.
void CCropInfoWnd::Refresh() {
    if (!IsCreated()) return;
    const FarmUnitEntry bed = CropBed(bedId_);
    const uint32_t now = platform::TimeGetTime();
    const auto* me = dynamic_cast<const CPlayer*>(CCharaMngForCli::GetMyPlayer());
    const bool farmasist = me != nullptr && me->GetBaseInfo().jobId / 10 == kCropFarmasistJobLine;
    const int32_t myId = me != nullptr ? me->GetCharaId() : -1;
    // Single mode needs a bed and no group. Anything else, including both ids at -1, is treated as
    // a group and has to pass the group checks.
    const bool groupMode = !(bedId_ >= 0 && farmGroup_ < 0);
    uint8_t actions = static_cast<uint8_t>(bed.values[0]);
    if (groupMode) {
        if (!CropInOwnCastle()) {
            Destroy();
            FarmLogKey("GAME_FCFARM_CROPINFOWND_NPC_ERROR0");
            return;
        }
    } else if (!CropActionDayIsToday(bed.values[1], platform::LocalDateAfterSeconds(0))) {
        // The actions hold for the day they were recorded on. On any other day they count as not
        // done, so the commands become available again.
        actions = 0;
    }
    const int64_t remaining = CropRemainingSeconds(bed.remainingTime, now, bed.updatedMs);
    // Exactly 0 seconds left is not yet ripe.
    const bool ripe = remaining < 0;
    // Once the crop is ripe, the magnitude is the time since ripening: -345600 seconds become 4
    // days, the point from which other ring members may harvest. The cap keeps the 64-bit value
    // within the 32-bit argument.
    const Dhms time = SecondsToDHMS(static_cast<uint32_t>(std::min<int64_t>(std::llabs(remaining), UINT32_MAX)));
    // The search covers the player's ring only. Without a hit the owner line is emptied and
    // dimmed, and CropCommandEnabled falls back on the visitor bit.
    const MemberEntry* owner = CropRingMember(bed.value3);
    if (owner != nullptr) {
        infos_[1].SetText(owner->name.c_str());
        tags_[1].textColour = kTagColour;
    } else {
        infos_[1].SetText(u"");
        tags_[1].textColour = kDimColour;
    }
    growth1_ = bed.values[2];
    growth2_ = bed.values[3];
    if (!groupMode) {
        const ItemMasterRecord* seed = bed.cropItemId != 0 ? CItemContainer::Instance().Find(bed.cropItemId) : nullptr;
        if (seed != nullptr) infos_[0].SetText(seed->name.c_str());
        const std::u16string format =
            CropKeyText(ripe ? "GAME_FCFARM_CROPINFOWND_INFOSTC1" : "GAME_FCFARM_CROPINFOWND_INFOSTC0");
        std::u16string text = FillTextArguments(format.c_str(), {TextArgument::Number(time.days),
                                                                 TextArgument::Number(time.hours),
                                                                 TextArgument::Number(time.minutes)});
        if (text.size() > 255) text.resize(255);
        infos_[2].SetText(text.c_str());
        infos_[2].textColour = CropTimeColour(ripe, time.days);
    } else if (!RefreshGroup(myId)) {
        // The window is gone at this point, so the button updates below must not run.
        return;
    }
    const bool iAmOwner = myId == bed.value3;
    harvest_.EnableWindow(CropHarvestEnabled(groupMode, CropInOwnCastle(), iAmOwner, ripe, time.days) ? 1 : 0);
    CropCommandContext c;
    c.groupMode = groupMode;
    c.ripe = ripe;
    c.ownerInRing = owner != nullptr;
    c.iAmOwner = iAmOwner;
    c.farmasist = farmasist;
    c.actions = actions;
    for (int32_t i = 0; i < commandCount_; ++i) {
        commands_[static_cast<size_t>(i)].EnableWindow(CropCommandEnabled(commandBits_[static_cast<size_t>(i)], c) ? 1 : 0);
    }
}

// The stored rectangles are relative to the window and are shifted by its screen position at each
// draw, so moving the window needs no new layout. The background comes first, because the fill
// lies on top of it.
void CCropInfoWnd::DrawGauge(int32_t gauge, int32_t value, const Rect& abs) {
    const auto g = static_cast<size_t>(gauge);
    for (int32_t i = 0; i < 3; ++i) {
        Rect r = gaugeBack_[g][static_cast<size_t>(i)];
        r.Offset(abs.left, abs.top);
        FarmDrawSprite(kCropBackSprites[g] + i, r);
    }
    const Rect& fill = gaugeFill_[g];
    const int32_t w = CropGaugeFill(value, fill.right - fill.left);
    if (w <= 0) return;
    FarmDrawSprite(kCropFillSprites[g],
                   Rect{abs.left + fill.left, abs.top + fill.top, abs.left + fill.left + w, abs.top + fill.bottom});
}

void CCropInfoWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    DrawGauge(0, growth1_, abs);
    DrawGauge(1, growth2_, abs);
    if (vanta::FrameImageSet* frames = vanta::GetFrameImageSet(1)) {
        for (int32_t i = 0; i < 2; ++i) {
            Rect r = frame_;
            r.Offset(frameStep_ * i, 0);
            vanta::DrawClientFrameImages(this, r, *frames, 0xFFFFFFFF);
        }
    }
}

// Clearing the pointer also makes OnMessage disregard an answer that still arrives, since it acts
// only while box_ is set.
void CCropInfoWnd::ForgetBox() {
    FarmCloseBox(box_);
    box_ = nullptr;
}

void CCropInfoWnd::OnClose() {
    // The question must not outlive the window, as its answer goes to relay_, a child of this
    // window.
    ForgetBox();
    CropInfoPlace().Remember(rect.left, rect.top);
    CCtrlDialog::OnClose();
}

int32_t CCropInfoWnd::OnCommand(int32_t id) {
    if (id == kHarvestId) {
        // A harvest needs a single bed, and an open question blocks a second one. The request
        // itself is sent from OnMessage after the player agrees.
        if (bedId_ >= 0 && !HarvestAsked()) {
            box_ = ShowMsgBox(nullptr, CropKeyText("GAME_FCFARM_CROPINFOWND_CONFIRM").c_str(), true, kMsgBoxOkCancel,
                              0, 0, 0, &relay_, kHarvestAnswer);
        }
        return 1;
    }
    if (id < kFirstCommandId || id > kLastCommandId) return CCtrlDialog::OnCommand(id);
    const int32_t command = id - kFirstCommandId;
    // Sends only when exactly one target is set; with both or neither, the press is taken without
    // any request.
    if (bedId_ >= 0 && farmGroup_ == -1) {
        SendCropCultivate(bedId_, command);
    } else if (bedId_ == -1 && farmGroup_ >= 0) {
        SendFarmGroupCultivate(farmGroup_, command);
    }
    return 1;
}

int32_t CCropInfoWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId && box_ != nullptr) {
        // Cleared for every answer, so that after a refusal the harvest button can ask again.
        box_ = nullptr;
        // The bed may have been harvested or reset while the box was open:
        // only a bed that still holds a crop is asked for.
        if (static_cast<int32_t>(wParam) == kHarvestAnswer && bedId_ >= 0 && CropBed(bedId_).cropItemId > 0) {
            SendCropHarvest(bedId_);
        }
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// An open window is reused: it takes the new target without being created again.
void OpenCropInfoWnd(int32_t bedId, int32_t farmGroup) {
    CCropInfoWnd& w = CCropInfoWnd::Instance();
    const int32_t id = CropInfoId();
    const LayoutBox base = GetLayoutBox(id, u"BASE");
    WindowPlacement& place = CropInfoPlace();
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    // The centred position is worked out from the present desktop size: a desktop 1024 wide and a
    // window 300 wide give x = 362.
    place.Read((desktop->rect.Width() - base.cx) / 2, (desktop->rect.Height() - base.cy) / 2);
    if (!w.IsCreated()) {
        vanta::WindowCreateParams params{7, kTagSirk, -1, 0};
        if (w.Create(CropKeyText("GAME_FCFARM_CROPINFOWND_TITTLE").c_str(), kCropInfoStyle,
                     place.OpenRect(place.x, place.y, base.cx, base.cy), desktop, CCropInfoWnd::kWindowId,
                     &params) == 0) {
            return;
        }
        place.Track(&w);
    }
    // The target has to follow Create, which resets it, and has to precede Refresh, which reads
    // it. Refresh comes last because it may destroy the window.
    w.SetTarget(bedId, farmGroup);
    w.Activate();
    w.Refresh();
}

// A negative coordinate leaves the stored one as it was. An open window moves only when x is
// given; with a negative x, a new y is stored without moving it.
void SetCropInfoWndPos(int32_t x, int32_t y) {
    WindowPlacement& place = CropInfoPlace();
    if (x >= 0) place.x = x;
    if (y >= 0) place.y = y;
    CCropInfoWnd& w = CCropInfoWnd::Instance();
    if (x >= 0 && w.IsCreated()) w.SetWindowPos(0, place.x, place.y, 0, 0, vanta::kMoveOnly);
}

void CloseCropInfoWnd() {
    CCropInfoWnd& w = CCropInfoWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsCropInfoWndOpen() { return CCropInfoWnd::Instance().IsCreated(); }

// ---- the crop list window ----

CCropListWnd& CCropListWnd::Instance() {
    static CCropListWnd window;
    return window;
}

int32_t CCropListWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    const FarmLayout layout{CropListId()};
    const LayoutBox row = layout.Box(u"STC");
    rowStep_ = layout.Step(u"STC", "addY");
    for (int32_t i = 0; i < kRows; ++i) {
        FarmStatic(rows_[static_cast<size_t>(i)], this, row, 0, rowStep_ * i, 0, 0, CCropInfoWnd::kInfoColour,
                   kWindowId, u"");
    }
    const LayoutBox button = layout.Box(u"BTN");
    buttonBox_ = LayoutBoxRect(button);
    const int32_t height = rect.bottom - rect.top;
    // The layout gives the button's y as a distance up from the window's bottom: in a window 200
    // high, a y of 40 puts the top edge at 160. Refresh repeats this for the changed height.
    ok_.Create(vanta::kStyleVisible, Rect{button.px, height - button.py, button.px + button.cx,
                                           height - button.py + button.cy},
               this, kOkId);
    ok_.SetImages(2110, 2113, 2111);
    // The height without any gain rows. Refresh measures from this value and not from the current
    // height, or the window would grow with every result.
    baseHeight_ = height;
    decorationFlags = 0;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// Replaces the previous result, even when an array is null; in that case both lists end up empty
// and an open window closes itself. Entries with an id of 0 or below, or with an unknown item, are
// skipped.
void CCropListWnd::SetResult(const uint32_t* itemIds, int32_t n, const uint8_t* counts) {
    gained_.clear();
    lost_.clear();
    for (int32_t i = 0; itemIds != nullptr && counts != nullptr && i < n; ++i) {
        const auto id = static_cast<int32_t>(itemIds[i]);
        const ItemMasterRecord* item = id > 0 ? CItemContainer::Instance().Find(id) : nullptr;
        // The count byte is read as signed: 3 is a gain, 0 a loss, and 0xFF becomes -1 and is
        // skipped.
        const auto count = static_cast<int8_t>(counts[i]);
        if (item == nullptr || count < 0) continue;
        (count > 0 ? gained_ : lost_).push_back({item->name, count});
    }
    Refresh();
}

// Besides filling the rows it writes the log lines, so every further call on an open window
// announces the same result again.
void CCropListWnd::Refresh() {
    if (!IsCreated()) return;
    const int32_t shown = std::min(static_cast<int32_t>(gained_.size()), kShownGains);
    for (int32_t i = 0; i < kRows; ++i) rows_[static_cast<size_t>(i)].SetText(u"");
    for (int32_t i = 0; i < shown; ++i) {
        const CropListEntry& e = gained_[static_cast<size_t>(i)];
        const std::initializer_list<TextArgument> args{TextArgument::Text(e.name.c_str()), TextArgument::Number(e.count)};
        std::u16string line = FillTextArguments(CropKeyText("GAME_FCFARM_CROPLISTWND_STR").c_str(), args);
        if (line.size() > 255) line.resize(255);
        rows_[static_cast<size_t>(i)].SetText(line.c_str());
        AddLogMessage(0, FillTextArguments(CropKeyText("GAME_FCFARM_CROPLISTWND_GET_ANNOUNCE").c_str(), args).c_str());
    }
    // The row after the last gain takes the closing text, so kShownGains has to stay below kRows
    // for this index to exist.
    rows_[static_cast<size_t>(shown)].SetText(CropKeyText("GAME_FCFARM_CROPLISTWND_FONT").c_str());
    // One row step is added per gain: a base of 120 and a step of 16 give 168 for three gains.
    const int32_t height = baseHeight_ + shown * rowStep_;
    SetWindowPos(0, rect.left, rect.top, rect.Width(), height, vanta::kPlaceOnly);  // no z-order change, no activation
    // Losses are logged before the check for an empty list, so that a harvest with nothing but
    // losses is still announced although the window closes.
    for (const CropListEntry& e : lost_) {
        AddLogMessage(0, FillTextArguments(CropKeyText("GAME_FCFARM_CROPLISTWND_LOST_ANNOUNCE").c_str(),
                                           {TextArgument::Text(e.name.c_str())})
                             .c_str());
    }
    if (shown == 0) {
        Destroy();
        // The return is needed because the OK button, moved below, no longer exists after Destroy.
        return;
    }
    const int32_t boxHeight = buttonBox_.bottom - buttonBox_.top;
    ok_.SetWindowPos(0, buttonBox_.left, height - buttonBox_.top, buttonBox_.right - buttonBox_.left, boxHeight, vanta::kPlaceOnly);
}

int32_t CCropListWnd::OnCommand(int32_t id) {
    if (id != kOkId) return CCtrlDialog::OnCommand(id);
    Destroy();
    return 1;
}

// Creates the window with empty rows. SetResult has to follow, because its refresh does nothing
// while the window is not created and opening does not refresh by itself.
void OpenCropListWnd() {
    CCropListWnd& w = CCropListWnd::Instance();
    if (!w.IsCreated()) {
        vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr || !desktop->IsCreated()) return;
        const LayoutBox base = GetLayoutBox(CropListId(), u"BASE");
        vanta::WindowCreateParams params{7, kTagSirk, -1, 0};
        if (w.Create(CropKeyText("GAME_FCFARM_CROPLISTWND_TITTLE").c_str(), kCropListStyle,
                     Rect{base.px, base.py, base.px + base.cx, base.py + base.cy}, desktop, CCropListWnd::kWindowId,
                     &params) == 0) {
            return;
        }
    }
    w.CenterWindow();
    w.Activate();
}

void CloseCropListWnd() {
    CCropListWnd& w = CCropListWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsCropListWndOpen() { return CCropListWnd::Instance().IsCreated(); }

// ---- registration ----

namespace {

// A click on a farm bed within reach: a planted bed shows its crop, an
// empty one in the own ring's castle takes a seed.
void OpenCropBedWindow(int32_t bedId) {
    if (CropBed(bedId).cropItemId > 0) {
        OpenCropInfoWnd(bedId, -1);
    } else if (CropInOwnCastle()) {
        OpenSowSeedWnd(bedId);
    }
}

}  // namespace

// Connects the two ways into the crop information: a click on a bed passes the bed id with group
// -1, while the menu entry passes bed -1 with a group id.
void RegisterCropWindows() {
    GetMenuCommandHooks().openCropWindow = OpenCropBedWindow;
    RegisterWindowAction("CloseCropInfoWnd", CloseCropInfoWnd);
    RegisterMenuWindow(kCropMenuEntry, [](int32_t open, int32_t, int32_t x, int32_t y) {
        if (!open) {
            CloseCropInfoWnd();
            return 0;
        }
        // The position is set before the opening, so an already open window is moved first. The
        // group id comes from the current event request, which must therefore still be in place
        // when the menu entry runs.
        SetCropInfoWndPos(x, y);
        OpenCropInfoWnd(-1, static_cast<int32_t>(GetEventRequestValue()));
        return 0;
    });
    GameWindowEntry info;
    info.name = "CCropInfoWnd";
    info.close = CloseCropInfoWnd;
    info.isOpen = IsCropInfoWndOpen;
    info.blocksActions = [] { return false; };
    info.closeOrder = window_order::kItemDetail + 8;
    RegisterGameWindow(std::move(info));
    GameWindowEntry list;
    list.name = "CCropListWnd";
    list.close = CloseCropListWnd;
    list.isOpen = IsCropListWndOpen;
    list.blocksActions = [] { return false; };
    list.closeOrder = window_order::kItemDetail + 8;
    RegisterGameWindow(std::move(list));
}
