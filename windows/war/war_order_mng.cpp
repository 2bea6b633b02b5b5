/*
 * Keeps the list of war orders, works out their results, plays their music and reports to the
 * server when the player stands in an order's area. New or changed target states go through
 * Decide, and its result picks the effect list that RunOrderEffects walks. Those effects fill
 * music_, from which UpdateOrderBgm chooses the tune; once it is empty, the gauge decides. The
 * timer mode in the shared war order data gates this: at 0 no effects run, and areas are reported
 * only at 1. Calls into the game pass through the hooks.
 */
#include "windows/war/war_order_mng.h"

#include <algorithm>
#include <cmath>

#include "chara/chara_manager.h"
#include "chara/character.h"
#include "data/war_order_tables.h"
#include "field/ground_attribute.h"
#include "game/chat_balloons.h"
#include "media/bgm_requests.h"
#include "platform/os/clock.h"
#include "session/game_send.h"
#include "windows/war/war_orders.h"

namespace war_order_mng {
namespace {

// Marks a lastReport for which nothing was sent yet; ReportArea then skips the waiting time.
constexpr uint32_t kNever = 0xFFFFFFFFu;
constexpr int32_t kLowGaugeMusic = 1090;
constexpr int32_t kHighGaugeMusic = 1024;
constexpr int32_t kAttackMusic = 1147;
constexpr int32_t kDefenceMusic = 1027;
constexpr int32_t kTargetKindByte = 1;
constexpr int32_t kApproachKindByte = 0;

// The parameter row's columns.
constexpr int kApproachX1 = 0;
// Columns 0 to 3 hold the approach rectangle and 5 to 8 the target rectangle, with this count
// between them.
constexpr int kEnemyCount = 4;
constexpr int kTargetX1 = 5;
constexpr int kTimeLimit = 9;

int32_t TimerMode() { return GetWarOrderData().resultState; }

const WarOrderInfo* InfoRow(int32_t id) { return CWarOrderInfoContainer::Instance().Find(id); }
const WarOrderParam* ParamRow(int32_t id) { return id > 0 ? CWarOrderParamContainer::Instance().Find(id) : nullptr; }

WarOrderRect RectAt(const WarOrderParam& p, int first) {
    return WarOrderRect{p.values[first], p.values[first + 1], p.values[first + 2], p.values[first + 3]};
}

// Compares the rectangle's fourth value with its second (columns 8 and 6), so a row with both at
// zero has no area.
bool HasTargetArea(const WarOrderParam& p) { return p.values[kTargetX1 + 3] - p.values[kTargetX1 + 1] > 0; }

// A target's state byte as the server means it: 255 is -1, undecided.
int32_t StateValue(uint8_t state) { return static_cast<int8_t>(state); }

// Returns false and leaves the outputs untouched while there is no own character, so callers must
// test the result first. The cell serves the area tests, the world position and the degrees serve
// the move message.
bool GameOwnCell(int32_t* x, int32_t* z, float* worldX, float* worldZ, float* degrees) {
    const CCharacter* me = CCharaMngForCli::GetMyPlayer();
    if (me == nullptr) return false;
    const Vector3& p = me->GetPosition();
    CGroundAttribute::WorldToCell(p.x, p.y, p.z, x, z);
    *worldX = p.x;
    *worldZ = p.z;
    *degrees = me->GetDirection() * 180.0f / 3.14159265f;
    return true;
}

void GameSendMove(int32_t x, int32_t z, int32_t degrees) { SendMove(x, z, degrees, 1); }
void GameSendAreaEnter(int32_t id, int32_t kind, int32_t index) { SendNpcEvent7123(id, kind, index); }
void GameAnnounce(const std::u16string& text) { ShowChatBalloon(0, text, 1, nullptr, 0); }
uint32_t GameNow() { return platform::TimeGetTime(); }

}  // namespace
}  // namespace war_order_mng

using namespace war_order_mng;

// The table is returned by reference, so its entries can be replaced. announce and playMusic may
// be null; the other four are called without a test and must be set.
CWarOrderMng::Hooks& CWarOrderMng::GetHooks() {
    static Hooks hooks{GameOwnCell, GameSendMove, GameSendAreaEnter, GameAnnounce, PlayBgm, GameNow};
    return hooks;
}

CWarOrderMng& CWarOrderMng::Instance() {
    static CWarOrderMng mng;
    return mng;
}

