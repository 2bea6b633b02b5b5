/*
 * Builds the list of motion and expression commands and carries out the one chosen by id.
 * RebuildCommandList fills entries_ from the data tables; PlayEmotion looks an id up there and its
 * type selects the emotion, expression or action path, where id ranges and ownership bits decide
 * which hook is called. The hooks stand between the manager and the network, the own player and
 * the worn pet item. Setting ownership bits leaves entries_ alone, so the owned flags there date
 * from the last rebuild.
 */
#include "game/emotion_manager.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "services/log/log_lines.h"
#include "chara/own_player_stats.h"
#include "chara/partner_tables.h"
#include "core/text/text_table.h"
#include "data/motion_tables.h"
#include "game/hook_call.h"
#include "game/item_manager.h"
#include "game/player_actions.h"
#include "game/slash_commands.h"
#include "session/game_send.h"
#include "core/text/text_arguments.h"
#include "chara/chara_manager.h"
#include "platform/window/messages.h"
#include "services/web_links.h"
#include "session/account_flags.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_base.h"

namespace {

constexpr size_t kCommandNameChars = 31;
constexpr int32_t kWaitMotionFirst = 10000;
constexpr int32_t kWaitMotionLast = 10999;

std::u16string Cut(std::u16string text) {
    if (text.size() > kCommandNameChars) text.resize(kCommandNameChars);
    return text;
}

std::u16string Numbered(const char* key, int32_t n) {
    return Cut(FillTextArguments(LookupTextF("%s", key), {TextArgument::Number(n)}, kCommandNameChars));
}

void SystemLog(const char* key) { AddLogMessage(-1, LookupTextF("%s", key).c_str()); }

const EmotionHooks& InstalledEmotionHooks() { return GetEmotionHooks(); }

// The order starts out equal to the id, so a fresh list sorts by id until commands are moved.
// Names beyond 31 characters are cut.
EmotionEntry Command(int32_t id, int32_t type, std::u16string display, std::u16string command) {
    EmotionEntry e;
    e.id = id;
    e.order = id;
    e.type = type;
    e.kind = type;
    e.name = Cut(std::move(display));
    e.command = Cut(std::move(command));
    return e;
}

// Bit n is bit n % 32 of word n / 32: 37 is bit 5 of word 1. A negative n reads bit 0, and
// anything above 511 is false.
bool TestBit(const std::array<uint32_t, 16>& words, int32_t n) {
    if (n < 0) n = 0;
    const int32_t word = n / 32;
    return word <= 15 && (words[static_cast<size_t>(word)] >> (n % 32) & 1u);
}

// AskSpecialMotionHelp gives this to the box as its answer id and OnMessage compares wParam with
// it, so both must use the same value.
constexpr int32_t kMsgBoxAnswerOk = 1;

// The owner of the special motions' question: its OK opens the help page.
class COTPMotionMsgBox final : public vanta::CCtrl {
public:
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override {
        // Only OK from the message box's control id opens the page; every other message goes to
        // the base class.
        if (message == platform::WM_COMMAND && wParam == kMsgBoxAnswerOk && lParam == kMsgBoxCtrlId) {
            OpenWebAddress(LookupTextF("%s", "GAME_OPEN_OTPMOTION_GAMEHELP_JPN"));
            return 1;
        }
        return vanta::CCtrl::OnMessage(message, wParam, lParam, result);
    }
};

COTPMotionMsgBox& OtpMotionMsgBox() {
    // Static because the box is given this owner's address, and the owner has to outlast the call
    // that shows the box.
    static COTPMotionMsgBox owner;
    return owner;
}

// The modal OK/Cancel box of "GAME_EMOCMD_OTP_ERR"; its OK opens the
// special motions' help page in the browser.
void AskSpecialMotionHelp() {
    ShowMsgBox(u"", LookupTextF("%s", "GAME_EMOCMD_OTP_ERR").c_str(), true, kMsgBoxOkCancel, 0, 0, 0,
               &OtpMotionMsgBox(), kMsgBoxAnswerOk);
}

// The partner motions that the item worn in the pet place offers: the
// partner motion table's set of its item id; null without an item or row.
const std::set<int32_t>* WornPartnerMotions() {
    const ItemRecord* worn = CItemManager::Instance().GetEquipSlot(kEquipPet);
    // Item id 0 is treated like an empty slot.
    if (worn == nullptr || worn->ItemId == 0) return nullptr;
    return CPartnerTables::Instance().FindMotions(static_cast<int32_t>(worn->ItemId));
}

}  // namespace

