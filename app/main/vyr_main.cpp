// The client executable: the process's arguments go to the entry routine.
#include <string>
#include <vector>

#include "app/client_entry.h"
#include "platform/os/process.h"
#include "platform/os/unicode.h"

int main(int argc, char** argv) {
    std::vector<std::u16string> args;
    args.reserve(static_cast<size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        args.push_back(platform::Utf8ToUtf16(argv[i], platform::InvalidInput::Escape).text);
    }
    platform::InstallTerminationHandler();
    return RunClient(args);
}
