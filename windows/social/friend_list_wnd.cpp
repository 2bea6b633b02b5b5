/*
 * Runs the friend window: one static window object whose seven tabs share the same rows, sort
 * buttons and scroll bar. SelectTab sets the current tab, RefreshList stores the ids on view in
 * the rows, and SetupTab looks those ids up again and writes the cells with the friend_wnd
 * functions. A right click builds a popup menu whose answer comes back through OnMessage to
 * OnAnswer and RunRowCommand, often by way of a confirm box that leads to OnAnswer a second time.
 * Place, height, last tab and the values awaiting a box live in globals.
 */
#include "windows/social/friend_list_wnd.h"

#include <algorithm>
#include <utility>

#include "chara/own_bond_list.h"
#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "chara/my_player_entry.h"
#include "chara/my_player_route_hooks.h"
#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "field/map_services.h"
#include "data/partner_tables.h"
#include "game/friend_list.h"
#include "game/member_lists.h"
#include "game/member_manager.h"
#include "game/partner_protect.h"
#include "game/partner_protect_rooms.h"
#include "game/slash_commands.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "protocol/lobby_social.h"
#include "services/ingame_utils.h"
#include "services/util/name_tables.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/menu_texts.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/social/friend_menus.h"
#include "windows/social/mail_windows.h"
#include "windows/social/member_register_wnd.h"
#include "windows/social/party_boxes.h"
#include "windows/social/ring_info_wnd.h"
#include "windows/social/ring_permit_wnd.h"
#include "windows/social/social_window_util.h"
#include "windows/social/whisper_windows.h"

namespace {

using namespace friend_wnd;

constexpr WindowParamId kFriendLayout = 42;
constexpr char kFriendSection[] = "FriendWin";
constexpr int32_t kNegativeHeightFallback = 310;
constexpr uint32_t kFriendStyle =
    vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon | vanta::kStyleSizable | vanta::kStyleIcon9;
// The caption's mail button: icon type 9, its three pictures from UI image 205.
constexpr int32_t kMailIconType = 9;
constexpr int32_t kMailIconImage = 205;
constexpr int32_t kFriendFont = 1;
constexpr int32_t kSortParts = 1419;
constexpr int32_t kBondSortParts = 1431;
constexpr int32_t kRoomHeaderId = 16;
constexpr int32_t kRoomDifficultyImages = 3520;
constexpr int32_t kRoomDifficultyLast = 9;
constexpr int32_t kColumnIcons[kColumns] = {735, 737, 741, 742, 739, 738};
constexpr int32_t kTabImages = 1356;
constexpr int32_t kCommentChars = 64;
constexpr uint32_t kCommentColour = 0xFFFFFB60;
constexpr uint32_t kAnimateStepMs = 10;
constexpr int32_t kAnimateStepPx = 30;
constexpr uint32_t kFrameColour = 0xFFA08060;
constexpr int32_t kMapNameWidth = 135;  // a map name in a cell is cut to this
constexpr int32_t kBondReleaseAnswer = 8417;
constexpr int32_t kBlockDeleteAnswer = 8405;
constexpr int32_t kRouteTraceAnswer = 12007;
constexpr int32_t kPPLeaveAnswer = 8443;
constexpr int32_t kPPBreakAnswer = 8444;
constexpr int32_t kPPKickAnswer = 8445;
constexpr int32_t kPPBlockAnswer = 8446;
constexpr int32_t kCaptionHeight = 20;

// Kept while the window is closed: its place, height and the tab read once.
struct FriendPlace {
    // Remembers the position; ShowFriendWnd reads it with the layout's place as default, and
    // ResetFriendWndPlace forgets it.
    WindowPlacement place{kFriendSection};
    // kUnread means the settings were not read yet; ShowFriendWnd then reads the height and, if
    // asked for the last tab, the tab as well.
    int32_t cy = WindowPlacement::kUnread;
};
FriendPlace g_friendPlace;
// Written by SelectTab, and what kLastShownTab stands for when the window opens.
int32_t g_friendLastTab = 0;
// Values waiting for a box's answer.
int32_t g_pendingBlockDelete = -1;
// The character id to trace once the box is answered; values of 0 and below are ignored by
// OnAnswer.
int32_t g_pendingRouteTrace = -1;
// Holds the member's `head` value, not the row or the character id. It is -1 when the member was
// not found, and OnAnswer then sends nothing.
int32_t g_pendingKickSlot = -1;

// A static inside the function is built on first use, so the opener can be set or asked for before
// the window was ever created.
std::function<void(const MemberEntry&)>& PartyMemberWindowOpener() {
    static std::function<void(const MemberEntry&)> opener;
    return opener;
}

// The block list takes the name kept for it (the refused kick's member).
void SendPendingBlockName() {
    const std::u16string& name = CBlockListMng::GetPendingName();
    // An empty name means none is pending, and nothing is sent.
    if (!name.empty()) SendBlockListRegister(name.c_str());
}

// Hears the refused kick's block-list offer, which may be answered while the
// friend window is closed.
class KickBlockOfferOwner : public vanta::CCtrl {
public:
    // Only the lower 32 bits of wParam are compared with the answer code. Other messages are
    // swallowed, since the return value is 1 in any case.
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t, int64_t*) override {
        if (message == platform::WM_COMMAND && static_cast<int32_t>(wParam) == kPPBlockAnswer) SendPendingBlockName();
        return 1;
    }
};

// Static, so it outlives the friend window and the box's answer still finds a receiver after that
// window was destroyed.
KickBlockOfferOwner& KickOfferOwner() {
    static KickBlockOfferOwner owner;
    return owner;
}

// The same object serves each opening. Its members keep their values after a close, which is why
// OnCreate sets the comment layout and the current tab again.
CFriendlistWnd& FriendWindow() {
    static CFriendlistWnd window;
    return window;
}

// The key goes in as an argument of "%s", so a percent sign in it is not read as a format.
std::u16string Key(const char* key) { return LookupTextF("%s", key); }

LayoutBox Box(const char16_t* part) { return GetLayoutBox(kFriendLayout, part); }
// Layout boxes hold a position and a size, rectangles two corners: px 10 with cx 50 gives a right
// edge of 60.
vanta::Rect BoxRect(const LayoutBox& b) { return vanta::Rect{b.px, b.py, b.px + b.cx, b.py + b.cy}; }

// The fallback is returned whenever the lookup fails, whatever it left in `v`.
int32_t ParamInt(const char16_t* path, int32_t fallback) {
    int32_t v = fallback;
    return GetWindowParamInt(&v, kFriendLayout, path) ? v : fallback;
}

// Mind the order: normal, pressed, hover, focus, disabled. Hover comes third here, unlike the
// usual normal, hover, pressed.
void SetButtonImages(vanta::CButton& b, int32_t normal, int32_t pressed, int32_t hover, int32_t focus, int32_t disabled) {
    b.SetImages(normal, pressed, hover);
    b.SetFocusAndDisabledImages(focus, disabled);
}

// The own bond role, the own player's bond value: 1 leads a bond, 2 or more
// bonded to a leader, 0 none.
int32_t OwnBondRole() {
    const CMyPlayerChara* me = OwnPlayerChara();
    // Without an own player the role is 0, which callers treat as no bond.
    return me != nullptr ? me->GetBondValue() : 0;
}

// Taken from the entry values and not from the character object, so it can be asked while
// OwnPlayerChara is null.
int32_t OwnCharaId() { return static_cast<int32_t>(GetMyPlayerEntryValues().characterId); }

// A tab not named here gets the friend list, and that includes the bond tab. Code that needs bond
// members must read GetOwnBondList instead, as RefreshList and SetupTab do by branching off before
// they come here.
CMemberMng& ListByTab(int32_t tab) {
    switch (tab) {
        case kRing: return CRingMng::GetInstance();
        case kParty: return CPartyMng::GetInstance();
        case kBlock: return CBlockListMng::GetInstance();
        case kAbyss: return CAbyssTeamMng::GetInstance();
        case kPartnerProtect: return CPPMemberMng::GetInstance();
        default: return CFriendlistMng::GetInstance();
    }
}

// A map name as a cell shows it: cut to the column's width in the window's
// font (the tooltip holds it whole).
std::u16string FitMapName(const std::u16string& name) {
    CdxTexFont* font = vanta::GetTexFont(kFriendFont);
    if (font == nullptr || name.empty()) return name;
    // One place more than the name, for the terminator.
    std::u16string fitted(name.size() + 1, u'\0');
    // One line's height: a taller box would take the wrapped rest as well.
    const int32_t count = font->CopyFittingText(fitted.data(), static_cast<int32_t>(fitted.size()), kMapNameWidth,
                                                std::max(font->Size(), 1), name.c_str());
    // Drops the unused rest of the buffer; a negative count is treated as nothing copied.
    fitted.resize(static_cast<size_t>(std::max(count, 0)));
    return fitted;
}

// Lookups for the cells. Map names come cut to the column's width, so CellToolTip builds its own
// services to show them whole.
RowServices WorldRowServices() {
    RowServices s;
    s.jobName = [](int32_t job) {
        const char16_t* name = GetJobName(job);
        // A job without a name gives a null pointer, which must not reach the string's
        // constructor.
        return std::u16string(name ? name : u"");
    };
    s.mapName = [](int32_t map) { return FitMapName(GetMapNameById(map)); };
    s.friendState = [](int32_t state) { return GetFriendStateText(state); };
    return s;
}

// The own player as the friends tab's header row shows it.
MemberEntry OwnEntry() {
    MemberEntry e;
    e.charaId = OwnCharaId();
    const CMyPlayerChara* own = OwnPlayerChara();
    // Without a character object the name stays empty; the other fields come from the player info
    // and the friend list.
    if (own) e.name = own->GetName();
    const CharaBaseInfo& base = GetOwnPlayerInfo().base;
    e.jobId = base.jobId;
    e.level = base.level;
    // Only the slot of the current job's tier is filled. That is enough, because LevelText finds
    // its slot through the same jobId.
    e.tierLevels[static_cast<size_t>(GetJobTier(base.jobId))] = base.jobLevel;
    e.mapId = GetCurrentMapId();
    e.online = CFriendlistMng::GetInstance().ownState;
    e.comment = CFriendlistMng::GetInstance().ownComment;
    return e;
}

// The own entry of a list, refreshed from the own character (friends and
// party tabs).
void RefreshOwnEntry(MemberEntry& e) {
    const CharaBaseInfo& base = GetOwnPlayerInfo().base;
    e.mapId = GetCurrentMapId();
    e.jobId = base.jobId;
    e.level = base.level;
    e.tierLevels[static_cast<size_t>(GetJobTier(base.jobId))] = base.jobLevel;
}

