/*
 * Shows small plates with a character's name, gauges and state pictures, plus one separate segment
 * gauge for a boss. The plates are reusable window objects held in one shared set. An opener looks
 * there for a plate of the same character, else takes a free slot, creates it and hands over to
 * SetChara or SetTableChara. These choose the plate's kind and call UpdateContent, which pulls
 * gauges and states from the party list, the live character, the pet or partner values, or a
 * tracked percentage. Update turns the state pages and Draw paints the gauges. The registration
 * function at the end ties all this to the game's hooks, so it must run before they are used.
 */
#include "windows/status/chara_info_wnd.h"

#include <algorithm>
#include <string>
#include <utility>

#include "chara/chara_info_hook.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_relations.h"
#include "chara/client_chara.h"
#include "chara/partner_tables.h"
#include "chara/player.h"
#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/chara_state_table.h"
#include "data/combat_npc_table.h"
#include "data/monster_npc_tables.h"
#include "field/field_map.h"
#include "field/map_services.h"
#include "chara/my_player.h"
#include "chara/own_player_values.h"
#include "game/game_input_task.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "game/partner_protect.h"
#include "game/member_manager.h"
#include "platform/window/messages.h"
#include "game/right_menu_commands.h"
#include "platform/os/clock.h"
#include "services/desktop_view.h"
#include "services/input_snapshot.h"
#include "services/shell_requests.h"
#include "services/settings/client_settings.h"
#include "services/window_registry.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/minigame/adventure_wnd.h"
#include "windows/status/battle_status.h"

using vanta::Rect;

namespace {

constexpr uint32_t kCharaInfoStyle = 0x12C40000;  // visible, close button, caption, sizable
constexpr uint32_t kCharaInfoExStyle = 0x10008000;
constexpr uint32_t kCharaInfoPassThrough = vanta::kStyleVisible | vanta::kStylePassThroughIcon;
constexpr int32_t kCharaInfoNameId = 651;
constexpr int32_t kCharaInfoListId = 653;
constexpr int32_t kCharaInfoLeaderId = 654;
constexpr int32_t kCharaInfoFirstIconId = 1000;
constexpr int32_t kCharaInfoLeaderSprite = 1722;
constexpr int32_t kCharaInfoNotCollectedSprite = 2970;
// While this bit is set on a live character, DrawGauges leaves out the fill of the first gauge and
// still draws its well and frame.
constexpr uint32_t kCharaInfoHpHidden = 0x100000;  // state word 5
constexpr int32_t kCharaInfoStageMapKind = 17;
constexpr int32_t kCharaInfoGridMapKind = 8;
constexpr int32_t kCharaInfoHealTimeId = 7651;
// Kinds of the item worn in the pet place. Kind 88 gives the own player's plate the heal-time row,
// kind 85 gives the own partner a plate of its own with that row.
constexpr int32_t kCharaInfoRidePartnerKind = 88;
constexpr int32_t kCharaInfoPartnerKind = 85;
constexpr const char* kCharaInfoExSection = "CharaInfoEx1";
// Two markers kept in the boss gauge's saved x: -1 means the settings are still to be read, -9999
// means there is no stored place and the window is centred. They must stay distinct, or the
// settings would be read again on each opening.
constexpr int32_t kCharaInfoExUnread = -1;
constexpr int32_t kCharaInfoExDefault = -9999;
// The right edge belongs to a plate of 144 pixels: 134 - 20 = 114, the same width OnSize gives
// with 144 - 30.
const Rect kCharaInfoNameRect{20, 0, 134, 14};

int32_t CharaInfoLayoutId() { return WindowParamDoc::FindWindowId(u"UI_CHARAINFOWND"); }
int32_t CharaInfoExLayoutId() { return WindowParamDoc::FindWindowId(u"UI_CHARAINFO_WND_EX"); }

CCharaMngForCli* CharaInfoManager() { return CCharaMngForCli::Get(); }

// Gives null for an absent manager, for the id -1, for an object of another class and for a
// character that is no longer live, so callers need a single null test. Look the character up
// again for each use instead of keeping the pointer.
CClientBaseChara* CharaInfoLive(int32_t objectId) {
    CCharaMngForCli* m = CharaInfoManager();
    if (m == nullptr || objectId == -1) return nullptr;
    auto* chara = dynamic_cast<CClientBaseChara*>(m->FindChara(objectId));
    return chara != nullptr && chara->IsLive() ? chara : nullptr;
}

CCharacter* CharaInfoOwnPlayer() { return CCharaMngForCli::GetMyPlayer(); }

// The result is -1 without an own player, the same value that a plate without an object carries.
// Comparisons must therefore rule out -1, or two absent objects would count as equal.
int32_t CharaInfoOwnObjectId() {
    const CCharacter* me = CharaInfoOwnPlayer();
    return me != nullptr ? me->GetObjectIdSigned() : -1;
}

int32_t CharaInfoOwnCharaId() {
    const auto* me = dynamic_cast<const CPlayer*>(CharaInfoOwnPlayer());
    return me != nullptr ? me->GetCharaId() : -1;
}

// The pet's owner is the own player.
bool CharaInfoOwnedByMe(const CClientBaseChara& chara) {
    const auto* pet = dynamic_cast<const CPet*>(&chara);
    // Without the test for -1, a pet whose owner id is -1 would pass as one's own while no own
    // player exists.
    return pet != nullptr && CharaInfoOwnObjectId() != -1 && pet->GetOwnerId() == CharaInfoOwnObjectId();
}

// The member's index in the party list, -1 when it is not listed.
int32_t CharaInfoPartyIndex(int32_t charaId) {
    // The index is more than a yes or no: it picks the name colour, marks the leader at 0 and
    // chooses the slot of the saved plate position.
    int32_t i = 0;
    for (const MemberEntry& e : CPartyMng::GetInstance().Entries()) {
        if (e.charaId == charaId) return i;
        ++i;
    }
    return -1;
}

const MemberEntry* CharaInfoPartyMember(int32_t charaId) {
    return charaId == -1 ? nullptr : CPartyMng::GetInstance().FindMember(charaId);
}

StateWords CharaInfoWordsOf(const CClientBaseChara& chara) {
    StateWords words{};
    for (int32_t w = 0; w < 11; ++w) words[static_cast<size_t>(w)] = chara.GetStatusWord(w);
    return words;
}

void CharaInfoImage(int32_t sprite, ImageRecord* out) {
    *out = ImageRecord{};
    // The record is emptied first, so nothing of an earlier picture remains if the lookup fills
    // nothing in. Draw relies on an empty texture to skip the mark for uncollected monsters.
    vanta::LookupUiSpriteImage(sprite, out);
}

int32_t CharaInfoImageWidth(const ImageRecord& image) { return image.source.Width(); }
int32_t CharaInfoImageHeight(const ImageRecord& image) { return image.source.Height(); }

// The top-left corners of the created plates (desktop coordinates).
std::vector<platform::Point> CharaInfoTakenCorners() {
    // A plate that is about to be moved is still in this list, so its own present corner counts as
    // taken too.
    std::vector<platform::Point> taken;
    for (const CCharaInfoWnd& w : GetCharaInfoWndSet().windows) {
        if (!w.IsCreated()) continue;
        Rect r;
        w.GetRect(&r);
        taken.push_back(platform::Point{r.left, r.top});
    }
    return taken;
}

bool CharaInfoAtMouse() { return GetClientSettings().block.ChrInfoOpPos != 0; }
bool CharaInfoPartyPlatesOff() { return (GetClientSettings().block.SettingsFlags & kSettingsPartyMemberInfoWnd) != 0; }

platform::Point CharaInfoBasePoint() {
    const LayoutBox base = GetLayoutBox(CharaInfoLayoutId(), u"BASEPOINT");
    return platform::Point{base.px, base.py};
}

platform::Point CharaInfoMousePoint() {
    platform::Point p{};
    GetMousePos(&p);
    return p;
}

CMyPlayerChara* CharaInfoMe() {
    CCharaMngForCli* m = CharaInfoManager();
    return m != nullptr ? m->GetMyPlayerChara() : nullptr;
}

// The kind of the item worn in the pet place (18); -1 without one.
int32_t CharaInfoPetPlaceKind() {
    // Both a missing item and an item without its master record give -1, which matches none of the
    // partner kinds.
    const ItemRecord* item = CItemManager::Instance().GetEquipSlot(18);
    return item != nullptr && item->Master != nullptr ? ItemKindOf(item->Master) : -1;
}

// The own partner is out with the kind of partner item in the pet place.
bool CharaInfoPartnerOutWith(int32_t placeKind) {
    return GetCurrentPartner().Active() && CharaInfoPetPlaceKind() == placeKind;
}

// The gauges of the own pet from the own player's pet values (HP, maximum).
std::array<int32_t, 3> CharaInfoPetGauges(const CMyPlayerChara& me) {
    const std::array<uint32_t, 2>& v = me.GetPetItemValues();
    // Pets fill just the first row; the other two percentages stay 0.
    return {CharaInfoPercent(v[0], v[1]), 0, 0};
}

// The gauges of the own partner from the partner record's vitals (after a
// leading value: maximum HP, MP, SP, then HP, MP, SP).
std::array<int32_t, 3> CharaInfoPartnerGauges() {
    const std::array<int32_t, 7>& v = GetCurrentPartner().links;
    // With a maximum HP of 200 in v[1] and 150 HP in v[4], the first row gets 75.
    return {CharaInfoPercent(v[4], v[1]), CharaInfoPercent(v[5], v[2]), CharaInfoPercent(v[6], v[3])};
}

// Whether a monster's guide entry is still to be collected: a guide number
// n of 1 or more whose bit n - 1 is clear, in a listed kind other than 2.
bool CharaInfoNotCollected(const MonsterMasterRecord* row) {
    if (row == nullptr || row->guideNumber < 1 || row->guideListing == 2) return false;
    // Guide number 33 becomes bit 32, which is bit 0 of word 1. A number past the end of the
    // stored words counts as not to be marked, and the range test also keeps the index inside the
    // vector.
    const auto bit = static_cast<size_t>(row->guideNumber - 1);
    const MonsterGuideBits& bits = GetMonsterGuideBits();
    if (bit / 32 >= bits.words.size()) return false;
    return (bits.words[bit / 32] >> (bit % 32) & 1u) == 0;
}

}  // namespace