EmotionHooks DefaultEmotionHooks() {
    EmotionHooks h;
    h.sendEmotion = [](int32_t id) { return SendEffectRequest(id); };
    h.sendExpression = [](int32_t expression, int32_t loop) { return SendPartnerMotionFlags(expression, loop); };
    h.sendMotion = [](int32_t motion, int32_t argument) { return SendPlayMotion(motion, argument); };
    h.changeWaitMotion = [](int32_t command) { return SendActionCommandChange(command); };
    h.sendSpecialRequest = [] { return SendSkillAction5050(); };
    h.sendPartnerMotion = [](int32_t index) { return SendPartnerMotion(index); };
    // This hook and the count below look at the worn item on each call, so a change of pet item
    // takes effect without a rebuild.
    h.partnerHasMotion = [](int32_t index) {
        const std::set<int32_t>* motions = WornPartnerMotions();
        return motions != nullptr && motions->count(index) != 0;
    };
    h.partnerMotionCount = [] {
        const std::set<int32_t>* motions = WornPartnerMotions();
        return motions != nullptr ? static_cast<int32_t>(motions->size()) : 0;
    };
    // The special motions belong to accounts under one-time password protection.
    h.specialMotionAllowed = [] { return (GetAccountFlags() & kAccountFlagOtp) != 0; };
    h.askSpecialMotionHelp = AskSpecialMotionHelp;
    h.hasOwnPlayer = [] { return CCharaMngForCli::GetMyPlayer() != nullptr; };
    h.canUseItem = [] {
        const CCharacter* me = CCharaMngForCli::GetMyPlayer();
        return me != nullptr && CanMyPlayerUseItem(me);
    };
    return h;
}

EmotionHooks& GetEmotionHooks() {
    static EmotionHooks hooks = DefaultEmotionHooks();
    return hooks;
}

CEmotionManager& CEmotionManager::Instance() {
    static CEmotionManager manager;
    return manager;
}

// Starts from nothing: orders fall back to the ids and pointers returned earlier by Find or
// FindCommandByName become invalid. RebuildKeepingOrder is the variant that carries the orders
// over.
void CEmotionManager::RebuildCommandList() {
    entries_.clear();
    for (const WaitMotionEntry& w : CWaitMotionContainer::Instance().Rows()) {
        entries_.push_back(Command(w.serial, 1, w.name, w.command));
    }
    // The text keys count from 1 but the ids from 0: n = 1 gets kPartnerMotionFirstId, which
    // ActionCommand turns back into index 0.
    for (int32_t n = 1; n <= kPartnerMotions; ++n) {
        entries_.push_back(Command(kPartnerMotionFirstId + n - 1, 1, Numbered("GAME_PARTNERMOTION_CMD1", n),
                                   Numbered("GAME_PARTNERMOTION_CMD", n)));
    }
    constexpr const char* kSpecial[kSpecialMotions][2] = {{"GAME_OTPMOTION0_CMD", "GAME_OTPMOTION0_CMD1"},
                                                          {"GAME_OTPMOTION1_CMD", "GAME_OTPMOTION1_CMD1"}};
    for (int32_t i = 0; i < kSpecialMotions; ++i) {
        entries_.push_back(Command(kSpecialMotionFirstId + i, 1, LookupTextF("%s", kSpecial[i][0]),
                                   LookupTextF("%s", kSpecial[i][1])));
    }
    // Palette rows bring their own type and argument, unlike the fixed type 1 above. Ownership is
    // asked through the callbacks while the rows are appended.
    EmotionPalette palette;
    CEmotionContainer::Instance().AppendPaletteEntries(palette, [this](int32_t n) { return IsEmotionOwned(n); });
    CMotionContainer::Instance().AppendPaletteEntries(palette, [this](int32_t n) { return IsActionOwned(n); });
    for (const EmotionPaletteEntry& p : palette) {
        EmotionEntry e = Command(p.id, p.typeCode, p.label, p.commandLabel);
        e.owned = p.owned != 0;
        e.argument = p.value;
        entries_.push_back(std::move(e));
    }
}

