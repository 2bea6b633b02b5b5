/*
 * Gives window tests a ready WindowSystem, access to its backend and a log of delivered messages.
 * A message is logged first, then offered to the optional hook, and goes to DefWindowProc if the
 * hook declines it. Tests create windows with Create, act through System or Backend, and read or
 * clear the log between steps.
 */
#pragma once
// A window system on the headless backend with one registered class whose
// procedure records every message it gets.
#include <memory>
#include <vector>

#include "platform/window/headless_window_backend.h"
#include "platform/window/window_system.h"

namespace window_test {

struct Received {
    platform::WindowHandle window;
    uint32_t message;
    platform::WParam wParam;
    platform::LParam lParam;
};

class RecordingWindows {
public:
    explicit RecordingWindows(platform::WindowSystemOptions options = {},
                              platform::HeadlessScreen screen = {}) {
        auto backend = std::make_unique<platform::HeadlessWindowBackend>(screen);
        // Taken before ownership moves into the system; the pointer is usable only as long as
        // system_ lives.
        backend_ = backend.get();
        system_ = std::make_unique<platform::WindowSystem>(std::move(backend), std::move(options));
        platform::WindowClass cls;
        cls.name = u"VYR";
        cls.style = platform::CS_DBLCLKS;
        // The procedure keeps this pointer, so the object must stay where it was built.
        cls.proc = [this](platform::WindowHandle w, uint32_t m, platform::WParam wp, platform::LParam lp) {
            // Logged before the hook runs, so messages the hook answers appear too.
            received.push_back({w, m, wp, lp});
            if (hook) {
                platform::LResult result = 0;
                if (hook(w, m, wp, lp, result)) return result;
            }
            return system_->DefWindowProc(w, m, wp, lp);
        };
        system_->RegisterClass(cls);
    }

    platform::WindowSystem& System() { return *system_; }
    platform::HeadlessWindowBackend& Backend() { return *backend_; }

    platform::WindowHandle Create(std::u16string caption = u"vyr", platform::Rect rect = {100, 50, 900, 650},
                                  platform::WindowHandle parent = {}, uint32_t style = 0x00CA0000) {
        return system_->CreateWindowEx(0, u"VYR", caption, style, rect, parent);
    }

    std::vector<uint32_t> MessagesFor(platform::WindowHandle window) const {
        std::vector<uint32_t> out;
        for (const Received& r : received) {
            if (r.window == window) out.push_back(r.message);
        }
        return out;
    }

    std::vector<Received> received;
    // Optional handling before the default: return true to answer with result.
    std::function<bool(platform::WindowHandle, uint32_t, platform::WParam, platform::LParam, platform::LResult&)>
        hook;

private:
    platform::HeadlessWindowBackend* backend_ = nullptr;
    // Declared last and so destroyed first, while the log and the hook still exist for messages
    // sent during teardown.
    std::unique_ptr<platform::WindowSystem> system_;
};

}  // namespace window_test