void CWarOrderMng::Reset() {
    orders_.clear();
    visible_.clear();
    areas_.clear();
    music_.clear();
    selected_ = -1;
    musicPriority_ = 0;
    // The default tune is only recorded here, not played; a later request for another number is
    // what reaches the player.
    currentMusic_ = kDefaultMusic;
    musicOwner_ = -1;
    WarOrderData& data = GetWarOrderData();
    data.ClearSlots();
    // Mode 0 also stops effects and area reports until the war order data gets another mode.
    data.resultState = 0;
}

// Sets e.result from the target states and leaves it alone when nothing is decided. With value16
// at 1, the first target with a positive state gives the result. With value16 at 0, a group wins
// once all its targets are decided: group 0 gives 1, group 1 gives 2. Groups {0, 0, 1} with states
// {1, 0, 1} make totals {2, 1} and decided {1, 1}, so the result is 2.
void CWarOrderMng::Decide(WarOrderEntry& e, bool scanToMissing) const {
    const WarOrderInfo* info = InfoRow(e.id);
    if (info == nullptr) return;
    std::array<int32_t, 2> totals{}, decided{};
    for (size_t i = 0; i < 3; ++i) {
        const WarOrderBlock& target = info->blocks[i];
        if (scanToMissing) {
            // In this mode a target whose row is missing still counts towards its group; only an
            // id of -1 ends the scan. The other mode skips such targets.
            if (target.paramId == -1) break;
        } else if (target.paramId <= 0 || ParamRow(target.paramId) == nullptr) {
            continue;
        }
        const bool grouped = target.group == 0 || target.group == 1;
        if (grouped) ++totals[static_cast<size_t>(target.group)];
        const int32_t state = StateValue(e.states[i]);
        // A result already above 0 is kept, which is why UpdateOrder sets it back to -1 before
        // calling.
        if (state <= 0 || e.result > 0) continue;
        if (info->value16 == 1) {
            e.result = state;
            return;
        }
        if (grouped) ++decided[static_cast<size_t>(target.group)];
    }
    if (info->value16 != 0) return;
    for (size_t g = 0; g < 2; ++g) {
        if (totals[g] > 0 && totals[g] == decided[g]) {
            e.result = g == 0 ? 1 : 2;
            return;
        }
    }
}

// Both sorts are stable, so sorting by number first leaves orders of equal state in number order.
void CWarOrderMng::Resort() {
    SortByNumber();
    if (display_.sortMode == 1) SortByState();
}

void CWarOrderMng::AddOrder(int32_t id, int32_t number, const std::array<uint8_t, 3>& states,
                            const std::array<int32_t, 3>& values, int32_t quiet) {
    const WarOrderInfo* info = InfoRow(id);
    if (info == nullptr || orders_.size() >= kMaxOrders) return;
    // An order the list holds already is not listed twice.
    if (std::any_of(orders_.begin(), orders_.end(), [id](const WarOrderEntry& o) { return o.id == id; })) return;
    WarOrderEntry e;
    e.id = id;
    e.number = number;
    e.name = info->name;
    e.colour = info->lastValue;
    for (size_t i = 0; i < 3; ++i) {
        const WarOrderParam* param = info->blocks[i].paramId > 0 ? ParamRow(info->blocks[i].paramId) : nullptr;
        if (param == nullptr) continue;
        // kUndecided and -1 mean that nothing was sent for the slot, so the entry's default stays.
        if (states[i] != WarOrderEntry::kUndecided) e.states[i] = states[i];
        if (values[i] != -1) e.values[i] = values[i];
        if (param->values[kEnemyCount] > 0) {
            e.counted[i] = static_cast<int32_t>(i);
            e.values[i] = values[i];
        }
        if (param->values[kTimeLimit] > 0) {
            e.timed = static_cast<int32_t>(i);
            // Column 9 is in minutes and the value in seconds: a limit of 5 becomes 300 unless a
            // timer mode is set and the server sent a value. An order has one timed slot, so a
            // later target with a limit takes it over.
            e.values[i] = TimerMode() != 0 && values[i] != -1 ? values[i] : param->values[kTimeLimit] * 60;
            if (TimerMode() == 1) e.startTick = GetHooks().now();
        }
        if (HasTargetArea(*param)) {
            e.areaSlots[i] = static_cast<int32_t>(i);
            e.areas[i] = RectAt(*param, kTargetX1);
        }
    }
    // The result must be known before the effects run, because it selects their list; an undecided
    // order runs list 0.
    Decide(e, false);
    RunOrderEffects(id, e.result > 0 ? e.result : 0, quiet);
    orders_.push_back(std::move(e));
    Resort();
    RemoveOrderArea(id);
}

