// The game receive dispatch over arbitrary records: the game table itself
// (on no connection), every layout of that table read by a handler that
// touches every value, byte and string it is handed (the id's row chosen by
// the first two bytes), and a table that holds every field form.
// The game table runs in a game world made once: the game tasks and an own
// player (object id 1, so records that name 1 reach it), a base directory
// of its own under the temporary folder for the chat and client logs
// (emptied after each input, removed at exit). After each record the
// deferred events it queued run for a few frames, then the world settles:
// the field characters, message boxes, chat lines and the logout state go,
// so the world does not grow from one input to the next.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_garden> $<TARGET_NAME_IF_EXISTS:windows_castle> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social> $<TARGET_NAME_IF_EXISTS:windows_guide> $<TARGET_NAME_IF_EXISTS:windows_minigame> $<TARGET_NAME_IF_EXISTS:windows_shop> $<TARGET_NAME_IF_EXISTS:windows_status> $<TARGET_NAME_IF_EXISTS:windows_war>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "app/game_init.h"
#include "services/log/deferred_event_queue.h"
#include "services/log/log_lines.h"
#include "app/logout_sequence.h"
#include "chara/chara_manager.h"
#include "core/fs/tests/local_files_fixture.h"
#include "core/thread/job_manager.h"
#include "game/server_events.h"
#include "platform/os/url_opener.h"
#include "session/game_dispatch.h"
#include "ui/framework/msg_box.h"

namespace {

volatile uint64_t g_sink = 0;

int32_t Touch(const RecordArgs& args) {
    uint64_t sum = 0;
    for (int i = 0; i < args.Size(); ++i) {
        sum += args.U64(i);
        if (args.Bytes(i) == nullptr) continue;
        sum += std::strlen(args.Text(i));  // byte fields end inside their buffer
    }
    g_sink = g_sink + sum;
    return 0;
}

int32_t TouchStrings(const RecordArgs& args) {
    uint64_t sum = 0;
    for (int i = 0; i < args.Count(0); ++i) sum += std::strlen(args.Strings(0)[i]);
    for (int i = 0; i < args.Count(1); ++i) sum += args.U64s(1)[i];
    for (int i = 0; i < args.Count(2); ++i) sum += args.U16s(2)[i];
    g_sink = g_sink + sum;
    return 0;
}

// Touches every value of a record read with the layout of g_row.
const RecvRow* g_row = nullptr;
int32_t TouchLayout(const RecordArgs& args) {
    uint64_t sum = 0;
    int v = 0;
    for (int f = 0; f < g_row->fieldCount; ++f) {
        const RecordField& field = g_row->fields[f];
        for (int k = 0; k < field.repeat; ++k, ++v) {
            const int32_t n = args.Count(v);
            switch (field.kind) {
                case FieldKind::Bytes:
                    for (int32_t i = 0; i < n; ++i) sum += args.Bytes(v)[i];
                    sum += std::strlen(args.Text(v));
                    break;
                case FieldKind::U16Array:
                    for (int32_t i = 0; i < n; ++i) sum += args.U16s(v)[i];
                    break;
                case FieldKind::U32Array:
                    for (int32_t i = 0; i < n; ++i) sum += args.U32s(v)[i];
                    break;
                case FieldKind::U64Array:
                    for (int32_t i = 0; i < n; ++i) sum += args.U64s(v)[i];
                    break;
                case FieldKind::Strings:
                    for (int32_t i = 0; i < n; ++i) sum += std::strlen(args.Strings(v)[i]);
                    break;
                default:
                    sum += args.U64(v);
                    break;
            }
        }
    }
    g_sink = g_sink + sum;
    return 0;
}

constexpr RecordField kScalars[] = {FU8(), FU16(), FU32(2), FU64()};
constexpr RecordField kBytes[] = {FBytes(64), FBytes(1), FBytes(512)};
constexpr RecordField kLists[] = {FStrs(127, 64), FU64s(3), FU16s(100), FU32s(16, 3)};

constexpr RecvRow kRows[] = {
    {1, kScalars, 4, Touch, RecvUse::Handled},
    {2, kBytes, 3, Touch, RecvUse::Handled},
    {3, kLists, 4, TouchStrings, RecvUse::Handled},
};
constexpr RecvTable kTable{kRows, 3};

constexpr int32_t kOwnPlayerId = 1;

// Web pages the records ask for are not opened (no browser starts).
struct NoBrowser final : platform::UrlOpenerBackend {
    bool Open(std::string_view) override { return true; }
};

// Lives until the process ends, as the client's world does: its windows and
// services are function statics that go at exit in any order, so nothing is
// torn down then but the base directory.
class GameWorld {
public:
    GameWorld() : base_(*new vyr_test::TempBaseDirectory("fuzz_game_dispatch")) {
        static const std::string root = base_.root().string();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        });
        static NoBrowser browser;
        platform::SetUrlOpenerBackend(&browser);
        InitGameTasks();
    }

    // The own player, made again when a record logged it out.
    static void EnsureOwnPlayer() {
        CCharaMngForCli* m = CCharaMngForCli::Get();
        if (m == nullptr || m->GetMyPlayerChara() != nullptr) return;
        const std::array<uint8_t, 12> c8{};
        const std::array<int16_t, 12> c16{};
        m->CreateMyPlayer(kOwnPlayerId, u"Rowan", c8, c16, 0, 0, 0, 4, 4);
    }

    void Settle() {
        if (JobManager* jobs = JobManager::GetInstance()) jobs->Update(true);
        if (CCharaMngForCli* m = CCharaMngForCli::Get()) m->MapChangeReset(0);
        CloseAllMsgBoxes();
        ResetLogoutSequence();
        ClearChatLogLines();
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(base_.root(), ignored))
            std::filesystem::remove_all(entry.path(), ignored);
    }

private:
    vyr_test::TempBaseDirectory& base_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int32_t length = static_cast<int32_t>(size - 1);
    const uint8_t* record = data + 1;
    if (data[0] % 3 == 1) {
        DispatchRecord(kTable, OnGameParseError, NmwConnHandle{}, record, length);
    } else if (data[0] % 3 == 2) {
        const RecvTable& game = GameRecvTable();
        if (length < 2) return 0;
        const RecvRow* row = FindRecvRow(game, static_cast<uint16_t>(record[0] << 8 | record[1]));
        if (row == nullptr) return 0;
        RecvRow touched = *row;
        g_row = row;
        touched.handler = TouchLayout;
        touched.use = RecvUse::Handled;
        DispatchRecord(RecvTable{&touched, 1}, OnGameParseError, NmwConnHandle{}, record, length);
    } else {
        static GameWorld& world = *new GameWorld;
        GameWorld::EnsureOwnPlayer();
        ParseGameServerMessage(nullptr, 0, record, length);
        // The events the handlers queued run as the frames would run them.
        for (int frame = 0; frame < 3; ++frame) ProcessDeferredEvents();
        world.Settle();
    }
    // Every input starts from an empty queue: handlers post deferred events.
    GetDeferredEventQueue().Reset();
    return 0;
}
