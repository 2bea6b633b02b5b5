#pragma once
// The war orders of an offence and defence war (`CWarOrderMng`): the listed
// orders with their targets' states, counts and countdowns, the areas whose
// entering the client reports (7123 after a move report), the music the
// orders ask for, and the display settings the war order windows keep. The
// handlers of 7117 and 7120-7122 fill it; the war timer and the recapture
// maps are the war order data's (war_orders.h). Rows come from the order
// tables ("odwar_order_info.csv", "odwar_order_param.csv"). Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// An inclusive rectangle of ground cells; -1 everywhere for none.
struct WarOrderRect {
    int32_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    bool Contains(int32_t x, int32_t z) const { return x1 <= x && x <= x2 && y1 <= z && z <= y2; }
    bool operator==(const WarOrderRect&) const = default;
};

struct WarOrderEntry {
    static constexpr uint8_t kUndecided = 255;
    int32_t id = -1;
    int32_t number = -1;
    std::u16string name;
    int32_t result = -1;  // -1 undecided, 1 success, 2 failure (or the deciding state)
    int32_t colour = -1;
    uint32_t startTick = 0xFFFFFFFFu;
    uint8_t newFlag = 1;
    std::array<int32_t, 3> values{-1, -1, -1};
    std::array<uint8_t, 3> states{kUndecided, kUndecided, kUndecided};
    std::array<WarOrderRect, 3> areas{};
    std::array<int32_t, 3> counted{-1, -1, -1};
    int32_t timed = -1;
    std::array<int32_t, 3> areaSlots{-1, -1, -1};
    uint32_t lastReport = 0xFFFFFFFFu;
};

struct WarOrderArea {
    int32_t id = -1;
    int32_t kind = 0;  // -1 approach areas, 0 target areas
    std::array<uint8_t, 6> flags{};  // three approach, three target
    std::array<WarOrderRect, 6> areas{};
    uint32_t lastReport = 0xFFFFFFFFu;
};

// What the war order windows keep between openings.
struct WarOrderDisplay {
    int32_t filter = 1;  // 1 every order, 0 undecided only
    int32_t sortMode = 0;  // 0 by number, 1 by state
    int32_t commentOpen = 1;
    int32_t bigHeight = -1;
};

class CWarOrderMng {
public:
    static constexpr size_t kMaxOrders = 40;
    static constexpr uint32_t kReportIntervalMs = 5000;
    static constexpr int32_t kDefaultMusic = 1147;

    // What the manager asks of the world: the own player's cell, position
    // and facing, the senders, an announcement line, a music request and
    // the millisecond tick. The game's own by default; tests put theirs in.
    struct Hooks {
        bool (*ownCell)(int32_t* x, int32_t* z, float* worldX, float* worldZ, float* degrees) = nullptr;
        void (*sendMove)(int32_t x, int32_t z, int32_t degrees) = nullptr;
        void (*sendAreaEnter)(int32_t orderId, int32_t kind, int32_t index) = nullptr;
        void (*announce)(const std::u16string& text) = nullptr;
        void (*playMusic)(int32_t number) = nullptr;
        uint32_t (*now)() = nullptr;
    };
    static Hooks& GetHooks();
    static CWarOrderMng& Instance();

    // Empties the lists, areas, music and markers; keeps the display settings.
    void Reset();
    void AddOrder(int32_t id, int32_t number, const std::array<uint8_t, 3>& states,
                  const std::array<int32_t, 3>& values, int32_t quiet);
    void SetOrderArea(int32_t id, int32_t kind);
    bool UpdateOrder(int32_t id, int32_t number, const std::array<uint8_t, 3>& states,
                     const std::array<int32_t, 3>& values);
    void NotifyOtherMapOrder(int32_t id, const std::array<uint8_t, 3>& states);
    void SetTargetCount(int32_t id, int32_t value, int32_t index);
    void StartTimers();
    // The listed order, the selected one for an id below 1, or a fresh entry.
    WarOrderEntry GetOrder(int32_t id) const;
    const std::vector<WarOrderEntry>& GetVisibleList(int32_t filter);
    // 0 previous, 1 next: the new position in the visible list, -1 none.
    int32_t SelectAdjacent(int32_t direction);
    void Select(int32_t id) { selected_ = id; }
    int32_t Selected() const { return selected_; }
    void ClearNewFlag(int32_t id);
    void RemoveOrderArea(int32_t id) { areas_.erase(id); }
    void RunOrderEffects(int32_t id, int32_t type, int32_t quiet);
    void UpdateOrderBgm(int32_t id, int32_t mode);
    void UpdateGaugeBgm();
    void CheckTargetAreas();
    void CheckOrderAreas();
    void SortByNumber();
    void SortByState();

    const std::vector<WarOrderEntry>& Orders() const { return orders_; }
    const std::map<int32_t, WarOrderArea>& Areas() const { return areas_; }
    int32_t OrderMusicPriority() const { return musicPriority_; }
    int32_t CurrentMusic() const { return currentMusic_; }
    int32_t MusicOwner() const { return musicOwner_; }
    WarOrderDisplay& Display() { return display_; }

private:
    void Decide(WarOrderEntry& e, bool scanToMissing) const;
    void Resort();
    void ReportArea(int32_t orderId, int32_t kind, int32_t index, uint32_t& lastReport, uint32_t now);
    void SetMusic(int32_t number);

    std::vector<WarOrderEntry> orders_;
    std::vector<WarOrderEntry> visible_;
    int32_t selected_ = -1;
    std::map<int32_t, WarOrderArea> areas_;
    std::map<int32_t, std::pair<int32_t, int32_t>> music_;  // priority -> {order id, music}
    int32_t musicPriority_ = 0;
    int32_t currentMusic_ = kDefaultMusic;
    int32_t musicOwner_ = -1;
    WarOrderDisplay display_;
};