// Built on the first call and shared by all the functions below. The window objects live as long
// as the program, so a closed plate is only a slot that is not created, and its old fields remain
// until something resets them.
CharaInfoWndSet& GetCharaInfoWndSet() {
    static CharaInfoWndSet set;
    return set;
}

// ---- the plate ----

CCharaInfoWnd::~CCharaInfoWnd() = default;

// Runs for each opening of a slot, not once per object, so it loads the pictures, creates the
// children and also puts back the state that the last plate left. It sets the ids and the tracked
// values to -1, which is why openers fill them in after Create.
int32_t CCharaInfoWnd::OnCreate() {
    const int32_t result = CCtrlDialog::OnCreate();
    plateHeight = kCharaInfoWndHeight;
    // Taken from the real width, since a party plate can be opened wider than 144 with its saved
    // size.
    iconsPerRow = CharaInfoIconsPerRow(Width());
    // Row r uses fill sprite 494 + r and well sprite 500 + r, so the third row takes 496 and 502.
    for (int32_t r = 0; r < 3; ++r) {
        CharaInfoImage(494 + r, &fillImages[static_cast<size_t>(r)]);
        CharaInfoImage(500 + r, &wellImages[static_cast<size_t>(r)]);
    }
    // Indexed by hpClass: class 0, the lowest health, takes 494 and class 3, the highest, takes
    // 499. The last one breaks the run of numbers, so it can't be computed like the row fills.
    constexpr int32_t kClassSprites[4] = {494, 495, 496, 499};
    for (int32_t c = 0; c < 4; ++c) CharaInfoImage(kClassSprites[c], &classImages[static_cast<size_t>(c)]);
    CharaInfoImage(506, &frameImage);
    CharaInfoImage(kCharaInfoNotCollectedSprite, &notCollectedImage);
    leaderMark.Create(kCharaInfoPassThrough, Rect{5, 3, 19, 15}, this, kCharaInfoLeaderId);
    // This box stays hidden. It holds the same states as the visible boxes, and Update reads its
    // entry count to decide whether there are pages to turn.
    stateList.Create(kCharaInfoPassThrough, Rect{108, 19, 132, 43}, this, kCharaInfoListId);
    stateList.ShowWindow(0);
    // The name row is as high as a line of its font (14 pixels at the least),
    // so that the line is never cut away.
    CdxTexFont* nameFont = vanta::GetTexFont(1);
    Rect nameRect = kCharaInfoNameRect;
    if (nameFont != nullptr) nameRect.bottom = std::max(nameRect.bottom, nameRect.top + nameFont->Size());
    nameText.Create(vanta::kStyleVisible, u"", nameRect, this, kCharaInfoNameId);
    if (nameFont != nullptr) nameText.SetFont(nameFont);
    nameText.SetMargins(0, 0);
    nameText.textFormat = 8;
    nameText.mode = 3;
    nameText.textColour = GetTextColor(0);
    // A name too long for the plate ends in the text table's ellipsis.
    vanta::SetStaticEllipsis(LookupTextF("%s", "FONT_3POINT_LEADER"));
    // A plate of a slot used before starts its row afresh: a restart the
    // last plate of the slot had pending is not this one's.
    iconPage = 0;
    pageReset = false;
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    vanta::CToolTip* tip = desktop != nullptr ? desktop->ToolTip() : nullptr;
    // All thirty boxes are created at once, whatever the width, so a resize only has to show or
    // hide them. Box 0 covers x 111 to 135, inside a plate of 144; box 29 covers 807 to 831,
    // inside the maximum of 842.
    for (int32_t i = 0; i < kCharaInfoIcons; ++i) {
        const Rect r{111 + kCharaInfoIconStep * i, 19, 135 + kCharaInfoIconStep * i, 43};
        CStateListBox& icon = stateIcons[static_cast<size_t>(i)];
        icon.Create(kCharaInfoPassThrough, r, this, kCharaInfoFirstIconId + i);
        icon.ShowWindow(0);
        icon.EnableWindow(0);
        // The tool's key is the box index plus 1000, which GetToolTip subtracts again. The tool is
        // added for hidden boxes too, so that method has to check whether the box is showing.
        if (tip != nullptr) tip->AddTool(this, nullptr, &r, 1000 + i);
    }
    // A null content stands for the label, whose text comes from the text table just below; the
    // value starts empty, and UpdatePartnerHealTime uses that emptiness to know that nothing has
    // been written yet.
    const struct {
        vanta::CStatic* text;
        Rect rect;
        const char16_t* content;
    } healStatics[2] = {{&healTimeLabel, Rect{2, 46, 50, 58}, nullptr}, {&healTimeValue, Rect{56, 46, 80, 58}, u""}};
    const std::u16string healTag = LookupTextF("%s", "GAME_PARTNER_HEALTIME_TAG");
    for (const auto& h : healStatics) {
        h.text->Create(vanta::kStyleVisible, h.content != nullptr ? h.content : healTag.c_str(), h.rect, this,
                       kCharaInfoHealTimeId);
        if (CdxTexFont* font = vanta::GetTexFont(1)) h.text->SetFont(font);
        h.text->textFormat = 0;
        h.text->ShowWindow(0);
    }
    healTimeShown = false;
    lastHealKey = -1;
    partner = PartnerInfo{};
    trackedDataId = -1;
    trackedKind = -1;
    trackedHpPercent = -1;
    objectId = -1;
    ShowIcons();
    return result;
}

// Sets the blocked mark only for an id that is already in the map, and OpenTrackedCharaInfoWnd is
// what puts ids there. That function then refuses to reopen a plate the player closed, until
// SetChara or SetTableChara lifts the mark or the map is cleared. The object id must still be
// intact at this point.
void CCharaInfoWnd::OnClose() {
    CharaInfoWndSet& set = GetCharaInfoWndSet();
    if (auto it = set.blocked.find(objectId); it != set.blocked.end()) it->second = true;
    charaId = -1;
    viewKind = CharaInfoKind::kClosed;
    CCtrlDialog::OnClose();
}

