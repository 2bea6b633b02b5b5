/*
 * Turns a typed chat line into an action. RunChatCommand hands a line starting with a slash to
 * DispatchSlashCommand, which splits it into words and looks the first one up in a fixed name
 * table. Table commands either run a handler here, which changes the settings block or calls a
 * hook, or run a step that a window has registered. A first word outside the table is tried
 * against emotion and motion names, and a line that matches nothing goes out as chat. Hooks,
 * registered steps and settings are shared state read when a command runs, so they can be
 * installed or replaced at any time before that.
 */
#include "game/slash_commands.h"
#include "game/hook_call.h"
#include "game/skill_use.h"

#include <algorithm>
#include <map>

#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "chara/chara_manager.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "data/motion_tables.h"
#include "game/emotion_manager.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "game/partner_protect.h"
#include "game/player_actions.h"
#include "game/screenshot.h"
#include "session/game_send.h"
#include "session/lobby_room_send.h"
#include "session/login_result_text.h"

namespace {

// Matching is exact and case-sensitive, and a name has to be listed here before a handler or a
// registered step can run for it. A new entry also changes the count asserted below.
constexpr const char16_t* kNames[] = {
    u"/ui_item", u"/ui_equip", u"/ui_status", u"/ui_friend", u"/ui_party", u"/ui_ring", u"/ui_skill", u"/ui_map",
    u"/ui_macro", u"/ui_quest", u"/ui_system", u"/ui_main", u"/ui_snap", u"/ui_default", u"/ui_comment",
    u"/ui_commentlist", u"/ui_sc_alt", u"/ui_sc_ctrl", u"/ui_sc_def", u"/ui_worldmap", u"/ui_partner",
    u"/ui_simple_ai", u"/ui_custom_ai", u"/ui_anotherbook", u"/ui_statusicon", u"/ui_title", u"/where",
    u"/useskill", u"/useitem", u"/setrenderrange", u"/shadowtype", u"/outlinetype", u"/renderlevel", u"/scrshot",
    u"/dir", u"/snaptype", u"/changecamera", u"/ssmode", u"/chatroomtitle", u"/chatroomtext", u"/help",
    u"/simple_ai", u"/view_mode_change", u"/camera_move", u"/vc_next", u"/vc_back", u"/vc_play", u"/vc_stop",
    u"/vc_end", u"/chat_o", u"/chat_p", u"/chat_r", u"/chat_w", u"/chat_c", u"/chat_m", u"/chat_nv", u"/chat_ft",
    u"/chat_su", u"/chat_bp", u"/chat_dem", u"/satelite", u"/camerahit",
    // The face and hair binders have no other opener.
    u"/ui_facebinder", u"/ui_hairbinder",
};
static_assert(std::size(kNames) == 64);

// Limits what the command parser reads, in UTF-16 units. Text past it is not seen as command
// words, but an unmatched line is still passed on to chat in full.
constexpr size_t kLineCopyUnits = 1023;
constexpr int32_t kCameraSatellite = 18;
constexpr size_t kRoomTitleChars = 30;
constexpr size_t kRoomTextChars = 90;

using Words = std::vector<std::u16string>;

// std::to_string yields plain ASCII, so copying each char into a char16_t keeps the digits and the
// minus sign intact.
std::u16string NumberText(int64_t n) {
    const std::string narrow = std::to_string(n);
    return std::u16string(narrow.begin(), narrow.end());
}


// The map is created on first use, so a step can be registered during static initialisation
// without depending on the order in which source files are initialised.
std::map<std::u16string, SlashAction>& Actions() {
    static std::map<std::u16string, SlashAction> actions;
    return actions;
}

SettingsBlock& Block() { return GetClientSettings().block; }
const SlashHooks& Hooks() { return GetSlashHooks(); }

void ChatLog(const std::u16string& text) { AddLogMessage(-1, text.c_str()); }
void ChatLogKey(const char* key) { ChatLog(LookupTextF("%s", key)); }

// The last word wins, and none is returned just for an empty list. A last word that is no number
// still counts as 0, so "/shadowtype abc" selects type 0.
int32_t LastNumber(const Words& w, int32_t none) { return w.empty() ? none : SlashNumber(w.back()); }

// A name with no registered step does nothing here. The command still counts as handled, so its
// text is not sent as chat.
void RunWindowAction(const std::u16string& name, const Words& words) {
    auto it = Actions().find(name);
    if (it != Actions().end() && it->second) it->second(words);
}

// ---- the commands that act here ----

void SetChatMode(int32_t mode, int32_t jobMode) {
    // A negative jobMode leaves the stored job mode alone. Modes 0 to 5 pass -1 and so keep the
    // last job choice, while the five job commands share mode 6 and store 0 to 4.
    Block().ChatMode = mode;
    if (jobMode >= 0) Block().JobChatMode = jobMode;
}

void FlipFlag(uint32_t bit) { Block().SettingsFlags ^= bit; }

// An empty map name means there is no place to report, so nothing is logged. At cell 120, 80 the
// line reads as the map name followed by "( 120, 80 )".
void Where(const Words&) {
    const std::u16string name = CallHook(Hooks().mapName);
    if (name.empty()) return;
    const auto [x, y] = CallHook(Hooks().playerCell);
    ChatLog(FillTextArguments(u"%s ( %d, %d )", {TextArgument::Text(name.c_str()), TextArgument::Number(x),
                                                 TextArgument::Number(y)}));
}

// Reads the words as pairs of skill and level, with level 1 when the last pair has none. Each pair
// overwrites the one before, so "A 3 B" uses B at level 1.
void UseSkill(const Words& w) {
    int32_t skill = -1, level = 1;
    for (size_t i = 0; i < w.size(); i += 2) {
        level = i + 1 < w.size() ? SlashNumber(w[i + 1]) : 1;
        skill = CallHook(Hooks().findSkill, w[i], level);
        // The word is tried as a skill name first. If that fails it is read as a number, which is
        // accepted only if skillAllowed agrees for that level; "28 5" then asks for id 28 at level
        // 5. A word that fails both ways leaves -1, and that value is what the useSkill hook
        // receives.
        if (skill < 0) {
            const int32_t id = SlashNumber(w[i]);
            skill = CallHook(Hooks().skillAllowed, id, level) ? id : -1;
        }
    }
    if (w.empty()) return;
    CallHook(Hooks().useSkill, skill, level);
}

// Words are handled left to right. A location name changes where the following words are searched,
// starting from kStoreBody, and any other word is looked up as an item name in the current place.
// The last item found is used once, after the loop; a later name that finds nothing does not
// cancel an earlier find.
void UseItem(const Words& w) {
    CItemManager& items = CItemManager::Instance();
    int32_t place = kStoreBody;
    const ItemRecord* found = nullptr;
    for (const std::u16string& word : w) {
        const int32_t code = FindLocationByName(word);
        if (code >= 0) {
            place = code;
        } else if (const ItemRecord* r = items.FindStoreItemByName(place, word)) {
            found = r;
        }
    }
    if (found) items.UseItem(static_cast<int32_t>(found->Serial));
}

// The words are pairs of kind and range, and the last pair decides. With no words at all the
// defaults apply, kind 0 and range 1, so the character range becomes 1.
void SetRenderRange(const Words& w) {
    int32_t kind = 0, range = 1;
    for (size_t i = 0; i < w.size(); i += 2) {
        kind = SlashNumber(w[i]);
        range = i + 1 < w.size() ? SlashNumber(w[i + 1]) : 1;
    }
    // Keeps the stored range at 1 or more: "2 0" sets the map object range to 1, not 0. An unknown
    // kind changes nothing.
    if (range <= 0) range = 1;
    switch (kind) {
        case 0: Block().RenderRangeChara = range; break;
        case 1: Block().RenderRangeShadow = range; break;
        case 2: Block().RenderRangeMapObj = range; break;
        default: break;
    }
}

// Types outside 0 to 2 are ignored. The choice goes to the hook alone; unlike the outline type, it
// is not written to the settings block here.
void ShadowType(const Words& w) {
    if (w.empty()) return;
    const int32_t type = LastNumber(w, -1);
    if (type >= 0 && type <= 2) CallHook(Hooks().setShadowType, type);
}

void OutlineType(const Words& w) {
    if (w.empty()) return;
    const int32_t type = LastNumber(w, -1);
    if (type != 0 && type != 1) return;
    // The hook counts modes from 1 while the setting counts from 0, so type 0 becomes mode 1 and
    // type 1 becomes mode 2.
    CallHook(Hooks().setOutlineMode, type + 1);
    Block().OutlineType = type;
}

// Without a word this selects level 0, unlike the shadow and outline commands, which ignore an
// empty argument list. A number outside 0 to 2 leaves the level as it was.
void RenderLevel(const Words& w) {
    const int32_t level = LastNumber(w, 0);
    if (level >= 0 && level <= 2) Block().RenderLevel = level;
}

// Works in eight steps of 45 degrees. R and L move one step from the current direction and wrap
// round: at 315 degrees the step is 7, and R gives 0. The player is turned once, after the loop,
// so "R R" still turns by a single step. With no words the step stays 0.
void Direction(const Words& w) {
    if (!CallHook(Hooks().hasOwnPlayer)) return;
    int32_t step = 0;
    for (const std::u16string& word : w) {
        const int32_t current = CallHook(Hooks().playerDirection) / 45;
        if (word == u"R") {
            step = current + 1 == 8 ? 0 : current + 1;
        } else if (word == u"L") {
            step = current - 1 == -1 ? 7 : current - 1;
        } else {
            step = SlashNumber(word);
        }
    }
    // The mask brings any typed number into 0 to 7, negative ones included: 9 becomes 1, which is
    // 45 degrees, and -1 becomes 7, which is 315.
    CallHook(Hooks().turnPlayer, (step & 7) * 45);
}

// The remainder is taken non-negative: the setting holds 0..2 only.
void SnapType(const Words& w) { Block().MouseSnapType = (LastNumber(w, 0) % 3 + 3) % 3; }

void ChangeCamera(const Words&) {
    // The flag must not change unless the camera can follow it, hence the test before the flip.
    // The flip comes before the call so that the hook runs with the new mode already stored.
    if (!Hooks().reapplyCamera) return;
    FlipFlag(kSettingsPastCameraMode);
    Hooks().reapplyCamera();
}

// The update carries both title and text, so the half that is not being edited is read back from
// the chatRoom hook and sent along. Only the first word is used, which ends a new title or text at
// its first space; with no word that half becomes empty.
void ChatRoom(const Words& w, bool title) {
    auto [oldTitle, oldText] = CallHook(Hooks().chatRoom);
    std::u16string t = title ? (w.empty() ? u"" : w[0]) : oldTitle;
    std::u16string x = title ? oldText : (w.empty() ? u"" : w[0]);
    // The optional fit limits come first and the fixed limits of 30 and 90 after them, so the
    // smaller one holds. A title of 40 units with a fit of 35 ends at 30. Taking the minimum with
    // the current size keeps resize from padding a short string.
    if (Hooks().chatRoomFit) {
        const auto [titleFits, textFits] = Hooks().chatRoomFit(t, x);
        t.resize(std::min(t.size(), titleFits));
        x.resize(std::min(x.size(), textFits));
    }
    t.resize(std::min(t.size(), kRoomTitleChars));
    x.resize(std::min(x.size(), kRoomTextChars));
    CallHook(Hooks().chatRoomUpdate, t, x);
}

// An equip record with serial 0 counts as an empty slot. Returning null for it lets callers test
// the pointer alone.
const ItemRecord* WornPartner() {
    const ItemRecord* r = CItemManager::Instance().GetEquipSlot(kEquipPet);
    return r && r->Serial != 0 ? r : nullptr;
}

// Only the first word counts, and a missing one means mode 0. A negative mode, or no worn partner,
// sends nothing.
void SimpleAi(const Words& w) {
    const int32_t mode = w.empty() ? 0 : SlashNumber(w[0]);
    const ItemRecord* partner = WornPartner();
    if (partner && mode >= 0) CallHook(Hooks().simpleAi, partner->Serial, mode);
}

// "/ui_partner" and "/ui_custom_ai": the worn partner's window, with the
// refusals written to the chat log.
void PartnerWindow(const std::u16string& name, const char* refusedKey, bool custom) {
    // The checks run from general to specific, and the first that fails decides the message. A
    // missing own player is the one case that ends without a log line.
    if (!CallHook(Hooks().hasOwnPlayer)) return;
    if (CallHook(Hooks().partnerWindowsRefused)) return ChatLogKey(refusedKey);
    const ItemRecord* partner = WornPartner();
    if (!partner || static_cast<int32_t>(partner->ItemId) <= 0) return ChatLogKey("GAME_SHORTCUTTOOL_ERR_13");
    const int32_t kind = ItemKindOf(FindKnownItem(static_cast<int32_t>(partner->ItemId)));
    // Kind 85 can open either window. Kind 88 has the partner window but not the custom one, and
    // gets its own message there; other kinds are refused by both.
    if (custom) {
        if (kind == 85) {
            RunWindowAction(name, {});  // the AI window asks for the partner item's rules
        } else {
            ChatLogKey(kind == 88 ? "GAME_SHORTCUTTOOL_ERR_15" : "GAME_SHORTCUTTOOL_ERR_14");
        }
        return;
    }
    if (kind != 85 && kind != 88) return ChatLogKey("GAME_SHORTCUTTOOL_ERR_14");
    // The step receives the partner's serial as a decimal word, replacing whatever the player
    // typed after the command.
    RunWindowAction(name, {NumberText(partner->Serial)});
}

// The partner-protect stage's view: mode n - 1 for a first number n above
// 0, else the next mode (only while the stage camera runs).
void ViewModeChange(const Words& w) {
    const int32_t n = w.empty() ? 0 : SlashNumber(w[0]);
    if (n > 0) {
        CPartnerProtectMng::SetViewMode(n - 1);
    } else {
        CPartnerProtectMng::NextViewMode();
    }
}

// The stage's free view looks at (x, z) hundreds of units, kept on the stage.
void CameraMove(const Words& w) {
    // A missing coordinate counts as 0. The words "3 -2" give 300 and -200.
    const auto hundreds = [&w](size_t i) { return i < w.size() ? static_cast<float>(SlashNumber(w[i])) * 100.0f : 0.0f; };
    CPartnerProtectMng::SetFreeViewTarget(hundreds(0), hundreds(1));
}

// Has an effect only while the camera is in mode 18 and the setter is installed. Words apply in
// order, so "on off" ends switched off, and words other than these two are skipped.
void CameraSwitch(const Words& w, const std::function<void(bool)>& set) {
    if (CallHook(Hooks().cameraMode) != kCameraSatellite || !set) return;
    for (const std::u16string& word : w) {
        if (word == u"on") set(true);
        if (word == u"off") set(false);
    }
}

// Runs the table command; false when the name is none of the table's.
bool RunTableCommand(const std::u16string& name, const Words& w) {
    if (std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames)) return false;
    // The map is built once, but the handlers look up hooks and settings each time they run, so
    // later changes to either are seen. A step registered for a name in this map is not reached,
    // except for the two partner windows, whose handler calls it itself.
    static const std::map<std::u16string, std::function<void(const Words&)>> kHere = {
        {u"/ui_snap", [](const Words&) { FlipFlag(kSettingsWinSnap); }},
        {u"/ui_default", [](const Words&) {}},
        {u"/ui_partner", [](const Words&) { PartnerWindow(u"/ui_partner", "GAME_PARTNERDETAILWND_OPEN_ERR", false); }},
        {u"/ui_custom_ai",
         [](const Words&) { PartnerWindow(u"/ui_custom_ai", "GAME_AICUSTOMSETTINGWND_OPEN_ERR", true); }},
        {u"/where", Where},
        {u"/useskill", UseSkill},
        {u"/useitem", UseItem},
        {u"/setrenderrange", SetRenderRange},
        {u"/shadowtype", ShadowType},
        {u"/outlinetype", OutlineType},
        {u"/renderlevel", RenderLevel},
        {u"/scrshot", [](const Words&) { RunScreenshotCommand(); }},
        {u"/dir", Direction},
        {u"/snaptype", SnapType},
        {u"/changecamera", ChangeCamera},
        {u"/chatroomtitle", [](const Words& w) { ChatRoom(w, true); }},
        {u"/chatroomtext", [](const Words& w) { ChatRoom(w, false); }},
        {u"/simple_ai", SimpleAi},
        {u"/view_mode_change", ViewModeChange},
        {u"/camera_move", CameraMove},
        {u"/chat_o", [](const Words&) { SetChatMode(0, -1); }},
        {u"/chat_p", [](const Words&) { SetChatMode(1, -1); }},
        {u"/chat_r", [](const Words&) { SetChatMode(2, -1); }},
        {u"/chat_w", [](const Words&) { SetChatMode(3, -1); }},
        {u"/chat_c", [](const Words&) { SetChatMode(4, -1); }},
        {u"/chat_m", [](const Words&) { SetChatMode(5, -1); }},
        {u"/chat_nv", [](const Words&) { SetChatMode(6, 0); }},
        {u"/chat_ft", [](const Words&) { SetChatMode(6, 1); }},
        {u"/chat_su", [](const Words&) { SetChatMode(6, 2); }},
        {u"/chat_bp", [](const Words&) { SetChatMode(6, 3); }},
        {u"/chat_dem", [](const Words&) { SetChatMode(6, 4); }},
        {u"/satelite", [](const Words& w) { CameraSwitch(w, Hooks().setSatelliteView); }},
        {u"/camerahit", [](const Words& w) { CameraSwitch(w, Hooks().setCameraHit); }},
    };
    auto it = kHere.find(name);
    if (it != kHere.end()) {
        it->second(w);
    } else {
        RunWindowAction(name, w);
    }
    // True means the name belongs to the table, not that the command had an effect. A refused
    // command is therefore not retried as an emotion and not sent as chat.
    return true;
}

