#pragma once
// The keys of the settings file in the order the ini form is written, with
// the field each one fills, its value when a file lacks it and the range
// that ClampSettings enforces. Shared by the ini reader and writer and by
// the option-defaults reader.
#include <cstddef>
#include <cstdint>
#include <span>

#include "services/settings/client_settings.h"

enum class SettingKind : uint8_t {
    Int,     // decimal integer in a 1- or 4-byte field
    Bit,     // 0 or 1: a bit of SettingsFlags or SettingsFlags2
    Narrow,  // narrow text (system ANSI code page) of the field's width
    Wide,    // UTF-16 text of the field's width in characters
};

enum class SettingSpecial : uint8_t {
    None,
    LogWinType,       // integer when present and non-empty, else its default
    MiniMapAlpha,     // also mirrored; 1..255 else 255 at once in the ini form
    Alpha,            // mirrored into the interface windows
    BalloonDispTime,  // "SHORT", "NORMAL" or "LONG": bits 0x20, 0x40, 0x80
    SoftWareCursor,   // not stored: switches the hardware cursor
    VCOn,             // also mutes the voice player when clear
    Skin,             // also the active skin name of the interface sprites
    UIType,           // always written as 1, never read
    FontName,         // written only; read from the option defaults
    LoginId,          // "ID": written only when the id is kept
    PortalId,         // "ID_T".."ID_O": only with the KPH login switch
    KphOnly,          // "KphUser", "Login": written only with the KPH login switch
    KeepLogin,        // not read from the option defaults
};

enum class SettingClamp : uint8_t {
    None,
    Range,        // outside lo..hi becomes fix
    NonNegative,  // negative becomes 0
    ColourDepth,  // 16 or 32, else 16
    Modulo4,      // remainder of division by 4, taking the value's sign
    NonZeroIsOne,
    OneOrZero,    // 1 stays, any other value becomes 0
};

struct SettingKey {
    const char* section;
    const char* key;
    SettingKind kind;
    SettingSpecial special;
    uint16_t offset;  // into ClientSettings
    uint16_t width;   // bytes (Int, Narrow) or characters (Wide)
    bool isSigned;
    uint32_t mask;    // Bit: the bit; offset names its word
    const char* defaultText;  // null: a missing key leaves the field unchanged
    SettingClamp clamp;
    int32_t lo, hi, fix;
    const char* treeSection;  // section in the option defaults when it differs
};

std::span<const SettingKey> GetSettingKeys();

// Field access by the key's offset and width.
int32_t ReadSettingField(const ClientSettings& s, const SettingKey& k);
void WriteSettingField(ClientSettings& s, const SettingKey& k, int32_t value);
char* NarrowSettingField(ClientSettings& s, const SettingKey& k);
char16_t* WideSettingField(ClientSettings& s, const SettingKey& k);

// The leading decimal integer of a text (sign allowed, saturated); 0 when
// there are no digits.
int32_t LeadingDecimal(std::u16string_view text);

// Copies text into a field of width units, cut so that no character is split
// and always terminated; the rest of the field is zeroed.
void CopyNarrowCut(char* field, size_t width, std::string_view text);
void CopyWideCut(char16_t* field, size_t width, std::u16string_view text);

// The narrow field text widened (system ANSI code page) and back.
std::u16string NarrowFieldToWide(const char* field, size_t width);
void WideToNarrowField(char* field, size_t width, std::u16string_view text);

// Reads the ini form from its text (LoadSettingsIni without the file).
namespace platform { class IniDocument; }
void LoadSettingsIniDocument(const platform::IniDocument& doc);

// Mirrors the three alpha values into the interface windows.
void MirrorWindowAlphaValues();
// Balloon display time bits for a word, and the word for the bits (null when none).
uint32_t BalloonBitsForText(std::u16string_view text);
const char16_t* BalloonTextForBits(uint32_t flags);
// Applies the special effects of a key read from a file (cursor, voice, skin).
void ApplySpecialSettingOnLoad(ClientSettings& s, const SettingKey& k, int32_t value);
