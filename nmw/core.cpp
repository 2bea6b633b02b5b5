/*
 * Keeps the process-wide state of the library in one CoreState and offers start-up, shutdown, the
 * poll loop, logging, statistics and error texts around it. Start-up takes the limits, then brings
 * up the work areas, the array table, the task world, the connection and tcp context pools and the
 * search table in that order, undoing the earlier pools when a later one fails. After that the
 * owner calls nmw_poll repeatedly, or hands control to nmw_mainloop. Log calls pass a level check,
 * are formatted in full and reach one writer, which picks a rotated file or standard error.
 * Functions that report through nmw_set_errno leave their code behind for nmw_errno, which
 * nmw_strerror turns into text.
 */
#include "nmw/core.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "nmw/clock.h"
#include "nmw/conn.h"
#include "nmw/search.h"
#include "nmw/sock.h"
#include "nmw/task.h"
#include "nmw/tcp.h"
#include "nmw/util.h"

namespace {

// The values are positional, so their order must follow the member order of NmwLimits; the same
// holds for the seven -1 values in nmw_limits_clear.
constexpr NmwLimits kDefaultLimits = {16, 16, 1000, 64, 256, 8192, 8192};
constexpr int kMinArrayTableLimit = 8;
// Size of the stat text buffer. One byte is held back when the text is cut, so at most 2047 bytes
// reach the file.
constexpr size_t kStatFileMax = 2048;

// Fields with defaults are usable before start-up, so limits, log directory and modes can be set
// ahead of nmw_initialize. An empty errout_dir means that messages go to standard error, and a
// rotate_size of 0 turns rotation off. bytes_in_file counts what this process wrote since the last
// rotation, not the size of the file on disk.
struct CoreState {
    NmwLimits limits = kDefaultLimits;
    NmwStat stat{};
    int last_error = 0;
    int verbose_mode = 0;
    int read_write_log_mode = 0;
    char errout_dir[kNmwErroutDirMax + 1] = {};
    uint32_t rotate_size = 0;
    uint32_t bytes_in_file = 0;
    int rotate_count = 0;
    uint32_t pid = 0;
    int poll_count = 0;
    int poll_wait_mode = 0;
    int select_fd_limit = 0;
    int (*mainloop_callback)() = nullptr;
    void* work_area1 = nullptr;
    void* work_area2 = nullptr;
};

// The state is a local static, built on the first call, so code that runs during static
// initialization elsewhere can already log or set a limit.
CoreState& CoreGlobals() {
    static CoreState state;
    return state;
}

// Levels of a message: normal ones are written unless the mode is -1,
// verbose ones only in mode 1.
bool LevelWrites(bool verbose) {
    const int mode = CoreGlobals().verbose_mode;
    return verbose ? mode == 1 : mode >= 0;
}

// Writes one finished message to the log file of the moment, or to standard
// error when no directory is set or the file cannot be opened.
void WriteMessage(const char* text, size_t length) {
    CoreState& s = CoreGlobals();
    // Messages sent this way count neither towards log_count nor towards the rotation size.
    if (s.errout_dir[0] == '\0') {
        std::fwrite(text, 1, length, stderr);
        return;
    }
    // The size is tested before the write, so a message is never split and a file may pass the
    // limit by its last message. With rotate_size 1000 and 990 bytes written, a 50-byte message
    // still goes to the same file and makes 1040; the next message then starts the file with the
    // next count.
    if (s.rotate_size > 0 && s.bytes_in_file > s.rotate_size) {
        ++s.rotate_count;
        s.bytes_in_file = 0;
    }
    // The 64 extra bytes cover "/stderr.", two integers of up to 11 characters, a dot and the
    // ending NUL, which need 32 at most.
    char path[kNmwErroutDirMax + 64];
    const int n = std::snprintf(path, sizeof(path), "%s/stderr.%d.%d", s.errout_dir, static_cast<int>(s.pid),
                                s.rotate_count);
    // The file is opened for append and closed again for each message, so no handle stays open
    // between messages and nothing written remains in a stdio buffer.
    std::FILE* file = n > 0 ? std::fopen(path, "a") : nullptr;
    ++s.stat.log_count;
    if (file == nullptr) {
        std::fwrite(text, 1, length, stderr);
        return;
    }
    const size_t written = std::fwrite(text, 1, length, file);
    s.bytes_in_file += static_cast<uint32_t>(written);
    std::fclose(file);
}

// Formats into a stack buffer first and goes to the heap only for long messages. Returns the
// length of the formatted text, or the negative result of vsnprintf, in which case nothing is
// written.
int FormatAndWrite(const char* format, va_list args) {
    char small[1024];
    va_list copy;
    // The first pass uses up the list it is given, so it works on a copy and leaves args intact
    // for a possible second pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof(small), format, copy);
    va_end(copy);
    if (n < 0) return n;
    // n leaves out the ending NUL: 1023 characters just fit the 1024-byte buffer, while 1024 take
    // the heap path with a buffer of 1025.
    if (static_cast<size_t>(n) < sizeof(small)) {
        WriteMessage(small, static_cast<size_t>(n));
        return n;
    }
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, args);
    WriteMessage(big.data(), static_cast<size_t>(n));
    return n;
}