// Switches the plate between 48 and 66 pixels in height and shows or hides the two heal-time
// texts. Calling it with the same value again leaves the size alone but, when on, takes a fresh
// copy of the partner's record.
void CCharaInfoWnd::SetHealTimeRow(bool on) {
    healTimeShown = on;
    // The countdown runs on this copy, so a new heal time reaches the plate only through another
    // call with true.
    if (on) partner.CopyFrom(GetCurrentPartner().info);
    const int32_t height = on ? kCharaInfoHealTimeHeight : kCharaInfoWndHeight;
    if (height != plateHeight) {
        // Stored before the resize because OnSizing answers with plateHeight as the one height
        // allowed.
        plateHeight = height;
        if (IsCreated()) SetWindowPos(0, 0, 0, Width(), plateHeight, vanta::kSizeOnly);
    }
    // Forgetting the key makes the next time that is shown count as a change, so its text gets
    // written.
    if (!on) lastHealKey = -1;
    healTimeLabel.ShowWindow(on ? 1 : 0);
    healTimeValue.ShowWindow(on ? 1 : 0);
}

// Called from each Draw. It works out the remaining time every time but touches the texts only
// when the result differs from what was last written.
void CCharaInfoWnd::UpdatePartnerHealTime() {
    if (!healTimeShown) {
        healTimeLabel.ShowWindow(0);
        healTimeValue.ShowWindow(0);
        return;
    }
    const CharaInfoHealTime view =
        CharaInfoPartnerHealTime(partner.TimerBValue(), partner.TimerBStart(), platform::TimeGetTime());
    if (view.none) {
        // The dashes are written when a time was on show before, or when the field is still empty
        // after creation. In the other case the text is left as it is, which spares a table lookup
        // and a text change per frame.
        if (lastHealKey != -1 || healTimeValue.DisplayText().empty()) {
            healTimeValue.SetText(
                FillTextArguments(LookupTextF("%s", "GAME_PARTNER_HEALTIME"), {TextArgument::Text(u"--")}, 31).c_str());
            healTimeValue.textColour = GetTextColor(20);
            lastHealKey = -1;
        }
        return;
    }
    // Comparing the key instead of the text avoids building the string on each draw.
    if (view.key == lastHealKey) return;
    healTimeLabel.textColour = GetTextColor(82);
    healTimeValue.textColour = GetTextColor(82);
    lastHealKey = view.key;
    const std::string digits = std::to_string(view.minutes);
    // Widening character by character is correct here because a number's decimal text holds only
    // ASCII characters.
    const std::u16string minutes(digits.begin(), digits.end());
    healTimeValue.SetText(
        FillTextArguments(LookupTextF("%s", "GAME_PARTNER_HEALTIME"), {TextArgument::Text(minutes.c_str())}, 31).c_str());
}

// A dragged width of 100 becomes 144 and one of 900 becomes 842. The height can't be dragged, as
// it depends only on the heal-time row. Either pointer may be null.
void CCharaInfoWnd::OnSizing(int32_t* width, int32_t* height) {
    if (width != nullptr) *width = std::clamp(*width, kCharaInfoWndWidth, kCharaInfoWndMaxWidth);
    if (height != nullptr) *height = plateHeight;
}

void CCharaInfoWnd::OnSize(int32_t type, int32_t width, int32_t height) {
    // A size message can come before OnCreate has made the name text, hence the test. The name
    // keeps 30 pixels free, so a plate of 842 gives it 812.
    if (nameText.IsCreated()) nameText.SetWindowPos(0, 0, 0, width - 30, nameText.Height(), vanta::kSizeOnly);
    const int32_t perRow = CharaInfoIconsPerRow(width);
    // Paging restarts only if the number of pictures per row changes. The page number counts in
    // units of a row, so an old page would point at other states under a new row length. Smaller
    // width changes leave the running page alone.
    if (perRow != iconsPerRow) {
        iconsPerRow = perRow;
        lastPageTick = platform::TimeGetTime();
        pageReset = true;
        iconPage = 0;
        ShowIcons();
    }
    CCtrlDialog::OnSize(type, width, height);
}

// Sets which boxes are visible and enabled, but not which state each one shows; that is
// RefreshIcons' task. With 5 states and 3 pictures a row, boxes 0 to 2 are on and the rest are
// off.
void CCharaInfoWnd::ShowIcons() {
    // Box 0 can speak for the whole row because SetStatesOfRow gives each box the same states.
    const int32_t shown = std::min(stateIcons[0].EntryCount(), iconsPerRow);
    for (int32_t i = 0; i < kCharaInfoIcons; ++i) {
        CStateListBox& icon = stateIcons[static_cast<size_t>(i)];
        if (!icon.IsCreated()) continue;
        icon.ShowWindow(i < shown ? 1 : 0);
        icon.EnableWindow(i < shown ? 1 : 0);
    }
}

// Tells each box of the row which state to show for the current page. It must run after any change
// of the states, the page or the row length, since the boxes don't learn of these by themselves.
void CCharaInfoWnd::RefreshIcons() {
    const int32_t count = stateIcons[0].EntryCount();
    for (int32_t i = 0; i < kCharaInfoIcons; ++i) {
        CStateListBox& icon = stateIcons[static_cast<size_t>(i)];
        if (!icon.IsCreated()) continue;
        if (i < count && i < iconsPerRow) {
            icon.ShowWindow(1);
            // Each box holds the full state list and picks its own entry from its place in the
            // row, the page and the row length.
            icon.ShowPageEntry(i, iconPage, iconsPerRow);
        } else {
            icon.ShowWindow(0);
        }
    }
}

// The row starts again on its first page (the state priorities changed).
void CCharaInfoWnd::RestartIconPages() {
    // With the reset pending, the next turn in Update stays on the first page instead of going to
    // the second, and the page's time is counted from there.
    lastPageTick = platform::TimeGetTime();
    pageReset = true;
    iconPage = 0;
    ShowIcons();
    RefreshIcons();
}

// Reads the pending reset but does not clear it; Update does that after the call. With no states
// the page is left unchanged.
void CCharaInfoWnd::NextIconPage() {
    const int32_t count = stateIcons[0].EntryCount();
    if (count < 1) return;
    iconPage = CharaInfoNextIconPage(count, iconsPerRow, iconPage, pageReset);
    RefreshIcons();
}

int32_t CCharaInfoWnd::Update() {
    const uint32_t now = platform::TimeGetTime();
    // The unsigned difference stays right when the millisecond clock wraps: from 0xFFFFFFF0 to
    // 0x10 it gives 32. A pending reset doesn't wait for the interval, but it does wait until the
    // plate is visible and has at least two states.
    if (IsVisible() && stateList.EntryCount() > 1 &&
        (now - lastPageTick > CharaInfoPageInterval(iconsPerRow) || pageReset)) {
        NextIconPage();
        lastPageTick = now;
        pageReset = false;
    }
    // The partner-protect stage hides the interface; the plates come back
    // unless the player hid it or a posting screenshot is being taken.
    if (!IsVisible() && ScreenshotMode == 0 && !IsPostScreenshotRunning() && CPartnerProtectMng::IsInStage()) {
        ShowWindow(1);
    }
    return CCtrlDialog::Update();
}

// Keys 1000 to 1029 are the picture boxes and everything else goes to the base class. A return of
// 0 means no tip, which covers a hidden box, a box without a state, a missing request and a state
// without text.
int32_t CCharaInfoWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key < 1000 || key >= 1000 + kCharaInfoIcons) return CCtrlDialog::GetToolTip(key, request, extra);
    const CStateListBox& icon = stateIcons[static_cast<size_t>(key - 1000)];
    const StateEntry* shown = icon.IsVisible() ? icon.Current() : nullptr;
    auto* r = static_cast<vanta::ToolTipRequest*>(request);
    if (shown == nullptr || r == nullptr) return 0;
    // The request receives a bare pointer, so the string must outlive this call. It stays valid
    // until the next state tip on the same thread overwrites it.
    thread_local std::u16string text;
    text = GetCharaStateText(shown->word, shown->bit);
    r->text = text.c_str();
    return text.empty() ? 0 : 1;
}