// ---- names of emotions and motions ----

std::u16string FullWidthDigits(int32_t n) {
    // Shifts each ASCII digit to its full-width form, so 3 becomes U+FF13. The number must not be
    // negative, because a minus sign would be shifted too; the callers pass 1 to 5.
    std::u16string out;
    for (char16_t c : NumberText(n)) out.push_back(static_cast<char16_t>(c - u'0' + u'\uFF10'));
    return out;
}

std::u16string Formatted(const char* key, const std::u16string& number) {
    return FillTextArguments(LookupTextF("%s", key), {TextArgument::Text(number.c_str())});
}

// The search does not stop at the first hit, so a word found in several lists plays an entry from
// each.
bool TryEmotionNames(const std::u16string& word) {
    bool matched = false;
    for (int32_t list = 0; list < CEmotionContainer::kLists; ++list) {
        if (const MotionEntry* e = CEmotionContainer::Instance().FindByCommand(list, word)) {
            CEmotionManager::Instance().PlayEmotion(e->iconId);
            matched = true;
        }
    }
    return matched;
}

bool TryMotionNames(const std::u16string& word) {
    bool matched = false;
    for (int32_t list = 0; list < CMotionContainer::kLists; ++list) {
        const MotionEntry* e = CMotionContainer::Instance().FindByCommand(list, word);
        if (!e) continue;
        matched = true;
        // Number 1000 is not sent as a motion; it stands for the walk and run switch. The word
        // still counts as matched.
        if (e->number == 1000) {
            ToggleWalkRun();
            continue;
        }
        // The extra skill action is sent ahead of the motion itself, which follows in either case.
        if (e->number == 135 && CanMyPlayerUseSkill(CCharaMngForCli::GetMyPlayer(), 715)) {
            CallHook(Hooks().skillAction5050);
        }
        CallHook(Hooks().playMotion, e->number, e->param);
    }
    return matched;
}

