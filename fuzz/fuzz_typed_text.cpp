// What the player types, over arbitrary UTF-8: the first byte picks the
// reader (and the chat mode), the rest is the typed line.
//   0: the number edits' parse (ParseTypedInt) and the money text's
//      (ParseMoneyText), each checked against a plain reference;
//   1: the chat line's submission by mode (SubmitChatLine, ParseWhisperLine),
//      local slash commands taken by the table;
//   2: the slash commands (SlashWords, SlashNumber, DispatchSlashCommand,
//      RunChatCommand) with the settings they change held to their ranges;
//   3: a shortcut's saved text (ParseShortcutCommandText) and its round trip.
// Small item, command, skill and emotion tables are loaded once, so that the
// names resolve; the slash hooks are stand-ins that check what they are given.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "effect/skill_records.h"
#include "fuzz/fuzz_shortcut_names.h"
#include "game/slash_commands.h"
#include "platform/os/unicode.h"
#include "services/settings/client_settings.h"
#include "ui/framework/num_edit.h"
#include "ui/framework/shortcut_slots.h"
#include "windows/social/chat_line_model.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// Stand-ins for what the commands reach outside: each checks its arguments.
void InstallSlashHooks() {
    SlashHooks& h = GetSlashHooks();
    h = SlashHooks{};
    h.hasOwnPlayer = [] { return true; };
    h.playerDirection = [] { return 90; };
    h.turnPlayer = [](int32_t degrees) { Check(degrees >= 0 && degrees < 360 && degrees % 45 == 0); };
    h.toggleRun = [] { return true; };
    h.mapName = [] { return std::u16string(u"Field"); };
    h.playerCell = [] { return std::pair<int32_t, int32_t>(3, 4); };
    h.setShadowType = [](int32_t type) { Check(type >= 0 && type <= 2); };
    h.setOutlineMode = [](int32_t mode) { Check(mode == 1 || mode == 2); };
    h.cameraMode = [] { return 18; };
    h.setSatelliteView = [](bool) {};
    h.setCameraHit = [](bool) {};
    h.reapplyCamera = [] {};
    h.partnerWindowsRefused = [] { return false; };
    h.partnerHasMotion = [](int32_t index) { return index >= 0 && index < 5; };
    h.channelFeatureAllowed = [] { return true; };
    h.findSkill = [](const std::u16string& name, int32_t level) {
        const SkillEffectRecord* r = FindSkillByName(name, level);
        return r ? int32_t{r->skillId} : -1;
    };
    h.skillAllowed = [](int32_t skill, int32_t) { return skill == 30 || skill == 31; };
    h.chatRoomFit = [](const std::u16string& title, const std::u16string& text) {
        return std::pair<size_t, size_t>(title.size(), text.size());
    };
    h.chatRoom = [] { return std::pair<std::u16string, std::u16string>(u"Room", u"Talk"); };
    h.playMotion = [](int32_t, int32_t) { return 0; };
    h.skillAction5050 = [] { return 0; };
    h.partnerMotion = [](int32_t index) {
        Check(index >= 0 && index < 5);
        return 0;
    };
    h.simpleAi = [](uint32_t, int32_t mode) {
        Check(mode >= 0);
        return 0;
    };
    h.chatRoomUpdate = [](const std::u16string& title, const std::u16string& text) {
        Check(title.size() <= 30 && text.size() <= 90);
        return 0;
    };
    h.useSkill = [](int32_t, int32_t) { return 0; };
    h.chat = [](const std::u16string& line) {
        Check(!line.empty());
        return 0;
    };
}

// The leading decimal of a typed text as the number edits read it: blanks,
// a sign, digits, held within 32 bits.
int32_t ReferenceTypedInt(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > int64_t{1} << 31) value = int64_t{1} << 31;
    }
    if (negative) return static_cast<int32_t>(-value);
    return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value);
}

