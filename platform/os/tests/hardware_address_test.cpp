// The adapter address is the one the kernel lists for the first non-loopback
// interface with an Ethernet-style address (compared with /sys/class/net).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/os/hardware_address.h"

namespace {

std::string Hex(const platform::HardwareAddress& a) {
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", a[0], a[1], a[2], a[3], a[4], a[5]);
    return text;
}

// The addresses of the machine's non-loopback adapters as the kernel shows them.
std::set<std::string> KernelAddresses() {
    std::set<std::string> found;
    std::error_code ec;
    for (const auto& dir : std::filesystem::directory_iterator("/sys/class/net", ec)) {
        std::ifstream in(dir.path() / "address");
        std::string text;
        if (!(in >> text) || dir.path().filename() == "lo") continue;
        if (text.size() == 17 && text != "00:00:00:00:00:00") found.insert(text);
    }
    return found;
}

}  // namespace

TEST(HardwareAddressTest, FirstAdapterIsOneTheKernelLists) {
    const std::set<std::string> kernel = KernelAddresses();
    const auto address = platform::FirstAdapterHardwareAddress();
    if (kernel.empty()) {
        EXPECT_FALSE(address.has_value());
        return;
    }
    ASSERT_TRUE(address.has_value());
    EXPECT_NE(Hex(*address), "00:00:00:00:00:00");
    EXPECT_TRUE(kernel.count(Hex(*address))) << Hex(*address);
}