bool TryWaitMotionNames(const std::u16string& word) {
    const WaitMotionEntry* e = CWaitMotionContainer::Instance().FindByCommand(word);
    if (!e) return false;
    CEmotionManager::Instance().ActionCommand(e->serial, 0);
    return true;
}

// Each motion answers to two spellings, one with a plain number and one with a full-width digit.
// Names count from 1 but the hooks from 0, so the name for 3 asks for index 2. If the partner
// lacks the motion the word stays unmatched, and the line can still end up as chat.
bool TryPartnerMotionNames(const std::u16string& word) {
    for (int32_t n = 1; n <= 5; ++n) {
        const bool named = word == FillTextArguments(LookupTextF("%s", "GAME_PARTNERMOTION_CMD1"),
                                                     {TextArgument::Number(n)}) ||
                           word == Formatted("GAME_PARTNERMOTION_CMD2", FullWidthDigits(n));
        // The empty test keeps a table text that comes out empty from being taken as a command
        // name.
        if (!named || word.empty()) continue;
        if (CallHook(Hooks().partnerHasMotion, n - 1)) {
            CallHook(Hooks().partnerMotion, n - 1);
            return true;
        }
    }
    return false;
}

// Motion k is named either by a fixed text or by a text filled with the full-width digit k + 1.
// When the channel does not allow the feature, the name is treated as unknown rather than refused
// with a message.
bool TrySpecialMotionNames(const std::u16string& word) {
    bool matched = false;
    for (int32_t k = 0; k < 2; ++k) {
        const char* first = k == 0 ? "GAME_OTPMOTION0_CMD1" : "GAME_OTPMOTION1_CMD1";
        const char* second = k == 0 ? "GAME_OTPMOTION0_CMD2" : "GAME_OTPMOTION1_CMD2";
        const std::u16string a = LookupTextF("%s", first);
        const std::u16string b = Formatted(second, FullWidthDigits(k + 1));
        if (word.empty() || (word != a && word != b)) continue;
        if (CallHook(Hooks().channelFeatureAllowed)) {
            CEmotionManager::Instance().PlaySpecialMotion(k);
            matched = true;
        }
    }
    return matched;
}

}  // namespace