// Holds areas for an order by id, replacing an earlier entry for that id. Kind -1 fills slots 0 to
// 2 with approach rectangles, kind 0 fills slots 3 to 5 with target rectangles and runs the
// order's starting effects. CheckOrderAreas relies on this split.
void CWarOrderMng::SetOrderArea(int32_t id, int32_t kind) {
    const WarOrderInfo* info = InfoRow(id);
    if (info == nullptr || orders_.size() >= kMaxOrders) return;
    WarOrderArea area;
    area.id = id;
    area.kind = kind;
    if (kind == -1) {
        for (size_t i = 0; i < 3; ++i) {
            const WarOrderParam* param = ParamRow(info->paramIds[i]);
            // A first column of 0 means that the row has no rectangle.
            if (param == nullptr || param->values[kApproachX1] == 0) continue;
            area.flags[i] = 1;
            area.areas[i] = RectAt(*param, kApproachX1);
        }
    } else if (kind == 0) {
        for (size_t i = 0; i < 3; ++i) {
            const WarOrderParam* param = ParamRow(info->blocks[i].paramId);
            if (param == nullptr || param->values[kTargetX1] == 0) continue;
            area.flags[3 + i] = 1;
            area.areas[3 + i] = RectAt(*param, kTargetX1);
        }
        RunOrderEffects(id, 0, 0);
    }
    areas_[id] = area;
}

bool CWarOrderMng::UpdateOrder(int32_t id, int32_t number, const std::array<uint8_t, 3>& states,
                               const std::array<int32_t, 3>& values) {
    const auto it = std::find_if(orders_.begin(), orders_.end(), [id](const WarOrderEntry& o) { return o.id == id; });
    if (it == orders_.end()) return false;
    WarOrderEntry& e = *it;
    e.number = number;
    e.result = -1;
    for (size_t i = 0; i < 3; ++i) {
        // States and values build up over several updates: a slot sent as undecided or -1 keeps
        // what it had.
        if (states[i] != WarOrderEntry::kUndecided) e.states[i] = states[i];
        if (values[i] != -1) e.values[i] = values[i];
    }
    Decide(e, true);
    if (e.result > 0) {
        RunOrderEffects(id, e.result, 0);
        // Sorting moves the entries, so e may refer to a different order after this call.
        Resort();
    }
    return true;
}

// Runs the effects of an order without looking it up in the list or storing anything. Groups play
// no part here: with value16 at 1 the first decided state counts, otherwise the last one, and only
// if no target is at 0. States {1, 0, 1} therefore give no result and run the starting effects.
void CWarOrderMng::NotifyOtherMapOrder(int32_t id, const std::array<uint8_t, 3>& states) {
    const WarOrderInfo* info = InfoRow(id);
    if (info == nullptr) return;
    int32_t result = -1;
    bool all = true;
    bool any = false;
    for (size_t i = 0; i < 3; ++i) {
        const int32_t paramId = info->blocks[i].paramId;
        if (paramId <= 0 || ParamRow(paramId) == nullptr) continue;
        any = true;
        const int32_t state = StateValue(states[i]);
        if (state == 0) {
            all = false;
            continue;
        }
        if (info->value16 == 1) {
            if (result == -1) result = state;
        } else {
            result = state;
        }
    }
    if (info->value16 != 1 && (!all || !any)) result = -1;
    RunOrderEffects(id, result > 0 ? result : 0, 0);
}

void CWarOrderMng::SetTargetCount(int32_t id, int32_t value, int32_t index) {
    const auto it = std::find_if(orders_.begin(), orders_.end(), [id](const WarOrderEntry& o) { return o.id == id; });
    if (it == orders_.end() || index < 0 || index > 2) return;
    if (std::find(it->counted.begin(), it->counted.end(), index) == it->counted.end()) return;
    it->values[static_cast<size_t>(index)] = value;
    // The new count is already stored, so the update carries only "nothing sent" values and merely
    // decides the order again.
    UpdateOrder(id, it->number, {WarOrderEntry::kUndecided, WarOrderEntry::kUndecided, WarOrderEntry::kUndecided},
                {-1, -1, -1});
}

void CWarOrderMng::StartTimers() {
    const uint32_t now = GetHooks().now();
    for (WarOrderEntry& e : orders_) {
        if (e.number > 0) e.startTick = now;
    }
}

// An id below 1 asks for the selected order. The caller gets a copy, or a default entry when
// nothing matches.
WarOrderEntry CWarOrderMng::GetOrder(int32_t id) const {
    const int32_t wanted = id < 1 ? selected_ : id;
    for (const WarOrderEntry& e : orders_) {
        if (e.id == wanted) return e;
    }
    return WarOrderEntry{};
}