// The answer comes back through answerRelay as a command with source kBoxAnswerId, so it reaches
// OnAnswer without naming a row. The box is not modal by default: whatever the answer needs must
// be stored before the call, as the g_pending values are.
void AskBox(CFriendlistWnd& w, const std::u16string& text, int32_t answer, bool modal = false) {
    ShowMsgBox(Key("GAME_CONFIRM").c_str(), text.c_str(), modal, kMsgBoxOkCancel, 0, 0, 0, &w.answerRelay, answer);
}

std::u16string WithName(const char* key, const std::u16string& name) {
    return FillTextArguments(Key(key), {TextArgument::Text(name.c_str())});
}

}  // namespace

// ---- creation and layout ----

int32_t CFriendlistWnd::OnCreate() {
    // Paired with ResumeAutoFocus further down. A return added between the two would leave
    // automatic focus suspended.
    vanta::SuspendAutoFocus();
    // The limits come from the window's layout data, with fallbacks. They are read first because
    // cx_ sizes the tab control and commentMin_ gives the starting width.
    cyMax_ = ParamInt(u"BASE/CODE[@KEY='cy_max']", 450);
    cyMin_ = ParamInt(u"BASE/CODE[@KEY='cy_min']", 150);
    cx_ = ParamInt(u"BASE/CODE[@KEY='cx']", 554);
    commentMin_ = ParamInt(u"COMMENTBTN/CODE[@KEY='cx_min']", 90);
    commentMax_ = ParamInt(u"COMMENTBTN/CODE[@KEY='cx_max']", 420);
    // The window object is reused, so a comment column left open at the last close has to be put
    // back to the job layout here.
    commentLayout_ = 0;
    commentWidth_ = commentMin_;
    CdxTexFont* font = vanta::GetTexFont(kFriendFont);

    const LayoutBox tabBox = Box(u"TABCTRL");
    tabs.Create(vanta::kStyleVisible, vanta::Rect{tabBox.px, tabBox.py, tabBox.px + cx_ - 1, Height()}, this, kTabsId);
    tabs.SetTabCount(kTabCount);
    tabs.tabWidth = 50;
    tabs.tabHeight = 19;
    // Three pictures in a row belong to one tab: tab 2 uses 1356 + 6 = 1362 as normal, 1363 as
    // selected and 1364 as disabled. Which tabs can be chosen is settled here and changed later
    // through EnableTab.
    for (int32_t t = 0; t < kTabCount; ++t) {
        vanta::CTabCtrl::Tab tab;
        vanta::LookupUiSpriteImage(kTabImages + 3 * t, &tab.normal);
        vanta::LookupUiSpriteImage(kTabImages + 3 * t + 1, &tab.selected);
        vanta::LookupUiSpriteImage(kTabImages + 3 * t + 2, &tab.disabled);
        tabs.SetTabImages(t, tab);
        tabs.EnableTab(t, IsFriendTabAvailable(t));
    }
    const LayoutBox bar = Box(u"SCBAR");
    scrollBar.Create(vanta::kStyleVisible, vanta::Rect{bar.px, bar.py, bar.px + 16, Height() - 24}, this, kScrollBarId);
    scrollBar.SetImages(97);
    scrollBar.page = 12;
    scrollBar.SetRange(0, 0);
    scrollBar.SetPos(0);
    for (int32_t c = 0; c < kColumns; ++c) {
        CSortButton& b = sortButtons[static_cast<size_t>(c)];
        // The rectangle is provisional; PlaceColumns sets the real one. The id carries the column,
        // and OnCommand gets it back by subtracting kFirstSortId.
        b.Create(vanta::kStyleVisible, vanta::Rect{0, 63, 10, 81}, this, kFirstSortId + c);
        b.SetFont(font);
        b.textColour = 0xFFFFFFFF;
        b.SetParts(kSortParts, kColumnIcons[c]);
    }
    // All kRows rows and the header are created once. Resizing and tab changes only move, fill or
    // hide their cells.
    const auto makeRow = [&](Row& row) {
        for (vanta::CStatic& cell : row.cells) {
            cell.Create(vanta::kStyleVisible, u"", vanta::Rect{0, 0, 10, 16}, this, 36);
            cell.SetFont(font);
            cell.textColour = kNormalColour;
            // The cells let the mouse through, since OnMouse finds the row itself with RowAtPoint.
            cell.SetPassThrough(1);
        }
    };
    makeRow(header);
    for (Row& row : rows) makeRow(row);

    const auto button = [&](vanta::CButton& b, const char16_t* part, int32_t id) {
        b.Create(vanta::kStyleVisible, BoxRect(Box(part)), this, id);
    };
    button(changeLayoutButton, u"CHGLAYOUT", kChangeLayoutId);
    SetButtonImages(changeLayoutButton, 645, 645, 645, 645, 645);
    button(ringInfoButton, u"RINGINFOBTN", kRingInfoId);
    SetButtonImages(ringInfoButton, 1377, 1380, 1378, 1379, 1377);
    button(registerButton, u"REGISTERBTN", kRegisterId);
    SetButtonImages(registerButton, 1381, 1384, 1382, 1383, 1381);
    // Shares kRegisterId with registerButton; OnCommand decides by the current tab what to open.
    // Only one of the two is shown at a time.
    button(blockRegisterButton, u"BLKREGISTERBTN", kRegisterId);
    SetButtonImages(blockRegisterButton, 1397, 1400, 1398, 1399, 1397);
    vanta::Rect tagBox = BoxRect(Box(u"FCASTLESTATETAG"));
    tagBox.Offset(-4, -4);
    castleTag.Create(vanta::kStyleVisible, Key("GAME_FRIEND_RING_FCSTATE_TAG").c_str(), tagBox, this, 900);
    castleTag.SetFont(font);
    castleTag.textColour = 0xFFC0C0C0;
    castleState.Create(vanta::kStyleVisible, Key("GAME_FRIEND_RING_FCSTATE_0").c_str(), BoxRect(Box(u"FCASTLESTATE")),
                       this, 900);
    castleState.SetFont(font);
    castleState.textColour = kNormalColour;
    button(castleInfoButton, u"FCASTLEINFOBTN", kCastleInfoId);
    SetButtonImages(castleInfoButton, 1446, 1449, 1447, 1448, 1450);
    firstGetterCheck.Create(vanta::kStyleVisible, BoxRect(Box(u"FIRSTGETTERTYPECHKBOX")), this, kFirstGetterId);
    // A toggle, whose new state OnCommand reads with GetCheck. UpdateFirstGetter sets it from the
    // party's rule.
    firstGetterCheck.buttonType = vanta::kButtonToggle;
    SetButtonImages(firstGetterCheck, 971, 972, 971, 973, 971);
    firstGetterLamp.Create(vanta::kStyleVisible, BoxRect(Box(u"FIRSTGETTERTYPELAMP")), this, 5);
    firstGetterLabel.Create(vanta::kStyleVisible, Key("GAME_PARTY_FIRSTGETTERTYPE").c_str(),
                            BoxRect(Box(u"FIRSTGETTERTYPESTC")), this, 16);
    firstGetterLabel.SetFont(font);
    firstGetterLabel.textColour = kNormalColour;
    commentEdit.Create(vanta::kStyleVisible | vanta::kStyleTabStop, vanta::kInputAny, BoxRect(Box(u"COMMENTEDIT")), this,
                       kCommentEditId);
    commentEdit.SetLimitText(kCommentChars);
    commentEdit.SetFont(font);
    commentEdit.textColour = kCommentColour;
    // Closed to input until AnimateCommentColumn has fully opened the comment column.
    commentEdit.EnableWindow(0);
    for (auto [label, part] : {std::pair{&roomName, u"STC_ROOMNAME"}, std::pair{&roomInfo, u"STC_ROOMINFO"},
                               std::pair{&roomMembers, u"STC_MEMBERNUM"}}) {
        label->Create(vanta::kStyleVisible, u"", BoxRect(Box(part)), this, kRoomHeaderId);
        label->SetFont(font);
        label->textColour = kNormalColour;
    }
    roomKey.Create(vanta::kStyleVisible, BoxRect(Box(u"PICT_ROOMKEY")), this, kRoomHeaderId);
    roomKey.SetImage(social::kRoomKeyImage);
    roomDifficulty.Create(vanta::kStyleVisible, BoxRect(Box(u"PICT_DIF")), this, kRoomHeaderId);
    // Has no size and is not visible. It exists to receive box answers and hand them on under the
    // id kBoxAnswerId.
    answerRelay.Create(0, vanta::kKindPicture, u"", 0, vanta::Rect{0, 0, 0, 0}, this, kBoxAnswerId);
    // The caption icon keeps its place but takes the mail type, by which OnButtonIcon tells it
    // from the others. A negative index means the style gave no such icon.
    if (const int32_t mail = GetButtonIconIndex(vanta::kStyleIcon9); mail >= 0) {
        BtnIcon(mail)->Set(kMailIconType, BtnIcon(mail)->rect, kMailIconImage);
    }
    vanta::ResumeAutoFocus();

    // The selection and currentTab_ must agree before ResetTab runs, because RefreshList and
    // SetupTab ignore a tab that is not the current one.
    tabs.SetCurSel(0);
    currentTab_ = 0;
    UpdateFirstGetter();
    ResetTab();
    UpdateLayout();
    return CCtrlDialog::OnCreate();
}

// The width is fixed and the height kept between the layout's limits: with the fallbacks, 500
// becomes 450 and 100 becomes 150. Either pointer may be null.
void CFriendlistWnd::OnSizing(int32_t* width, int32_t* height) {
    if (width) *width = cx_;
    if (height) *height = std::clamp(*height, cyMin_, cyMax_);
}

void CFriendlistWnd::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrlDialog::OnSize(type, width, height);
    // A size change can arrive before the child controls exist, and UpdateLayout would move them,
    // so both conditions are needed.
    if (IsCreated() && tabs.IsCreated()) UpdateLayout();
}

