/*
 * Runs the quest window, which shows the own quest record, and the quest list, where the player
 * picks one of the offered quests. Both are single objects that outlive their windows, so OnCreate
 * has to put their state back. They meet in the preview slot: the list writes the record of the
 * selected offer there, and the quest window shows it instead of the own record until the list
 * clears it. The quest window can also start an auto-run: it searches a route, asks the player,
 * and moves only when the message box's answer comes back through OnMessage. RegisterQuestWindows
 * makes both windows known to the rest of the program and refreshes the quest window when the
 * carried items change.
 */
#include "windows/guide/quest_windows.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "chara/chara_manager.h"
#include "chara/chara_world.h"
#include "chara/my_player.h"
#include "chara/own_player_info.h"
#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/monster_npc_tables.h"
#include "data/quest_tables.h"
#include "data/world_map_tables.h"
#include "field/map_services.h"
#include "field/world_node_manager.h"
#include "game/item_manager.h"
#include "game/items_changed_step.h"
#include "game/player_actions.h"
#include "game/slash_commands.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/quit_window.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/guide/auto_run_wnd.h"
#include "windows/guide/world_map.h"

using vanta::Rect;

namespace {

constexpr uint32_t kQuestWndStyle = 0x12C00000;      // visible, caption, close icon
constexpr uint32_t kQuestListWndStyle = 0x10C00000;  // visible, caption, no close icon
constexpr uint32_t kQuestStaticStyle = vanta::kStyleVisible;
constexpr uint32_t kQuestButtonStyle = vanta::kStyleVisible | vanta::kStyleTabStop;
constexpr int32_t kQuestLabelId = 16;
// The quest window's four pictures take the ids 236 to 239, just below the detail control's 240.
// The list uses only the last of them, for its kind picture.
constexpr int32_t kQuestPictureFirst = 236;
constexpr int32_t kQuestCaptionIcon = 3318;
constexpr int32_t kQuestDetailId = 240;
constexpr int32_t kQuestRewardId = 242;
constexpr int32_t kQuestLabelFont = 1;
constexpr int32_t kQuestListFont = 2;
constexpr int32_t kQuestSeparator = 1078;
constexpr int32_t kQuestListLastSeparator = 1079;
constexpr int32_t kFilterButtonDrop = 16;
constexpr uint32_t kQuestListFocusColour = 0xE0659CE1;
constexpr uint32_t kQuestFrameColour = 0xFFFFFFFF;
constexpr int32_t kWorldMapKind = 1;
constexpr const char* kQuestSection = "QuestWin";

WindowParamId QuestLayoutId() { return WindowParamDoc::FindWindowId(u"UI_QUEST"); }
WindowParamId QuestListLayoutId() { return WindowParamDoc::FindWindowId(u"UI_QUEST_LIST"); }

// Turns a layout box of origin and size into edges: px 10 and cx 50 give left 10 and right 60.
Rect QuestPartRect(WindowParamId id, const char16_t* part) {
    const LayoutBox b = GetLayoutBox(id, part);
    return Rect{b.px, b.py, b.px + b.cx, b.py + b.cy};
}

std::u16string QuestWndText(const char* key) { return LookupTextF("%s", key); }

void QuestButtonImages(vanta::CButton& b, int32_t normal, int32_t pressed, int32_t hover, int32_t focus,
                       int32_t disabled) {
    b.SetImages(normal, pressed, hover);
    b.SetFocusAndDisabledImages(focus, disabled);
}

void QuestSystemLine(const char* key, const std::u16string& arg = {}) {
    // Without an argument the text is logged as it stands and does not go through the argument
    // filling.
    const std::u16string text = arg.empty() ? QuestWndText(key)
                                            : FillTextArguments(QuestWndText(key), {TextArgument::Text(arg.c_str())});
    AddLogMessage(0, text.c_str());
}

void DrawQuestFrame(vanta::CCtrlBase* window, WindowParamId id, const char16_t* part) {
    const LayoutBox b = GetLayoutBox(id, part);
    // A part that the layout gives no size is not drawn.
    if (b.cx <= 0 || b.cy <= 0) return;
    if (vanta::FrameImageSet* set = vanta::GetFrameImageSet(2)) {
        vanta::DrawClientFrameImages(window, vanta::Rect{b.px, b.py, b.px + b.cx, b.py + b.cy}, *set, kQuestFrameColour);
    }
}

void DrawQuestSeparator(const vanta::CCtrlBase& window, WindowParamId id, const char16_t* part, int32_t sprite) {
    const LayoutBox b = GetLayoutBox(id, part);
    if (b.cx <= 0) return;
    vanta::ImageRecord image{};
    if (!vanta::GetImage(sprite, &image)) return;
    // The layout is relative to the window, but the image is drawn in screen pixels, so the
    // window's own position is added. The height is at least 2: a box with cy 0 still gives a
    // visible line.
    const Rect abs = window.GetAbsRect();
    vanta::DrawImageStretched(image, abs.left + b.px, abs.top + b.py, abs.left + b.px + b.cx,
                              abs.top + b.py + std::max(b.cy, 2), 1.0f, kQuestFrameColour);
}

// A label's text and font; hidden when not shown.
void PutQuestLabel(vanta::CStatic& control, const std::u16string& text, bool shown) {
    control.SetText(text.c_str());
    control.ShowWindow(shown ? 1 : 0);
}

// The goal text inside the content frame and the rewards inside theirs.
Rect QuestFrameInside(WindowParamId id, const char16_t* part) {
    // The text stays 4 pixels inside the frame on every side: a box from 10 with width 100 gives
    // 14 to 106.
    const LayoutBox b = GetLayoutBox(id, part);
    return Rect{b.px + 4, b.py + 4, b.px + b.cx - 4, b.py + b.cy - 4};
}

// Both windows build the pair from the same part names and ids; the ids do not clash because the
// controls are children of different windows.
void CreateQuestTextControls(CQuestDetail& detail, CQuestReward& reward, WindowParamId id, vanta::CCtrlBase* window) {
    detail.Create(QuestFrameInside(id, u"CONTENTFRAME"), window, kQuestDetailId);
    reward.Create(QuestFrameInside(id, u"REWARDFRAME"), window, kQuestRewardId);
}

const NpcMasterRecord* QuestWndNpc(int32_t id) { return CNPCContainer::Instance().Find(id); }

// A place map without a world route node stands for its auto-run parent map.
int32_t RoutableMap(int32_t mapId) {
    // A map that is a node itself is kept even if it has a parent. Without a positive parent the
    // map comes back unchanged, so callers still have to check whether it can be reached.
    if (mapId <= 0 || CWorldNodeManager::Instance().IsWorldNodeMap(mapId)) return mapId;
    const int32_t parent = CAutorunSubMapContainer::Instance().GetParentMap(mapId);
    return parent > 0 ? parent : mapId;
}

bool HasRouteNode(int32_t mapId) {
    return mapId > 0 && CWorldNodeManager::Instance().IsWorldNodeMap(RoutableMap(mapId));
}

// True when every filled target slot is covered by the carried items. It counts the inventory at
// the time of the call, so the answer can change while the quest record stays the same. With no
// filled slot it is true.
bool HasTransportCargo(const QuestState& q) {
    for (size_t i = 0; i < 3; ++i) {
        if (q.targets[i] == 0) continue;
        if (CItemManager::Instance().CountItem(q.targets[i], 0, 0) < q.leastCounts[i]) return false;
    }
    return true;
}

// The NPC a transport quest leads to: the receiver once the goods are carried.
int32_t TransportTargetNpc(const QuestState& q) { return HasTransportCargo(q) ? q.toNpc : q.fromNpc; }

RouteCell OwnRouteCell() {
    if (const CMyPlayerChara* me = CCharaMngForCli::Get() ? CCharaMngForCli::Get()->GetMyPlayerChara() : nullptr) {
        return RouteCell{me->GetCellX(), me->GetCellY()};
    }
    // Without a character world or an own player the search gets a default cell.
    return RouteCell{};
}

// The quest list's preview while one is shown: the quest window shows it
// in place of the own record, which the preview leaves as the server set it.
std::optional<QuestState>& QuestPreviewSlot() {
    // ShowPreview sets this, and it is emptied when no offer is selected or the list closes.
    // Whoever changes it must call RefreshQuestWnd afterwards, because the quest window works on a
    // copy.
    static std::optional<QuestState> preview;
    return preview;
}

CMyPlayerChara* OwnQuestPlayer() {
    return CCharaMngForCli::Get() ? CCharaMngForCli::Get()->GetMyPlayerChara() : nullptr;
}

}  // namespace