// Does nothing for someone outside the party list, so the colour set by SetChara stays. The first
// entry of the list counts as the leader.
void CCharaInfoWnd::ApplyMemberLook(const MemberEntry& member) {
    const int32_t index = CharaInfoPartyIndex(member.charaId);
    if (index < 0) return;
    nameText.textColour = GetTextColor(index);
    if (index == 0) leaderMark.SetImage(kCharaInfoLeaderSprite);
}

// Assigns a character to a created plate and can be called again on one in use, so it first takes
// back the leader mark, kind and name colour. The own player is handled first, then a character
// without a member entry, then a party member. It may destroy the plate at the end, so callers
// must test IsCreated before using it further.
void CCharaInfoWnd::SetChara(int32_t newObjectId, const MemberEntry* member) {
    if (!IsCreated()) return;
    // Both fields are cleared, or a plate that showed the leader would keep the mark for the next
    // character.
    leaderMark.imageId = -1;
    leaderMark.image = vanta::ImageQuad{};
    viewKind = CharaInfoKind::kOther;
    nameText.textColour = GetTextColor(0);
    healTimeShown = false;
    const CCharacter* me = CharaInfoOwnPlayer();
    if (me != nullptr && me->GetObjectIdSigned() == newObjectId && newObjectId != -1) {
        viewKind = CharaInfoKind::kOwnPlayer;
        if (member != nullptr) {
            viewKind = CharaInfoKind::kPartyMember;
            ApplyMemberLook(*member);
        }
        SetHealTimeRow(CharaInfoPartnerOutWith(kCharaInfoRidePartnerKind));
        // The character id is set even when the player is in no party, so that later calls which
        // search by member still find this plate.
        charaId = CharaInfoOwnCharaId();
        objectId = me->GetObjectIdSigned();
        nameText.SetText(me->GetName().c_str());
        UpdateContent(member);
        return;
    }
    objectId = newObjectId;
    CharaInfoWndSet& set = GetCharaInfoWndSet();
    // Giving the object a plate again lifts the mark its last closing may have left, and tracking
    // can then update it.
    if (auto it = set.blocked.find(newObjectId); it != set.blocked.end()) it->second = false;
    if (member == nullptr) {
        charaId = -1;
        // If the character isn't live, the name stays as it was and the kind remains kOther; the
        // gauges then come from the later branches of UpdateContent.
        if (CClientBaseChara* chara = CharaInfoLive(newObjectId)) {
            nameText.SetText(chara->GetName().c_str());
            const bool mine = CharaInfoOwnedByMe(*chara);
            viewKind = CharaInfoKindOfFlags(GetObjectKindFlags(newObjectId), mine,
                                            mine && GetCurrentPartner().Active());
            // The own partner's plate needs a partner item worn; it then
            // shows the heal time too.
            if (viewKind == CharaInfoKind::kOwnPartner) {
                if (CharaInfoPartnerOutWith(kCharaInfoPartnerKind)) {
                    SetHealTimeRow(true);
                } else {
                    viewKind = CharaInfoKind::kOtherPet;
                }
            }
        }
    } else {
        charaId = member->charaId;
        nameText.SetText(member->name.c_str());
        // A member who has left the list becomes a former member. UpdateContent returns early for
        // such an entry, so the plate keeps the last gauges and states it had.
        if (CharaInfoPartyMember(member->charaId) == nullptr) {
            viewKind = CharaInfoKind::kFormerMember;
        } else {
            viewKind = CharaInfoKind::kPartyMember;
            ApplyMemberLook(*member);
        }
    }
    UpdateContent(member);
    // A plate needs at least one id to be found and updated by. Party plates opened with the
    // object id -1 stay, as they have a character id.
    if (charaId == -1 && objectId == -1) Destroy();
}

// Fills a plate for a character that isn't live here, using table data alone. The name is looked
// up by trackedDataId and the gauge uses trackedHpPercent, so the caller must set both first. Kind
// 0 means a combat NPC and 1 a monster; other values leave kOther and the old name.
void CCharaInfoWnd::SetTableChara(int32_t newObjectId, int32_t kind) {
    leaderMark.imageId = -1;
    leaderMark.image = vanta::ImageQuad{};
    viewKind = CharaInfoKind::kOther;
    SetHealTimeRow(false);
    objectId = newObjectId;
    charaId = -1;
    CharaInfoWndSet& set = GetCharaInfoWndSet();
    if (auto it = set.blocked.find(newObjectId); it != set.blocked.end()) it->second = false;
    if (kind == 0) {
        viewKind = CharaInfoKind::kCombatNpc;
        if (const CombatNpcRecord* row = CCombatNPCContainer::Instance().Find(trackedDataId))
            nameText.SetText(row->name.c_str());
    } else if (kind == 1) {
        viewKind = CharaInfoKind::kMonster;
        if (const MonsterMasterRecord* row = CMonsterContainer::Instance().Find(trackedDataId))
            nameText.SetText(row->name.c_str());
    }
    // The tracked branch of UpdateContent sets only the gauge, so states from an earlier live
    // character would stay on show if they were not removed here.
    stateList.ClearEntries();
    for (CStateListBox& icon : stateIcons) icon.ClearEntries();
    UpdateContent(nullptr);
    if (objectId == -1 && charaId == -1) Destroy();
}

// The hidden list and the thirty boxes must get the same words. Update counts the entries of the
// former and the paging counts those of box 0, and the two would drift apart otherwise.
void CCharaInfoWnd::SetStatesOfRow(const StateWords& words) {
    stateList.SetStates(words);
    for (CStateListBox& icon : stateIcons) icon.SetStates(words);
}