// Works out, without moving anything, where a tab's six columns lie and which are shown. Only the
// left edge and the width come from the layout data; the buttons' top and bottom are fixed at 63
// and 81.
CFriendlistWnd::Columns CFriendlistWnd::LayoutColumns(int32_t tab) const {
    Columns cols;
    const char16_t* const kDef[kColumns] = {u"BUTTON_0_DEF", u"BUTTON_1_DEF", u"BUTTON_2_DEF",
                                            u"BUTTON_3_DEF", u"BUTTON_4_DEF", u"BUTTON_5_DEF"};
    const char16_t* const kRingParts[kColumns] = {u"BUTTON_0_RING", u"BUTTON_1_RING", u"BUTTON_2_RING",
                                             u"BUTTON_3_RING", u"BUTTON_4_RING", u"BUTTON_5_RING"};
    const char16_t* const kPP[kColumns] = {u"BUTTON_0_PP", u"BUTTON_1_PP", u"BUTTON_2_PP",
                                           u"BUTTON_3_PP", u"BUTTON_4_PP", u"BUTTON_5_PP"};
    const char16_t* const kBondParts[kColumns] = {u"SORTBTN_BOND_ROLE",  u"SORTBTN_BOND_NAME",
                                                  u"SORTBTN_BOND_NOWPOS", u"SORTBTN_BOND_STATE",
                                                  u"SORTBTN_BOND_NOWPOINT", u"SORTBTN_BOND_TOTALPOINT"};
    const char16_t* const* names = tab == kRing             ? kRingParts
                                   : tab == kPartnerProtect ? kPP
                                   : tab == kBond           ? kBondParts
                                                            : kDef;
    for (int32_t c = 0; c < kColumns; ++c) {
        const LayoutBox b = Box(names[c]);
        cols.boxes[static_cast<size_t>(c)] = vanta::Rect{b.px, 63, b.px + b.cx, 81};
    }
    switch (tab) {
        case kFriends:
            // The job layout has five columns. In the other layouts, the two moving ones included,
            // only the name and the comment column remain.
            for (int32_t c = 0; c < kColumns; ++c) cols.shown[static_cast<size_t>(c)] = commentLayout_ == 0 ? c < 5 : c < 2;
            if (commentLayout_ != 0) {
                vanta::Rect& col1 = cols.boxes[1];
                // The second column follows the animated width, so calling PlaceColumns again
                // after a width change is what makes the column move.
                col1.right = col1.left + commentWidth_;
            }
            break;
        case kParty:
        case kAbyss:
            for (int32_t c = 0; c < 5; ++c) cols.shown[static_cast<size_t>(c)] = true;
            break;
        case kRing:
        case kPartnerProtect:
            cols.shown.fill(true);
            // Leaves room for the master mark, which is drawn 20 px left of the name cell. A box
            // starting at 10 becomes 30, the cell starts at 32 and the mark at 12.
            if (tab == kPartnerProtect) cols.boxes[0].left += 20;
            break;
        case kBlock: cols.shown[0] = true; break;
        case kBond: cols.shown.fill(true); break;
        default: break;
    }
    return cols;
}

// Moves the sort buttons and, under them, the cells of the header and of all rows. It must run
// before the rows are filled, since ShowRow hides a cell whose sort button is hidden.
void CFriendlistWnd::PlaceColumns(int32_t tab) {
    const Columns cols = LayoutColumns(tab);
    // These two tabs have an extra first line for the own player or the team leader, which pushes
    // the member rows down by one pitch.
    const bool headerFirst = tab == kFriends || tab == kAbyss;
    const int32_t pitch = tab == kRing   ? kRingRowPitch
                          : tab == kBond ? ParamInt(u"STR_BOND_ROW/CODE[@KEY='addY']", kRowPitch)
                                         : kRowPitch;
    for (int32_t c = 0; c < kColumns; ++c) {
        const vanta::Rect& box = cols.boxes[static_cast<size_t>(c)];
        CSortButton& b = sortButtons[static_cast<size_t>(c)];
        social::MoveCtrl(b, box);
        b.ShowWindow(cols.shown[static_cast<size_t>(c)] ? 1 : 0);
        // A cell starts 2 px right of its button's left edge. Outside the ring tab it also ends 2
        // px further right and so keeps the button's full width.
        const int32_t wide = tab == kRing ? 0 : 2;
        const int32_t headerTop = box.bottom + 4;
        social::MoveCtrl(header.cells[static_cast<size_t>(c)],
                         vanta::Rect{box.left + 2, headerTop, box.right + wide, headerTop + pitch});
        // The buttons end at 81, so the first line is at 85. With a header, row r starts at 85 +
        // pitch + r * pitch, without one at 85 + r * pitch.
        const int32_t firstTop = headerFirst ? headerTop + pitch : headerTop;
        for (int32_t r = 0; r < kRows; ++r) {
            const int32_t top = firstTop + r * pitch;
            social::MoveCtrl(rows[static_cast<size_t>(r)].cells[static_cast<size_t>(c)],
                             vanta::Rect{box.left + 2, top, box.right + wide, top + pitch});
        }
    }
    // Comes last because the tooltip regions are copies of the cells' rectangles at this moment.
    RegisterCellTips(tab);
}

void CFriendlistWnd::RegisterCellTips(int32_t tab) {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    vanta::CToolTip* tips = desktop != nullptr ? desktop->ToolTip() : nullptr;
    // Without a desktop or its tooltip there is nowhere to register, and the layout goes on
    // without tips.
    if (tips == nullptr) return;
    // The bond grid's position is its third column.
    const size_t mapColumn = tab == kBond ? 2 : 3;
    // The regions belong to the tab control under them, in its coordinates.
    const auto add = [&](const vanta::CStatic& cell, int32_t key) {
        vanta::Rect r = cell.rect;
        r.Offset(-tabs.rect.left, -tabs.rect.top);
        tips->AddTool(&tabs, nullptr, &r, key);
    };
    // The header's map cell is column 3 on both tabs that have a header, so it does not need
    // mapColumn.
    add(header.cells[0], kHeaderNameTipKey);
    add(header.cells[3], kHeaderMapTipKey);
    for (int32_t r = 0; r < kRows; ++r) {
        const Row& row = rows[static_cast<size_t>(r)];
        add(row.cells[0], kRowNameTipKey + r);
        add(row.cells[mapColumn], kRowMapTipKey + r);
    }
}

int32_t CFriendTabCtrl::GetToolTip(int32_t key, void* request, int32_t extra) {
    // The tooltip regions are registered on the tab control, so it is the one asked for the text.
    // It passes the question on to the window, which knows the rows.
    return parent != nullptr ? parent->GetToolTip(key, request, extra) : 0;
}

// Finds the text behind a tooltip key. The key only names a cell, and the member is looked up when
// the tip is asked for, so the regions need no change when the list scrolls. An empty result means
// no tip.
std::u16string CFriendlistWnd::CellToolTip(int32_t key) const {
    const RowServices services{nullptr, [](int32_t map) { return GetMapNameById(map); },
                               [](int32_t state) { return GetFriendStateText(state); }, nullptr, nullptr};
    if (key == kHeaderNameTipKey || key == kHeaderMapTipKey) {
        // An id of -1 means the tab has no header line at the moment.
        if (header.id == -1 || !header.cells[0].IsVisible()) return u"";
        const MemberEntry own = currentTab_ == kAbyss ? CAbyssTeamMng::GetInstance().team : OwnEntry();
        if (currentTab_ != kFriends && currentTab_ != kAbyss) return u"";
        if (key == kHeaderNameTipKey) return NameToolTip(currentTab_, own, 0);
        return MapToolTip(currentTab_, own, 0, services);
    }
    const bool name = key >= kRowNameTipKey && key < kRowNameTipKey + kRows;
    // A key outside the name range is taken as a map key; the test below turns away a row number
    // that is out of range or not on view.
    const int32_t r = name ? key - kRowNameTipKey : key - kRowMapTipKey;
    if (r < 0 || r >= kRows || r >= visibleRows_) return u"";
    const Row& row = rows[static_cast<size_t>(r)];
    if (currentTab_ == kBond) {
        const OwnBondList& bond = GetOwnBondList();
        const size_t i = static_cast<size_t>(r + scrollBar.position);
        if (OwnBondRole() <= 0 || i >= bond.entries.size() || bond.entries[i].charaId == 0) return u"";
        const BondEntry& e = bond.entries[i];
        MemberEntry member;
        member.name = e.name;
        // valueA is the bond member's map id, which FillBondRows reads in the same way.
        member.mapId = static_cast<int32_t>(e.valueA);
        // The map text is asked for as if on the party tab, because MapToolTip gives nothing for
        // kBond although the bond grid has a position column.
        return name ? NameToolTip(kBond, member, 0) : MapToolTip(kParty, member, 0, services);
    }
    // A member who left the list since the row was filled is not found, and the row then has no
    // tip.
    const MemberEntry* e = row.id != -1 ? ListByTab(currentTab_).FindMember(row.id) : nullptr;
    if (e == nullptr || !row.cells[0].IsVisible()) return u"";
    return name ? NameToolTip(currentTab_, *e, commentLayout_) : MapToolTip(currentTab_, *e, commentLayout_, services);
}

int32_t CFriendlistWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    // The map keys start below the name keys, so one range from the first map key to the last name
    // key covers the rows. Any other key goes to the dialog.
    const bool cell = key == kHeaderNameTipKey || key == kHeaderMapTipKey ||
                      (key >= kRowMapTipKey && key < kRowNameTipKey + kRows);
    if (!cell || request == nullptr) return CCtrlDialog::GetToolTip(key, request, extra);
    // Always an answer: an empty text shows no box and lets the next region speak.
    tipText_ = CellToolTip(key);
    static_cast<vanta::ToolTipRequest*>(request)->text = tipText_.c_str();
    return 1;
}

// Fits the shown tab to the window's height. The row count comes first, as the scroll page and
// RefreshList both depend on it: 310 px on the friends tab give 12 rows and a page of 12.
void CFriendlistWnd::UpdateLayout() {
    // The client area: the window less its caption.
    visibleRows_ = VisibleRows(currentTab_, Height(), Height() - kCaptionHeight);
    const int32_t fromBottom = ParamInt(u"SCBAR/CODE[@KEY='frombottom']", 24);
    const LayoutBox bar = Box(u"SCBAR");
    // The bar follows the window's lower edge but stays at least 16 px high.
    social::MoveCtrl(scrollBar, vanta::Rect{bar.px, bar.py, bar.px + 16, std::max(bar.py + 16, Height() - fromBottom)});
    scrollBar.page = std::max(visibleRows_, 1);
    // A larger page can leave the old position past the end, so it is corrected before RefreshList
    // reads it.
    scrollBar.ClampPos();
    scrollBar.UpdateThumb();
    RefreshList(currentTab_);
}

// The one way to change the tab. currentTab_ has to be set before the three calls below, which all
// work on it. An index outside 0 to 6 is ignored, so kLastShownTab must be resolved by the caller.
void CFriendlistWnd::SelectTab(int32_t tab) {
    if (tab < 0 || tab >= kTabCount) return;
    tabs.SetCurSel(tab);
    currentTab_ = tab;
    g_friendLastTab = tab;
    ApplyTab();
    ResetTab();
    UpdateLayout();
}

void CFriendlistWnd::ApplyTab() {
    changeLayoutButton.ShowWindow(currentTab_ == kFriends ? 1 : 0);
    static constexpr const char* kBondCaptions[kColumns] = {
        "GAME_BOND_FRIENDLIST_BTN_ROLE",  "GAME_BOND_FRIENDLIST_BTN_NAME",     "GAME_BOND_FRIENDLIST_BTN_NOWPOS",
        "GAME_BOND_FRIENDLIST_BTN_STATE", "GAME_BOND_FRIENDLIST_BTN_NOWPOINT", "GAME_BOND_FRIENDLIST_BTN_TOTALPOINT"};
    for (int32_t c = 0; c < kColumns; ++c) {
        CSortButton& b = sortButtons[static_cast<size_t>(c)];
        const bool bond = currentTab_ == kBond;
        // The bond tab's headings are texts on their own button parts, while the other tabs use
        // icons without text.
        b.SetText(bond ? Key(kBondCaptions[c]).c_str() : u"");
        b.SetParts(bond ? kBondSortParts : kSortParts, bond ? 0 : kColumnIcons[c]);
    }
    PlaceColumns(currentTab_);
    // Fills the rows from the ids they already hold; new ids come from RefreshList.
    SetupTab(currentTab_, -1);
}

