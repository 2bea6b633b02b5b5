#include "engine3d/attribute_file.h"

#include <cstring>
#include <string_view>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The leading decimal integer of the text (sign allowed), saturated to i32;
// complete is true when nothing follows the digits.
int32_t LeadingInt(std::string_view s, bool* complete) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    const size_t digitsStart = i;
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        if (v <= 0x80000000LL) v = v * 10 + (s[i] - '0');
    }
    if (complete) *complete = i > digitsStart && i == s.size();
    if (negative) v = -v;
    if (v > 0x7fffffffLL) v = 0x7fffffffLL;
    if (v < -0x80000000LL) v = -0x80000000LL;
    return static_cast<int32_t>(v);
}

}  // namespace

dxAttribute::dxAttribute(std::string key, std::string text) : key_(std::move(key)), text_(std::move(text)) {
    value_ = LeadingInt(text_, &isInteger_);
}

const dxAttribute* dxAttributeGroup::FindAttribute(const char* key) const {
    if (!key) return nullptr;
    for (const dxAttribute& a : attributes_) {
        if (a.GetKey() == key) return &a;
    }
    return nullptr;
}

bool dxAttributeGroup::Add(std::string key, std::string text) {
    if (FindAttribute(key.c_str())) return false;
    attributes_.emplace_back(std::move(key), std::move(text));
    return true;
}

bool dxAttributeFile::Parse(const char* begin, const char* end) {
    if (!begin || !end || end < begin) return false;
    dxAttributeGroup* group = nullptr;
    const char* p = begin;
    while (p < end) {
        const char* eol = p;
        while (eol < end && *eol != '\n' && *eol != '\0') ++eol;
        if (static_cast<size_t>(eol - p) > kMaxLine) return false;
        const std::string_view line = Trim(std::string_view(p, eol - p));
        p = eol < end ? eol + 1 : end;
        if (line.empty()) continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            if (close == std::string_view::npos) continue;
            groups_.push_back(std::make_unique<dxAttributeGroup>(std::string(line.substr(1, close - 1))));
            group = groups_.back().get();
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        if (!group) return false;
        group->Add(std::string(Trim(line.substr(0, eq))), std::string(Trim(line.substr(eq + 1))));
    }
    return true;
}

const dxAttributeGroup* dxAttributeFile::FindGroup(const char* name) const {
    if (!name) return nullptr;
    for (const auto& g : groups_) {
        if (g->GetName() == name) return g.get();
    }
    return nullptr;
}