// The text is written as it stands, not as a format, so percent signs in it are harmless. Returns
// 0 for a null text or a level that is switched off.
int PutText(const char* text, bool verbose) {
    if (!LevelWrites(verbose) || text == nullptr) return 0;
    const size_t length = std::strlen(text);
    WriteMessage(text, length);
    return static_cast<int>(length);
}

// When a work area cannot be allocated, both InitializeSteps and nmw_initialize call this.
// Clearing the pointers keeps the second call from releasing the same memory again.
void FreeWorkAreas() {
    CoreState& s = CoreGlobals();
    nmw_free(s.work_area1);
    nmw_free(s.work_area2);
    s.work_area1 = nullptr;
    s.work_area2 = nullptr;
}

// Each failure branch ends the steps that had succeeded before it, but not the step that failed.
// The work areas are left to nmw_initialize, which frees them on a negative result. A new step
// therefore needs its own branch here, an entry in the later branches and a call in nmw_finalize.
int InitializeSteps() {
    CoreState& s = CoreGlobals();
    // The pid goes into the log file name, so it is set before the other steps; a message logged
    // earlier lands in a file whose name carries pid 0.
    s.pid = nmw_record_pid();
    nmw_socket_startup();
    nmw_update_clock();

    s.work_area1 = nmw_malloc(static_cast<size_t>(s.limits.work_area1));
    s.work_area2 = nmw_malloc(static_cast<size_t>(s.limits.work_area2));
    if (s.work_area1 == nullptr || s.work_area2 == nullptr) {
        FreeWorkAreas();
        return NMW_ENOMEM;
    }
    int rc = init_array_table();
    if (rc < 0) return rc;
    rc = nmw_taskworld_init();
    if (rc < 0) {
        end_array_table();
        return rc;
    }
    rc = nmw_conn_pool_init();
    if (rc < 0) {
        nmw_taskworld_end();
        end_array_table();
        return rc;
    }
    rc = nmw_tcpcontext_pool_init();
    if (rc < 0) {
        nmw_taskworld_end();
        nmw_conn_pool_end();
        end_array_table();
        return rc;
    }
    // A failure here is reported as NMW_ENOMEM, whatever negative value the call returned.
    if (nmw_search_table_init() < 0) {
        nmw_taskworld_end();
        nmw_conn_pool_end();
        nmw_tcpcontext_pool_end();
        end_array_table();
        return NMW_ENOMEM;
    }
    s.stat.start_time = static_cast<uint32_t>(nmw_clock_seconds());
    // Allows one descriptor per context and per connection plus 8 more: 16 contexts and 1000
    // connections give 1024.
    s.select_fd_limit = s.limits.tcp_context_limit + s.limits.connection_limit + 8;
    return NMW_OK;
}

}  // namespace

// Returns the code it stores, so a caller can record and return a result in one statement. Success
// is stored too and replaces an earlier error.
int nmw_set_errno(int code) {
    CoreGlobals().last_error = code;
    return code;
}

const NmwLimits& nmw_limits() { return CoreGlobals().limits; }
// Gives out the live counters by reference for callers to update in place; nmw_get_stat hands out
// a copy instead.
NmwStat& nmw_stat() { return CoreGlobals().stat; }
int nmw_verbose_mode() { return CoreGlobals().verbose_mode; }
int nmw_read_write_log_mode() { return CoreGlobals().read_write_log_mode; }
int nmw_poll_count() { return CoreGlobals().poll_count; }
int nmw_poll_wait_mode() { return CoreGlobals().poll_wait_mode; }
int nmw_select_fd_limit() { return CoreGlobals().select_fd_limit; }