void CFriendlistWnd::ResetTab() {
    const int32_t tab = currentTab_;
    // Normal, pressed, hover and focus image for the register button on each tab; the normal one
    // doubles as the disabled one. A row of zeros leaves the images as they are.
    static constexpr int32_t kRegisterImages[kTabCount][4] = {{1381, 1384, 1382, 1383}, {1389, 1392, 1390, 1391},
                                                              {1385, 1388, 1386, 1387}, {1397, 1400, 1398, 1399},
                                                              {1393, 1396, 1394, 1395}, {0, 0, 0, 0},
                                                              {0, 0, 0, 0}};
    const int32_t* images = kRegisterImages[tab];
    if (images[0] != 0) SetButtonImages(registerButton, images[0], images[1], images[2], images[3], images[0]);
    for (int32_t c = 0; c < kColumns; ++c) sortButtons[static_cast<size_t>(c)].marked = false;
    if (tab == kBond) {
        // The bond grid has a fixed four rows, so its range does not depend on a member list, and
        // it starts at the top again.
        scrollBar.page = kBondRows;
        scrollBar.SetRange(0, kBondRows);
        scrollBar.SetPos(0);
    } else {
        scrollBar.SetRange(0, ListByTab(tab).Count());
        // The list keeps its own sort code across tab changes and closings, so the mark is worked
        // out from it anew.
        const int32_t marked = MarkedSortColumn(tab, ListByTab(tab).SortMode());
        if (marked >= 0) sortButtons[static_cast<size_t>(marked)].marked = true;
    }
    PlaceColumns(tab);
    RefreshList(tab);
}

void CFriendlistWnd::EnableTab(int32_t tab, bool enable) {
    if (tab < 0 || tab >= kTabCount) return;
    tabs.EnableTab(tab, enable);
    // When the tab on view is switched off its rows forget their members, so clicks and tooltips
    // no longer find one.
    if (!enable && tab == currentTab_ && tab != kFriends && tab != kBond) {
        for (Row& row : rows) row.id = -1;
    }
    // Takes over whatever the tab control has selected after the change; SetBondTabState relies on
    // this when it tests the current tab.
    currentTab_ = tabs.GetCurSel();
}

// Reads the current page of a tab's list into the rows, then draws it with SetupTab. A call for
// another tab does nothing, so handlers may report any list change without knowing what is shown.
void CFriendlistWnd::RefreshList(int32_t tab) {
    if (tab != currentTab_ || !IsCreated()) return;
    if (tab == kBond) {
        scrollBar.SetRange(0, kBondRows);
        SetupTab(tab, -1);
        return;
    }
    CMemberMng& list = ListByTab(tab);
    if (tab == kFriends || tab == kRing || tab == kBlock || tab == kAbyss) scrollBar.SetRange(0, list.Count());
    if (tab == kPartnerProtect) scrollBar.SetRange(0, list.Count());
    // Update compares the bar with this value to notice scrolling.
    lastScroll_ = scrollBar.position;
    const std::array<int32_t, kRows> ids = PageIds(list, scrollBar.position, visibleRows_);
    // Rows keep ids and not pointers, so entries may be removed or moved in the list without
    // leaving a row with a stale address.
    for (int32_t r = 0; r < kRows; ++r) rows[static_cast<size_t>(r)].id = ids[static_cast<size_t>(r)];
    header.id = -1;
    if (tab == kFriends) header.id = OwnPlayerChara() ? OwnCharaId() : -1;
    if (tab == kAbyss) {
        const CAbyssTeamMng& team = CAbyssTeamMng::GetInstance();
        // Without a leader in the team record there is no header line.
        header.id = team.team.charaId > 0 ? team.team.charaId : -1;
    }
    // The castle state belongs to the ring and the loot rule to the party, so both are brought up
    // to date together with their lists.
    if (tab == kRing) UpdateCastleState();
    if (tab == kParty) UpdateFirstGetter();
    SetupTab(tab, -1);
}

// Writes one prepared row into its six cells. A cell shows only if the row is visible, the view
// allows it and the column's sort button is visible.
void CFriendlistWnd::ShowRow(Row& row, const RowView& view, bool visible) {
    for (int32_t c = 0; c < kColumns; ++c) {
        vanta::CStatic& cell = row.cells[static_cast<size_t>(c)];
        const bool shown = visible && view.cellShown[static_cast<size_t>(c)] &&
                           sortButtons[static_cast<size_t>(c)].IsVisible();
        cell.SetText(visible ? view.cells[static_cast<size_t>(c)].c_str() : u"");
        // A default RowView has colour 0 throughout; this puts the normal colour in place of a
        // fully transparent one.
        cell.textColour = view.colours[static_cast<size_t>(c)] != 0 ? view.colours[static_cast<size_t>(c)] : kNormalColour;
        ApplyTextFlagsForColor(&cell);  // a shadow under colours outside the standard ones
        cell.ShowWindow(shown ? 1 : 0);
    }
}

void CFriendlistWnd::FillBondRows() {
    const OwnBondList& bond = GetOwnBondList();
    const RowServices services = WorldRowServices();
    const int32_t shown = VisibleRows(kBond, Height(), Height() - kCaptionHeight);
    // An earlier pass may have hidden the buttons. They must be visible again before the rows are
    // written, or ShowRow would hide the cells too.
    for (CSortButton& b : sortButtons) b.ShowWindow(1);
    for (int32_t r = 0; r < kRows; ++r) {
        Row& row = rows[static_cast<size_t>(r)];
        // The grid row is shifted by the scroll position: scrolled by 1 with three rows on view,
        // the rows show the entries 1, 2 and 3.
        const int32_t i = r + scrollBar.position;
        row.id = -1;
        if (r >= shown || i >= kBondRows) {
            ShowRow(row, RowView{}, false);
            continue;
        }
        BondRowInput in;
        in.index = i;
        in.role = OwnBondRole();
        in.count = bond.count;
        in.nowPoints = bond.value;
        in.totalPoints = bond.bondValue;
        // An entry with id 0 is an empty place. It gets its role caption but no member data.
        if (static_cast<size_t>(i) < bond.entries.size() && bond.entries[static_cast<size_t>(i)].charaId != 0) {
            const BondEntry& e = bond.entries[static_cast<size_t>(i)];
            in.hasEntry = true;
            in.name = e.name;
            in.mapId = static_cast<int32_t>(e.valueA);
            in.online = e.valueB != 0;
            // Without a bond the row keeps the id -1, even if the list still holds an entry.
            if (in.role > 0) row.id = static_cast<int32_t>(e.charaId);
        }
        ShowRow(row, FillBondRow(in, services), true);
    }
    // Three rows: the grid scrolled up covers the header buttons.
    if (shown < kBondRows && scrollBar.position > 0) {
        // Done after the rows are written, because ShowRow reads the buttons' visibility and would
        // otherwise blank the grid.
        for (CSortButton& b : sortButtons) b.ShowWindow(0);
    }
}

// Writes the cells from the ids RefreshList stored. characterId -1 means the header and all rows;
// another value limits the work to the rows holding that member, so a change to one member need
// not rebuild the page.
void CFriendlistWnd::SetupTab(int32_t tab, int32_t characterId) {
    if (tab != currentTab_ || !IsCreated()) return;
    for (vanta::CStatic& cell : header.cells) cell.ShowWindow(0);
    if (tab == kBond) {
        FillBondRows();
        UpdateButtonsShown();
        return;
    }
    const RowServices services = WorldRowServices();
    CMemberMng& list = ListByTab(tab);
    if (characterId == -1 && header.id != -1) {
        // The friends header is built from the own player, the abyss header is the team record
        // itself.
        MemberEntry own = tab == kFriends ? OwnEntry() : CAbyssTeamMng::GetInstance().team;
        ShowRow(header, FillHeaderRow(tab, own, services), true);
    }
    for (int32_t r = 0; r < kRows; ++r) {
        Row& row = rows[static_cast<size_t>(r)];
        if (characterId != -1 && row.id != characterId) continue;
        // The lookup is repeated at each fill. A member no longer in the list gives null, and the
        // row is cleared.
        MemberEntry* e = row.id != -1 ? list.FindMember(row.id) : nullptr;
        if (r >= visibleRows_ || e == nullptr) {
            ShowRow(row, RowView{}, false);
            continue;
        }
        // The own row would otherwise show the map, job and level the list last received.
        if ((tab == kFriends || tab == kParty) && row.id == OwnCharaId()) RefreshOwnEntry(*e);
        ShowRow(row, FillRow(tab, *e, commentLayout_, services), true);
    }
    UpdateButtonsShown();
}

// Decides from the current tab and the own player's standing which buttons and labels appear. It
// keeps no state, so it can be called at any time.
void CFriendlistWnd::UpdateButtonsShown() {
    const int32_t tab = currentTab_;
    const bool own = OwnPlayerChara() != nullptr;
    const CPartyMng& party = CPartyMng::GetInstance();
    // IsMemberActive stands for leading the party here; MenuContextOf uses it in the same sense.
    const bool partyLeader = party.IsMemberActive(OwnCharaId());
    const bool hasParty = own && OwnPlayerChara()->HasPartyName();
    const MemberEntry* ringOwn = CRingMng::GetInstance().FindMember(OwnCharaId());
    // Right 1 or 4 is enough; InviteCommands tests the same bits for the ring invitation.
    const bool ringRights = ringOwn != nullptr && (ringOwn->rank & 0x5) != 0;
    ringInfoButton.ShowWindow(tab == kRing ? 1 : 0);
    castleTag.ShowWindow(tab == kRing ? 1 : 0);
    castleState.ShowWindow(tab == kRing ? 1 : 0);
    castleInfoButton.ShowWindow(tab == kRing ? 1 : 0);
    blockRegisterButton.ShowWindow(tab == kBlock ? 1 : 0);
    // The party tab offers the button to a leader or to a player without a party, the ring tab to
    // a holder of the rights above. The block list has its own button and is left out.
    const bool reg = tab != kBlock && ((own && tab == kFriends) || (tab == kParty && (partyLeader || !hasParty)) ||
                                       (tab == kRing && ringRights));
    registerButton.ShowWindow(reg ? 1 : 0);
    // rfind with start 0 tests only the beginning, so the switch is on when the text starts with
    // "1".
    const bool dropRule = tab == kParty && Key("LOCAL_SYSTEM_DROPRULE_ENABLE").rfind(u"1", 0) == 0;
    firstGetterLabel.ShowWindow(dropRule ? 1 : 0);
    // The leader gets a check box to change the rule, the other members only a lamp that shows it.
    firstGetterCheck.ShowWindow(dropRule && partyLeader ? 1 : 0);
    firstGetterLamp.ShowWindow(dropRule && !partyLeader ? 1 : 0);
    commentEdit.ShowWindow(tab == kFriends && commentLayout_ == 1 ? 1 : 0);
    UpdateRoomHeader();
}