// ---- the quest window ----

CQuestInfoWnd& CQuestInfoWnd::Instance() {
    // Built at the first call and kept until the program ends. Closing destroys only the window,
    // so the place and the reward style are still there at the next opening.
    static CQuestInfoWnd window;
    return window;
}

CQuestInfoWnd::Label* CQuestInfoWnd::FindLabel(const char16_t* part) { return FindPartLabel(labels_, part); }

const std::u16string& CQuestInfoWnd::LabelText(const char16_t* part) const { return PartLabelText(labels_, part, true); }

int32_t CQuestInfoWnd::PictureOf(int32_t id) const {
    // Id 238 gives slot 2, the state picture; ids outside the four pictures give 0.
    const int32_t n = id - kQuestPictureFirst;
    return n >= 0 && n < 4 ? pictureIds_[static_cast<size_t>(n)] : 0;
}

bool CQuestInfoWnd::PictureShown(int32_t id) const {
    const int32_t n = id - kQuestPictureFirst;
    return n >= 0 && n < 4 && pictures_[static_cast<size_t>(n)].IsVisible();
}

void CQuestInfoWnd::SetLabel(const char16_t* part, const std::u16string& text, bool shown) {
    Label* label = FindLabel(part);
    // A part without a label is ignored. The text is remembered even when the label is hidden.
    if (label == nullptr) return;
    label->text = text;
    PutQuestLabel(label->control, text, shown);
}