// Marks each limit as not given. A caller clears the struct, sets the limits it cares about and
// passes it to nmw_initialize_with_limits.
void nmw_limits_clear(NmwLimits* limits) {
    if (limits == nullptr) return;
    *limits = {-1, -1, -1, -1, -1, -1, -1};
}

// Merges the given limits into the stored ones before start-up; a null pointer keeps what is
// stored. The merged values stay in the global state, so a later plain nmw_initialize uses them as
// well.
int nmw_initialize_with_limits(const NmwLimits* limits) {
    if (limits != nullptr) {
        NmwLimits& cur = CoreGlobals().limits;
        auto take = [](int32_t& field, int32_t value) {
            // -1 means "not given" and keeps the stored value; other values are taken as they are.
            if (value != -1) field = value;
        };
        take(cur.tcp_context_limit, limits->tcp_context_limit);
        take(cur.task_group_limit, limits->task_group_limit);
        take(cur.connection_limit, limits->connection_limit);
        take(cur.search_index_limit, limits->search_index_limit);
        take(cur.array_table_limit, limits->array_table_limit);
        take(cur.work_area1, limits->work_area1);
        take(cur.work_area2, limits->work_area2);
    }
    // The array table limit is raised to its minimum after the merge, so a request for 3 becomes
    // 8. The other limits have no such floor here.
    if (CoreGlobals().limits.array_table_limit < kMinArrayTableLimit) {
        CoreGlobals().limits.array_table_limit = kMinArrayTableLimit;
    }
    return nmw_initialize();
}

int nmw_initialize() {
    const int rc = InitializeSteps();
    if (rc < 0) FreeWorkAreas();
    return nmw_set_errno(rc);
}

// Runs all the steps even when one fails and reports a single NMW_EFINALIZE for any failure. The
// array table, which start-up brings up first, goes down after the pools.
int nmw_finalize() {
    bool failed = false;
    nmw_search_table_end();
    // The |= operator does not short-circuit, so the call on the right runs even when failed is
    // already true; rewriting this with || would skip the remaining steps after a failure.
    failed |= nmw_tcpcontext_pool_end() < 0;
    failed |= nmw_conn_pool_end() < 0;
    failed |= nmw_taskworld_end() < 0;
    failed |= nmw_socket_cleanup() < 0;
    failed |= end_array_table() < 0;
    FreeWorkAreas();
    nmw_log_printf_verbose("Note:10400: nmw: finalized\n");
    return nmw_set_errno(failed ? NMW_EFINALIZE : NMW_OK);
}

// One round of work. The clock is updated after the socket and task steps, ready for the next
// round.
void nmw_poll() {
    ++CoreGlobals().poll_count;
    nmw_osdep_poll();
    nmw_tcp_poll();
    nmw_task_poll();
    nmw_update_clock();
}

void nmw_set_mainloop_callback(int (*callback)()) { CoreGlobals().mainloop_callback = callback; }

// Runs the callback before each poll and returns its first nonzero result, without polling again.
// With no callback set it does not return. The pointer is read anew each round, so a callback may
// replace or clear itself while the loop runs.
int nmw_mainloop() {
    for (;;) {
        if (CoreGlobals().mainloop_callback != nullptr) {
            const int rc = CoreGlobals().mainloop_callback();
            if (rc != 0) return rc;
        }
        nmw_poll();
    }
}

void nmw_set_poll_wait_mode(int flag) { CoreGlobals().poll_wait_mode = flag; }

// Accepts -1 (silent), 0 (normal messages) and 1 (verbose ones too). Another value is logged and
// leaves the mode unchanged; in mode -1 that complaint is itself suppressed.
void nmw_set_verbose_mode(int mode) {
    if (mode < -1 || mode > 1) {
        nmw_log_printf("nmw_set_verbose_mode: bad verbose mode: %d\n", mode);
        return;
    }
    CoreGlobals().verbose_mode = mode;
}

void nmw_set_read_write_log_mode(int mode) {
    if (mode != 0 && mode != 1) {
        nmw_log_printf("nmw_set_read_write_log_mode: bad mode:%d\n", mode);
        return;
    }
    CoreGlobals().read_write_log_mode = mode;
}