const std::vector<std::u16string>& SlashCommandNames() {
    static const std::vector<std::u16string> names(std::begin(kNames), std::end(kNames));
    return names;
}

// A second registration for the same name replaces the first. Removing a step that was never
// registered still returns true, because the result reports only whether the name is in the table.
bool RegisterSlashAction(const std::u16string& name, SlashAction action) {
    if (std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames)) return false;
    if (action) {
        Actions()[name] = std::move(action);
    } else {
        Actions().erase(name);
    }
    return true;
}

bool RegisterSlashCommand(const std::u16string& name, std::function<void()> action) {
    // A null action has to be caught before wrapping. The lambda around it would itself be
    // non-null, so it would be stored as a step and throw std::bad_function_call when run.
    if (!action) return RegisterSlashAction(name, nullptr);
    return RegisterSlashAction(name, [action = std::move(action)](const Words&) { action(); });
}

// Splits at the ASCII space alone, so tabs and full-width spaces stay inside words. In "/dir  R"
// the second space is found at its own start position, which gives no word, and the result is
// "/dir" and "R". Leading and trailing spaces add nothing either.
std::vector<std::u16string> SlashWords(const std::u16string& line) {
    Words words;
    size_t at = 0;
    while (at <= line.size()) {
        const size_t space = line.find(u' ', at);
        const size_t end = space == std::u16string::npos ? line.size() : space;
        if (end > at) words.push_back(line.substr(at, end - at));
        if (space == std::u16string::npos) break;
        at = space + 1;
    }
    return words;
}