// Builds the children from the layout, then reads the two heights, and only then restores the
// reward part, because ToggleReward needs the heights, the reward control and its button.
int32_t CQuestInfoWnd::OnCreate() {
    SetIconImage(kQuestCaptionIcon);
    SetCaptionFont(vanta::GetTexFont(kQuestLabelFont));
    const WindowParamId id = QuestLayoutId();
    for (Label& label : labels_) {
        label.control.Create(kQuestStaticStyle, u"", QuestPartRect(id, label.part), this, kQuestLabelId);
        label.control.SetFont(vanta::GetTexFont(kQuestLabelFont));
        label.text.clear();
    }
    // The order fixes the slots: Refresh changes 2 (state) and 3 (quest kind) by number, while 0
    // and 1 get fixed images below.
    static constexpr const char16_t* kPictureParts[4] = {u"CLIENTPIC", u"TIMEPIC", u"STATEPIC", u"CONTENTPIC"};
    for (int32_t i = 0; i < 4; ++i) {
        pictures_[static_cast<size_t>(i)].Create(vanta::kStyleVisible, QuestPartRect(id, kPictureParts[i]), this,
                                                 kQuestPictureFirst + i);
        pictureIds_[static_cast<size_t>(i)] = 0;
    }
    pictures_[0].SetImage(664);
    pictureIds_[0] = 664;
    pictures_[1].SetImage(665);
    pictureIds_[1] = 665;
    worldMapButton.Create(kQuestButtonStyle, QuestPartRect(id, u"WMAPBTN"), this, kQuestWorldMapButton);
    QuestButtonImages(worldMapButton, 1016, 1019, 1017, 1018, 1020);
    autoRunButton.Create(kQuestButtonStyle, QuestPartRect(id, u"AUTOBTN"), this, kQuestAutoRunButton);
    QuestButtonImages(autoRunButton, 3230, 3233, 3231, 3232, 3234);
    rewardButton.Create(kQuestButtonStyle, QuestPartRect(id, u"BTN_REWARD"), this, kQuestRewardButton);
    // An invisible child without size. StartAutoRun gives it to the message box together with the
    // answer id.
    relay.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kQuestAutoRunAnswer);
    QuestButtonImages(rewardButton, 1104, 1107, 1105, 1106, 1108);
    CreateQuestTextControls(detail, reward, id, this);
    // Hidden to match expanded_ = false and the collapsed height; ToggleReward flips from exactly
    // this state.
    reward.ShowWindow(0);
    const LayoutBox base = GetLayoutBox(id, u"BASE");
    collapsedHeight_ = 0;
    expandedHeight_ = 0;
    GetWindowParamInt(&collapsedHeight_, id, u"BASE/CODE[@KEY='cy']");
    GetWindowParamInt(&expandedHeight_, id, u"BASE/CODE[@KEY='cy2']");
    // A layout without one of the two heights falls back to the height of the base box, so the
    // window never gets a height of 0 from a missing entry.
    if (collapsedHeight_ <= 0) collapsedHeight_ = base.cy;
    if (expandedHeight_ <= 0) expandedHeight_ = base.cy;
    expanded_ = false;
    SetWindowPos(0, 0, 0, Width(), collapsedHeight_, vanta::kSizeOnly);
    // The setting is read only while style has no value; later openings use what WritePlace left
    // in it. Without a stored setting the reward part starts open.
    if (!style) style = ReadSettingInt(kQuestSection, "Style", 1);
    if (*style != 0) ToggleReward();
    return CCtrlDialog::OnCreate();
}

// Height, reward control and button pictures must change together, because Draw looks only at
// expanded_ to decide which frames belong in the window.
void CQuestInfoWnd::ToggleReward() {
    expanded_ = !expanded_;
    if (expanded_) {
        SetWindowPos(0, 0, 0, Width(), expandedHeight_, vanta::kSizeOnly);
        reward.ShowWindow(1);
        QuestButtonImages(rewardButton, 1109, 1112, 1110, 1111, 1113);
    } else {
        SetWindowPos(0, 0, 0, Width(), collapsedHeight_, vanta::kSizeOnly);
        reward.ShowWindow(0);
        QuestButtonImages(rewardButton, 1104, 1107, 1105, 1106, 1108);
    }
}

// With copy the record is taken anew, and a preview goes before the own record. Without it quest_
// stays as it is and only what is derived from it is rebuilt, which is enough after a toggle or a
// change of items.
void CQuestInfoWnd::Refresh(bool copy) {
    if (!IsCreated()) return;
    if (copy) quest_ = QuestPreviewSlot() ? *QuestPreviewSlot() : GetOwnQuestState();
    detail.SetQuest(quest_);
    reward.SetQuest(quest_);
    // All labels are emptied first, so one that is not set again below cannot keep the text of the
    // quest before.
    for (Label& label : labels_) {
        label.text.clear();
        label.control.SetText(u"");
    }
    SetLabel(u"QUESTCNT_TAG", QuestWndText("GAME_QUEST_POINT_TAG"));
    SetLabel(u"ADJUST_TAG", QuestWndText("GAME_QUEST_ADJUST_TIME_TAG"));
    SetLabel(u"STC_REWARD", QuestWndText("GAME_QUEST_REWARD"));
    SetLabel(u"QUESTCNT",
             FillTextArguments(QuestWndText("GAME_QUEST_POINT"), {TextArgument::Number(quest_.questPoints)}));
    SetLabel(u"ADJUST",
             FillTextArguments(QuestWndText("GAME_QUEST_ADJUST_TIME"), {TextArgument::Number(quest_.adjustTime)}));
    const int32_t statePicture = QuestStatePicture(quest_.state);
    pictureIds_[2] = statePicture;
    pictures_[2].SetImage(statePicture);
    // QuestStatePicture gives 0 for states without a picture, a preview among them, and the
    // control is hidden then.
    pictures_[2].ShowWindow(statePicture != 0 ? 1 : 0);
    // Must come after the copy above, since it judges quest_.
    UpdateAutoRunButton();
    worldMapButton.EnableWindow(quest_.state != kQuestStateNone ? 1 : 0);
    const QuestRecord* row = CQuestContainer::Instance().FindQuest(quest_.questId);
    if (row != nullptr && quest_.state != kQuestStateNone) {
        // The time limit matters only while a quest runs or is offered; in the other states its
        // label is hidden.
        const bool timed = quest_.state == kQuestStateRunning || quest_.state == kQuestStatePreview;
        pictures_[3].ShowWindow(1);
        if (timed) {
            pictureIds_[3] = QuestKindPicture(row->kind);
            pictures_[3].SetImage(pictureIds_[3]);
        }
        SetLabel(u"TITLE", row->name);
        const NpcMasterRecord* client = QuestWndNpc(quest_.clientNpc);
        // A client without an NPC row leaves the label empty.
        SetLabel(u"CLIENT", client != nullptr ? client->name : std::u16string());
        SetLabel(u"TIME", QuestLimitText(quest_.timeLimit), timed);
    } else {
        // Reached without a quest and also when the record names a quest that has no table row.
        pictures_[3].ShowWindow(0);
        SetLabel(u"TITLE", u"", false);
        SetLabel(u"CLIENT", u"", false);
        SetLabel(u"TIME", u"", false);
    }
}