void CFriendlistWnd::UpdateRoomHeader() {
    const bool shown = currentTab_ == kPartnerProtect;
    const RoomRecord& room = CPartnerProtectMng::Rooms().current;
    // `stage` is null on other tabs, outside a room and for an unknown stage entry. The texts, the
    // key and the difficulty picture depend on it alone.
    const PartnerProtectEntry* stage =
        shown && CPartnerProtectMng::IsInRoom() ? CPartnerProtectContainer::Instance().FindEntry(room.stageEntryId) : nullptr;
    const auto fill = [](const char* key, std::initializer_list<TextArgument> arguments) {
        return FillTextArguments(Key(key), arguments);
    };
    roomName.SetText(stage ? fill("GAME_FRIEND_ROOM_ROOMNAME", {TextArgument::Text(room.name.c_str())}).c_str() : u"");
    roomInfo.SetText(stage ? fill("GAME_FRIEND_ROOM_ROOMINFO", {TextArgument::Text(stage->text.c_str())}).c_str() : u"");
    // The stage's own limit goes first; the room's value serves only when the stage gives none.
    const int32_t capacity = stage && stage->values[2] > 0 ? stage->values[2] : room.memberLimit;
    roomMembers.SetText(stage ? fill("GAME_FRIEND_ROOM_NUM", {TextArgument::Number(CPPMemberMng::GetInstance().Count()),
                                                              TextArgument::Number(capacity)})
                                    .c_str()
                              : u"");
    for (vanta::CStatic* label : {&roomName, &roomInfo, &roomMembers}) label->ShowWindow(shown ? 1 : 0);
    roomKey.ShowWindow(stage && room.passwordFlag != 0 ? 1 : 0);
    roomDifficulty.ShowWindow(stage ? 1 : 0);
    // The rest reads the stage, so it must not be reached without one.
    if (stage == nullptr) return;
    // Difficulties 0 to 9 give the images 3520 to 3529; values outside are clamped to the nearest.
    roomDifficulty.SetImage(kRoomDifficultyImages + std::clamp(stage->values[5], 0, kRoomDifficultyLast));
    // The difficulty sits 5 px right of the stage's text.
    CdxTexFont* font = vanta::GetTexFont(kFriendFont);
    const int32_t textWidth = font ? font->GetTextExtent(roomInfo.GetText()).cx : 0;
    const vanta::Rect info = BoxRect(Box(u"STC_ROOMINFO"));
    const vanta::Rect dif = BoxRect(Box(u"PICT_DIF"));
    // With the info label starting at 100 and a text 80 px wide, the picture starts at 185. The
    // size and the vertical place come from its layout box.
    social::MoveCtrl(roomDifficulty, vanta::Rect{info.left + textWidth + 5, dif.top,
                                                 info.left + textWidth + 5 + dif.Width(), dif.bottom});
}

void CFriendlistWnd::UpdateCastleState() {
    const int32_t state = CRingMng::GetInstance().castleState;
    castleTag.SetText(Key("GAME_FRIEND_RING_FCSTATE_TAG").c_str());
    castleState.SetText(LookupTextF("GAME_FRIEND_RING_FCSTATE_%d", state).c_str());
    // State 3 opens the button and states 0, 1 and 4 close it; any other state leaves it as it
    // was.
    if (state == 3) castleInfoButton.EnableWindow(1);
    if (state == 0 || state == 1 || state == 4) castleInfoButton.EnableWindow(0);
}

// Brings the check box and the lamp in line with the party's rule. It sets the box's picture and
// state directly, so showing the rule is kept apart from a click, which sends it.
void CFriendlistWnd::UpdateFirstGetter() {
    const int32_t rule = CPartyMng::GetInstance().dropRule;
    firstGetterCheck.SetImageState(rule != 0 ? 1 : 0);
    firstGetterCheck.state = rule != 0 ? 1 : 0;
    firstGetterLamp.SetImage(rule != 0 ? 229 : 227);
}

// ---- per frame ----

int32_t CFriendlistWnd::Update() {
    // Scrolling, tab changes and the comment column are followed only while the window is visible
    // and active.
    if (IsVisible() && vanta::CCtrlBase::GetActiveWindow() == this) {
        if (scrollBar.position != lastScroll_) RefreshList(currentTab_);
        // The tab control's selection can differ from currentTab_ after a click. An open comment
        // column is put away first, since it belongs to the friends tab and the edit's text would
        // otherwise be left behind.
        if (tabs.GetCurSel() != currentTab_) {
            const int32_t tab = tabs.GetCurSel();
            if (commentLayout_ != 0) {
                StoreComment(false);
                commentLayout_ = 0;
                commentWidth_ = commentMin_;
                commentEdit.EnableWindow(0);
                commentEdit.SetText(u"");
            }
            SelectTab(tab);
        }
        if (currentTab_ == kFriends) {
            if (commentLayout_ == 2 || commentLayout_ == 3) AnimateCommentColumn();
            // Text left in the edit while the column is not open and the edit has no focus is
            // saved once; StoreComment empties the edit, so the next frame finds nothing.
            if (vanta::CCtrlBase::GetFocus() != &commentEdit && commentLayout_ != 1 && commentEdit.GetText() != nullptr &&
                *commentEdit.GetText() != 0) {
                StoreComment(false);
            }
        }
    }
    return CCtrlDialog::Update();
}

// Moves the comment column by one step and, at the end of the way, settles the layout: 2 grows
// into 1, 3 shrinks into 0.
void CFriendlistWnd::AnimateCommentColumn() {
    const uint32_t now = platform::TimeGetTime();
    // The unsigned difference stays right when the millisecond clock wraps around. At most one
    // step is made per call, so a slow frame rate slows the movement.
    if (now - lastAnimateMs_ < kAnimateStepMs) return;
    lastAnimateMs_ = now;
    if (commentLayout_ == 2) {
        // With the fallback widths the column needs (420 - 90) / 30 = 11 steps to open.
        commentWidth_ += kAnimateStepPx;
        if (commentWidth_ >= commentMax_) {
            commentWidth_ = commentMax_;
            commentLayout_ = 1;
            // The edit is opened and filled with the stored comment only now, after currentTab_
            // has its final two-column layout.
            commentEdit.EnableWindow(1);
            commentEdit.SetText(CFriendlistMng::GetInstance().ownComment.c_str());
            ApplyTab();
            return;
        }
    } else {
        commentWidth_ -= kAnimateStepPx;
        // Shrinking ends at the width of the job column. The stored width then goes back to the
        // minimum, ready for the next opening.
        if (commentWidth_ <= Box(u"BUTTON_1_DEF").cx) {
            commentWidth_ = commentMin_;
            commentLayout_ = 0;
            ApplyTab();
            return;
        }
    }
    // In between only positions and texts change, so the captions and images that ApplyTab sets
    // are left alone.
    PlaceColumns(currentTab_);
    SetupTab(currentTab_, -1);
}

// Saves the edit's text as the own comment. With moveFocus (Enter) an empty text is saved too,
// which is how a comment is removed, and the edit keeps its text. Without it an empty text is not
// saved and the edit is emptied.
void CFriendlistWnd::StoreComment(bool moveFocus) {
    const char16_t* text = commentEdit.GetText();
    const std::u16string comment = text ? text : u"";
    if (!comment.empty() || moveFocus) CFriendlistMng::GetInstance().SetMyComment(comment);
    if (moveFocus) {
        changeLayoutButton.SetFocus();
    } else {
        commentEdit.SetText(u"");
    }
}

// ---- drawing ----

void CFriendlistWnd::Draw() {
    // Repeated each time the window is drawn, so a change of party leader or ring rights shows
    // without a call to the window.
    UpdateButtonsShown();
    CCtrlDialog::Draw();
    vanta::FrameImageSet* frame = vanta::GetFrameImageSet(1);
    for (const CSortButton& b : sortButtons) {
        if (!b.IsVisible() || frame == nullptr) continue;
        // Drawn after the dialog itself, so the frames lie over the buttons.
        vanta::DrawClientFrameImages(this, b.rect, *frame, kFrameColour, 1);
    }
    CdxTexFont* font = vanta::GetTexFont(kFriendFont);
    const vanta::Rect abs = GetAbsRect();
    const CMyPlayerChara* own = OwnPlayerChara();
    if (font && own) {
        const std::u16string* title = currentTab_ == kRing    ? &own->GetRingName()
                                      : currentTab_ == kParty ? &own->GetPartyName()
                                                              : nullptr;
        // Only the ring and the party tab have a title line, and only when the own player has such
        // a name.
        if (title && !title->empty()) font->DrawText(abs.left + 10, abs.top + 46, 1.0f, kNormalColour, title->c_str(), 0);
    }
    if (currentTab_ == kFriends && commentLayout_ == 1 && frame != nullptr) {
        vanta::DrawClientFrameImages(this, BoxRect(Box(u"COMMENTEDITFRAME")), *frame, kFrameColour, 1);
    }
    // The icons come last so that they lie on top of the cells, which FillRow left empty for them.
    if (currentTab_ == kRing) DrawRingIcons();
    if (currentTab_ == kPartnerProtect) DrawPartnerProtectIcons();
}

void CFriendlistWnd::DrawPartnerProtectIcons() {
    const CPPMemberMng& members = CPPMemberMng::GetInstance();
    const vanta::Rect abs = GetAbsRect();
    // Draws one icon centred in height between top and bottom. With centreX it is centred between
    // x and right as well: 200 and 260 with a 20 px icon give 220. An id of 0 or an unknown image
    // draws nothing.
    const auto draw = [&abs](int32_t id, int32_t x, int32_t top, int32_t bottom, bool centreX, int32_t right) {
        ImageRecord img{};
        if (id == 0 || !vanta::LookupUiSpriteImage(id, &img)) return;
        const int32_t w = static_cast<int32_t>(img.width), h = static_cast<int32_t>(img.height);
        const int32_t left = centreX ? (x + right - w) / 2 : x;
        vanta::DrawImageAt(img, abs.left + left, abs.top + (top + bottom - h) / 2, 1.0f, 0xFFFFFFFF);
    };
    for (int32_t r = 0; r < visibleRows_; ++r) {
        const Row& row = rows[static_cast<size_t>(r)];
        const MemberEntry* e = row.id != -1 ? members.FindMember(row.id) : nullptr;
        if (e == nullptr || !row.cells[0].IsVisible()) continue;
        const PartnerProtectRowIcons icons =
            PartnerProtectIcons(*e, members.masterId > 0 && e->charaId == members.masterId);
        const vanta::Rect& grade = row.cells[4].rect;
        const vanta::Rect& second = row.cells[5].rect;
        const vanta::Rect& name = row.cells[0].rect;
        draw(icons.grade, grade.left, grade.top, grade.bottom, true, grade.right);
        draw(icons.second, second.left, second.top, second.bottom, true, second.right);
        // This is the gap LayoutColumns opened by moving the name column 20 px to the right.
        draw(icons.master, name.left - 20, name.top, name.bottom, false, 0);
    }
}