// Refreshes gauges and states without changing the kind or the name. The first source that applies
// wins: the party entry, the own pet while live, the own pet by its worn item, any other live
// character, the tracked percentage, then empty gauges. The own pet has to come before the general
// case because its values are kept with the own player or the partner record.
void CCharaInfoWnd::UpdateContent(const MemberEntry* member) {
    // Reset on each refresh, so that a class from a stage map can't survive into a case that sets
    // none.
    hpClass = -1;
    if (member != nullptr) {
        // The entry passed in serves only to name the member; the values are read from the list,
        // so an outdated copy does no harm.
        const MemberEntry* listed = CharaInfoPartyMember(member->charaId);
        if (listed == nullptr) return;
        sameMap = listed->mapId == GetCurrentMapId();
        const CCharacter* own = CharaInfoOwnPlayer();
        // The second test is needed for plates opened from the party list. They carry the object
        // id -1 and would not be recognised as the own player's by the first.
        if ((own != nullptr && own->GetObjectIdSigned() == objectId) || (charaId != -1 && charaId == CharaInfoOwnCharaId())) {
            const bool on = CharaInfoPartnerOutWith(kCharaInfoRidePartnerKind);
            // Acts only on a change here, so the copy of the partner's timer is not taken anew
            // with each member update.
            if (on != healTimeShown) SetHealTimeRow(on);
        }
        gauge = {CharaInfoPercent(listed->hp, listed->hpMax), CharaInfoPercent(listed->gauge1, listed->gauge1Max),
                 CharaInfoPercent(listed->gauge2, listed->gauge2Max)};
        SetStatesOfRow(listed->statusWords);
        RefreshIcons();
        return;
    }
    CClientBaseChara* chara = CharaInfoLive(objectId);
    CMyPlayerChara* me = CharaInfoMe();
    const bool ownPet = me != nullptr && objectId != -1 && me->GetPetId() == objectId;
    if (chara != nullptr && ownPet) {
        const uint32_t flags = GetObjectKindFlags(objectId);
        // Bits 0x30 select the pet values and bit 0x40000 the partner record; an own pet with
        // neither gets empty gauges.
        gauge = (flags & 0x30) != 0 ? CharaInfoPetGauges(*me)
                : (flags & 0x40000) != 0 ? CharaInfoPartnerGauges()
                                         : std::array<int32_t, 3>{0, 0, 0};
        stateList.ShowWindow(0);
        SetStatesOfRow(CharaInfoWordsOf(*chara));
    } else if (ownPet) {
        const int32_t placeKind = CharaInfoPetPlaceKind();
        // The pet isn't live, so the worn item decides instead. The partner kinds both fail the
        // mask: 85 & 0x5D is 0x55 and 88 & 0x5D is 0x58, so they go on to the partner's gauges.
        // Without an item the kind is -1, which the first test sorts out.
        if (placeKind >= 0 && (placeKind & 0x5D) == 0) {
            gauge = CharaInfoPetGauges(*me);
        } else {
            gauge = GetCurrentPartner().Active() ? CharaInfoPartnerGauges() : std::array<int32_t, 3>{0, 0, 0};
        }
    } else if (chara != nullptr && CharaInfoOwnPlayer() != nullptr) {
        if (chara == CharaInfoOwnPlayer()) SetHealTimeRow(CharaInfoPartnerOutWith(kCharaInfoRidePartnerKind));
        CharaStatusInfo& status = chara->GetStatusInfo();
        gauge = {CharaInfoPercent(chara->GetHitPoints(), chara->GetMaxHitPoints()),
                 CharaInfoPercent(status.words[4], status.words[5]), CharaInfoPercent(status.words[6], status.words[7])};
        if (GetMapKind(GetCurrentMapId()) == kCharaInfoStageMapKind && dynamic_cast<CCombatNPC*>(chara) != nullptr) {
            const int64_t max = chara->GetMaxHitPoints();
            const float ratio = max > 0 ? static_cast<float>(chara->GetHitPoints()) / static_cast<float>(max) : 0.0f;
            // The limits are exclusive: 60 of 100 HP gives class 2, exactly 75 also gives 2, and
            // exactly 25 gives 0. A maximum of 0 leads to a ratio of 0 and class 0 instead of a
            // division by zero.
            hpClass = ratio > 0.75f ? 3 : ratio > 0.5f ? 2 : ratio > 0.25f ? 1 : 0;
        }
        stateList.ShowWindow(0);
        SetStatesOfRow(CharaInfoWordsOf(*chara));
    } else if (trackedDataId != -1) {
        // The percentage arrives as a signed byte and can be -1 for unknown, which is drawn as an
        // empty gauge.
        gauge = {std::min<int32_t>(100, std::max<int32_t>(0, trackedHpPercent)), 0, 0};
    } else {
        gauge = {0, 0, 0};
    }
    RefreshIcons();
}

// Draws each row in three layers, from back to front: well, fill and frame. Rows lie 8 pixels
// apart, so with y = 0 their tops are at 20, 28 and 36, which fits the plate's height of 48.
void CCharaInfoWnd::DrawGauges(int32_t x, int32_t y) {
    const int32_t rows = CharaInfoGaugeRows(viewKind);
    if (rows == 0) return;
    const CClientBaseChara* chara = CharaInfoLive(objectId);
    const bool hpHidden = chara != nullptr && (chara->GetStatusWord(5) & kCharaInfoHpHidden) != 0;
    // A party member on another map is drawn with 0x80 in the tint's top byte instead of 0xFF,
    // which sets the values apart as those of someone not present.
    const uint32_t tint = viewKind == CharaInfoKind::kPartyMember && !sameMap ? 0x80FFFFFFu : 0xFFFFFFFFu;
    // Both tests are needed: the map can change while hpClass still holds the value of the last
    // refresh.
    const bool classFill = GetMapKind(GetCurrentMapId()) == kCharaInfoStageMapKind && hpClass >= 0;
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t top = y + 20 + 8 * r;
        const ImageRecord& well = wellImages[static_cast<size_t>(r)];
        vanta::DrawImageStretched(well, x + 6, top, x + 6 + CharaInfoImageWidth(well), top + CharaInfoImageHeight(well),
                                  0.9f, tint);
        if (!(r == 0 && hpHidden)) {
            const ImageRecord& fill = r == 0 && classFill ? classImages[static_cast<size_t>(std::min(hpClass, 3))]
                                                          : fillImages[static_cast<size_t>(r)];
            // One percent is one pixel, so a gauge of 75 runs from x + 7 to x + 82. The
            // percentages must therefore stay within 0 to 100, or the fill would leave the frame.
            vanta::DrawImageStretched(fill, x + 7, top + 1, x + 7 + gauge[static_cast<size_t>(r)], top + 5, 0.9f, tint);
        }
        vanta::DrawImageStretched(frameImage, x + 6, top, x + 6 + CharaInfoImageWidth(frameImage),
                                  top + CharaInfoImageHeight(frameImage), 0.9f, tint);
    }
}

void CCharaInfoWnd::Draw() {
    CCtrlDialog::Draw();
    const Rect abs = GetAbsRect();
    DrawGauges(abs.left, abs.top);
    if (notCollectedImage.texture && ShowsNotCollectedMark()) {
        vanta::DrawImageStretched(notCollectedImage, abs.left + 8, abs.top + 30, abs.left + 20, abs.top + 42, 1.0f,
                                  0xFFFFFFFF);
    }
    // There is no timer of its own for the heal time; the text follows the clock because it is
    // checked with each draw.
    UpdatePartnerHealTime();
}

bool CCharaInfoWnd::ShowsNotCollectedMark() const {
    if (viewKind != CharaInfoKind::kMonster) return false;
    const auto* monster = dynamic_cast<const CMonster*>(CharaInfoLive(objectId));
    // A live monster supplies its own table row. A tracked one is found by its data id, so its
    // mark can show before the monster itself is present.
    return CharaInfoNotCollected(monster != nullptr ? monster->GetRow() : CMonsterContainer::Instance().Find(trackedDataId));
}

// A left press on the plate acts as a click on the character itself, and the base class still gets
// the message afterwards. The return value is 1 for all messages.
int32_t CCharaInfoWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDOWN) {
        int32_t id = objectId;
        // Plates opened from the party list have no object id, so the player is searched by
        // character id at the moment of the click. If they aren't around, the id stays -1 and
        // nothing is clicked.
        if (id == -1 && charaId != -1 && CharaInfoManager() != nullptr) {
            const CPlayer* player = CharaInfoManager()->FindPlayerByCharaId(charaId);
            id = player != nullptr ? player->GetObjectIdSigned() : -1;
        }
        // The click goes through only if the target lookup returns this same character and not
        // another or none.
        if (id > 0 && FindActionTarget(id) == id) ClickCharacter(id);
    }
    CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
    return 1;
}

// ---- the boss gauge ----

CCharaInfoWndEx& CCharaInfoWndEx::Instance() {
    static CCharaInfoWndEx window;
    return window;
}

int32_t CCharaInfoWndEx::OnCreate() {
    const int32_t result = CCtrlDialog::OnCreate();
    GetLayoutRect(&backgroundRect, CharaInfoExLayoutId(), u"GAUGEBG");
    CharaInfoImage(4005, &background);
    // Segment i pairs the layout part with that digit and sprite 4006 + i, so "GAUGE3" goes with
    // 4009. The one-digit name works for the ten parts 0 to 9 and no further.
    for (int32_t i = 0; i < 10; ++i) {
        const std::u16string part = u"GAUGE" + std::u16string(1, static_cast<char16_t>(u'0' + i));
        GetLayoutRect(&segmentRects[static_cast<size_t>(i)], CharaInfoExLayoutId(), part.c_str());
        CharaInfoImage(4006 + i, &segments[static_cast<size_t>(i)]);
    }
    return result;
}

// Looks the boss up by id on each draw instead of holding a pointer, so a boss that has
// disappeared simply gives an unlit gauge. Kind 0 searches the combat NPCs, any other kind the
// monsters.
int32_t CCharaInfoWndEx::LitSegments() const {
    CCharaMngForCli* m = CharaInfoManager();
    if (m == nullptr) return 0;
    CClientBaseChara* chara = kind == 0 ? m->FindCombatNpc(objectId) : m->FindMonster(objectId);
    if (chara == nullptr) return 0;
    return CharaInfoExSegments(chara->GetHitPoints(), chara->GetMaxHitPoints());
}