// Whether the button shows depends on the state alone, and whether it can be pressed depends on a
// reachable goal. Only a running subjugation or transport quest can set reachable.
void CQuestInfoWnd::UpdateAutoRunButton() {
    const uint8_t s = quest_.state;
    if (s != kQuestStateRunning && s != kQuestStateReport && s != kQuestStateBackToGiver) {
        autoRunButton.ShowWindow(0);
        return;
    }
    autoRunButton.ShowWindow(1);
    bool reachable = false;
    const QuestRecord* row = CQuestContainer::Instance().FindQuest(quest_.questId);
    if (s == kQuestStateRunning && row != nullptr) {
        if (row->kind == kQuestKindSubjugate) {
            // One place with a route node is enough.
            for (int32_t place : quest_.places) reachable = reachable || HasRouteNode(place);
        } else if (row->kind == kQuestKindTransport) {
            // The goal moves from the sender to the receiver once the goods are carried, so this
            // has to run again after each change of the items.
            const NpcMasterRecord* npc = QuestWndNpc(TransportTargetNpc(quest_));
            reachable = npc != nullptr && HasRouteNode(npc->mapId);
        }
    }
    autoRunButton.EnableWindow(reachable ? 1 : 0);
}

// The map to run to; 0 when there is none (a refusal already said why).
int32_t CQuestInfoWnd::FindAutoRunTarget(bool* refused) {
    *refused = false;
    const QuestRecord* row = CQuestContainer::Instance().FindQuest(quest_.questId);
    if (row == nullptr) return 0;
    CWorldNodeManager& routes = CWorldNodeManager::Instance();
    if (quest_.state == kQuestStateRunning && row->kind == kQuestKindSubjugate) {
        const int32_t here = GetCurrentMapId();
        for (int32_t place : quest_.places) {
            // Places are compared after RoutableMap, so a place inside a sub-map counts as reached
            // when the player stands on its parent map. One match among the three ends the whole
            // search.
            if (place != 0 && RoutableMap(place) == here) {
                QuestSystemLine("GAME_ROUTESEARCH_ERROR2");
                *refused = true;
                return 0;
            }
        }
        // 0 can stand for "none yet" because only positive places are searched and RoutableMap
        // keeps them positive.
        int32_t best = 0;
        int32_t bestLength = 0;
        for (int32_t place : quest_.places) {
            if (place <= 0) continue;
            const int32_t map = RoutableMap(place);
            if (!routes.SearchRoute(OwnRouteCell(), map, false, true)) continue;
            const int32_t length = CWorldNodeManager::RouteLength(routes.Route());
            // Only a shorter route replaces the best, so the earlier place wins a tie: lengths 7,
            // 4 and 4 choose the second.
            if (best == 0 || length < bestLength) {
                best = map;
                bestLength = length;
            }
        }
        if (best == 0) {
            QuestSystemLine("GAME_ROUTESEARCH_ERROR0");
            *refused = true;
            return 0;
        }
        // Each search leaves its route in the shared manager, and the loop may have ended on
        // another map. The best one is searched again so that the route taken after the answer
        // leads there.
        return routes.SearchRoute(OwnRouteCell(), best, false, true) ? best : 0;
    }
    int32_t npcId = 0;
    if (quest_.state == kQuestStateRunning && row->kind == kQuestKindTransport) {
        npcId = TransportTargetNpc(quest_);
    } else if (quest_.state == kQuestStateReport || quest_.state == kQuestStateBackToGiver) {
        // Once the task is done, the way leads to the client and no longer to the places or the
        // transport NPCs.
        npcId = quest_.clientNpc;
    } else {
        return 0;
    }
    const NpcMasterRecord* npc = QuestWndNpc(npcId);
    // An NPC without a row or a map ends the attempt without a message.
    if (npc == nullptr || npc->mapId <= 0) return 0;
    const int32_t map = RoutableMap(npc->mapId);
    return routes.SearchRoute(OwnRouteCell(), map, true, true) ? map : 0;
}

// Only prepares the run: it checks the map, stops the current movement, searches the route and
// asks. The player starts moving in OnMessage after the question is confirmed.
void CQuestInfoWnd::StartAutoRun() {
    if (GetMapKind(GetCurrentMapId()) != kWorldMapKind || CWorldMapNodeContainer::Instance().Rows().empty()) {
        QuestSystemLine("GAME_ROUTESEARCH_ERROR3");
        return;
    }
    // This happens before the search, so an earlier run is stopped even when no new target is
    // found.
    if (CMyPlayerChara* me = OwnQuestPlayer()) {
        me->StopRouteSearch(false);
        me->ReturnToIdle();
    }
    bool refused = false;
    autoRunTarget = FindAutoRunTarget(&refused);
    // Without a target no question is asked.
    if (autoRunTarget == 0) return;
    const std::u16string question = FillTextArguments(QuestWndText("GAME_ROUTESEARCH_WORLD_CONFIRM"),
                                                      {TextArgument::Text(GetMapNameById(autoRunTarget).c_str())});
    ShowMsgBox(u"", question.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay, kQuestAutoRunAnswer);
}