const std::vector<WarOrderEntry>& CWarOrderMng::GetVisibleList(int32_t filter) {
    // The filter is remembered because SelectAdjacent steps through the same list. Filter 1
    // returns the orders themselves, other filters copies of those without a result.
    display_.filter = filter;
    if (filter == 1) return orders_;
    visible_.clear();
    for (const WarOrderEntry& e : orders_) {
        if (e.result <= 0) visible_.push_back(e);
    }
    return visible_;
}

// Returns the new row, or -1 with the selection unchanged at either end or when the selected order
// is not among the counted rows. With three rows and row 1 selected, direction 0 gives 0 and any
// other gives 2.
int32_t CWarOrderMng::SelectAdjacent(int32_t direction) {
    const std::vector<WarOrderEntry>& list = GetVisibleList(display_.filter);
    size_t count = 0;
    while (count < list.size() && list[count].id > 0 && list[count].number > 0) ++count;
    for (size_t i = 0; i < count; ++i) {
        if (list[i].id != selected_) continue;
        size_t next = 0;
        if (direction == 0) {
            if (i == 0) return -1;
            next = i - 1;
        } else {
            if (i + 1 >= count) return -1;
            next = i + 1;
        }
        selected_ = list[next].id;
        ClearNewFlag(selected_);
        return static_cast<int32_t>(next);
    }
    return -1;
}

void CWarOrderMng::ClearNewFlag(int32_t id) {
    for (WarOrderEntry& e : orders_) {
        if (e.id == id) e.newFlag = 0;
    }
    // visible_ holds copies, so the flag has to be cleared there as well.
    for (WarOrderEntry& e : visible_) {
        if (e.id == id) e.newFlag = 0;
    }
}

// Type 0 runs the starting effects, 1 and 2 those of the matching result. A list ends at its first
// entry of 0 or less, or after ten. quiet 1 holds back the texts, not the music.
void CWarOrderMng::RunOrderEffects(int32_t id, int32_t type, int32_t quiet) {
    const WarOrderInfo* info = InfoRow(id);
    if (TimerMode() == 0 || info == nullptr || type < 0 || type > 2) return;
    const int32_t* list = type == 0 ? info->values : type == 1 ? info->listA : info->listB;
    for (size_t k = 0; k < 10; ++k) {
        if (list[k] <= 0) break;
        const WarOrderParam* param = ParamRow(list[k]);
        if (param == nullptr) continue;
        if (quiet != 1 && param->value11 >= 0 && GetHooks().announce != nullptr) GetHooks().announce(param->text);
        if (type == 0) {
            if (param->value13 > 0) {
                // The priority is the key, so an order with the same priority takes over the
                // entry.
                music_[param->value14] = {id, param->value13};
                UpdateOrderBgm(id, 0);
            }
        } else if (musicPriority_ > 0) {
            UpdateOrderBgm(id, 1);
        }
    }
    if (type != 0) UpdateOrderBgm(id, 1);
}

void CWarOrderMng::SetMusic(int32_t number) {
    currentMusic_ = number;
    if (GetHooks().playMusic != nullptr) GetHooks().playMusic(number);
}

// Mode 0 moves up to the last entry whose priority is not below the current one: at priority 5,
// entries 3 and 7 lead to 7. Any other mode removes one entry of the order and falls back to what
// remains.
void CWarOrderMng::UpdateOrderBgm(int32_t id, int32_t mode) {
    if (mode == 0) {
        for (const auto& [priority, entry] : music_) {
            if (priority < musicPriority_) continue;
            musicPriority_ = priority;
            musicOwner_ = entry.first;
            if (entry.second != currentMusic_) SetMusic(entry.second);
        }
        return;
    }
    const auto mine = std::find_if(music_.begin(), music_.end(), [id](const auto& p) { return p.second.first == id; });
    bool wasTop = false;
    if (mine != music_.end()) {
        // This has to be read before the erase, which invalidates the iterator.
        wasTop = std::next(mine) == music_.end();
        music_.erase(mine);
    }
    if (music_.empty()) {
        // The priority must drop first, since UpdateGaugeBgm does nothing while it is above 0.
        musicPriority_ = -1;
        musicOwner_ = -1;
        UpdateGaugeBgm();
        return;
    }
    if (!wasTop) return;
    const auto& [priority, entry] = *music_.rbegin();
    musicPriority_ = priority;
    musicOwner_ = entry.first;
    if (entry.second != currentMusic_) SetMusic(entry.second);
}

