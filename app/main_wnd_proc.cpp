#include "app/main_wnd_proc.h"

#include "app/client_entry.h"
#include "platform/window/window_system.h"

platform::LResult MainWndProc(platform::WindowHandle window, uint32_t message, platform::WParam wParam,
                              platform::LParam lParam) {
    platform::WindowSystem& ws = platform::GetWindowSystem();
    switch (message) {
        case platform::WM_DESTROY:
            ws.PostQuitMessage(0);
            return 0;
        case platform::WM_CLOSE:
            ShutdownClient(0, nullptr);
            return 0;
        case platform::WM_COMMAND:
            if ((wParam & 0xFFFF) == kCommandQuit) {
                ShutdownClient(0, nullptr);
                return 0;
            }
            break;
        default:
            break;
    }
    return ws.DefWindowProc(window, message, wParam, lParam);
}