int32_t CQuestInfoWnd::OnCommand(int32_t id) {
    // The detail control gets the command first, because its monster guide buttons report through
    // this window; a result other than 0 means it was one of them.
    if (detail.OnCommand(id) != 0) return 1;
    switch (id) {
        case kQuestWorldMapButton:
            // The button only opens the map; pressing it while the map is open does not close it.
            if (!IsWorldMapOpen()) ToggleWorldMap();
            return 1;
        case kQuestAutoRunButton: StartAutoRun(); return 1;
        case kQuestRewardButton:
            ToggleReward();
            // The record has not changed, so the contents are rebuilt from the copy already held.
            Refresh(false);
            return 1;
        default: return CCtrlDialog::OnCommand(id);
    }
}

int32_t CQuestInfoWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // Only a command from the message box matters here; everything else goes to the base class.
    if (message != platform::WM_COMMAND || lParam != kMsgBoxCtrlId) {
        return CCtrlDialog::OnMessage(message, wParam, lParam, result);
    }
    const auto answer = static_cast<int32_t>(wParam);
    if (answer != kQuestAutoRunAnswer && answer != kIdCancel) return CCtrlDialog::OnMessage(message, wParam, lParam, result);
    CWorldNodeManager& routes = CWorldNodeManager::Instance();
    CMyPlayerChara* me = OwnQuestPlayer();
    // The player may have lost the ability to move while the question was open. The searched route
    // is then dropped whatever the answer was.
    if (me == nullptr || !CanMyPlayerMove(me)) {
        routes.ClearRoute();
    } else if (answer == kIdCancel) {
        // Cancel leaves the player standing and the manager without a route, so the refused route
        // is not left over.
        me->StopRouteSearch(false);
        me->ReturnToIdle();
        routes.ClearRoute();
    } else {
        // The searched route is taken over before the player sets out on it. The world map is
        // closed only after that, and the auto-run window is refreshed last, when the run has
        // begun.
        GetCharaWorld().TakeSearchedRoute();
        me->StartWorldRoute();
        CloseWorldMap();
        RefreshAutoRunWnd();
    }
    return 1;
}

// The reward frame and the second separator belong to the part below the collapsed height, so they
// are drawn only while it is open.
void CQuestInfoWnd::Draw() {
    CCtrlDialog::Draw();
    const WindowParamId id = QuestLayoutId();
    DrawQuestFrame(this, id, u"CONTENTFRAME");
    if (expanded_) DrawQuestFrame(this, id, u"REWARDFRAME");
    DrawQuestSeparator(*this, id, u"LINE0", kQuestSeparator);
    if (expanded_) DrawQuestSeparator(*this, id, u"LINE1", kQuestSeparator);
}

// Keeps the position and the reward style in the object for the next opening and writes the style
// to the settings. It serves both OnClose and the callback that OpenQuestWnd hands to the
// placement.
void CQuestInfoWnd::WritePlace() {
    Rect r;
    GetRect(&r);
    place.Remember(r.left, r.top);
    style = expanded_ ? 1 : 0;
    WriteSettingInt(kQuestSection, "Style", *style);
}

void CQuestInfoWnd::OnClose() {
    // Comes before the base class's close, so the rectangle is read while the window still stands.
    WritePlace();
    CCtrlDialog::OnClose();
}

void OpenQuestWnd() {
    CQuestInfoWnd& window = CQuestInfoWnd::Instance();
    if (window.IsCreated()) {
        // An open window is only brought forward; its contents are not rebuilt.
        window.Activate();
        return;
    }
    const LayoutBox base = GetLayoutBox(QuestLayoutId(), u"BASE");
    const std::u16string title = QuestWndText("GAME_QUEST_TITLE");
    window.Create(title.c_str(), kQuestWndStyle, window.place.OpenRect(base), vanta::CCtrlBase::GetDesktop(),
                  kQuestWndCommand);
    // The callback captures nothing and reaches the window through Instance. If creation failed,
    // tracking is skipped and Refresh returns at once.
    if (window.IsCreated()) window.place.Track(&window, [] { CQuestInfoWnd::Instance().WritePlace(); });
    window.Refresh();
}

void CloseQuestWnd() {
    if (CQuestInfoWnd::Instance().IsCreated()) CQuestInfoWnd::Instance().Destroy();
}

bool IsQuestWndOpen() { return CQuestInfoWnd::Instance().IsCreated(); }

void ToggleQuestWnd() {
    if (IsQuestWndOpen()) {
        CloseQuestWnd();
    } else {
        OpenQuestWnd();
    }
}

void RefreshQuestWnd() {
    if (IsQuestWndOpen()) CQuestInfoWnd::Instance().Refresh();
}

void ResetQuestWndPos() {
    CQuestInfoWnd& window = CQuestInfoWnd::Instance();
    const LayoutBox base = GetLayoutBox(QuestLayoutId(), u"BASE");
    // The layout's place is stored even while the window is closed, so the next opening uses it.
    window.place.Keep(base.px, base.py);
    if (window.IsCreated()) window.SetWindowPos(0, base.px, base.py, 0, 0, vanta::kMoveOnly);
}