// A null dir is stored as an empty string, which sends messages back to standard error. A longer
// path than kNmwErroutDirMax characters is cut, and the directory is not checked here: a file that
// cannot be opened shows up in WriteMessage, which then falls back to standard error.
int nmw_set_errout_dir(const char* dir, uint32_t rotate_size) {
    CoreState& s = CoreGlobals();
    std::snprintf(s.errout_dir, sizeof(s.errout_dir), "%s", dir != nullptr ? dir : "");
    s.rotate_size = rotate_size;
    return 0;
}

int nmw_log_vprintf(const char* format, va_list args) {
    if (!LevelWrites(false)) return 0;
    return FormatAndWrite(format, args);
}

int nmw_log_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = nmw_log_vprintf(format, args);
    va_end(args);
    return n;
}

// Goes straight to FormatAndWrite, since nmw_log_vprintf tests the normal level. The level is
// checked first, so a suppressed message costs no formatting.
int nmw_log_printf_verbose(const char* format, ...) {
    if (!LevelWrites(true)) return 0;
    va_list args;
    va_start(args, format);
    const int n = FormatAndWrite(format, args);
    va_end(args);
    return n;
}

// There is no debugger output channel on this platform, so the puts forms
// write to the log only.
int nmw_log_puts(const char* text) { return PutText(text, false); }
int nmw_log_puts_verbose(const char* text) { return PutText(text, true); }

void nmw_get_version(int* major, int* minor, int* release) {
    if (major != nullptr) *major = kNmwVersionMajor;
    if (minor != nullptr) *minor = kNmwVersionMinor;
    if (release != nullptr) *release = kNmwVersionRelease;
}

void nmw_get_stat(NmwStat* out) {
    if (out != nullptr) *out = CoreGlobals().stat;
}

// Writes name=value lines in three parts: versions and mode, the counters, then log settings. The
// text is built whole in memory before the file is opened, and an existing file is replaced.
int nmw_write_stat_file(const char* path) {
    const CoreState& s = CoreGlobals();
    const NmwStat& st = s.stat;
    char text[kStatFileMax];
    // Runs in parallel with kNames: entry i here is printed under name i there, and the loop takes
    // its bound from this array. A new counter must go into both at the same position. The values
    // are copied here, so a failure message logged further down does not change the log_count
    // already printed.
    const uint64_t counters[] = {st.read_byte,          st.write_byte,         st.read_syscall,
                                 st.read_syscall_e,     st.write_syscall,      st.write_syscall_e,
                                 st.accept_syscall,     st.accept_syscall_e,   st.connect_syscall,
                                 st.connect_syscall_e,  st.conn_free,          st.conn_alloc,
                                 st.conn_close,         st.conn_write,         st.keyex,
                                 st.tcpcontext_create,  st.tcpcontext_cleanup, st.tcpcontext_connect,
                                 st.conn_timeout,       st.log_count};
    static const char* const kNames[] = {
        "read_byte",      "write_byte",       "read_syscall",       "read_syscall_e",
        "write_syscall",  "write_syscall_e",  "accept_syscall",     "accept_syscall_e",
        "connect_syscall", "connect_syscall_e", "conn_free",        "conn_alloc",
        "conn_close",     "conn_write",       "keyex",              "tcpcontext_create",
        "tcpcontext_cleanup", "tcpcontext_connect", "conn_timeout", "log_count"};
    std::string out;
    char line[700];
    std::snprintf(line, sizeof(line),
                  "major_version_decimal=%d\nminor_version_decimal=%d\nrelease_version_decimal=%d\n"
                  "verbose_mode=%d\n",
                  kNmwVersionMajor, kNmwVersionMinor, kNmwVersionRelease, s.verbose_mode);
    out += line;
    for (size_t i = 0; i < sizeof(counters) / sizeof(counters[0]); ++i) {
        std::snprintf(line, sizeof(line), "%s=%llu\n", kNames[i],
                      static_cast<unsigned long long>(counters[i]));
        out += line;
    }
    std::snprintf(line, sizeof(line),
                  "errout_dir=%s\nglobal_time_decimal=%d\nerrout_rotate_count=%d\n"
                  "daily_output_dir=\ndaily_interval=3600\n",
                  s.errout_dir, static_cast<int>(nmw_clock_seconds()), s.rotate_count);
    out += line;
    // The text is cut to what the fixed buffer holds.
    const size_t length = std::min(out.size(), sizeof(text) - 1);
    std::memcpy(text, out.data(), length);

    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) {
        nmw_log_printf("Fatal:1230 cannot write data in %s\n", path);
        return nmw_set_errno(NMW_EFILE);
    }
    const size_t written = std::fwrite(text, 1, length, file);
    std::fclose(file);
    // A short write, such as on a full disk, is reported with the same NMW_EFILE as a failed open;
    // the partial file stays in place.
    if (written < length) {
        nmw_log_printf("Fatal:1231 cannot write data in %s\n", path);
        return nmw_set_errno(NMW_EFILE);
    }
    return nmw_set_errno(NMW_OK);
}