void CCharaInfoWndEx::Draw() {
    CCtrlDialog::Draw();
    const Rect abs = GetAbsRect();
    // The width comes from the picture and the height from the layout rectangle, so a change to
    // the layout's right edge has no effect.
    vanta::DrawImageStretched(background, abs.left + backgroundRect.left, abs.top + backgroundRect.top,
                              abs.left + backgroundRect.left + CharaInfoImageWidth(background),
                              abs.top + backgroundRect.bottom, 1.0f, 0xFFFFFFFF);
    const int32_t lit = LitSegments();
    // The count must not exceed the ten segments loaded in OnCreate, as the arrays are indexed
    // without a further check.
    for (int32_t i = 0; i < lit; ++i) {
        const Rect& r = segmentRects[static_cast<size_t>(i)];
        vanta::DrawImageStretched(segments[static_cast<size_t>(i)], abs.left + r.left, abs.top + r.top,
                                  abs.left + r.right, abs.top + r.bottom, 1.0f, 0xFFFFFFFF);
    }
}

// Each point the base class finds inside the window is reported as caption, so the whole gauge
// behaves like a title bar. Points outside keep their answer.
int32_t CCharaInfoWndEx::HitTest(int32_t screenX, int32_t screenY) {
    return CCtrlDialog::HitTest(screenX, screenY) != vanta::kHitNowhere ? vanta::kHitCaption : vanta::kHitNowhere;
}

// The position is read before the base class closes the window. It is kept in the object for the
// next opening in this run and written to the settings for later runs.
void CCharaInfoWndEx::OnClose() {
    Rect r;
    GetRect(&r);
    exX = r.left;
    exY = r.top;
    WriteSettingInt(kCharaInfoExSection, "px", exX);
    WriteSettingInt(kCharaInfoExSection, "py", exY);
    CCtrlDialog::OnClose();
}

// ---- the entry points ----

bool OpenCharaInfoWnd(int32_t objectId, const MemberEntry* member) {
    // Opens a plate or brings an existing one up to date. True means the request is settled, even
    // when no plate results, as for characters with this flag; false means that all slots are in
    // use.
    CClientBaseChara* live = CharaInfoLive(objectId);
    if (const auto* table = dynamic_cast<const CTableChara*>(live); table != nullptr && table->TestDataFlag29()) return true;
    CharaInfoWndSet& set = GetCharaInfoWndSet();
    CCharaInfoWnd* freeSlot = nullptr;
    // The search goes on after the first free slot, since a plate for the same character may sit
    // in a later one and must not be doubled.
    for (CCharaInfoWnd& w : set.windows) {
        if (!w.IsCreated()) {
            if (freeSlot == nullptr) freeSlot = &w;
            continue;
        }
        // Plates without an object all carry -1, so that id must not count as a match. They are
        // found by character id instead.
        const bool match = (objectId != -1 && w.ObjectId() == objectId) || (member != nullptr && w.CharaId() == member->charaId);
        if (!match) continue;
        // The kind and percentage from tracking are dropped, but trackedDataId stays.
        // CloseCharaInfoWndsFor goes by it to treat the plate as a tracked one.
        w.trackedKind = -1;
        w.trackedHpPercent = -1;
        w.SetChara(objectId, member);
        // SetChara destroys a plate left without any id, and such a window must not be moved.
        if (!w.IsCreated()) return true;
        Rect r;
        w.GetRect(&r);
        const platform::Point base = CharaInfoBasePoint();
        platform::Point to{r.left, r.top};
        if (CharaInfoAtMouse()) {
            const platform::Point mouse = CharaInfoMousePoint();
            to = CharaInfoFreePosition(mouse.x, mouse.y, true, CharaInfoTakenCorners());
        } else {
            bool inColumn = false;
            // A plate still in the column keeps its place. With a base of (10, 100) that means
            // left 10 and a top of 100, 148 and so on up to 100 + 48 x 19 = 1012. One that was
            // dragged elsewhere goes back to a free place in the column.
            for (int32_t k = 0; k < kCharaInfoSlots && !inColumn; ++k)
                inColumn = r.left == base.x && r.top == base.y + kCharaInfoWndHeight * k;
            if (!inColumn) to = CharaInfoFreePosition(base.x, base.y, false, CharaInfoTakenCorners());
        }
        w.SetWindowPos(0, to.x, to.y, 0, 0, vanta::kMoveOnly);
        return true;
    }
    if (freeSlot == nullptr) return false;
    platform::Point at{};
    int32_t width = kCharaInfoWndWidth;
    // Positions are stored by place in the party list, for the first ten places only. Since that
    // order can change, the stored character id must also match before a position is used.
    const int32_t memberIndex = member != nullptr ? CharaInfoPartyIndex(member->charaId) : -1;
    const CharaInfoWndSet::SavedPartyPos* saved =
        memberIndex >= 0 && memberIndex < 10 ? &set.savedPartyInfoPos[static_cast<size_t>(memberIndex)] : nullptr;
    if (CharaInfoAtMouse()) {
        const platform::Point mouse = CharaInfoMousePoint();
        at = CharaInfoFreePosition(mouse.x, mouse.y, true, CharaInfoTakenCorners());
    } else if (saved != nullptr && saved->charaId == member->charaId && !CharaInfoPartyPlatesOff()) {
        at = platform::Point{saved->x, saved->y};
        width = std::max(saved->width, kCharaInfoWndWidth);
    } else {
        const platform::Point base = CharaInfoBasePoint();
        at = CharaInfoFreePosition(base.x, base.y, false, CharaInfoTakenCorners());
    }
    // The window that was active gets the activation back at the end, so that opening a plate
    // doesn't take the focus from it.
    vanta::CCtrlBase* previous = vanta::CCtrlBase::GetActiveWindow();
    freeSlot->captionHeight = 0;
    freeSlot->frameType = 1;  // the slim frame pieces
    freeSlot->Create(u"", kCharaInfoStyle, Rect{at.x, at.y, at.x + width, at.y + kCharaInfoWndHeight},
                     vanta::CCtrlBase::GetDesktop(), kCharaInfoWndId);
    // Cleared before SetChara, because UpdateContent would take a leftover data id as a reason to
    // show a tracked percentage.
    freeSlot->trackedDataId = -1;
    freeSlot->trackedKind = -1;
    freeSlot->trackedHpPercent = -1;
    freeSlot->SetChara(objectId, member);
    if (previous != nullptr && previous->IsCreated() && previous != freeSlot) previous->Activate();
    return true;
}

// Adds the party entry if the object is a player in the party, so the plate shows the member's
// look and gauges. Other objects go on without a member.
bool OpenCharaInfoWndForPlayer(int32_t objectId) {
    CCharaMngForCli* m = CharaInfoManager();
    const CPlayer* player = m != nullptr ? m->FindPlayer(objectId) : nullptr;
    const MemberEntry* member = player != nullptr ? CharaInfoPartyMember(player->GetCharaId()) : nullptr;
    return OpenCharaInfoWnd(objectId, member);
}

// Closes the plates as well as saving them: each one that belongs to the first ten party places is
// destroyed once its place is stored. Plates of others stay open.
void SavePartyInfoWndPositions() {
    CharaInfoWndSet& set = GetCharaInfoWndSet();
    for (CCharaInfoWnd& w : set.windows) {
        if (!w.IsCreated()) continue;
        const int32_t index = CharaInfoPartyIndex(w.CharaId());
        if (index < 0 || index >= 10) continue;
        Rect r;
        w.GetRect(&r);
        // Must come before Destroy, since closing resets the character id and the window's
        // rectangle is needed too.
        set.savedPartyInfoPos[static_cast<size_t>(index)] = CharaInfoWndSet::SavedPartyPos{w.CharaId(), r.left, r.top, r.Width()};
        w.Destroy();
    }
}

