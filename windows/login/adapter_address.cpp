/*
 * Copies the address into a function-local static array, so the returned pointer stays valid
 * between calls.
 */
#include "windows/login/adapter_address.h"

#include <algorithm>

#include "platform/os/hardware_address.h"

const uint8_t* GetAdapterAddress() {
    static uint8_t address[6] = {};
    if (const auto found = platform::FirstAdapterHardwareAddress()) std::copy(found->begin(), found->end(), address);
    return address;
}