int nmw_errno() { return CoreGlobals().last_error; }

void nmw_not_supported() { nmw_set_errno(NMW_ENOTSUPPORTED); }

// Looks the code up by a linear search and does not touch the stored last error. The numbers have
// gaps, such as -4 and -31, and these, like positive codes, give "Unknown error code". The result
// points to a string literal, so the caller must not free or change it.
const char* nmw_strerror(int code) {
    struct Entry {
        int code;
        const char* text;
    };
    static const Entry kTexts[] = {
        {0, "No error"},
        {-1, "Generic error"},
        {-2, "Array/Mem/Buffer full"},
        {-3, "It can be a bug"},
        {-5, "Value is out of range"},
        {-6, "invalid argument"},
        {-7, "Memory shortage"},
        {-8, "No such entry in [search|array]"},
        {-9, "I/O error ( read/write error )"},
        {-10, "Socket error"},
        {-11, "bind error ( already server is running ?)"},
        {-12, "IP address error"},
        {-13, "Listen error"},
        {-14, "Bad configuration"},
        {-15, "Bad host name"},
        {-16, "Cannot set socket flags"},
        {-17, "Cannot connect"},
        {-18, "Buffer is too small"},
        {-19, "protocol error"},
        {-20, "(Connection) is not ready"},
        {-21, "Encryption negotiation error"},
        {-22, "Protocol error ( invalid argument )"},
        {-23, "Odd number of input bytes (protocol)"},
        {-24, "Data too long (protocol)"},
        {-25, "Callback function is not set"},
        {-26, "Not supported currently"},
        {-27, "Virtual circuit serial number error"},
        {-28, "TCP connection serial number error"},
        {-29, "Vectorizer is not initialized"},
        {-30, "No parent connection for a circuit"},
        {-32, "The object has long alignment"},
        {-33, "Bad string format"},
        {-34, "Search engine error"},
        {-35, "Bad content length in protocol"},
        {-36, "Connection table is not initialized"},
        {-37, "Bad key length"},
        {-38, "Accept error"},
        {-39, "setsockopt() error"},
        {-40, "cannot access file ( generic )"},
        {-41, "winsock init fail"},
        {-44, "write buffer is full."},
        {-45, "input data is too long"},
        {-46, "input data is too short"},
        {-47, "bad content length (protocol)"},
        {-48, "error in result code (protocol)"},
        {-49, "invalid argument by server(protocol)"},
        {-50, "bad command (protocol)"},
        {-51, "cannot open file to write (fopen fail)"},
        {-52, "cannot rename a file (rename fail)"},
        {-54, "not found (generic) "},
        {-55, "len is too long"},
        {-56, "actual data is too short"},
        {-57, "cannot open directry"},
        {-58, "cannot seek file"},
        {-60, "cannot read data from file"},
        {-61, "cannot create a directory"},
        {-62, "operation is already done"},
        {-63, "cannot finalize NMW"},
        {-64, "already closed"},
        {-65, "protocol generator command error"},
        {-66, "no such crypto engine"},
        {-67, "specified name is too long"},
        {-68, "invalid size"},
        {-69, "cannot create internal taskcontext"},
        {-70, "cannot create internal taskgroup"},
        {-71, "switchcontext is not ready"},
        {-72, "server is down"},
        {-73, "now the circ is in transient state"},
        {-74, "odd buffer size (cipher)"},
        {-75, "odd key size (cipher)"},
        {-76, "key exchange negotiation error"},
        {-77, "need more send buffer"},
        {-78, "nmw not inintialized"},
        {-79, "need more internal array"},
    };
    for (const Entry& e : kTexts) {
        if (e.code == code) return e.text;
    }
    return "Unknown error code";
}
