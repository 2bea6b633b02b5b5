/*
 * Unwraps the X11 event inside an SDL system message and returns its time if it is a button press.
 */
#include "platform/window/sdl/x11_press_time.h"

#include <SDL_syswm.h>

namespace platform {

std::optional<uint32_t> X11ButtonPressTime(const SDL_SysWMmsg* message) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // msg is a union, so the subsystem is checked before its x11 member is read.
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return std::nullopt;
    const XEvent& event = message->msg.x11.event;
    if (event.type != ButtonPress) return std::nullopt;
    return static_cast<uint32_t>(event.xbutton.time);
#else
    (void)message;
    return std::nullopt;
#endif
}

}  // namespace platform