void CFriendlistWnd::DrawRingIcons() {
    const CRingMng& ring = CRingMng::GetInstance();
    const vanta::Rect abs = GetAbsRect();
    CdxTexFont* font = vanta::GetTexFont(kFriendFont);
    for (int32_t r = 0; r < visibleRows_; ++r) {
        const Row& row = rows[static_cast<size_t>(r)];
        const MemberEntry* e = row.id != -1 ? ring.FindMember(row.id) : nullptr;
        if (!e) continue;
        const vanta::Rect& jobCell = row.cells[1].rect;
        const vanta::Rect& rightsCell = row.cells[4].rect;
        ImageRecord img{};
        // Race values 0, 1 and 2 have their own images; any other value takes the fourth.
        const int32_t jobIcon = e->race == 0 ? 1453 : e->race == 1 ? 1454 : e->race == 2 ? 1455 : 1456;
        if (vanta::LookupUiSpriteImage(jobIcon, &img)) {
            vanta::DrawImageAt(img, abs.left + jobCell.left + 2, abs.top + jobCell.top + 1, 1.0f, 0xFFFFFFFF);
        }
        // The column holds two pictures with a slash between them: race at 2 px, the slash at 19,
        // sex at 26.
        if (font != nullptr) font->DrawText(abs.left + jobCell.left + 19, abs.top + jobCell.top, 1.0f, kNormalColour, u"/", 0);
        if (vanta::LookupUiSpriteImage(e->sex == 0 ? 1451 : 1452, &img)) {
            vanta::DrawImageAt(img, abs.left + jobCell.left + 26, abs.top + jobCell.top + 1, 1.0f, 0xFFFFFFFF);
        }
        std::vector<int32_t> icons;
        // Rights 1 and 2 share one place and 1 wins; the rights 4, 8 and 16 each add an icon of
        // their own.
        if (e->rank & 1) {
            icons.push_back(1460);
        } else if (e->rank & 2) {
            icons.push_back(1461);
        }
        if (e->rank & 4) icons.push_back(1462);
        if (e->rank & 8) icons.push_back(1463);
        if (e->rank & 16) icons.push_back(1465);
        // An icon takes 26 px, and the group is centred in the cell. Rights 5 give two icons, 52
        // px wide; in a cell from 300 to 400 they take their places at 324 and 350.
        const int32_t width = static_cast<int32_t>(icons.size()) * 26;
        int32_t x = abs.left + (rightsCell.left + rightsCell.right - width) / 2;
        for (int32_t id : icons) {
            if (vanta::LookupUiSpriteImage(id, &img)) vanta::DrawImageAt(img, x + 5, abs.top + rightsCell.top + 1, 1.0f, 0xFFFFFFFF);
            // The place is used up even if the image is missing, which keeps the others where the
            // width was counted for.
            x += 26;
        }
    }
}

// ---- input ----

int32_t CFriendlistWnd::RowAtPoint(int32_t x, int32_t y) const {
    // Hidden cells do not count, and the right and bottom edges lie outside. The search gives -1
    // for the header, the row number for a member row and -2 for no row.
    const auto inside = [x, y](const Row& row) {
        for (const vanta::CStatic& cell : row.cells) {
            if (cell.IsVisible() && x >= cell.rect.left && x < cell.rect.right && y >= cell.rect.top &&
                y < cell.rect.bottom) {
                return true;
            }
        }
        return false;
    };
    if (header.id != -1 && inside(header)) return -1;
    for (int32_t r = 0; r < visibleRows_; ++r) {
        if (inside(rows[static_cast<size_t>(r)])) return r;
    }
    return -2;
}

int32_t CFriendlistWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_RBUTTONDOWN || message == platform::WM_LBUTTONDBLCLK) {
        const int32_t row = RowAtPoint(x, y);
        // -2 is the only miss: -1 is the header and a valid hit.
        if (row != -2) {
            const vanta::Rect abs = GetAbsRect();
            // RowAtPoint works in window coordinates, while the popup menu is placed on the screen
            // area, so the window's corner is added.
            OnRowMouse(message, row, abs.left + x, abs.top + y);
            return 1;
        }
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

int32_t CFriendlistWnd::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    if (delta != 0) {
        // One row per wheel message, whatever the size of delta; a positive delta scrolls up.
        scrollBar.Scroll(delta > 0 ? -1 : 1);
        RefreshList(currentTab_);
        return 1;
    }
    return CCtrlDialog::OnMouseWheel(keys, delta, x, y);
}

// Collects what ChooseMenu needs to know about a row, -1 being the header. `row` must be a valid
// grid row otherwise, because it indexes the row array.
friend_wnd::MenuContext CFriendlistWnd::MenuContextOf(int32_t row) const {
    MenuContext c;
    c.tab = currentTab_;
    c.headerRow = row == -1;
    const int32_t id = row == -1 ? header.id : rows[static_cast<size_t>(row)].id;
    const int32_t ownId = OwnCharaId();
    c.hasOwnPlayer = OwnPlayerChara() != nullptr;
    c.mailAddresseeEntered = HasMailSendNames();
    c.ownRow = c.hasOwnPlayer && id == ownId;
    const CPartyMng& party = CPartyMng::GetInstance();
    c.ownIsPartyLeader = party.IsMemberActive(ownId);
    c.ownHasParty = c.hasOwnPlayer && OwnPlayerChara()->HasPartyName();
    if (const MemberEntry* r = CRingMng::GetInstance().FindMember(ownId)) c.ownRingRights = r->rank;
    c.bondRole = OwnBondRole();
    // This is the row on the screen. OnRowMouse replaces it with the index in the bond list, which
    // includes the scroll position.
    c.bondRow = row;
    c.ownIsAbyssLeader = CAbyssTeamMng::GetInstance().IsMemberActive(ownId);
    // While both ids are still 0 they would be equal; the second test keeps that from counting as
    // master.
    c.ownIsRoomMaster = CPPMemberMng::GetInstance().masterId == ownId && ownId != 0;
    if (currentTab_ == kBond) {
        // Invitations go to another bond member who is on line.
        const OwnBondList& bond = GetOwnBondList();
        const size_t i = static_cast<size_t>(row + scrollBar.position);
        c.rowOnline = id > 0 && row >= 0 && i < bond.entries.size() && bond.entries[i].valueB != 0;
        return c;
    }
    const CMemberMng& list = ListByTab(currentTab_);
    const MemberEntry* e = list.FindMember(id);
    // The abyss header shows the team record, not an entry of the list, so a lookup by id is
    // replaced here.
    if (currentTab_ == kAbyss && row == -1) e = &CAbyssTeamMng::GetInstance().team;
    if (e) {
        c.rowOnline = e->online != 0;
        c.rowMapId = e->mapId;
        // A `head` of 0 marks the party's leader.
        c.rowIsPartyLeader = currentTab_ == kParty && e->head == 0;
    }
    return c;
}

void CFriendlistWnd::OnRowMouse(uint32_t message, int32_t row, int32_t x, int32_t y) {
    const int32_t id = row == -1 ? header.id : (row >= 0 && row < kRows ? rows[static_cast<size_t>(row)].id : -1);
    if (currentTab_ == kBond && row >= 0) {
        const Row& r = rows[static_cast<size_t>(row)];
        // A bond row without a name is an empty place and offers nothing.
        if (r.cells[1].GetText() == nullptr || *r.cells[1].GetText() == 0) return;
        // The index in the bond list is stored at the click, because the release box is answered
        // later and the bar may have moved by then.
        bondRow_ = row + scrollBar.position;
    } else if (id == -1) {
        return;
    }
    if (message == platform::WM_LBUTTONDBLCLK) {
        const MemberEntry* member = currentTab_ == kParty && row >= 0 ? CPartyMng::GetInstance().FindMember(id) : nullptr;
        // A double click does something only on a member row of the party tab and only once an
        // opener was set.
        if (member && PartyMemberWindowOpener()) PartyMemberWindowOpener()(*member);
        return;
    }
    if (message != platform::WM_RBUTTONDOWN) return;
    MenuContext c = MenuContextOf(row);
    if (currentTab_ == kBond) c.bondRow = bondRow_;
    const MenuOffer offer = ChooseMenu(c);
    // The menu items point into menuTexts_, so both are emptied together and rebuilt for each
    // menu.
    menu_.clear();
    menuTexts_.clear();
    if (offer.baseMenu >= 0) {
        const MenuTexts& base = GetFriendMenu(static_cast<FriendMenu>(offer.baseMenu));
        // All texts are added before the first pointer is taken. A growing vector moves its
        // strings, and short strings keep their characters inside the object, so earlier pointers
        // would go stale.
        for (size_t i = offer.skipFirst; i < base.Count(); ++i) menuTexts_.push_back(base.Text(i));
        size_t at = 0;
        for (size_t i = offer.skipFirst; i < base.Count(); ++i) {
            menu_.push_back(PopupMenuItem{menuTexts_[at++].c_str(), kMenuItemColour, base.Command(i)});
        }
    }
    if (offer.inviteKind >= 0) {
        const std::vector<int32_t> invites =
            InviteCommands(offer.inviteKind, c.hasOwnPlayer, c.ownIsPartyLeader, c.ownHasParty, c.ownRingRights);
        static constexpr const char* kInviteKeys[] = {"GAME_FRIEND_INVITE_FRIEND", "GAME_FRIEND_INVITE_PARTY",
                                                      "GAME_FRIEND_INVITE_RING"};
        menuTexts_.reserve(menuTexts_.size() + invites.size());
        std::vector<std::u16string> inviteTexts;
        // The commands 14100, 14101 and 14102 become the indices 0, 1 and 2 of the key table.
        for (int32_t command : invites) inviteTexts.push_back(Key(kInviteKeys[command - 14100]));
        // The texts are kept until the next menu; re-point the items after growing.
        for (std::u16string& t : inviteTexts) menuTexts_.push_back(std::move(t));
        menu_.clear();
        for (size_t i = 0; i < menuTexts_.size(); ++i) {
            // The invitations stand at the end, so the count in front of them is the base list's.
            // With skipFirst 1 and three base texts, i = 0 takes command 1 of the base menu and i
            // = 3 the first invitation.
            const size_t baseCount = menuTexts_.size() - invites.size();
            int32_t command = 0;
            if (i < baseCount) {
                const MenuTexts& base = GetFriendMenu(static_cast<FriendMenu>(offer.baseMenu));
                command = base.Command(i + offer.skipFirst);
            } else {
                command = invites[i - baseCount];
            }
            menu_.push_back(PopupMenuItem{menuTexts_[i].c_str(), kMenuItemColour, command});
        }
    }
    menuRow_ = row;
    if (menu_.empty()) return;
    // ShowPopupMenu receives a bare pointer without a length, so a default item closes the list.
    menu_.push_back(PopupMenuItem{});
    // The menu's id carries the row; OnAnswer turns it back into -1 or a row number.
    ShowPopupMenu(x, y, menu_.data(), this, row == -1 ? kHeaderMenuId : kFirstRowMenuId + row, 2);
}