const EmotionEntry* CEmotionManager::Find(int32_t id) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const EmotionEntry& e) { return e.id == id; });
    return it == entries_.end() ? nullptr : &*it;
}

// Compares the display name, not the command text, and the match is exact. Stored names are cut to
// 31 characters, so a longer name finds nothing; among equal names the first entry wins.
const EmotionEntry* CEmotionManager::FindCommandByName(const std::u16string& name) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const EmotionEntry& e) { return e.name == name; });
    return it == entries_.end() ? nullptr : &*it;
}

// An id that is not in the list is ignored, so the list must be built before a command can play.
// Types -2 and 0 go straight to the emotion request, 2 toggles an expression, 1, -1, 3 and 4 share
// the action path, and other types do nothing.
void CEmotionManager::PlayEmotion(int32_t id) {
    const EmotionEntry* e = Find(id);
    if (!e) return;
    switch (e->type) {
        case -2:
        case 0: CallHook(InstalledEmotionHooks().sendEmotion, id); break;
        case 2: ExpressionCommand(id); break;
        case 1:
        case -1:
        case 3:
        case 4: ActionCommand(id, e->argument); break;
        default: break;
    }
}

// Sorts the id by range, the two single commands first, so they win even if their ids lie inside a
// later range. What no range claims is treated as a motion table id.
void CEmotionManager::ActionCommand(int32_t id, int32_t argument) {
    if (id == kSpecialRequestCommandId) {
        CallHook(InstalledEmotionHooks().sendSpecialRequest);
    } else if (id == kWalkRunCommandId) {
        ToggleWalkRun();
    } else if (id >= kWaitMotionFirst && id <= kWaitMotionLast) {
        // The server knows a wait motion by its row's command id (10000 and
        // on), which it sends back with the change.
        if (CWaitMotionContainer::Instance().Find(id) != nullptr) CallHook(InstalledEmotionHooks().changeWaitMotion, id);
    } else if (id >= kPartnerMotionFirstId && id < kPartnerMotionFirstId + kPartnerMotions) {
        const int32_t index = id - kPartnerMotionFirstId;
        // The index is checked against the worn pet item at the moment of use, because the list
        // holds all partner motions whatever is worn.
        if (PartnerHasMotion(index)) CallHook(InstalledEmotionHooks().sendPartnerMotion, index);
    } else if (id >= kSpecialMotionFirstId && id < kSpecialMotionFirstId + kSpecialMotions) {
        PlaySpecialMotion(id - kSpecialMotionFirstId);
    } else {
        const int32_t value = CMotionContainer::Instance().GetValue(id);
        // A negative value means the motion needs no ownership. The value serves only for this
        // test; the request carries the id.
        if (value >= 0 && !IsActionOwned(value)) return SystemLog("GAME_ACTCMD_ERR");
        CallHook(InstalledEmotionHooks().sendMotion, id, argument);
    }
}