// A negative coordinate leaves that axis alone: x 200 and y -1 move the window sideways only.
void SetQuestWndPos(int32_t x, int32_t y) {
    CQuestInfoWnd& window = CQuestInfoWnd::Instance();
    WindowPlacement& place = window.place;
    // A place not read yet is read first, with the layout as its default, so the axis that is not
    // given has a proper value.
    if (place.Unread()) {
        const LayoutBox base = GetLayoutBox(QuestLayoutId(), u"BASE");
        place.Read(base.px, base.py);
    }
    if (x >= 0) place.x = x;
    if (y >= 0) place.y = y;
    if (window.IsCreated()) window.SetWindowPos(0, place.x, place.y, 0, 0, vanta::kMoveOnly);
}

// Stores whether the window is open at the moment of the call, so it must run before the window is
// closed for good.
void SaveQuestWndVisible() { WriteSettingInt(kQuestSection, "visible", IsQuestWndOpen() ? 1 : 0); }

// ---- the quest list ----

CQuestListWnd& CQuestListWnd::Instance() {
    static CQuestListWnd window;
    return window;
}

const std::u16string& CQuestListWnd::LabelText(const char16_t* part) const { return PartLabelText(labels_, part, false); }

void CQuestListWnd::SetLabel(const char16_t* part, const std::u16string& text) { SetPartLabelText(labels_, part, text); }

int32_t CQuestListWnd::OnCreate() {
    SetCaptionFont(vanta::GetTexFont(kQuestLabelFont));
    const WindowParamId id = QuestListLayoutId();
    for (Label& label : labels_) {
        label.control.Create(kQuestStaticStyle, u"", QuestPartRect(id, label.part), this, kQuestLabelId);
        label.control.SetFont(vanta::GetTexFont(kQuestLabelFont));
        label.text.clear();
    }
    list.Create(kQuestButtonStyle, QuestPartRect(id, u"LIST"), this, kQuestListId);
    list.SetFont(vanta::GetTexFont(kQuestListFont));
    // The row count depends on the font, so it is worked out after SetFont and before the scroll
    // bar takes its page size from it.
    list.RecalcRows();
    scrollBar.Create(vanta::kStyleVisible, QuestPartRect(id, u"SCBAR"), this, kQuestListScrollId);
    scrollBar.SetImages(97);
    scrollBar.page = std::max(list.visibleRows, 1);
    // Starts disabled because nothing is selected; Update enables it once the selected row stands
    // for an offer.
    okButton.Create(kQuestButtonStyle | vanta::kStyleDisabled, QuestPartRect(id, u"OKBTN"), this, kIdOk);
    QuestButtonImages(okButton, 857, 859, 858, 860, 861);
    cancelButton.Create(kQuestButtonStyle, QuestPartRect(id, u"CANCELBTN"), this, kIdCancel);
    QuestButtonImages(cancelButton, 862, 864, 863, 865, 866);
    static constexpr const char16_t* kFilterParts[3] = {u"SUBJUGATEBTN", u"GATHERBTN", u"TRANSPORTBTN"};
    for (int32_t n = 0; n < 3; ++n) {
        Rect r = QuestPartRect(id, kFilterParts[n]);
        // The buttons sit 16 pixels below their layout boxes; top and bottom move together, so the
        // height stays the same.
        r.top += kFilterButtonDrop;
        r.bottom += kFilterButtonDrop;
        vanta::CButton& b = filterButtons[static_cast<size_t>(n)];
        b.Create(kQuestButtonStyle, r, this, kQuestFilterFirst + n);
        b.buttonType = vanta::kButtonToggle;
        // Each filter has a block of four images: n = 2 uses 1864, 1867 and 1865. The -1 values
        // stand for no focus and disabled pictures.
        QuestButtonImages(b, 1856 + 4 * n, 1859 + 4 * n, 1857 + 4 * n, -1, -1);
    }
    kindPicture_.Create(vanta::kStyleVisible, QuestPartRect(id, u"CONTENTPIC"), this, kQuestPictureFirst + 3);
    worldMapButton.Create(kQuestButtonStyle, QuestPartRect(id, u"WMAPBTN"), this, kQuestListWorldMapButton);
    QuestButtonImages(worldMapButton, 1016, 1019, 1017, 1018, 1020);
    CreateQuestTextControls(detail, reward, id, this);
    // These captions stay the same while the window is open. The values beside them are set by
    // ShowPoints and ShowPreview.
    SetLabel(u"QUESTCNT_TAG", QuestWndText("GAME_QUEST_POINT_TAG"));
    SetLabel(u"ADJUST_TAG", QuestWndText("GAME_QUEST_ADJUST_TIME_TAG"));
    SetLabel(u"USEPOINT_TAG", QuestWndText("GAME_QUEST_TITLE_USEPOINT"));
    SetLabel(u"TIME_TAG", QuestWndText("GAME_QUEST_TITLE_LIMIT"));
    SetLabel(u"STC_REWARD", QuestWndText("GAME_QUEST_REWARD"));
    // The object still holds the values of the last opening. Without this reset answered_ would
    // stay true, and Choose would ignore every click in the reopened list.
    answered_ = false;
    filter_ = 0;
    previewedRow_ = -1;
    syncedPos_ = 0;
    return CCtrlDialog::OnCreate();
}