// Takes an optional sign and then the leading digits, stopping at the first other character:
// "12ab" gives 12 and "-7" gives -7.
int32_t SlashNumber(const std::u16string& word) {
    size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == u'-' || word[i] == u'+')) negative = word[i++] == u'-';
    int64_t value = 0;
    for (; i < word.size() && word[i] >= u'0' && word[i] <= u'9'; ++i) {
        // Clamping after every digit keeps the next multiplication far inside 64 bits however long
        // the word is. Large values stop at 2147483647, or -2147483647 with a minus sign.
        value = std::min<int64_t>(value * 10 + (word[i] - u'0'), INT32_MAX);
    }
    return static_cast<int32_t>(negative ? -value : value);
}

bool DispatchSlashCommand(const std::u16string& line) {
    const std::u16string copy = line.substr(0, kLineCopyUnits);
    Words words = SlashWords(copy);
    // A line that begins with a space is no command, even if a command name follows.
    if (words.empty() || copy[0] == u' ') return false;
    // The name is copied because the erase below shifts the other words into its place.
    const std::u16string first = words.front();
    words.erase(words.begin());
    if (RunTableCommand(first, words)) return true;
    bool matched = TryEmotionNames(first);
    // The call stands on the left of the || so that it always runs. With the operands swapped, an
    // emotion match would skip the motion searches that share the same word.
    matched = TryMotionNames(first) || matched;
    matched = TryWaitMotionNames(first) || matched;
    matched = TryPartnerMotionNames(first) || matched;
    matched = TrySpecialMotionNames(first) || matched;
    return matched;
}