// Handles two cases: the loop switch, which changes how expressions are played, and an ordinary
// expression, which is put on or taken off.
void CEmotionManager::ExpressionCommand(int32_t id) {
    const int32_t value = CEmotionContainer::Instance().GetEmotionValue(id);
    OwnPlayerStats& player = GetOwnPlayerStats();
    if (id == kLoopEmotionId && value == kLoopEmotionId) {
        if (!HasAnyOwnedEmotion()) return SystemLog("GAME_EMOCMD_LOOP_ERR");
        if (CallHook(InstalledEmotionHooks().hasOwnPlayer)) {
            // emotionLoop is -1 while looping is on and 0 while it is off; `on` is the state
            // before the toggle. With expression 5 showing, switching off sends (0, 0), which
            // clears it, and switching on sends (5, 1), which repeats it as a loop.
            const bool on = player.emotionLoop == -1;
            player.emotionLoop = on ? 0 : -1;
            SystemLog(on ? "GAME_EMOTION_EXEMO_LOOP_OFF" : "GAME_EMOTION_EXEMO_LOOP_ON");
            if (player.expression > 0) CallHook(InstalledEmotionHooks().sendExpression, on ? 0 : player.expression, on ? 0 : 1);
        }
        CallHook(InstalledEmotionHooks().refreshIcons);
        return;
    }
    // A negative value needs no ownership; the loop number counts as owned once any other emotion
    // is.
    if (value >= 0 && !(value == kLoopEmotionId ? HasAnyOwnedEmotion() : IsEmotionOwned(value))) {
        return SystemLog("GAME_EMOCMD_ERR");
    }
    if (!CallHook(InstalledEmotionHooks().canUseItem)) return;
    // Choosing the expression already showing sends 0 and so takes it off. The stored expression
    // is not changed here.
    const int32_t expression = player.expression == id ? 0 : id;
    CallHook(InstalledEmotionHooks().sendExpression, expression, player.emotionLoop == -1 ? 1 : 0);
}

void CEmotionManager::PlaySpecialMotion(int32_t index) {
    if (CallHook(InstalledEmotionHooks().specialMotionAllowed)) {
        // Index 0 plays motion 2088 with argument 1, index 1 plays 2089 with argument 0. Without
        // permission the player gets the help question and nothing is sent.
        CallHook(InstalledEmotionHooks().sendMotion, index == 0 ? 2088 : 2089, index == 0 ? 1 : 0);
    } else {
        CallHook(InstalledEmotionHooks().askSpecialMotionHelp);
    }
}

bool CEmotionManager::IsEmotionOwned(int32_t n) const {
    if (n == kLoopEmotionId) return HasAnyOwnedEmotion();
    return n >= 0 && n < 512 && TestBit(ownedEmotions_, n);
}

bool CEmotionManager::IsActionOwned(int32_t n) const { return TestBit(ownedActions_, n); }

// The loop emotion's own bit is skipped: looping needs something to loop, so that bit alone
// doesn't count.
bool CEmotionManager::HasAnyOwnedEmotion() const {
    for (int32_t n = 0; n < 512; ++n) {
        if (n != kLoopEmotionId && TestBit(ownedEmotions_, n)) return true;
    }
    return false;
}

// Overwrites only the leading words given: a count of 2 replaces bits 0 to 63 and leaves the rest
// as they were, and 20 is cut to 16. With null words nothing changes, but the clamped count is
// still returned.
int32_t CEmotionManager::SetOwnedEmotions(const uint32_t* words, int32_t count) {
    const int32_t n = std::clamp(count, 0, 16);
    if (words) std::copy_n(words, n, ownedEmotions_.begin());
    return n;
}

int32_t CEmotionManager::SetOwnedActions(const uint32_t* words, int32_t count) {
    const int32_t n = std::clamp(count, 0, 16);
    if (words) std::copy_n(words, n, ownedActions_.begin());
    return n;
}

// Follows TestBit's limits: a negative number sets bit 0 and one above 511 is ignored.
void CEmotionManager::AddOwnedAction(int32_t n) {
    if (n < 0) n = 0;
    if (n / 32 <= 15) ownedActions_[static_cast<size_t>(n / 32)] |= 1u << (n % 32);
}

