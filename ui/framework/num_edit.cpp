#include "ui/framework/num_edit.h"

#include <limits>
#include <string_view>

#include "core/text/text_table.h"
#include "platform/window/messages.h"
#include "ui/toolkit/tex_font.h"

namespace {

constexpr uint64_t kNumEditCommand = 0x1000000;

// Tells the parent window a key of a number edit (message 273).
void SendKeyCommand(vanta::CCtrlBase& edit, uint32_t key) {
    if (!edit.parent) return;
    int64_t result = 0;
    const uint64_t command = static_cast<uint64_t>(static_cast<uint32_t>(edit.id)) + kNumEditCommand;
    edit.parent->OnMessage(platform::WM_COMMAND, command, key, &result);
}

// Ids whose loss of focus the parent window hears as Enter; the last ranges
// only for number edits that pass their keys on.
bool ReportsLostFocus(int32_t id, bool passesKeysOn) {
    if (id >= 3420 && id <= 3425) return true;
    if (!passesKeysOn) return false;
    return (id >= 13420 && id <= 13425) || (id >= 6320 && id <= 6323);
}

const char16_t* MoneyWord(int32_t type) {
    switch (type) {
    case 1: return LookupTextF("GAME_BBS_GOLD").c_str();
    case 2: return LookupTextF("GAME_BBS_POINT").c_str();
    case 3: return LookupTextF("GAME_BBS_VYRIN").c_str();
    default: return u"";
    }
}

}  // namespace

void FormatGroupedNumber(int64_t value, std::u16string* out) {
    out->clear();
    if (value < 0) return;
    const std::string digits = std::to_string(value);
    const size_t first = (digits.size() - 1) % 3 + 1;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i >= first && (i - first) % 3 == 0) out->push_back(u',');
        out->push_back(static_cast<char16_t>(digits[i]));
    }
}

int64_t ParseMoneyText(const char16_t* text) {
    if (!text) return 0;
    const std::u16string& word = LookupTextF("GAME_BBS_GOLD");
    std::u16string joined;
    for (std::u16string_view rest = text; !rest.empty();) {
        if (!word.empty() && rest.starts_with(word)) {
            rest.remove_prefix(word.size());
        } else {
            if (rest.front() != u',') joined.push_back(rest.front());
            rest.remove_prefix(1);
        }
    }
    // Leading digits, held within 64 bits.
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    size_t i = 0;
    while (i < joined.size() && joined[i] == u' ') ++i;
    for (; i < joined.size() && joined[i] >= u'0' && joined[i] <= u'9'; ++i) {
        const int digit = joined[i] - u'0';
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value;
}

void DrawMoneyText(CdxTexFont& font, int32_t right, int32_t y, float factor, uint32_t colour, int64_t value,
                   uint32_t textFlags, int32_t type) {
    std::u16string text;
    FormatGroupedNumber(value, &text);
    text += MoneyWord(type);
    font.DrawTextRight(static_cast<float>(right), static_cast<float>(y), factor, colour, text.c_str(), textFlags);
}

int32_t GetEditInt(const vanta::CEdit& edit) {
    const char16_t* text = edit.GetText();
    if (!text) return 0;
    std::u16string_view rest = text;
    while (!rest.empty() && rest.front() == u' ') rest.remove_prefix(1);
    const bool negative = !rest.empty() && rest.front() == u'-';
    if (!rest.empty() && (rest.front() == u'-' || rest.front() == u'+')) rest.remove_prefix(1);
    int64_t value = 0;
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; !rest.empty() && rest.front() >= u'0' && rest.front() <= u'9'; rest.remove_prefix(1)) {
        value = std::min(value * 10 + (rest.front() - u'0'), kLimit);
    }
    if (negative) return static_cast<int32_t>(-value);
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

void SetCtrlTextNumber(vanta::CCtrlBase& ctrl, int32_t value) {
    const std::string digits = std::to_string(value);
    ctrl.SetText(std::u16string(digits.begin(), digits.end()).c_str());
}

int32_t CNumEdit::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    if (key == platform::VK_RETURN || key == platform::VK_ESCAPE) SendKeyCommand(*this, key);
    return vanta::CEditLine::OnKeyDown(key, repeat, flags);
}

void CNumEdit::OnKillFocus(vanta::CCtrlBase* next) {
    vanta::CEditLine::OnKillFocus(next);
    if (ReportsLostFocus(id, true)) SendKeyCommand(*this, platform::VK_RETURN);
}

int32_t CNumRtnEdit::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    if (key != platform::VK_RETURN && key != platform::VK_ESCAPE) return vanta::CEditLine::OnKeyDown(key, repeat, flags);
    MoveCaretToLineStart();
    SendKeyCommand(*this, key);
    return 1;
}

int32_t CNumRtnEdit::OnMouse(uint32_t message, int32_t, int32_t, uint64_t, int64_t) {
    if (message == platform::WM_LBUTTONDOWN) Clear();
    return 1;
}

void CNumRtnEdit::OnKillFocus(vanta::CCtrlBase* next) {
    vanta::CEditLine::OnKillFocus(next);
    if (ReportsLostFocus(id, false)) SendKeyCommand(*this, platform::VK_RETURN);
}
