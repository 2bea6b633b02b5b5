#pragma once
// Middleware core: start-up and shutdown with their limits, the per-frame
// heartbeat, the log printer every middleware layer writes through, the
// statistics block and file, the version, and the error codes with the
// process-wide last error.
#include <cstdarg>
#include <cstdint>

// Result codes of the middleware. Every failing operation returns one of them
// and stores it as the last error; success stores NMW_OK.
enum : int {
    NMW_OK = 0,
    NMW_EGENERIC = -1,
    NMW_EFULL = -2,
    NMW_EBUG = -3,
    NMW_ERANGE = -5,
    NMW_EINVAL = -6,
    NMW_ENOMEM = -7,
    NMW_ENOENT = -8,
    NMW_EIO = -9,
    NMW_ESOCKET = -10,
    NMW_EBIND = -11,
    NMW_EIPADDR = -12,
    NMW_ELISTEN = -13,
    NMW_ECONFIG = -14,
    NMW_EHOSTNAME = -15,
    NMW_ESOCKFLAGS = -16,
    NMW_ECONNECT = -17,
    NMW_ESMALLBUF = -18,
    NMW_EPROTO = -19,
    NMW_ENOTREADY = -20,
    NMW_ECRYPTNEGO = -21,
    NMW_EPROTOARG = -22,
    NMW_EODDBYTES = -23,
    NMW_ETOOLONGPROTO = -24,
    NMW_ENOCALLBACK = -25,
    NMW_ENOTSUPPORTED = -26,
    NMW_ECIRCSERIAL = -27,
    NMW_ECONNSERIAL = -28,
    NMW_EVECTORIZER = -29,
    NMW_ENOPARENT = -30,
    NMW_EALIGN = -32,
    NMW_EFORMAT = -33,
    NMW_ESEARCH = -34,
    NMW_ECONTENTLEN = -35,
    NMW_ENOCONNTABLE = -36,
    NMW_EKEYLEN = -37,
    NMW_EACCEPT = -38,
    NMW_ESETSOCKOPT = -39,
    NMW_EFILE = -40,
    NMW_EWINSOCK = -41,
    NMW_EWRITEFULL = -44,
    NMW_ETOOLONG = -45,
    NMW_ETOOSHORT = -46,
    NMW_EPROTOLEN = -47,
    NMW_EPROTORESULT = -48,
    NMW_EPROTOSERVERARG = -49,
    NMW_EPROTOCMD = -50,
    NMW_EFOPEN = -51,
    NMW_ERENAME = -52,
    NMW_ENOTFOUND = -54,
    NMW_ELENTOOLONG = -55,
    NMW_EDATASHORT = -56,
    NMW_EOPENDIR = -57,
    NMW_ESEEK = -58,
    NMW_EREADFILE = -60,
    NMW_EMKDIR = -61,
    NMW_EALREADY = -62,
    NMW_EFINALIZE = -63,
    NMW_ECLOSED = -64,
    NMW_EGENCMD = -65,
    NMW_ENOCRYPTO = -66,
    NMW_ENAMELONG = -67,
    NMW_ESIZE = -68,
    NMW_ETASKCONTEXT = -69,
    NMW_ETASKGROUP = -70,
    NMW_ESWITCH = -71,
    NMW_ESERVERDOWN = -72,
    NMW_ETRANSIENT = -73,
    NMW_ECIPHERBUF = -74,
    NMW_ECIPHERKEY = -75,
    NMW_EKEYEX = -76,
    NMW_ESENDBUF = -77,
    NMW_ENOTINIT = -78,
    NMW_EARRAY = -79,
};

// Start-up limits; -1 in a record given to nmw_initialize_with_limits keeps
// the current value of that field.
struct NmwLimits {
    int32_t tcp_context_limit;
    int32_t task_group_limit;
    int32_t connection_limit;
    int32_t search_index_limit;
    int32_t array_table_limit;
    int32_t work_area1;
    int32_t work_area2;
};

struct NmwStat {
    uint32_t start_time;
    uint64_t read_byte;
    uint64_t write_byte;
    uint64_t read_syscall;
    uint64_t read_syscall_e;
    uint64_t write_syscall;
    uint64_t write_syscall_e;
    uint64_t accept_syscall;
    uint64_t accept_syscall_e;
    uint64_t connect_syscall;
    uint64_t connect_syscall_e;
    uint64_t conn_free;
    uint64_t conn_alloc;
    uint64_t conn_close;
    uint64_t conn_write;
    uint64_t keyex;
    uint64_t tcpcontext_create;
    uint64_t tcpcontext_cleanup;
    uint64_t tcpcontext_connect;
    uint64_t conn_timeout;
    uint64_t log_count;
};

inline constexpr int kNmwVersionMajor = 0;
inline constexpr int kNmwVersionMinor = 4;
inline constexpr int kNmwVersionRelease = 149;
inline constexpr int kNmwErroutDirMax = 511;

void nmw_limits_clear(NmwLimits* limits);
int nmw_initialize_with_limits(const NmwLimits* limits);
int nmw_initialize();
int nmw_finalize();
void nmw_poll();
void nmw_set_mainloop_callback(int (*callback)());
int nmw_mainloop();
void nmw_set_poll_wait_mode(int flag);
void nmw_set_verbose_mode(int mode);
void nmw_set_read_write_log_mode(int mode);
int nmw_set_errout_dir(const char* dir, uint32_t rotate_size);

int nmw_log_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int nmw_log_vprintf(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
int nmw_log_printf_verbose(const char* format, ...) __attribute__((format(printf, 1, 2)));
int nmw_log_puts(const char* text);
int nmw_log_puts_verbose(const char* text);

void nmw_get_version(int* major, int* minor, int* release);
void nmw_get_stat(NmwStat* out);
int nmw_write_stat_file(const char* path);
int nmw_errno();
const char* nmw_strerror(int code);
// The entry point that exists only to report that it is not supported.
void nmw_not_supported();

// Shared state of the middleware, read and changed by its layers.
// Stores code as the last error and returns it.
int nmw_set_errno(int code);
const NmwLimits& nmw_limits();
NmwStat& nmw_stat();
int nmw_verbose_mode();
int nmw_read_write_log_mode();
int nmw_poll_count();
int nmw_poll_wait_mode();
int nmw_select_fd_limit();