// Negative numbers are dropped here rather than moved to 0, which matches the range IsEmotionOwned
// accepts.
void CEmotionManager::AddOwnedEmotion(int32_t n) {
    if (n >= 0 && n < 512) ownedEmotions_[static_cast<size_t>(n / 32)] |= 1u << (n % 32);
}

// Puts a at b's position and shifts everything between by one. With A, B, C, D at 0 to 3, moving A
// to C gives B, C, A, D, and moving D to B gives A, D, B, C. If either id is missing nothing
// changes.
void CEmotionManager::MoveCommand(int32_t a, int32_t b) {
    if (a == b) return;
    auto find = [this](int32_t id) {
        return std::find_if(entries_.begin(), entries_.end(), [id](const EmotionEntry& e) { return e.id == id; });
    };
    auto ia = find(a), ib = find(b);
    if (ia == entries_.end() || ib == entries_.end()) return;
    // Copied before the loop, because b itself lies in the shifted range and its order changes
    // there.
    const int32_t from = ia->order, to = ib->order;
    for (EmotionEntry& e : entries_) {
        if (e.id == a) continue;
        if (from < to && e.order >= from && e.order <= to) --e.order;
        if (from > to && e.order >= to && e.order <= from) ++e.order;
    }
    // Must come before the sort, which moves the entries and leaves ia pointing at whatever lands
    // in that slot.
    ia->order = to;
    SortByOrder();
}

// The motion table is asked first, then the emotion table. An id for which both give a negative
// value has no ownership condition and is usable.
bool CEmotionManager::IsCommandUsable(int32_t id) const {
    if (const int32_t action = CMotionContainer::Instance().GetValue(id); action >= 0) return IsActionOwned(action);
    if (const int32_t emotion = CEmotionContainer::Instance().GetValue(id); emotion >= 0) return IsEmotionOwned(emotion);
    return true;
}

void CEmotionManager::RebuildKeepingOrder() {
    std::unordered_map<int32_t, int32_t> orders;
    // Saved before the rebuild clears the list. Commands that are new afterwards find no saved
    // order and keep their id as order.
    for (const EmotionEntry& e : entries_) orders.emplace(e.id, e.order);
    RebuildCommandList();
    for (EmotionEntry& e : entries_) {
        if (const auto it = orders.find(e.id); it != orders.end()) e.order = it->second;
    }
    SortByOrder();
}

// Stable, so entries with equal order stay in the sequence they already had.
void CEmotionManager::SortByOrder() {
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const EmotionEntry& x, const EmotionEntry& y) { return x.order < y.order; });
}

// Listed ids take positions 0, 1, 2 and so on, while unlisted entries keep their old number. For
// {30, 10} with an entry 20 still at order 20, the result is 30, 10, 20. Unknown ids are skipped
// but use up their position, and a repeated id ends at its last one.
void CEmotionManager::ApplyOrder(const std::vector<int32_t>& ids) {
    for (size_t i = 0; i < ids.size(); ++i) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const EmotionEntry& e) { return e.id == ids[i]; });
        if (it != entries_.end()) it->order = static_cast<int32_t>(i);
    }
    SortByOrder();
}

bool CEmotionManager::PartnerHasMotion(int32_t index) const { return CallHook(InstalledEmotionHooks().partnerHasMotion, index); }

int32_t CEmotionManager::GetPartnerMotionCount() const { return CallHook(InstalledEmotionHooks().partnerMotionCount); }

// Counted from the tables and the worn pet item, not from entries_, which holds a row for each
// partner motion whatever is worn; the two numbers can differ.
int32_t CEmotionManager::GetCommandCount() const {
    const auto waits = static_cast<int32_t>(CWaitMotionContainer::Instance().Rows().size());
    return waits + CMotionContainer::Instance().GetEntryCount() + CEmotionContainer::Instance().GetEntryCount() +
           GetPartnerMotionCount() + 2;
}