// Returns 0 for a matched command and -1 for an empty line; otherwise the result is that of the
// chat hook. A slash line that matches nothing is sent as typed, slash included.
int32_t RunChatCommand(const std::u16string& line) {
    if (!line.empty() && line[0] == u'/' && DispatchSlashCommand(line)) return 0;
    if (line.empty()) return -1;
    return CallHook(Hooks().chat, line);
}

void ToggleWalkRun() {
    if (!CallHook(Hooks().hasOwnPlayer)) return;
    // The hook flips the state and returns the new one, so the message names the mode the player
    // is now in.
    ChatLogKey(CallHook(Hooks().toggleRun) ? "GAME_MOVE_STYLE_RUN" : "GAME_MOVE_STYLE_WALK");
}

// Fills the sends and what the character manager can answer. Hooks such as mapName, findSkill,
// cameraMode and toggleRun stay empty and have to be installed by their owners.
SlashHooks DefaultSlashHooks() {
    SlashHooks h;
    h.hasOwnPlayer = [] { return CCharaMngForCli::GetMyPlayer() != nullptr; };
    h.setShadowType = [](int32_t type) {
        // The manager is fetched on each call, because it may not exist yet when the hooks are
        // created.
        if (CCharaMngForCli* m = CCharaMngForCli::Get()) m->SetShadowType(type);
    };
    h.setOutlineMode = [](int32_t mode) {
        if (CCharaMngForCli* m = CCharaMngForCli::Get()) m->SetOutlineMode(mode);
    };
    h.playMotion = [](int32_t motion, int32_t loop) { return SendPlayMotion(motion, loop); };
    h.skillAction5050 = [] { return SendSkillAction5050(); };
    h.partnerMotion = [](int32_t index) { return SendPartnerMotion(index); };
    h.simpleAi = [](uint32_t serial, int32_t mode) { return SendSimpleAISet(static_cast<int32_t>(serial), mode); };
    h.chatRoomUpdate = [](const std::u16string& title, const std::u16string& text) {
        return SendChatroomUpdate(1, title.c_str(), text.c_str());
    };
    // Turns the bool into the 0 or -1 result that the hook's signature expects.
    h.useSkill = [](int32_t skill, int32_t level) { return TryUseSkill(skill, level) ? 0 : -1; };
    h.chat = [](const std::u16string& line) { return SendChat(line.c_str()); };
    return h;
}

// One set serves the whole program. Owners assign single members through this reference, which
// leaves the defaults of the others in place.
SlashHooks& GetSlashHooks() {
    static SlashHooks hooks = DefaultSlashHooks();
    return hooks;
}
