// The client executable: the process's arguments go to the entry routine.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/client_entry.h"
#include "platform/os/process.h"
#include "platform/os/unicode.h"
#include "platform/sound/sound_device.h"
#include "platform/web/browser_view.h"
#include "platform/window/display_backend.h"
#include "platform/window/headless_window_backend.h"
#include "platform/window/window_directory.h"
#include "platform/window/window_system.h"

int main(int argc, char** argv) {
    std::vector<std::u16string> args;
    args.reserve(static_cast<size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        args.push_back(platform::Utf8ToUtf16(argv[i], platform::InvalidInput::Escape).text);
    }
    platform::InstallTerminationHandler();
    // A window on the display when one is reachable, else none.
    std::unique_ptr<platform::WindowBackend> backend = platform::CreateDisplayWindowBackend();
    if (!backend) {
        std::fprintf(stderr, "vyr: no display reachable, running without a window\n");
        backend = std::make_unique<platform::HeadlessWindowBackend>();
    }
    platform::WindowSystem windows(std::move(backend),
                                   platform::WindowSystemOptions{platform::WindowDirectory::DefaultRoot()});
    platform::ScopedWindowSystem installed(windows);
    // The client itself plays through the sound card; tests keep the headless backends.
    platform::sound::SelectSoundBackend(platform::sound::SoundBackend::OpenAL);
    // In-game web pages show inside the game on a display (in the user's own
    // browser where no embedded view can be made).
    platform::web::SelectBrowserBackend(platform::web::BrowserBackend::Embedded);
    return RunClient(args);
}