void CWarOrderMng::UpdateGaugeBgm() {
    if (musicPriority_ > 0) return;
    const WarOrderData& data = GetWarOrderData();
    // Without a current map among the targets there is no gauge to follow:
    // the music stays as it is.
    if (data.currentIndex < 0 || data.currentIndex > 3) return;
    const int32_t gauge = data.slots[static_cast<size_t>(data.currentIndex)].gauge;
    // This choice holds for gauges from 30 to 100; 29 and below or 101 and above replace it.
    int32_t music = data.single == 1 ? kAttackMusic : kDefenceMusic;
    if (gauge <= 29) {
        music = kLowGaugeMusic;
    } else if (gauge >= 101) {
        music = kHighGaugeMusic;
    }
    if (music != currentMusic_) SetMusic(music);
}

void CWarOrderMng::ReportArea(int32_t orderId, int32_t kind, int32_t index, uint32_t& lastReport, uint32_t now) {
    // The interval is measured by unsigned difference, so a wrapping clock does no harm.
    // lastReport changes only after sending, so a call without an own character can be repeated at
    // once.
    if (lastReport != kNever && now - lastReport <= kReportIntervalMs) return;
    int32_t x = 0, z = 0;
    float worldX = 0, worldZ = 0, degrees = 0;
    if (!GetHooks().ownCell(&x, &z, &worldX, &worldZ, &degrees)) return;
    // The move goes out first, so the area event follows the position it belongs to.
    GetHooks().sendMove(static_cast<int32_t>(worldX), static_cast<int32_t>(worldZ), static_cast<int32_t>(degrees));
    GetHooks().sendAreaEnter(orderId, kind, index);
    lastReport = now;
}

void CWarOrderMng::CheckTargetAreas() {
    int32_t x = 0, z = 0;
    float worldX = 0, worldZ = 0, degrees = 0;
    if (TimerMode() != 1 || !GetHooks().ownCell(&x, &z, &worldX, &worldZ, &degrees)) return;
    const uint32_t now = GetHooks().now();
    for (WarOrderEntry& e : orders_) {
        if (e.result >= 0) continue;
        for (size_t slot = 0; slot < 3; ++slot) {
            if (e.areaSlots[slot] < 0 || !e.areas[slot].Contains(x, z)) continue;
            // The three areas of an order share one lastReport, so standing in two of them sends
            // one report per interval.
            ReportArea(e.id, kTargetKindByte, static_cast<int32_t>(slot), e.lastReport, now);
        }
    }
}

void CWarOrderMng::CheckOrderAreas() {
    int32_t x = 0, z = 0;
    float worldX = 0, worldZ = 0, degrees = 0;
    if (TimerMode() != 1 || !GetHooks().ownCell(&x, &z, &worldX, &worldZ, &degrees)) return;
    const uint32_t now = GetHooks().now();
    for (auto& [id, area] : areas_) {
        if (area.kind != -1 && area.kind != 0) continue;
        // Kind picks the half of the six slots; the index sent is 0 to 2 in both cases.
        const size_t first = area.kind == -1 ? 0 : 3;
        const int32_t kindByte = area.kind == -1 ? kApproachKindByte : kTargetKindByte;
        for (size_t i = 0; i < 3; ++i) {
            if (area.flags[first + i] == 0 || !area.areas[first + i].Contains(x, z)) continue;
            ReportArea(id, kindByte, static_cast<int32_t>(i), area.lastReport, now);
        }
    }
}

void CWarOrderMng::SortByNumber() {
    std::stable_sort(orders_.begin(), orders_.end(),
                     [](const WarOrderEntry& a, const WarOrderEntry& b) { return a.number < b.number; });
}

// Puts undecided orders first, those with a time value ahead by the smaller one, then rising
// results. For example: -1 with 120 seconds, -1 with 300, -1 without a time, 0, 1, 2.
void CWarOrderMng::SortByState() {
    const auto timedValue = [](const WarOrderEntry& e) {
        return e.timed >= 0 && e.timed < 3 ? e.values[static_cast<size_t>(e.timed)] : -1;
    };
    std::stable_sort(orders_.begin(), orders_.end(), [&timedValue](const WarOrderEntry& a, const WarOrderEntry& b) {
        if (a.result >= 0 && b.result >= 0) return a.result < b.result;
        if (a.result <= 0 && b.result > 0) return true;
        if (a.result == -1 && b.result == 0) return true;
        if (a.result == -1 && b.result == -1) {
            const int32_t va = timedValue(a), vb = timedValue(b);
            return va >= 0 && (vb < 0 || vb > va);
        }
        return false;
    });
}