int32_t CFriendlistWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // The tab control reports a new selection here, and Update catches one that came without a
    // message.
    if (message == vanta::kTabSelectionMessage && static_cast<int32_t>(wParam) == kTabsId) {
        SelectTab(tabs.GetCurSel());
        return 1;
    }
    // Key messages of an edit share WM_COMMAND and are told apart by a flag in wParam. They are
    // tested first, so their low bits cannot be mistaken for a menu command.
    if (message == platform::WM_COMMAND && (wParam & social::kEditKeyFlag) != 0) {
        if (static_cast<int32_t>(wParam & 0xFFFF) == kCommentEditId && lParam == platform::VK_RETURN) StoreComment(true);
        return 1;
    }
    if (message == platform::WM_COMMAND) {
        const int32_t source = static_cast<int32_t>(lParam);
        // Only the answer relay, the header menu and the row menus are handled here; commands from
        // other sources go on to the dialog.
        if (source == kBoxAnswerId || source == kHeaderMenuId ||
            (source >= kFirstRowMenuId && source < kFirstRowMenuId + kRows)) {
            OnAnswer(static_cast<int32_t>(wParam), source);
            return 1;
        }
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// Chooses the next code, stores it in the list, lets the list sort itself and reads the page
// again. All marks are cleared first, because pressing a marked column removes its mark: code 4
// becomes 3 and none is left.
void CFriendlistWnd::PressSort(int32_t column) {
    if (currentTab_ == kBond) return;
    CMemberMng& list = ListByTab(currentTab_);
    const SortChoice choice = PressSortColumn(column, list.SortMode());
    for (CSortButton& b : sortButtons) b.marked = false;
    sortButtons[static_cast<size_t>(column)].marked = choice.marked;
    list.SetSortMode(choice.code);
    list.Refresh();
    RefreshList(currentTab_);
}

int32_t CFriendlistWnd::OnButtonIcon(int32_t type) {
    if (type != kMailIconType) return CCtrlDialog::OnButtonIcon(type);
    // The caption's mail icon takes the same way as a command, so there is one place that opens
    // the mail window.
    return OnCommand(kMailId);
}

int32_t CFriendlistWnd::OnCommand(int32_t id) {
    // The sort buttons' ids follow one another, so the distance from the first is the column.
    if (id >= kFirstSortId && id < kFirstSortId + kColumns) {
        PressSort(id - kFirstSortId);
        return 1;
    }
    const vanta::Point mouse = vanta::GetCursorClientPos();
    const int32_t mx = mouse.x;
    const int32_t my = mouse.y;
    switch (id) {
        case kChangeLayoutId:
            if (currentTab_ != kFriends) return 1;
            // A press starts opening from layout 0 or closing from layout 1. During the movement,
            // layouts 2 and 3, neither test holds and the movement goes on.
            if (commentLayout_ == 0) commentLayout_ = 2;
            if (commentLayout_ == 1) {
                // Saved while the edit still holds the text; StoreComment empties it afterwards,
                // and an empty text leaves the stored comment as it was.
                StoreComment(false);
                commentEdit.EnableWindow(0);
                commentLayout_ = 3;
            }
            ApplyTab();
            return 1;
        case kMailId: OpenMailWnd(); return 1;
        case kRingInfoId: OpenRingInfoWnd(mx, my); return 1;
        case kRegisterId:
            switch (currentTab_) {
                case kFriends: OpenFriendRegisterWnd(mx, my); break;
                case kRing: OpenRingRegisterWnd(mx, my); break;
                case kParty: OpenPartyRegisterWnd(mx, my); break;
                case kBlock:
                    // A full block list is reported with a system line and the register window
                    // stays closed.
                    if (CBlockListMng::GetInstance().HasRoom()) {
                        OpenBlockRegisterWnd(mx, my);
                    } else {
                        social::SystemLineKey("GAME_BLOCKLIST_MAXLIST_ERROR");
                    }
                    break;
                default: break;
            }
            return 1;
        case kFirstGetterId:
            // Only a player with a party sends the rule. The value sent is the state of the check
            // box.
            if (OwnPlayerChara() && OwnPlayerChara()->HasPartyName()) SendPartyDropRule(firstGetterCheck.GetCheck());
            return 1;
        case kCastleInfoId: RunWindowAction("ToggleFCastleInfoWnd"); return 1;
        default: return CCtrlDialog::OnCommand(id);
    }
}

void CFriendlistWnd::OnAnswer(int32_t command, int32_t source) {
    // Answers of the boxes first: they name no row.
    switch (command) {
        case kBlockDeleteAnswer:
            if (g_pendingBlockDelete > 0) {
                // Stored before the request goes out, so the id is already in place when the
                // server replies.
                CBlockListMng::SetPendingDeleteId(g_pendingBlockDelete);
                SendBlockListDelete(g_pendingBlockDelete);
            }
            return;
        case kRouteTraceAnswer:
            if (g_pendingRouteTrace > 0) StartPartyMemberTrace(g_pendingRouteTrace);
            return;
        case kBondReleaseAnswer: {
            // Targets are worked out from the bond list as it is at the answer, not at the click;
            // only the clicked index was kept in bondRow_.
            const OwnBondList& bond = GetOwnBondList();
            std::vector<int32_t> ids;
            for (const BondEntry& e : bond.entries) ids.push_back(static_cast<int32_t>(e.charaId));
            for (int32_t id : BondReleaseTargets(OwnBondRole(), bondRow_, ids, bond.count)) SendBondRelease(id);
            return;
        }
        case kPPLeaveAnswer: SendPartnerProtectLeave(); return;
        case kPPBreakAnswer: SendPartnerProtectOut(); return;
        case kPPKickAnswer:
            if (g_pendingKickSlot >= 0) SendPartnerProtectReady(g_pendingKickSlot);
            return;
        case kPPBlockAnswer: SendPendingBlockName(); return;
        default: break;
    }
    // These thirteen commands are the own on-line states: 1087 sets 0, 1090 sets 3 and 1099 sets
    // 12. They concern the own player, so no row is worked out.
    if (command >= 1087 && command <= 1099) {
        CFriendlistMng::GetInstance().SetMyState(static_cast<uint8_t>(command - 1087));
        RefreshList(currentTab_);
        return;
    }
    // A box answer not handled above names no row and must not be turned into a row number.
    if (source == kBoxAnswerId) return;
    const int32_t row = source == kHeaderMenuId ? -1 : source - kFirstRowMenuId;
    RunRowCommand(command, row);
}

// Carries out a menu command for a row, -1 being the header. Commands that cannot be undone go
// through a box first, and what its answer needs is stored before the box opens.
void CFriendlistWnd::RunRowCommand(int32_t command, int32_t row) {
    int32_t id = row == -1 ? header.id : rows[static_cast<size_t>(row)].id;
    if (currentTab_ == kBond) {
        const OwnBondList& bond = GetOwnBondList();
        // The bond tab goes by the index stored at the click, since the menu's row number leaves
        // out the scroll position.
        id = static_cast<size_t>(bondRow_) < bond.entries.size()
                 ? static_cast<int32_t>(bond.entries[static_cast<size_t>(bondRow_)].charaId)
                 : -1;
    }
    // The two bond releases pass without an id, because BondReleaseTargets finds the ids when the
    // box is answered.
    if (id == -1 && command != 8415 && command != 8416) return;
    CMemberMng& list = ListByTab(currentTab_);
    const MemberEntry* e = currentTab_ == kAbyss && row == -1 ? &CAbyssTeamMng::GetInstance().team : list.FindMember(id);
    // An own copy, empty when the list does not hold the member.
    const std::u16string name = e ? e->name : std::u16string();
    switch (command) {
        case 1100: ShowPartyDecideBox(1, 0); break;
        case 1106:
            if (currentTab_ == kRing) {
                list.ConfirmLeave();
            } else if (currentTab_ == kParty) {
                ShowPartyDecideBox(0, 0);
            }
            break;
        case 1101:
            if (currentTab_ == kParty) {
                ShowPartyDecideBox(2, id);
            } else {
                list.Request(id);
            }
            break;
        case 1102:
            if (!name.empty()) CWhisperMng::GetInstance().OpenWindow(name);
            break;
        case 1103: OpenMailSendWndWith(name.c_str(), nullptr, nullptr); break;
        case 1104: AddMailSendName(name); break;
        case 1105: OpenPartyNameWnd(); break;
        case 1108:
            // Only a member who is on line can be traced; otherwise a system line says so and no
            // box opens.
            if (e && e->online != 0) {
                g_pendingRouteTrace = id;
                AskBox(*this, WithName("GAME_ROUTESEARCH_TRACE_CONFIRM", name), kRouteTraceAnswer);
            } else {
                social::SystemLineKey("GAME_ROUTESEARCH_TRACE_ERROR0");
            }
            break;
        case 982: OpenRingPermitWin(id); break;
        case 8410:
            g_pendingBlockDelete = id;
            // The entry may have left the list while the menu was open, and then nothing is asked.
            if (CBlockListMng::GetInstance().Contains(id)) {
                AskBox(*this, WithName("GAME_BLOCK_LIST_REGISTER_DEL_STR", name), kBlockDeleteAnswer);
            }
            break;
        case 14100: SendFriendRequest(static_cast<uint32_t>(id)); break;
        case 14101: SendPartyInvite(id, u""); break;
        case 14102:
            // Checked again at the click, because the rights may have changed since the menu was
            // built.
            if (CRingMng::GetInstance().IsMyPlayerLeader(OwnCharaId())) {
                SendRingInvite(id);
            } else {
                social::SystemLineKey("GAME_RING_ERR_6");
            }
            break;
        case 8415:
        case 8416: AskBox(*this, Key("GAME_BOND_LISTDELETE"), kBondReleaseAnswer); break;
        case 8430:
        case 8431:
            // The team may have been left while the menu was open, so the own membership is tested
            // before asking.
            if (CAbyssTeamMng::GetInstance().Contains(OwnCharaId())) {
                RunWindowAction(command == 8430 ? "AskAbyssTeamLeave" : "AskAbyssTeamBreak");
            }
            break;
        case 8440:
            if (CPPMemberMng::GetInstance().Contains(OwnCharaId())) {
                AskBox(*this, Key("GAME_PARTNERPROTECT_LIST_LEAVE"), kPPLeaveAnswer);
            }
            break;
        case 8441: AskBox(*this, Key("GAME_PARTNERPROTECT_LIST_BREAK"), kPPBreakAnswer); break;
        case 8442:
            // Nobody is sent out while the room's stage runs.
            if (CPartnerProtectMng::Rooms().stagePhase == 1) {
                social::SystemLineKey("GAME_PARTNERPROTECT_LIST_KICK_DISABLE");
                break;
            }
            // The request names the member by the `head` value and not by the character id.
            g_pendingKickSlot = e ? e->head : -1;
            // Stored for what may follow the kick: the block-list offer sends this name, and
            // ShowPPKickError reads kickName for its texts.
            CBlockListMng::SetPendingName(name.c_str());
            CPartnerProtectMng::Rooms().kickName = name;
            AskBox(*this, WithName("GAME_PARTNERPROTECT_LIST_KICK", name), kPPKickAnswer);
            break;
        default: break;
    }
}

namespace {
// Keeps and writes the window's place, height and tab.
void WriteFriendWindowPlace(const CFriendlistWnd& window) {
    // Runs both when the placement tracker calls it and on closing. The values go into memory for
    // the next opening and into the settings for the next start.
    const vanta::Rect r = window.GetAbsRect();
    g_friendPlace.place.Remember(r.left, r.top);
    g_friendPlace.cy = window.Height();
    WriteSettingInt(kFriendSection, "cy", window.Height());
    WriteSettingInt(kFriendSection, "Tab", window.CurrentTab());
}
}  // namespace

void CFriendlistWnd::OnClose() {
    // Comes first, while the window still has its rectangle and its tab.
    WriteFriendWindowPlace(*this);
    // The open menu's items point into menuTexts_, so the menu must be gone before the texts are
    // cleared.
    ClosePopupMenus();
    menu_.clear();
    menuTexts_.clear();
    CCtrlDialog::OnClose();
}

// ---- openers ----

bool IsFriendTabAvailable(int32_t tab) {
    switch (tab) {
        case kFriends:
        case kBlock: return true;
        case kRing: {
            const CMyPlayerChara* own = OwnPlayerChara();
            // The ring tab is closed only to a known player without a ring id whose ring list is
            // empty too. Before the own player exists it counts as available.
            return own == nullptr || own->GetRingId() != 0 || CRingMng::GetInstance().Count() > 0;
        }
        case kParty: return true;
        case kBond: return OwnBondRole() > 0;
        case kAbyss: return IsMemberTabListed(kAbyss) || CAbyssTeamMng::GetInstance().Count() > 0;
        case kPartnerProtect: return CPPMemberMng::GetInstance().Count() > 0;
        default: return false;
    }
}

// Opens the window on a tab, or only brings it to the front when it is open; changing the tab of
// an open window is OpenFriendWnd's part.
void ShowFriendWnd(int32_t tab) {
    CFriendlistWnd& window = FriendWindow();
    const LayoutBox base = GetLayoutBox(kFriendLayout, u"BASE");
    g_friendPlace.place.Read(base.px, base.py);
    if (g_friendPlace.cy == WindowPlacement::kUnread) {
        g_friendPlace.cy = ReadSettingInt(kFriendSection, "cy", base.cy);
        // The saved tab matters only when the first opening asks for the last one; with a given
        // tab, SelectTab sets the value soon after. The clamp keeps a changed setting within 0 to
        // 6.
        if (tab == kLastShownTab) g_friendLastTab = std::clamp(ReadSettingInt(kFriendSection, "Tab", 0), 0, kTabCount - 1);
        if (g_friendPlace.cy < 0) g_friendPlace.cy = kNegativeHeightFallback;
    }
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (!desktop) return;
    const int32_t width = base.cx > 0 ? base.cx : 554;
    const int32_t height = g_friendPlace.cy > 0 ? g_friendPlace.cy : kNegativeHeightFallback;
    WindowPlacement& place = g_friendPlace.place;
    // A result of 0 means the window was not created, and nothing below may run on it.
    if (window.Create(Key("GAME_FRIEND_TITLE").c_str(), kFriendStyle,
                      vanta::Rect{place.x, place.y, place.x + width, place.y + height},
                      desktop, CFriendlistWnd::kWindowId) == 0) {
        return;
    }
    // Tracking starts only after creation. The reference captured here stays valid because the
    // window object is static.
    place.Track(&window, [&window] { WriteFriendWindowPlace(window); });
    window.UpdateLayout();
    const int32_t shown = tab == kLastShownTab ? g_friendLastTab : tab;
    // The saved or wanted tab may be closed by now, for example after a bond has ended; the
    // friends tab is open in any case.
    window.SelectTab(IsFriendTabAvailable(shown) ? shown : kFriends);
    window.Activate();
}

// Works as a switch: asking for the tab on view, or for the last one, closes an open window, while
// another tab is only selected.
void OpenFriendWnd(int32_t tab) {
    const CMyPlayerChara* own = OwnPlayerChara();
    // Without a ring the call does nothing, even if the window is open on another tab.
    if (own && tab == kRing && own->GetRingId() == 0 && CRingMng::GetInstance().Count() == 0) return;
    CFriendlistWnd& window = FriendWindow();
    if (window.IsCreated()) {
        if (tab == kLastShownTab || tab == window.CurrentTab()) {
            CloseFriendWnd();
            return;
        }
        window.SelectTab(tab);
        window.Activate();
        return;
    }
    ShowFriendWnd(tab);
}

void CloseFriendWnd() {
    CFriendlistWnd& window = FriendWindow();
    if (window.IsCreated()) window.Destroy();
    // The ring permit window goes too, whether or not the friend window was open.
    CloseRingPermitWin();
}

bool IsFriendWndOpen() { return FriendWindow().IsCreated(); }
// The object exists even while the window is closed, so callers get null instead of a window
// without controls.
CFriendlistWnd* GetFriendWnd() { return IsFriendWndOpen() ? &FriendWindow() : nullptr; }

void RefreshFriendWnd() {
    if (!IsFriendWndOpen()) return;
    // ResetTab sets the range and the marks from the list before UpdateLayout works out the page
    // and fills the rows.
    FriendWindow().ResetTab();
    FriendWindow().UpdateLayout();
}

void RefreshFriendList(int32_t tab) {
    if (IsFriendWndOpen()) FriendWindow().RefreshList(tab);
}

void SetupFriendTab(int32_t tab, int32_t characterId) {
    if (IsFriendWndOpen()) FriendWindow().SetupTab(tab, characterId);
}

void SetBondTabState(bool enable) {
    if (!IsFriendWndOpen()) return;
    CFriendlistWnd& window = FriendWindow();
    window.EnableTab(kBond, enable);
    // EnableTab may already have changed the current tab, so it is asked again here. ApplyTab then
    // refreshes the tab that is left on view.
    if (!enable && window.CurrentTab() == kBond) window.SelectTab(kFriends);
    window.ApplyTab();
}

void EnableFriendTab(int32_t tab, bool enable) {
    if (IsFriendWndOpen()) FriendWindow().EnableTab(tab, enable);
}

void SetFriendWndPos(int32_t x, int32_t y) {
    WindowPlacement& place = g_friendPlace.place;
    // A negative coordinate leaves the remembered one as it is.
    if (x >= 0) place.x = x;
    if (y >= 0) place.y = y;
    if (x >= 0 && IsFriendWndOpen()) social::MoveWindowTo(FriendWindow(), place.x, place.y);
}

void ResetFriendWndPlace() {
    g_friendPlace.place.Forget();
    // Makes the next ShowFriendWnd read the height from the settings again.
    g_friendPlace.cy = WindowPlacement::kUnread;
}

void SetPartyMemberWindowOpener(std::function<void(const MemberEntry& member)> opener) {
    PartyMemberWindowOpener() = std::move(opener);
}

void ShowPPKickError(int32_t code) {
    // The name was stored when the kick was confirmed to be asked for, in RunRowCommand.
    const std::u16string name = CPartnerProtectMng::Rooms().kickName;
    social::SystemLine(FillTextArguments(LookupTextF("GAME_PARTNERPROTECT_LIST_KICK_ERROR%d", code),
                                         {TextArgument::Text(name.c_str())}));
    CBlockListMng::SetPendingName(name.c_str());
    const std::u16string text = WithName("GAME_PARTNERPROTECT_LIST_BL", name);
    // The answer goes to KickOfferOwner and not to the window's relay, which exists only while the
    // window is open.
    ShowMsgBox(nullptr, text.c_str(), false, kMsgBoxOkCancel, 0, 0, 0, &KickOfferOwner(), kPPBlockAnswer);
}

void RegisterFriendWnd() {
    // The menu texts have to be there before the first right click, since OnRowMouse takes its
    // items from them.
    InitFriendMenuTexts();
    RegisterRingInfoWnd();
    GameWindowEntry entry;
    entry.name = "FriendlistWnd";
    entry.close = CloseFriendWnd;
    entry.isOpen = IsFriendWndOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = social::kCloseOrderWhisper + 10;
    RegisterGameWindow(std::move(entry));
    for (int32_t tab = 0; tab < kTabCount; ++tab) {
        // Gives the names OpenFriendWndTab0 to OpenFriendWndTab6. The lambda copies `tab`, because
        // the loop variable is gone when the action runs.
        RegisterWindowAction("OpenFriendWndTab" + std::to_string(tab), [tab] { OpenFriendWnd(tab); });
    }
    RegisterWindowAction("RefreshFriendWnd", RefreshFriendWnd);
    RegisterSlashAction(u"/ui_friend", [](const std::vector<std::u16string>&) { OpenFriendWnd(kFriends); });
    RegisterSlashAction(u"/ui_party", [](const std::vector<std::u16string>&) { OpenFriendWnd(kParty); });
    RegisterSlashAction(u"/ui_ring", [](const std::vector<std::u16string>&) { OpenFriendWnd(kRing); });
    RegisterWindowAction("OpenPartyNameWnd", OpenPartyNameWnd);
    RegisterWindowAction("OpenPartyLeaveBox", [] { ShowPartyDecideBox(1, 0); });
    RegisterWindowAction("OpenPartyBreakUpBox", [] { ShowPartyDecideBox(0, 0); });
    MemberWindowHooks& hooks = GetMemberWindowHooks();
    // The member lists reach the window only through these hooks. Both functions do nothing while
    // it is closed, so they can stay set.
    hooks.refreshTab = RefreshFriendList;
    hooks.relayoutTab = SetupFriendTab;
    RegisterMemberRegisterWnds();
}
