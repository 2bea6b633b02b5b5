#pragma once
// Keyboard accelerator tables: a key with modifiers that turns into a
// WM_COMMAND with a command id.
#include <cstdint>
#include <vector>

#include "platform/window/messages.h"

namespace platform {

// Accelerator entry flags.
constexpr uint8_t FVIRTKEY = 0x01;
constexpr uint8_t FSHIFT = 0x04;
constexpr uint8_t FCONTROL = 0x08;
constexpr uint8_t FALT = 0x10;

struct Accelerator {
    uint8_t flags = FVIRTKEY;  // FVIRTKEY with any of FSHIFT, FCONTROL, FALT
    uint16_t key = 0;          // virtual key (FVIRTKEY) or character code
    uint16_t command = 0;
};

// Which modifiers are held when a key message is examined.
struct ModifierState {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

class AcceleratorTable {
public:
    AcceleratorTable() = default;
    explicit AcceleratorTable(std::vector<Accelerator> entries) : entries_(std::move(entries)) {}

    // The command of the first entry the message matches: key-down messages
    // for virtual-key entries, WM_CHAR for character entries. Modifiers must
    // match exactly. 0 when none matches.
    uint16_t Match(const Message& msg, ModifierState modifiers) const;

    const std::vector<Accelerator>& Entries() const { return entries_; }

private:
    std::vector<Accelerator> entries_;
};

}  // namespace platform