// Closes and reopens the plates of the party members on this map. The settings change and the
// focus suspension are undone only at the end, so an early return added in between would leave
// both in force.
void OpenPartyMemberInfoWnds() {
    vanta::SuspendAutoFocus();
    SavePartyInfoWndPositions();
    ClientSettings& settings = GetClientSettings();
    const int32_t keptPos = settings.block.ChrInfoOpPos;
    // Placement at the mouse would pile the plates up at the cursor and ignore the saved
    // positions, so it is switched off during the rebuild.
    settings.block.ChrInfoOpPos = 0;
    const int32_t mapId = GetCurrentMapId();
    // On a tile-grid map only the members in the field's own cell count.
    const bool gridMap = GetMapKind(mapId) == kCharaInfoGridMapKind;
    const int32_t area = CFieldMap::Instance().GetTilePosition();
    // The entries are copied first, so opening the plates does not depend on the party list
    // staying unchanged meanwhile.
    std::vector<MemberEntry> members;
    for (const MemberEntry& e : CPartyMng::GetInstance().Entries()) {
        if (members.size() >= static_cast<size_t>(kCharaInfoSlots)) break;
        if (e.mapId != mapId) continue;
        // The tile position packs two numbers: 1283 is cell x 5 (1283 / 256) and y 3 (1283 % 256).
        if (gridMap && (e.gridX != area / 256 || e.gridY != area % 256)) continue;
        members.push_back(e);
    }
    for (const MemberEntry& e : members)
        if (e.online != 0) OpenCharaInfoWnd(-1, &e);
    settings.block.ChrInfoOpPos = keptPos;
    vanta::ResumeAutoFocus();
}

// Shows a plate for a character known only by table id and health percentage. True means a table
// plate was made or rewritten. False covers a plate the player closed, no free slot, and a live
// character, whose open plate only stores the new values.
bool OpenTrackedCharaInfoWnd(int32_t objectId, int32_t dataId, int8_t kind, int8_t hpPercent) {
    CharaInfoWndSet& set = GetCharaInfoWndSet();
    if (objectId > 0) {
        auto it = set.blocked.find(objectId);
        if (it != set.blocked.end() && it->second) return false;
    }
    // An existing entry keeps its value. A new one is what allows OnClose to remember that the
    // player closed this plate.
    set.blocked.emplace(objectId, false);
    CCharaInfoWnd* freeSlot = nullptr;
    for (CCharaInfoWnd& w : set.windows) {
        if (!w.IsCreated()) {
            if (freeSlot == nullptr) freeSlot = &w;
            continue;
        }
        if (w.ObjectId() != objectId) continue;
        // A data id of -1 means that it wasn't sent, so the known one is kept.
        if (dataId != -1) w.trackedDataId = dataId;
        w.trackedKind = kind;
        w.trackedHpPercent = hpPercent;
        // A live character has better values of its own, and writing the table data over them
        // would lose its states and gauges.
        if (CharaInfoLive(objectId) != nullptr) return false;
        w.SetTableChara(objectId, kind);
        return true;
    }
    if (freeSlot == nullptr) return false;
    const platform::Point base = CharaInfoBasePoint();
    const platform::Point at = CharaInfoAtMouse()
                                   ? CharaInfoFreePosition(CharaInfoMousePoint().x, CharaInfoMousePoint().y, true,
                                                           CharaInfoTakenCorners())
                                   : CharaInfoFreePosition(base.x, base.y, false, CharaInfoTakenCorners());
    vanta::CCtrlBase* previous = vanta::CCtrlBase::GetActiveWindow();
    freeSlot->captionHeight = 0;
    freeSlot->frameType = 1;  // the slim frame pieces
    freeSlot->Create(u"", kCharaInfoStyle, Rect{at.x, at.y, at.x + kCharaInfoWndWidth, at.y + kCharaInfoWndHeight},
                     vanta::CCtrlBase::GetDesktop(), kCharaInfoWndId);
    // The order matters: Create resets the tracked values through OnCreate, and SetTableChara
    // needs them for the name and gauge.
    if (dataId != -1) freeSlot->trackedDataId = dataId;
    freeSlot->trackedHpPercent = hpPercent;
    freeSlot->trackedKind = kind;
    freeSlot->SetTableChara(objectId, kind);
    // Adventure mode hides the game windows; a plate opened meanwhile too.
    if (freeSlot->IsCreated() && CAdventureWnd::IsShown()) freeSlot->ShowWindow(0);
    if (previous != nullptr && previous->IsCreated() && previous != freeSlot) previous->Activate();
    return true;
}

// Assigns the character again on the first plate that matches either id, with SetChara and not
// just UpdateContent. A member's plate found by character id thereby takes over the object id
// given here.
void RefreshCharaInfoWndFor(int32_t objectId, const MemberEntry* member) {
    for (CCharaInfoWnd& w : GetCharaInfoWndSet().windows) {
        if (!w.IsCreated()) continue;
        if ((objectId != -1 && w.ObjectId() == objectId) || (member != nullptr && w.CharaId() == member->charaId)) {
            w.SetChara(objectId, member);
            return;
        }
    }
}

void UpdateCharaInfoWndsFor(const MemberEntry& member) {
    for (CCharaInfoWnd& w : GetCharaInfoWndSet().windows)
        if (w.IsCreated() && w.CharaId() == member.charaId) w.UpdateContent(&member);
}

// Passing no member makes UpdateContent read the object's own values. Kinds with bit 0x1000 but
// neither 0x30 nor 0x40000 are left out: flags 0x1000 return here, while 0x1010 goes on.
void UpdateCharaInfoWndsForChara(const CCharacter* chara) {
    if (chara == nullptr) return;
    const int32_t id = chara->GetObjectIdSigned();
    const uint32_t flags = GetObjectKindFlags(id);
    if ((flags & 0x1000) != 0 && (flags & 0x30) == 0 && (flags & 0x40000) == 0) return;
    for (CCharaInfoWnd& w : GetCharaInfoWndSet().windows)
        if (w.IsCreated() && w.ObjectId() == id) w.UpdateContent(nullptr);
}

void UpdateCharaInfoWndsForObject(int32_t objectId) {
    CCharaMngForCli* m = CharaInfoManager();
    UpdateCharaInfoWndsForChara(m != nullptr ? m->FindChara(objectId) : nullptr);
}

void RefreshAllCharaInfoWnds() {
    for (CCharaInfoWnd& w : GetCharaInfoWndSet().windows) {
        if (!w.IsCreated()) continue;
        // A former member isn't in the list any more, so the lookup gives null and the plate is
        // refreshed by its object id. The paging restarts afterwards because it counts the new
        // states.
        w.UpdateContent(CharaInfoPartyMember(w.CharaId()));
        w.RestartIconPages();
    }
}

// The pointer leads to a slot that can be closed and reused for someone else, so it shouldn't be
// kept. Asking for -1 would find the first plate without an object.
CCharaInfoWnd* FindCharaInfoWnd(int32_t objectId) {
    for (CCharaInfoWnd& w : GetCharaInfoWndSet().windows)
        if (w.IsCreated() && w.ObjectId() == objectId) return &w;
    return nullptr;
}

// Hidden plates count too, as the test is for created windows and not for visible ones.
int32_t CountOpenCharaInfoWnds() {
    const auto& windows = GetCharaInfoWndSet().windows;
    return static_cast<int32_t>(std::count_if(windows.begin(), windows.end(), [](const CCharaInfoWnd& w) { return w.IsCreated(); }));
}

// Without force, a plate asked for with a member entry closes only once that member is out of the
// party list.
void CloseCharaInfoWndsFor(int32_t objectId, const MemberEntry* member, bool force) {
    for (CCharaInfoWnd& w : GetCharaInfoWndSet().windows) {
        if (!w.IsCreated()) continue;
        const bool match = (objectId != -1 && w.ObjectId() == objectId) || (member != nullptr && w.CharaId() == member->charaId);
        if (!match) continue;
        if (!(force || member == nullptr || CharaInfoPartyMember(member->charaId) == nullptr)) continue;
        // A plate with a data id outlives the disappearance of its object, so tracking can go on
        // feeding it. It closes here only when the character is live with no HP left; force
        // doesn't change that.
        if (w.trackedDataId == -1) {
            w.Destroy();
            continue;
        }
        const CClientBaseChara* chara = CharaInfoLive(w.ObjectId());
        if (chara != nullptr && chara->GetHitPoints() <= 0) w.Destroy();
    }
}