// Shows the offers under one filter, 0 for all, and starts the list over at the top without a
// selection.
void CQuestListWnd::FillList(int32_t filter) {
    filter_ = filter;
    for (int32_t n = 0; n < 3; ++n) {
        // Filter n + 1 belongs to button n, so at most one button is down and none is with filter
        // 0.
        filterButtons[static_cast<size_t>(n)].SetImageState(filter == n + 1 ? 1 : 0);
        filterButtons[static_cast<size_t>(n)].state = filter == n + 1 ? 1 : 0;
    }
    list.ResetContent();
    // This also renumbers the shared offers. The control must be filled from the same result, or
    // QuestIdOfRow would name the wrong quest for a row.
    const std::vector<QuestListRow> rows =
        BuildQuestListRows(GetQuestOfferList(), filter, GetOwnPlayerInfo().base.level);
    for (const QuestListRow& row : rows) list.AddString(row.text.c_str(), row.colour);
    scrollBar.SetRange(0, static_cast<int32_t>(rows.size()));
    scrollBar.SetPos(0);
    // Set together with the scroll position, so Update does not take the reset for a movement of
    // the bar.
    syncedPos_ = 0;
    list.SetCurSel(-1);
    // Matches the cleared selection, so Update calls ShowPreview again only when a row is chosen.
    previewedRow_ = -1;
}

void CQuestListWnd::Reload() {
    list.ResetContent();
    FillList(0);
    // A single offer is selected at once, and the Update below shows its preview.
    if (list.GetCount() == 1) list.SetCurSel(0);
    ShowPoints();
    // An open quit window keeps the keyboard focus.
    if (!IsQuitWinOpen()) list.SetFocus();
    list.focusedColour = kQuestListFocusColour;
    Update();
}

void CQuestListWnd::ShowPoints() {
    // The points come from the own record even while a preview is shown.
    const QuestState& own = GetOwnQuestState();
    SetLabel(u"QUESTCNT", FillTextArguments(QuestWndText("GAME_QUEST_POINT"), {TextArgument::Number(own.questPoints)}));
    SetLabel(u"ADJUST",
             FillTextArguments(QuestWndText("GAME_QUEST_ADJUST_TIME"), {TextArgument::Number(own.adjustTime)}));
}

void CQuestListWnd::ShowPreview(int32_t questId) {
    const QuestRecord* row = CQuestContainer::Instance().FindQuest(questId);
    // Also the way to clear the preview: a list without a selection passes -1, which is expected
    // to have no quest row.
    if (row == nullptr) {
        detail.SetQuest(QuestState{});
        reward.SetQuest(QuestState{});
        // The quest window is refreshed only if it had a preview to give up; resetting the slot
        // first lets it fall back to the own record.
        if (QuestPreviewSlot()) {
            QuestPreviewSlot().reset();
            RefreshQuestWnd();
        }
        SetLabel(u"TIME", u"");
        SetLabel(u"USEPOINT", u"");
        kindPicture_.ShowWindow(0);
        return;
    }
    kindPicture_.SetImage(QuestKindPicture(row->kind));
    kindPicture_.ShowWindow(1);
    const QuestState preview = BuildQuestPreview(questId, GetOwnQuestState());
    // Must be set before the refresh, because the quest window copies its record from this slot.
    QuestPreviewSlot() = preview;
    RefreshQuestWnd();
    detail.SetQuest(preview);
    reward.SetQuest(preview);
    SetLabel(u"TIME", QuestLimitText(row->timeLimit));
    const std::string points = std::to_string(QuestPointsUsed(*row));
    // Decimal digits and the minus sign are ASCII, so each char can be widened to char16_t as it
    // is.
    SetLabel(u"USEPOINT", std::u16string(points.begin(), points.end()));
    SetLabel(u"TITLE", row->name);
}

int32_t CQuestListWnd::Update() {
    if (!IsCreated()) return 0;
    if (IsVisible()) {
        // syncedPos_ is the position at which bar and list last agreed. If the bar has not moved
        // since then, the list leads: after a scroll to row 3 the bar follows to 3. If the bar was
        // moved to 5, it leads and the list's top becomes 5.
        if (scrollBar.position == syncedPos_) {
            if (scrollBar.position != list.top) {
                scrollBar.SetPos(list.top);
                // Read back from the bar and not from the list, so the stored value is the one the
                // next comparison will see.
                syncedPos_ = scrollBar.position;
            }
        } else {
            if (list.top != scrollBar.position) list.SetTopIndex(scrollBar.position);
            syncedPos_ = scrollBar.position;
        }
        const int32_t selected = list.GetCurSel();
        // The preview is rebuilt only when the selection changes, not on every update.
        if (selected != previewedRow_) {
            previewedRow_ = selected;
            ShowPreview(QuestIdOfRow(GetQuestOfferList(), selected));
        }
        // No selection gives -1 and disables the button.
        okButton.EnableWindow(QuestIdOfRow(GetQuestOfferList(), selected) >= 0 ? 1 : 0);
    }
    return CCtrlDialog::Update();
}

// Sends one answer for the whole list, a quest id or -1 for a refusal, and closes the window once
// it went out.
void CQuestListWnd::Choose(int32_t questId) {
    if (answered_) return;
    // Nothing went out: the list stays for another try.
    if (SendQuestSelect(questId) != 0) return;
    // Set before Destroy, so another choice that arrives during the close sends nothing.
    answered_ = true;
    Destroy();
}

