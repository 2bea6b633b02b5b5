// The ini form of the settings file: UTF-16LE text whose first section is
// "CheckVYR", one key per value of the record.
#include <cstdio>
#include <cstring>

#include "services/settings/client_settings.h"
#include "services/settings/hardware_cursor.h"
#include "services/settings/settings_keys.h"
#include "core/text/text_table.h"
#include "core/ui/ui_sprite.h"
#include "platform/os/file_system.h"
#include "platform/os/ini_document.h"
#include "platform/text/code_page.h"

namespace {

constexpr size_t kValueChars = 511;  // a 512-character result buffer

// Widens byte by byte without a code page, so it suits only ASCII text such as the key table's
// names and defaults.
std::u16string Wide(const char* ascii) { return std::u16string(ascii, ascii + std::strlen(ascii)); }

std::u16string Decimal(int32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", v);
    return Wide(text);
}

// Only the first character of the looked-up text counts; an empty text means off.
bool KphLoginEnabled() {
    const std::u16string text = LookupTextF("%s", "LOCAL_SYSTEM_KPH_LOGIN_ENABLE");
    return !text.empty() && text[0] == u'1';
}

// The value of a key as the profile reader gives it: the stored text cut to
// the result buffer, or the default; nothing when there is neither.
std::optional<std::u16string> ReadValue(const platform::IniDocument& doc, const SettingKey& k) {
    std::optional<std::u16string> v = doc.Value(Wide(k.section), Wide(k.key));
    if (v) {
        if (v->size() > kValueChars) v->resize(kValueChars);
        return v;
    }
    // The Network keys have no default. When they are missing, LoadKey returns early and the
    // fields, which lie outside the cleared block, keep their earlier values.
    if (!k.defaultText) return std::nullopt;
    return Wide(k.defaultText);
}

void LoadKey(ClientSettings& s, const platform::IniDocument& doc, const SettingKey& k) {
    if (k.special == SettingSpecial::UIType || k.special == SettingSpecial::FontName) return;
    // Asked separately because ReadValue's result does not tell a stored value from a default.
    const bool present = doc.Value(Wide(k.section), Wide(k.key)).has_value();
    const std::optional<std::u16string> text = ReadValue(doc, k);
    if (!text) return;
    switch (k.kind) {
        case SettingKind::Int: {
            int32_t v = LeadingDecimal(*text);
            // A key that is present but empty would parse as 0. These window types take their
            // table default instead, 511 or 63.
            if (k.special == SettingSpecial::LogWinType && (!present || text->empty())) {
                v = LeadingDecimal(Wide(k.defaultText));
            }
            // The one range limit applied during this load: 0 or 300 becomes 255. Other integers
            // are stored as parsed.
            if (k.special == SettingSpecial::MiniMapAlpha && (v < 1 || v > 255)) v = 255;
            // This key has no field of its own and its offset is 0, so falling through to the
            // write would overwrite the start of ClientSettings.
            if (k.special == SettingSpecial::SoftWareCursor) {
                ApplySpecialSettingOnLoad(s, k, v);
                return;
            }
            WriteSettingField(s, k, v);
            return;
        }
        case SettingKind::Bit: {
            const uint32_t bits = k.special == SettingSpecial::BalloonDispTime ? BalloonBitsForText(*text)
                                  : LeadingDecimal(*text) != 0                 ? k.mask
                                                                               : 0;
            // Many keys share one flags word, so the bit is merged in. Nothing here clears a bit;
            // a "0" works only because the block was zeroed before the loop.
            WriteSettingField(s, k, static_cast<int32_t>(static_cast<uint32_t>(ReadSettingField(s, k)) | bits));
            // Must follow the write, because the voice handling tests the stored bit, not the
            // value passed.
            ApplySpecialSettingOnLoad(s, k, 0);
            return;
        }
        case SettingKind::Narrow:
            if (text->empty()) return;
            WideToNarrowField(NarrowSettingField(s, k), k.width, *text);
            ApplySpecialSettingOnLoad(s, k, 0);
            return;
        case SettingKind::Wide:
            if (!text->empty()) CopyWideCut(WideSettingField(s, k), k.width, *text);
            return;
    }
}

// The value SaveSettingsIni writes for a key; nothing when the key is left out.
std::optional<std::u16string> SavedValue(ClientSettings& s, const SettingKey& k, bool kph) {
    // Login names are written only when the user keeps the ID and PortalStartFlag is not 1.
    const bool keepId = (s.block.SettingsFlags & kSettingsKeepID) && PortalStartFlag != 1;
    switch (k.special) {
        case SettingSpecial::LoginId:
            // With KPH login on the ID key is left out; with it off the key is written empty,
            // which replaces any name saved before.
            if (!keepId) return kph ? std::nullopt : std::optional<std::u16string>(u"");
            break;
        case SettingSpecial::PortalId:
            if (!kph) return std::nullopt;
            if (!keepId) return u"";
            break;
        case SettingSpecial::KphOnly:
            if (!kph) return std::nullopt;
            break;
        case SettingSpecial::SoftWareCursor:
            // Taken from the live cursor state, not from the record, and inverted just as loading
            // inverts it.
            return IsHardwareCursor() ? u"0" : u"1";
        case SettingSpecial::UIType:
            return u"1";
        case SettingSpecial::BalloonDispTime: {
            const char16_t* word = BalloonTextForBits(s.block.SettingsFlags);
            // With no duration bit set the key is left out, and the next load then falls back to
            // the default "NORMAL".
            if (!word) return std::nullopt;
            return word;
        }
        default:
            break;
    }
    switch (k.kind) {
        case SettingKind::Int:
            return Decimal(ReadSettingField(s, k));
        case SettingKind::Bit:
            return (static_cast<uint32_t>(ReadSettingField(s, k)) & k.mask) ? u"1" : u"0";
        case SettingKind::Narrow:
            return NarrowFieldToWide(NarrowSettingField(s, k), k.width);
        case SettingKind::Wide: {
            const char16_t* field = WideSettingField(s, k);
            size_t n = 0;
            while (n < k.width && field[n]) ++n;
            return std::u16string(field, n);
        }
    }
    return std::nullopt;
}

}  // namespace