void CloseCharaInfoWndsForMember(int32_t objectId, int32_t charaId) {
    // For someone still in the party the lookup succeeds and, without force, the plate stays open.
    // For others it gives null, and the plate is matched by object id alone.
    CloseCharaInfoWndsFor(objectId, CharaInfoPartyMember(charaId), false);
}

void CloseOwnPlayerInfoWnd() {
    for (CCharaInfoWnd& w : GetCharaInfoWndSet().windows) {
        // In a party the own plate has the kind kPartyMember and is therefore not closed here.
        if (w.IsCreated() && w.Kind() == CharaInfoKind::kOwnPlayer) {
            w.Destroy();
            return;
        }
    }
}

void CloseNonPartyCharaInfoWnds() {
    CharaInfoWndSet& set = GetCharaInfoWndSet();
    for (CCharaInfoWnd& w : set.windows) {
        if (w.IsCreated() && w.Kind() != CharaInfoKind::kPartyMember && w.Kind() != CharaInfoKind::kFormerMember)
            w.Destroy();
    }
    // Cleared after the plates are gone, so marks set while they close are dropped too and
    // tracking may open those characters again.
    set.blocked.clear();
}

void CloseCharaInfoWindows() {
    CharaInfoWndSet& set = GetCharaInfoWndSet();
    for (CCharaInfoWnd& w : set.windows)
        if (w.IsCreated()) w.Destroy();
    set.blocked.clear();
    CloseCharaInfoWndEx();
}

bool IsCharaInfoWnd(const vanta::CCtrlBase* control) {
    for (const CCharaInfoWnd& w : GetCharaInfoWndSet().windows)
        if (w.IsCreated() && control == &w) return true;
    return false;
}

void OpenCharaInfoWndEx(int32_t kind, int32_t objectId) {
    CCharaInfoWndEx& window = CCharaInfoWndEx::Instance();
    if (!window.IsCreated()) {
        // The settings are read on the first opening. Later ones use the position that OnClose
        // left in the object.
        if (window.exX == kCharaInfoExUnread) {
            window.exX = ReadSettingInt(kCharaInfoExSection, "px", kCharaInfoExDefault);
            window.exY = ReadSettingInt(kCharaInfoExSection, "py", kCharaInfoExDefault);
        }
        const LayoutBox base = GetLayoutBox(CharaInfoExLayoutId(), u"BASE");
        int32_t x = window.exX;
        int32_t y = window.exY;
        // One missing coordinate is enough to discard both. With a desktop of 1024 and a window of
        // 300, x becomes 362.
        if (x == kCharaInfoExDefault || y == kCharaInfoExDefault) {
            const vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
            x = ((desktop != nullptr ? desktop->Width() : 1024) - base.cx) / 2;
            y = 100;
        }
        window.Create(u"", kCharaInfoExStyle, Rect{x, y, x + base.cx, y + base.cy}, vanta::CCtrlBase::GetDesktop(),
                      kCharaInfoWndExId);
    }
    // Set on a window that is already open as well, so the gauge changes to another boss in place
    // and the next draw picks it up.
    window.kind = kind;
    window.objectId = objectId;
}

void CloseCharaInfoWndEx() {
    if (CCharaInfoWndEx::Instance().IsCreated()) CCharaInfoWndEx::Instance().Destroy();
}

// A closed window only gets the marker that makes the next opening centre it, while an open one
// moves at once. The settings file isn't written here; that happens in OnClose.
void ResetCharaInfoWndExPos() {
    CCharaInfoWndEx& window = CCharaInfoWndEx::Instance();
    if (!window.IsCreated()) {
        window.exX = kCharaInfoExDefault;
        window.exY = kCharaInfoExDefault;
        return;
    }
    const vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    const int32_t x = ((desktop != nullptr ? desktop->Width() : 1024) - window.Width()) / 2;
    window.SetWindowPos(0, x, 100, 0, 0, vanta::kMoveOnly);
    window.exX = x;
    window.exY = 100;
}

// The same windows are registered under three names because the parts close on different
// occasions, each with its own order value. None of the entries blocks the player's actions.
void RegisterCharaInfoWnds() {
    GameWindowEntry entry;
    entry.name = "CharaInfoWnd";
    entry.close = CloseCharaInfoWindows;
    entry.isOpen = [] { return CountOpenCharaInfoWnds() > 0 || CCharaInfoWndEx::Instance().IsCreated(); };
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 100;
    RegisterGameWindow(std::move(entry));
    // The boss gauge closes with the map; the plates of others as the field is left.
    GameWindowEntry boss;
    boss.name = "CharaInfoWndEx";
    boss.close = CloseCharaInfoWndEx;
    boss.isOpen = [] { return CCharaInfoWndEx::Instance().IsCreated(); };
    boss.blocksActions = [] { return false; };
    boss.mapChangeCloseOrder = window_order::kMapChangeAfterFieldWindows + 1000;
    RegisterGameWindow(std::move(boss));
    GameWindowEntry nonParty;
    nonParty.name = "CharaInfoWndNonParty";
    nonParty.close = CloseNonPartyCharaInfoWnds;
    // This counts party plates too, so the entry can report open when its close function has
    // nothing to close.
    nonParty.isOpen = [] { return CountOpenCharaInfoWnds() > 0; };
    nonParty.blocksActions = [] { return false; };
    nonParty.fieldCloseOrder = 100;
    RegisterGameWindow(std::move(nonParty));
    RegisterWindowAction("RefreshAllCharaInfoWnds", RefreshAllCharaInfoWnds);
    RegisterWindowAction("CloseCharaInfoWindows", CloseCharaInfoWindows);
    RegisterWindowAction("CloseNonPartyCharaInfoWnds", CloseNonPartyCharaInfoWnds);
    RegisterWindowAction("OpenPartyMemberInfoWnds", OpenPartyMemberInfoWnds);
    RegisterWindowAction("ResetCharaInfoWndPosition", ResetCharaInfoWndExPos);
    // The field's middle button and the right-click menu's information entry.
    GetMenuCommandHooks().openCharaInfo = [](int32_t id) { return OpenCharaInfoWndForPlayer(id); };
    MemberWindowHooks& members = GetMemberWindowHooks();
    members.updateInfoWindows = [](const MemberEntry& e) { UpdateCharaInfoWndsFor(e); };
    // Not forced, so the plate closes only if the member is already off the party list when the
    // hook is called.
    members.closeInfoWindows = [](const MemberEntry& e) { CloseCharaInfoWndsFor(-1, &e, false); };
    members.rebuildPartyMemberWindows = OpenPartyMemberInfoWnds;
    members.partyMemberWindowsOff = CharaInfoPartyPlatesOff;
    CharaInfoUpdateHook() = UpdateCharaInfoWndsForObject;
    CharaInfoRefreshHook() = RefreshCharaInfoWndFor;
    SoulItemChangeHook() = [](int32_t objectId, int32_t charaId) {
        OpenBattleStatusWnd();
        // A party member's plate is refreshed through the list entry, since it may have no object
        // id to be found by. For others the object id is used.
        if (const MemberEntry* member = CPartyMng::GetInstance().FindMember(charaId)) UpdateCharaInfoWndsFor(*member);
        else UpdateCharaInfoWndsForObject(objectId);
    };
    CharaInfoCloseHook() = [](int32_t objectId, int32_t charaId) {
        // A character id marks a player, whose plate stays open while they are in the party even
        // though the object is gone. Without one, the object id alone decides.
        if (charaId >= 0) CloseCharaInfoWndsForMember(objectId, charaId);
        else CloseCharaInfoWndsFor(objectId, nullptr, false);
    };
}