void TypedNumbers(const std::u16string& line) {
    Check(ParseTypedInt(line.c_str()) == ReferenceTypedInt(line));
    Check(ParseTypedInt(nullptr) == 0);
    const int64_t money = ParseMoneyText(line.c_str());
    Check(money >= 0);
    bool digitsOnly = !line.empty() && line.size() <= 18;
    for (char16_t c : line) digitsOnly = digitsOnly && c >= u'0' && c <= u'9';
    if (digitsOnly) Check(money == std::stoll(std::string(line.begin(), line.end())));
}

void ChatLine(const std::u16string& line, int32_t mode) {
    WhisperParts parts;
    if (ParseWhisperLine(line, &parts)) {
        Check(!parts.name.empty() && parts.name.find(u' ') == std::u16string::npos);
        Check(parts.name.size() + parts.message.size() < line.size() || parts.message.empty());
    } else {
        Check(line.find_first_not_of(u' ') == std::u16string::npos);
    }
    ChatLineServices s;
    const auto same = [&line](const std::u16string& text) {
        Check(text == line);
        return 0;
    };
    s.runSlash = [](const std::u16string& slash) { return DispatchSlashCommand(slash); };
    s.sendChat = same;
    s.sendPartyChat = same;
    s.sendRingChat = same;
    s.sendChatroomChat = same;
    s.sendMiniGameChat = same;
    s.sendProtectRoomChat = same;
    s.sendJobChat = [&](int32_t, const std::u16string& text) { return same(text); };
    s.sendWhisper = [](const std::u16string& name, const std::u16string& text) {
        Check(!name.empty() && name.size() <= kWhisperNameMax);
        Check(!text.empty() && text.size() <= kWhisperMessageMax);
        return 0;
    };
    s.hasOwnPlayer = [] { return true; };
    s.inParty = [mode] { return (mode & 8) != 0; };
    s.inChatroom = [mode] { return (mode & 8) != 0; };
    s.inMiniGameRoom = [mode] { return (mode & 8) != 0; };
    s.inProtectRoom = [mode] { return (mode & 8) != 0; };
    s.refuse = [](int32_t, const char* key) { Check(key != nullptr); };
    const ChatSubmit result = SubmitChatLine(s, mode % chat_mode::kCount, mode % 3, line);
    if (line.empty()) Check(result == ChatSubmit::Nothing);
}

void SlashLine(const std::u16string& line) {
    for (const std::u16string& word : SlashWords(line)) {
        Check(!word.empty() && word.find(u' ') == std::u16string::npos);
        const int32_t n = SlashNumber(word);
        Check(n >= -INT32_MAX);
    }
    SettingsBlock& b = GetClientSettings().block;
    b.MouseSnapType = 0;
    b.RenderLevel = 0;
    b.OutlineType = 0;
    b.RenderRangeChara = b.RenderRangeShadow = b.RenderRangeMapObj = 1;
    DispatchSlashCommand(line);
    RunChatCommand(line);
    Check(b.MouseSnapType >= 0 && b.MouseSnapType <= 2);
    Check(b.RenderLevel >= 0 && b.RenderLevel <= 2);
    Check(b.OutlineType == 0 || b.OutlineType == 1);
    Check(b.ChatMode >= 0 && b.ChatMode < chat_mode::kCount);
    Check(b.RenderRangeChara >= 1 && b.RenderRangeShadow >= 1 && b.RenderRangeMapObj >= 1);
}

void ShortcutText(const std::u16string& line) {
    const ShortcutEntry entry = ParseShortcutCommandText(line);
    Check(entry.type >= kShortcutEmpty && entry.type <= kShortcutCommand);
    if (entry.type == kShortcutEmpty) return;
    std::u16string saved;
    if (!BuildShortcutCommandText(entry.id, entry.sub, entry.type, &saved)) return;
    Check(ParseShortcutCommandText(saved) == entry);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz_shortcuts::LoadNames(), InstallSlashHooks(), true);
    (void)ready;
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::u16string line = platform::Utf8ToUtf16(bytes, platform::InvalidInput::Escape).text;
    switch (data[0] % 4) {
        case 0: TypedNumbers(line); break;
        case 1: ChatLine(line, data[0] / 4); break;
        case 2: SlashLine(line); break;
        default: ShortcutText(line); break;
    }
    return 0;
}