int32_t CQuestListWnd::OnCommand(int32_t id) {
    if (detail.OnCommand(id) != 0) return 1;
    if (id == kQuestListId) {
        const int32_t questId = QuestIdOfRow(GetQuestOfferList(), list.GetCurSel());
        // Checked here because -1 would go out as a refusal; without a selected offer the command
        // does nothing.
        if (questId >= 0) Choose(questId);
        return 1;
    }
    if (id >= kQuestFilterFirst && id < kQuestFilterFirst + 3) {
        const int32_t n = id - kQuestFilterFirst;
        // The pressed button is down now unless it was the filter in force.
        const bool down = filter_ != n + 1;
        // Pressing the active filter again takes it off: with filter 2 in force, its button calls
        // FillList(0) and all offers return.
        FillList(down ? n + 1 : 0);
        return 1;
    }
    if (id == kQuestListWorldMapButton) {
        if (!IsWorldMapOpen()) ToggleWorldMap();
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

void CQuestListWnd::OnOK() { Choose(QuestIdOfRow(GetQuestOfferList(), list.GetCurSel())); }

// Cancelling is an answer as well, so the list closes only once the refusal has gone out.
void CQuestListWnd::OnCancel() { Choose(-1); }

void CQuestListWnd::Draw() {
    CCtrlDialog::Draw();
    const WindowParamId id = QuestListLayoutId();
    DrawQuestFrame(this, id, u"CONTENTFRAME");
    DrawQuestFrame(this, id, u"REWARDFRAME");
    // The list's frame needs one more drawing argument than DrawQuestFrame passes on, so it is
    // drawn directly.
    const LayoutBox listBox = GetLayoutBox(id, u"LIST");
    if (vanta::FrameImageSet* set = vanta::GetFrameImageSet(2)) {
        vanta::DrawClientFrameImages(this, vanta::Rect{listBox.px, listBox.py, listBox.px + listBox.cx, listBox.py + listBox.cy},
                                     *set, kQuestFrameColour, 2);
    }
    DrawQuestSeparator(*this, id, u"LINE0", kQuestSeparator);
    DrawQuestSeparator(*this, id, u"LINE1", kQuestSeparator);
    DrawQuestSeparator(*this, id, u"LINE2", kQuestSeparator);
    DrawQuestSeparator(*this, id, u"LINE3", kQuestListLastSeparator);
}

void CQuestListWnd::OnClose() {
    // Offers are good for one opening only; the shared list is emptied however the window was
    // closed.
    GetQuestOfferList().clear();
    if (QuestPreviewSlot()) {
        // The slot is emptied before the refresh, so an open quest window returns to the own
        // record.
        QuestPreviewSlot().reset();
        RefreshQuestWnd();
    }
    CCtrlDialog::OnClose();
}

void OpenQuestListWnd() {
    CQuestListWnd& window = CQuestListWnd::Instance();
    if (!window.IsCreated()) {
        const LayoutBox base = GetLayoutBox(QuestListLayoutId(), u"BASE");
        const std::u16string title = QuestWndText("GAME_QUEST_LIST_TITLE");
        // Created at the origin in the layout's size and then centred. If creation fails, nothing
        // further is touched.
        if (!window.Create(title.c_str(), kQuestListWndStyle, Rect{0, 0, base.cx, base.cy},
                           vanta::CCtrlBase::GetDesktop(), kQuestListWndCommand)) {
            return;
        }
        window.CenterWindow();
    }
    window.Activate();
    // The window must be visible before Reload, because the Update at its end shows the preview
    // only in a visible window.
    window.ShowWindow(1);
    window.Reload();
}

void CloseQuestListWnd() {
    CQuestListWnd& window = CQuestListWnd::Instance();
    if (window.IsCreated()) window.Destroy();
}

bool IsQuestListWndOpen() { return CQuestListWnd::Instance().IsCreated(); }

// Touches only the points and the adjust time; selection, filter and preview stay as they are.
void RefreshQuestListPoints() {
    if (IsQuestListWndOpen()) CQuestListWnd::Instance().ShowPoints();
}

void RegisterQuestWindows() {
    GameWindowEntry info;
    info.name = "QuestInfoWnd";
    info.close = CloseQuestWnd;
    info.isOpen = IsQuestWndOpen;
    // Set for the quest window only; the list's entry below keeps the default.
    info.blocksActions = [] { return false; };
    info.closeOrder = 100;
    RegisterGameWindow(std::move(info));
    GameWindowEntry offers;
    offers.name = "QuestListWnd";
    offers.close = CloseQuestListWnd;
    offers.isOpen = IsQuestListWndOpen;
    offers.closeOrder = 100;
    RegisterGameWindow(std::move(offers));
    RegisterWindowAction("OpenQuestWnd", OpenQuestWnd);
    RegisterWindowAction("CloseQuestWnd", CloseQuestWnd);
    RegisterWindowAction("ToggleQuestWnd", ToggleQuestWnd);
    RegisterWindowAction("ResetQuestWndPosition", ResetQuestWndPos);
    RegisterWindowAction("SaveQuestWndVisible", SaveQuestWndVisible);
    RegisterSlashAction(u"/ui_quest", [](const std::vector<std::u16string>&) { ToggleQuestWnd(); });
    // A change of the carried items decides the auto-run button of a
    // transport quest: the open window is refreshed without a new copy.
    static bool chained = false;
    // The names above are registered at every call, but the step for item changes is added only
    // once; otherwise each further call would add another refresh.
    if (chained) return;
    chained = true;
    AddItemsChangedStep([] {
        if (IsQuestWndOpen()) CQuestInfoWnd::Instance().Refresh(false);
    });
}
