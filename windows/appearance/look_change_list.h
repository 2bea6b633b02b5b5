#pragma once
// The looks the server keeps for the own character (game message 691): one
// list per kind (0 face, 1 hair style with its variant, 2 hair colour), each
// led by the character's current look, then the server's entries in message
// order (the server index of an entry is its position minus one). The
// counters say how many of the 20 places of a kind are used; hair entries
// with a time limit count apart. The look change window and its extension
// windows read it; it outlives them. Main thread only.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

inline constexpr int32_t kLookKinds = 3;
inline constexpr int32_t kLookPlaces = 20;
inline constexpr uint8_t kLookUnchanged = 255;
// The extension tickets of the three kinds.
inline constexpr std::array<int32_t, kLookKinds> kLookExtendTickets = {16017200, 16004200, 16004201};

struct LookChangeEntry {
    int16_t id = -1;       // face, hair style or hair colour; -1 an empty hair place
    int16_t variant = -1;  // the hair variant; -1 for faces and colours
    int64_t remainingSeconds = -1;  // negative unlimited, 0 expired
    uint32_t receivedTick = 0;
};

// The own character's look as the list's first entries take it.
struct OwnLookCodes {
    int16_t face = 0;
    int16_t hairStyle = 0;
    int16_t hairVariant = -1;
    int8_t hairColour = 0;
};

class LookChangeList {
public:
    static LookChangeList& Instance();

    // The lists emptied, the counters -1 (the pending extension and the
    // last request's tick stay).
    void Reset();
    // The current look as the first entry of each list.
    void AddCurrentLook(const OwnLookCodes& own, uint32_t tick);
    // Refused once the list holds more than 20 entries.
    bool AddEntry(int32_t kind, int16_t id, int16_t variant, int64_t seconds, uint32_t tick);
    // The first entries rewritten from a new own look.
    void SetCurrentLook(const OwnLookCodes& own);
    // One list request per second: true (and the tick kept) when it may go.
    bool AllowRequest(uint32_t tick);

    const std::vector<LookChangeEntry>& Entries(int32_t kind) const;
    int32_t Count(int32_t kind) const;
    int32_t TimeLimitedHairs() const { return timeLimitedHairs_; }
    int8_t HairCount8() const { return hairCount8_; }
    uint8_t FirstEmptyHairPlace() const { return firstEmptyHair_; }
    bool extendPending = false;

    // The places a kind uses as its counter shows them (hair without its
    // time-limited entries).
    int32_t Used(int32_t kind) const;
    // How many more places a kind can take (hair: its time-limited entries
    // can be made permanent).
    int32_t ExtensionsLeft(int32_t kind) const;
    // The row-th entry with an id of 0 or more (row 0 the current look).
    const LookChangeEntry* Row(int32_t kind, int32_t row) const;
    // The server index a chosen row sends (255 for the current look), or
    // nullopt when no row matches.
    std::optional<uint8_t> ServerIndexOfRow(int32_t kind, int32_t row) const;

private:
    std::array<std::vector<LookChangeEntry>, kLookKinds> lists_;
    std::array<int32_t, kLookKinds> counts_ = {-1, -1, -1};
    int32_t timeLimitedHairs_ = 0;
    int8_t hairCount8_ = -1;
    uint8_t firstEmptyHair_ = 255;
    std::optional<uint32_t> lastRequest_;
};

// The hair name index of a style for a sex (a negative sex: the own
// player's, ownSex; none gives -1).
int32_t GetHairNameIndex(int32_t style, int32_t sex, std::optional<int32_t> ownSex);
