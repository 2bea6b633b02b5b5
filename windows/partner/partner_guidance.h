#pragma once
// The partner's guidance points as the partner status window distributes
// them: the player raises and lowers six guidance values within the points
// available, the server previews the result (8572, answered by 8573) and the
// allocation is committed only when the server accepts it (8574, answered by
// 8575). Plain model: the window draws its rows and forwards its buttons.
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>

constexpr int32_t kPartnerGuidanceRows = 6;
constexpr int32_t kPartnerGuidanceMax = 100;
// A preview goes out this long after the last change.
constexpr uint32_t kPartnerGuidancePreviewMs = 600;
// A held button repeats after this many seconds, one step each further 0.025 s.
constexpr float kPartnerGuidanceHoldStart = 0.5f;
constexpr float kPartnerGuidanceHoldStep = 0.025f;

using PartnerGuidanceBytes = std::array<uint8_t, kPartnerGuidanceRows>;

// What the model sends; tests replace them.
struct PartnerGuidanceSends {
    std::function<int32_t(int32_t partnerSerial, const PartnerGuidanceBytes& values)> preview;  // 8572
    std::function<int32_t(int32_t partnerSerial, int32_t transformed, const PartnerGuidanceBytes& added)> allot;  // 8574
};
PartnerGuidanceSends DefaultPartnerGuidanceSends();
PartnerGuidanceSends& GetPartnerGuidanceSends();

// One guidance row as the window shows it.
struct PartnerGuidanceRow {
    int32_t value = 0;     // the guidance value with the pending allocation
    bool raised = false;   // shown in the raised colour (allocation pending)
    bool upEnabled = false;
    bool downEnabled = false;
    bool operator==(const PartnerGuidanceRow&) const = default;
};

class PartnerGuidance {
public:
    // A full refresh: the values the server confirmed. The working values
    // keep the guidance values of the last preview; a pending allocation
    // stays and is previewed again.
    void Refresh(int32_t points, const std::array<int32_t, kPartnerGuidanceRows>& values);
    // A new partner record: the working values become the confirmed ones.
    void TakeConfirmed();
    // The server accepted the allocation with these values: they become the
    // confirmed ones and nothing is pending.
    void Commit(int32_t points, const std::array<int32_t, kPartnerGuidanceRows>& values);

    // The up and down buttons of a row; false when nothing changed.
    bool Up(int32_t row);
    bool Down(int32_t row, int32_t partnerSerial, uint32_t now);
    // One frame: held buttons repeat, and a change left for the preview delay
    // is previewed.
    void Update(float frameSeconds, const std::array<bool, kPartnerGuidanceRows>& upHeld,
                const std::array<bool, kPartnerGuidanceRows>& downHeld, int32_t partnerSerial, uint32_t now);
    // OK: the allocation goes to the server; nothing changes until it answers.
    bool Send(int32_t partnerSerial, bool transformed) const;
    // Cancel: the allocation is dropped.
    void Cancel();

    PartnerGuidanceRow Row(int32_t row) const;
    int32_t PointsLeft() const { return points_ - allocated_; }
    int32_t Allocated() const { return allocated_; }
    bool Edited() const { return edited_; }

private:
    void SendPreview(const std::array<int32_t, kPartnerGuidanceRows>& base, int32_t partnerSerial, uint32_t now);
    void StepDown(int32_t row, int32_t partnerSerial, uint32_t now);

    int32_t points_ = 0;
    std::array<int32_t, kPartnerGuidanceRows> confirmed_{};
    std::array<int32_t, kPartnerGuidanceRows> working_{};
    std::array<int32_t, kPartnerGuidanceRows> added_{};
    int32_t allocated_ = 0;
    bool edited_ = false;
    uint32_t previewAt_ = 0;
    float held_ = 0.0f;
};