void LoadSettingsIni(const std::u16string& path) {
    std::string bytes;
    const std::string narrowPath = platform::WideToMultiByte(platform::kCodePageAnsi, path).text;
    // A failed read becomes an empty document, so keys that have defaults still receive them.
    if (platform::ReadWholeFile(narrowPath, bytes) != platform::ReadStatus::Ok) bytes.clear();
    LoadSettingsIniDocument(platform::IniDocument::FromBytes(bytes));
}

void LoadSettingsIniDocument(const platform::IniDocument& doc) {
    ClientSettings& s = GetClientSettings();
    // Clears only the block, which the flag merging in LoadKey relies on. The Network fields
    // outside it survive.
    std::memset(&s.block, 0, sizeof s.block);
    for (const SettingKey& k : GetSettingKeys()) LoadKey(s, doc, k);
    // Has to come after the loop, since it copies the alpha values out of the freshly loaded
    // block.
    MirrorWindowAlphaValues();
}

void SaveSettingsIni() {
    ClientSettings& s = GetClientSettings();
    // The skin in use may differ from the one loaded, so the record is refreshed before the loop
    // reads it.
    const char* skin = GetUiSkinName();
    CopyNarrowCut(s.block.Skin, sizeof s.block.Skin, skin ? skin : "");

    // Built from nothing, so keys of an older file that are not in the table disappear on saving.
    platform::IniDocument doc(platform::IniEncoding::Utf16Le);
    doc.ReplaceSection(u"CheckVYR", {u"OK"});
    const bool kph = KphLoginEnabled();
    for (const SettingKey& k : GetSettingKeys()) {
        const std::optional<std::u16string> value = SavedValue(s, k, kph);
        // A value holding a line break cannot be stored as one key: left out.
        if (value) doc.SetValue(Wide(k.section), Wide(k.key), *value);
    }
    platform::WriteFileAtomically(GetSettingsPath(), doc.ToBytes());
}
