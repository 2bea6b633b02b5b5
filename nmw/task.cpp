/*
 * Hands out fixed-size elements from preallocated arrays named by integer index, and runs timed
 * callbacks on top of them. One process-wide table holds the array records, and the task groups,
 * like the contexts inside each group, are themselves elements of such arrays. The array table
 * must therefore be set up before the task world, the task world before the first group, and
 * teardown goes the other way round. Control enters the task half through a poll, which walks the
 * groups, scans a limited number of contexts in each and runs those whose interval has passed. The
 * shared state has no lock, so calls need to come from one thread.
 */
#include "nmw/task.h"

#include <cstdio>
#include <cstring>

#include "nmw/clock.h"
#include "nmw/core.h"
#include "nmw/util.h"

namespace {

// State shared by the array and task halves. taskworld is the index of the array that holds the
// TaskGroup elements, and -1 means there is none. next_context_id runs across groups, so an id is
// not tied to a slot and repeats only after the 32-bit counter wraps.
struct TableState {
    ArrayRecord* table = nullptr;
    int size = 0;
    int taskworld = -1;
    uint32_t next_context_id = 0;
};

// The function-local static is built on first use, so callers do not depend on the initialization
// order of other globals.
TableState& TaskTables() {
    static TableState state;
    return state;
}

// The record of a valid index, or null for an index outside the table, a free
// slot, or no table at all.
ArrayRecord* Record(int index) {
    // The table is allocated once and does not grow, so the returned pointer stays good until the
    // table is ended.
    TableState& t = TaskTables();
    if (t.table == nullptr || index < 0 || index >= t.size) return nullptr;
    ArrayRecord* rec = &t.table[index];
    return rec->in_use != 0 ? rec : nullptr;
}

// The zero fill matters to callers: a zero in_use is what marks table slots and element
// descriptors as free. Callers whose size can be zero check the size as well before they take null
// for a failure.
void* ZeroAlloc(size_t bytes) {
    void* p = nmw_malloc(bytes);
    if (p != nullptr) std::memset(p, 0, bytes);
    return p;
}

// Index of the element at address, or -1 when the address is not an element
// boundary inside the buffer.
// Every handle check asks this, so it divides by multiplying with the
// element size's inverse (exact for offsets below 2^32, which total_bytes
// bounds).
int ElementIndex(const ArrayRecord* rec, const void* address) {
    const auto* p = static_cast<const unsigned char*>(address);
    // A null address ends in -1 too: it lies below a real buffer, and an array without a buffer
    // has total_bytes 0, which the next range check rejects.
    if (p < rec->buffer) return -1;
    const size_t offset = static_cast<size_t>(p - rec->buffer);
    if (offset >= rec->total_bytes) return -1;
    // For size 1 the inverse would be 2^64, which wraps to 0 in 64 bits, so the multiplication
    // below cannot be used; the offset already is the index.
    if (rec->elem_size == 1) return static_cast<int>(offset);
    // The low 64 bits of the product tell whether the offset is a multiple, the high 64 bits give
    // the quotient. With size 12 the inverse is 2^64/12 rounded up, and 12 times it is 2^64 + 8.
    // Offset 24 gives 2 * 2^64 + 16: the low half 16 is below the inverse, so the index is 2.
    // Offset 25 adds one whole inverse to that low half, which puts it over the limit, and the
    // result is -1.
    const uint64_t scaled = rec->elem_inverse * offset;
    if (scaled > rec->elem_inverse - 1) return -1;  // not an element boundary
    return static_cast<int>((static_cast<unsigned __int128>(rec->elem_inverse) * offset) >> 64);
}

// Leaves in_use to the caller, because init_array also calls this on a half-built record that was
// never marked in use.
void FreeRecordMemory(ArrayRecord* rec) {
    nmw_free(rec->buffer);
    nmw_free(rec->descriptors);
    nmw_free(rec->free_stack);
    rec->buffer = nullptr;
    rec->descriptors = nullptr;
    rec->free_stack = nullptr;
}

// Runs one context if it is due. The time is compared with the poll's own now, and last_run is set
// to that now, so runs missed during a late poll are not made up afterwards.
void RunContext(TaskGroup* group, TaskContext* ctx, uint64_t now) {
    ++group->stat.contexts_visited;
    // The interval must be exceeded, not just reached: with last_run 5000 and interval 1000 the
    // first run is at 6001. This also keeps a context with interval 0 from running twice in one
    // scan when the cursor wraps round to it, since last_run then equals now.
    if (now <= ctx->last_run + ctx->interval) return;
    ++group->stat.callbacks_run;
    ctx->last_run = now;
    ++ctx->run_count;
    // A negative result asks for the context to be freed. A callback that has already freed its
    // own context may still return one, because nmw_taskcontext_free ignores a context that is not
    // in use.
    if (ctx->callback != nullptr && ctx->callback(ctx, ctx->work, ctx->work_length) < 0) {
        nmw_taskcontext_free(ctx);
    }
}

// Visits at most per_scan slots and leaves the cursor where it stopped, which spreads a large
// group over several polls. With 10 contexts and per_scan 4 the scans cover slots 0-3, 4-7, then
// 8, 9, 0, 1. A context can thus run later than its own interval says, as it has to wait for the
// cursor.
void ScanGroup(TaskGroup* group, uint64_t now) {
    if (now < group->last_scan + group->interval) return;
    ++group->stat.scans;
    group->last_scan = now;
    for (int i = 0; i < group->per_scan; ++i) {
        auto* ctx = static_cast<TaskContext*>(nmw_array_get(group->context_array, group->cursor));
        if (ctx == nullptr) {
            nmw_log_printf("Bug: task: nmw_task_poll bug 1\n");
            return;
        }
        // nmw_array_get returns free slots as well, so the context's own in_use flag decides
        // whether there is anything to run.
        if (ctx->in_use != 0) RunContext(group, ctx, now);
        if (++group->cursor >= group->context_count) {
            group->cursor = 0;
            if (group->verbose != 0) nmw_log_printf("[task %s scan complete]\n", group->name);
        }
    }
}

// Tests the size against the largest of 8, 4 and 2 that it reaches: 12 is odd because it is no
// multiple of 8, 6 because it is no multiple of 4, while 4 and 1 are not. The answer only leads to
// a log line.
bool WorkSizeIsOdd(int size) {
    if (size >= 8) return size % 8 != 0;
    if (size >= 4) return size % 4 != 0;
    if (size >= 2) return size % 2 != 0;
    return false;
}

}  // namespace

int init_array_table() {
    TableState& t = TaskTables();
    const int limit = nmw_limits().array_table_limit;
    // Running without a table is a valid setup: Record then finds nothing and init_array reports a
    // full table.
    if (limit <= 0) return nmw_set_errno(NMW_OK);
    t.table = static_cast<ArrayRecord*>(ZeroAlloc(sizeof(ArrayRecord) * static_cast<size_t>(limit)));
    if (t.table == nullptr) return nmw_set_errno(NMW_ENOMEM);
    t.size = limit;
    return nmw_set_errno(NMW_OK);
}

// Frees the memory of the arrays as well as the table, so element pointers and array indexes are
// dead afterwards.
int end_array_table() {
    TableState& t = TaskTables();
    // Arrays their owners did not end would be lost with the table.
    for (int i = 0; t.table != nullptr && i < t.size; ++i) {
        if (t.table[i].in_use != 0) FreeRecordMemory(&t.table[i]);
    }
    nmw_free(t.table);
    t.table = nullptr;
    t.size = 0;
    return 0;
}

// Takes the first free slot of the table and returns its index, or a negative error. The index of
// an ended array is reused, so an owner must drop its index when it ends the array.
int init_array(uint32_t elem_size, int32_t count, const char* name) {
    TableState& t = TaskTables();
    int index = -1;
    for (int i = 0; t.table != nullptr && i < t.size; ++i) {
        if (t.table[i].in_use == 0) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        nmw_log_printf_verbose("Fatal:1003 array table scarcity (init_array)\n");
        return nmw_set_errno(NMW_EFULL);
    }
    if (elem_size == 0 || count < 0) return nmw_set_errno(NMW_EINVAL);
    ArrayRecord* rec = &t.table[index];
    *rec = ArrayRecord{};
    const size_t n = static_cast<size_t>(count);
    const size_t total = static_cast<size_t>(elem_size) * n;
    // total_bytes is 32 bits wide and ElementIndex is exact only below 2^32. For example, 65536
    // elements of 65536 bytes make exactly 2^32 and are refused.
    if (total > UINT32_MAX) return nmw_set_errno(NMW_EINVAL);
    rec->buffer = static_cast<unsigned char*>(ZeroAlloc(total));
    if (rec->buffer == nullptr && total > 0) {
        nmw_log_printf_verbose("Fatal:1010 MALLOC fail (index=%d)\n", index);
        return nmw_set_errno(NMW_EFULL);
    }
    rec->descriptors = static_cast<ElementDescriptor*>(ZeroAlloc(sizeof(ElementDescriptor) * n));
    if (rec->descriptors == nullptr && n > 0) {
        nmw_log_printf_verbose("Fatal:1011 MALLOC fail (index=%d)\n", index);
        FreeRecordMemory(rec);
        return nmw_set_errno(NMW_EFULL);
    }
    rec->free_stack = static_cast<ElementDescriptor**>(ZeroAlloc(sizeof(ElementDescriptor*) * n));
    if (rec->free_stack == nullptr && n > 0) {
        nmw_log_printf_verbose("Fatal:1012 MALLOC fail (index=%d)\n", index);
        FreeRecordMemory(rec);
        return nmw_set_errno(NMW_EFULL);
    }
    // Each descriptor is tied to one element for the life of the array; only the order of the
    // pointers in the free stack changes.
    for (size_t i = 0; i < n; ++i) {
        rec->descriptors[i].element = rec->buffer + i * elem_size;
        rec->free_stack[i] = &rec->descriptors[i];
    }
    rec->count = count;
    rec->elem_size = elem_size;
    // This is 2^64 / elem_size rounded up, computed without needing a 65-bit value. For powers of
    // two it is exact: size 8 gives 2^61.
    rec->elem_inverse = UINT64_MAX / elem_size + 1;
    rec->total_bytes = static_cast<uint32_t>(total);
    std::snprintf(rec->name, sizeof(rec->name), "%s", name != nullptr ? name : "");
    // Set last, so that each failure above leaves the slot free for the next call.
    rec->in_use = 1;
    nmw_log_printf_verbose("Note:10310 init_array OK index:%d bufmaster:%p size:%u num:%d name:%s\n",
                           index, static_cast<void*>(rec->buffer), elem_size, count, rec->name);
    nmw_set_errno(NMW_OK);
    return index;
}

int nmw_end_array(int index) {
    ArrayRecord* rec = Record(index);
    if (rec == nullptr) return nmw_set_errno(NMW_EINVAL);
    FreeRecordMemory(rec);
    rec->in_use = 0;
    nmw_log_printf_verbose("nmw_end_array: index %d\n", index);
    return 0;
}

// Pops the free stack and links the element in as the newest. The entries from used up to count -
// 1 are the free descriptors. The element's memory is not cleared: a reused element still holds
// its former contents, and the task contexts rely on that.
void* nmw_array_alloc(int index) {
    ArrayRecord* rec = Record(index);
    if (rec == nullptr) {
        nmw_set_errno(NMW_EINVAL);
        return nullptr;
    }
    if (rec->used >= rec->count) {
        nmw_log_printf_verbose("Fatal:1020 array full in %s\n", rec->name);
        nmw_set_errno(NMW_EFULL);
        return nullptr;
    }
    ElementDescriptor* d = rec->free_stack[rec->used++];
    d->in_use = 1;
    d->older = rec->head;
    d->newer = nullptr;
    if (rec->head != nullptr) {
        rec->head->newer = d;
    } else {
        rec->tail = d;
    }
    rec->head = d;
    nmw_set_errno(NMW_OK);
    return d->element;
}

// Checks that the address is an element in use before it touches any list, so a rejected call
// changes nothing.
int nmw_array_free(int index, void* element) {
    ArrayRecord* rec = Record(index);
    if (rec == nullptr) return nmw_set_errno(NMW_EINVAL);
    auto* p = static_cast<unsigned char*>(element);
    if (p == nullptr) {
        nmw_log_printf_verbose("Warning:4000 freeing null pointer in %s\n", rec->name);
        return nmw_set_errno(NMW_EINVAL);
    }
    if (p < rec->buffer) {
        nmw_log_printf_verbose("Warning:4001 freeing an out-of-bound element in %s address:%p master-address:%p\n",
                               rec->name, element, static_cast<void*>(rec->buffer));
        return nmw_set_errno(NMW_EINVAL);
    }
    const size_t offset = static_cast<size_t>(p - rec->buffer);
    if (offset % rec->elem_size != 0) {
        nmw_log_printf_verbose(
            "Warning:4002 freeing an oddly-aligned element in %s address:%p master-address:%p sizeof:%u\n",
            rec->name, element, static_cast<void*>(rec->buffer), rec->elem_size);
        return nmw_set_errno(NMW_EINVAL);
    }
    if (offset / rec->elem_size >= static_cast<size_t>(rec->count)) {
        nmw_log_printf_verbose(
            "Warning:4003 freeing an out-of-bound element in %s address:%p master-address:%p sizeof:%u\n",
            rec->name, element, static_cast<void*>(rec->buffer), rec->total_bytes);
        return nmw_set_errno(NMW_EINVAL);
    }
    ElementDescriptor* d = &rec->descriptors[offset / rec->elem_size];
    if (d->in_use == 0) {
        nmw_log_printf_verbose("Warning:4214 re-freeing an element in %s address:%p\n", rec->name, element);
        return nmw_set_errno(NMW_EBUG);
    }
    // Pushes the descriptor over a stale entry, so the element freed last is handed out first. In
    // a new array of 3 with elements 0 and 1 taken, freeing 0 writes it to entry 1 and lowers used
    // to 1; the next allocation reads entry 1 and returns 0 again.
    rec->free_stack[--rec->used] = d;
    // The descriptor keeps its own links so that a walk standing on it can
    // still move on with nmw_array_next.
    if (d->newer != nullptr) {
        d->newer->older = d->older;
    } else {
        rec->head = d->older;
    }
    if (d->older != nullptr) {
        d->older->newer = d->newer;
    } else {
        rec->tail = d->newer;
    }
    d->in_use = 0;
    return nmw_set_errno(NMW_OK);
}

// The walk starts at the newest element and nmw_array_next goes toward the oldest. Null with errno
// NMW_OK means an empty array, null with NMW_EINVAL a bad index.
void* nmw_array_first(int index) {
    ArrayRecord* rec = Record(index);
    if (rec == nullptr) {
        nmw_set_errno(NMW_EINVAL);
        return nullptr;
    }
    nmw_set_errno(NMW_OK);
    return rec->head != nullptr ? rec->head->element : nullptr;
}

// Does not ask whether the element is still in use, so a loop may free the element it stands on
// and then step. That holds only while the freed element is not allocated again and its older
// neighbour is not freed before the step, as its kept link would then lead elsewhere.
void* nmw_array_next(int index, void* element) {
    ArrayRecord* rec = Record(index);
    if (rec == nullptr || element == nullptr) {
        nmw_set_errno(NMW_EINVAL);
        return nullptr;
    }
    const int n = ElementIndex(rec, element);
    if (n < 0) {
        nmw_set_errno(NMW_EALIGN);
        return nullptr;
    }
    nmw_set_errno(NMW_OK);
    const ElementDescriptor* older = rec->descriptors[n].older;
    return older != nullptr ? older->element : nullptr;
}

const ElementDescriptor* nmw_array_head(int index) {
    const ArrayRecord* rec = Record(index);
    return rec != nullptr ? rec->head : nullptr;
}

void* nmw_array_last(int index) {
    ArrayRecord* rec = Record(index);
    if (rec == nullptr) {
        nmw_set_errno(NMW_EINVAL);
        return nullptr;
    }
    nmw_set_errno(NMW_OK);
    return rec->tail != nullptr ? rec->tail->element : nullptr;
}

int nmw_array_usenum(int index) {
    ArrayRecord* rec = Record(index);
    if (rec == nullptr) return nmw_set_errno(NMW_EINVAL);
    nmw_set_errno(NMW_OK);
    return rec->used;
}

int nmw_array_index_of(int index, const void* element) {
    ArrayRecord* rec = Record(index);
    if (rec == nullptr) return nmw_set_errno(NMW_EINVAL);
    const auto* p = static_cast<const unsigned char*>(element);
    const ptrdiff_t offset = p - rec->buffer;
    if (offset % static_cast<ptrdiff_t>(rec->elem_size) != 0) return nmw_set_errno(NMW_EALIGN);
    return static_cast<int>(offset / static_cast<ptrdiff_t>(rec->elem_size));
}

// Answers 1 for free elements too; only the range and the element boundary count. An address
// inside an element gives 0.
int nmw_array_contains(int index, const void* address) {
    ArrayRecord* rec = Record(index);
    if (rec == nullptr) return nmw_set_errno(NMW_EINVAL);
    return ElementIndex(rec, address) >= 0 ? 1 : 0;
}

// A bad index gives a negative error, which is true in a plain condition, so compare the result
// with 0.
int nmw_array_is_in_use(int index, const void* address) {
    ArrayRecord* rec = Record(index);
    if (rec == nullptr) return nmw_set_errno(NMW_EINVAL);
    const int n = ElementIndex(rec, address);
    return n >= 0 ? rec->descriptors[n].in_use : 0;
}

// Gets the element by position, whether it is in use or not. nmw_taskgroup_create needs this to
// prepare slots that nobody has allocated yet.
void* nmw_array_get(int index, int n) {
    ArrayRecord* rec = Record(index);
    if (rec == nullptr || n < 0 || n >= rec->count) {
        nmw_set_errno(NMW_EINVAL);
        return nullptr;
    }
    nmw_set_errno(NMW_OK);
    return rec->descriptors[n].element;
}

void* nmw_array_get_inuse(int index, int n) {
    void* element = nmw_array_get(index, n);
    if (element == nullptr) return nullptr;
    // The get above has already checked the index and n, so Record cannot be null here. A free
    // slot gives null with errno left at NMW_OK.
    return Record(index)->descriptors[n].in_use != 0 ? element : nullptr;
}

int nmw_array_elem_size(int index) {
    ArrayRecord* rec = Record(index);
    return rec != nullptr ? static_cast<int>(rec->elem_size) : nmw_set_errno(NMW_EINVAL);
}

int nmw_array_capacity(int index) {
    ArrayRecord* rec = Record(index);
    return rec != nullptr ? rec->count : nmw_set_errno(NMW_EINVAL);
}

void nmw_array_free_all(int index) {
    for (void* e = nmw_array_first(index); e != nullptr; e = nmw_array_next(index, e)) {
        nmw_array_free(index, e);
    }
}

// Keeps the table itself, so new arrays can be made afterwards.
void nmw_end_all_arrays() {
    TableState& t = TaskTables();
    for (int i = 0; t.table != nullptr && i < t.size; ++i) {
        if (t.table[i].in_use != 0) nmw_end_array(i);
    }
    nmw_set_errno(NMW_OK);
}

// Walks the usage list and compares its length with the allocation count. Returns the number of
// elements in use, or a negative error when the two disagree or a free element is still linked.
int nmw_array_dump(int index, int detail) {
    ArrayRecord* rec = Record(index);
    if (rec == nullptr) return nmw_set_errno(NMW_EINVAL);
    nmw_log_printf(":----------\n: index %d inuse_top_pointer:%p\n", index, static_cast<void*>(rec->head));
    int walked = 0;
    int result = 0;
    // A broken list could loop; never walk more steps than there are elements.
    for (ElementDescriptor* d = rec->head; d != nullptr && walked <= rec->count; d = d->older) {
        if (d->in_use == 0) {
            nmw_log_printf("Bug:7002 use flag is 0! in %s address:%p\n", rec->name, static_cast<void*>(d));
            result = NMW_EBUG;
        }
        if (detail != 0) {
            nmw_log_printf(": use:%d %p buf:%p(%d) prev:%p next:%p\n", walked, static_cast<void*>(d), d->element,
                           ElementIndex(rec, d->element), static_cast<void*>(d->newer),
                           static_cast<void*>(d->older));
        }
        ++walked;
    }
    // On a looping list the walk stops with walked at count + 1, which used can never equal, so a
    // loop is reported here as well.
    if (walked != rec->used) {
        nmw_log_printf("Bug:7003 usenum doesn't match in %s stack:%d link_inuse:%d\n", rec->name, rec->used, walked);
        return nmw_set_errno(NMW_EBUG);
    }
    if (result < 0) return nmw_set_errno(result);
    nmw_log_printf(": inuse:%d usage-link is consistent: GOOD\n:---------\n", walked);
    nmw_set_errno(NMW_OK);
    return walked;
}

// A limit of 0 or less switches the feature off: the call succeeds and leaves the index at -1,
// which nmw_limit_array_end accepts and the array calls reject.
int nmw_limit_array_init(uint32_t elem_size, int limit, const char* name, int* index) {
    *index = -1;
    if (limit <= 0) return nmw_set_errno(NMW_OK);
    const int made = init_array(elem_size, limit, name);
    if (made < 0) return nmw_set_errno(NMW_EARRAY);
    *index = made;
    return nmw_set_errno(NMW_OK);
}

int nmw_limit_array_end(int* index) {
    if (*index < 0) return 0;
    const int rc = nmw_end_array(*index);
    *index = -1;
    return rc;
}

int nmw_taskworld_init() {
    return nmw_limit_array_init(sizeof(TaskGroup), nmw_limits().task_group_limit, "taskworld", &TaskTables().taskworld);
}

// Frees the group records only, not the work buffers they point to, so groups have to go through
// nmw_taskgroup_cleanup first.
int nmw_taskworld_end() { return nmw_limit_array_end(&TaskTables().taskworld); }

// Allocates everything a group will need up front: one work buffer cut into equal slices and one
// context per slice. Each failure path gives back what was taken before it, the group's slot last.
TaskGroup* nmw_taskgroup_create(uint64_t interval_us, int context_count, int work_size, int per_scan,
                                const char* name) {
    TableState& t = TaskTables();
    auto* group = static_cast<TaskGroup*>(nmw_array_alloc(t.taskworld));
    if (group == nullptr) {
        nmw_log_printf("task: cannot alloc array object(maybe full)\n");
        return nullptr;
    }
    if (WorkSizeIsOdd(work_size)) nmw_log_printf_verbose("task: performance warning. worksize is odd:%d\n", work_size);
    if (context_count < 0 || work_size < 0) {
        nmw_array_free(t.taskworld, group);
        nmw_set_errno(NMW_EINVAL);
        return nullptr;
    }
    *group = TaskGroup{};
    if (work_size != 0) {
        const size_t bytes = static_cast<size_t>(context_count) * static_cast<size_t>(work_size);
        group->work_buffer = static_cast<unsigned char*>(ZeroAlloc(bytes));
        if (group->work_buffer == nullptr && bytes > 0) {
            nmw_log_printf("task: Fatal: cannot allocate work buffer: %d bytes\n", static_cast<int>(bytes));
            nmw_array_free(t.taskworld, group);
            nmw_set_errno(NMW_ENOMEM);
            return nullptr;
        }
        group->work_buffer_size = static_cast<int32_t>(bytes);
        group->work_size = work_size;
    }
    std::snprintf(group->name, sizeof(group->name), "%s", name != nullptr ? name : "");
    const int array = init_array(sizeof(TaskContext), context_count, group->name);
    if (array < 0) {
        nmw_log_printf("task: cannot initialize task array : %s\n", group->name);
        nmw_free(group->work_buffer);
        nmw_array_free(t.taskworld, group);
        nmw_set_errno(NMW_EARRAY);
        return nullptr;
    }
    group->context_array = array;
    group->context_count = context_count;
    group->per_scan = per_scan;
    group->interval = interval_us;
    // Ties slot i to its slice for the life of the group: with work_size 16, slot 3 works at byte
    // 48. nmw_taskcontext_create does not set work, work_length or group again, so neither it nor
    // the free may clear them.
    for (int i = 0; i < context_count; ++i) {
        auto* ctx = static_cast<TaskContext*>(nmw_array_get(array, i));
        *ctx = TaskContext{};
        if (group->work_buffer != nullptr) {
            ctx->work = group->work_buffer + static_cast<size_t>(i) * static_cast<size_t>(work_size);
            ctx->work_length = work_size;
        }
        ctx->group = group;
    }
    nmw_set_errno(NMW_OK);
    return group;
}

// Drops the contexts without calling them, and pointers to them or to their work memory are dead
// afterwards. It must not be called from a callback of the same group, because RunContext and
// ScanGroup go on using the context and the group after the callback returns.
void nmw_taskgroup_cleanup(TaskGroup* group) {
    if (group == nullptr) return;
    nmw_free(group->work_buffer);
    group->work_buffer = nullptr;
    nmw_end_array(group->context_array);
    nmw_array_free(TaskTables().taskworld, group);
    nmw_log_printf_verbose("task: taskgroup cleaned up.\n");
}

void nmw_taskgroup_set_verbose(TaskGroup* group, int flag) {
    if (group != nullptr) group->verbose = flag;
}

void nmw_taskgroup_get_stat(const TaskGroup* group, TaskGroupStat* out) {
    if (group != nullptr && out != nullptr) *out = group->stat;
}

// Takes a free slot and starts it with a copy of initial, or with zeroed work memory when initial
// is null. The length must equal the group's work_size even without initial data, since it is also
// the number of bytes written to the slice.
TaskContext* nmw_taskcontext_create(TaskGroup* group, uint64_t interval_us, NmwTaskCallback callback,
                                    const void* initial, int length) {
    if (group == nullptr) {
        nmw_set_errno(NMW_EINVAL);
        return nullptr;
    }
    auto* ctx = static_cast<TaskContext*>(nmw_array_alloc(group->context_array));
    if (ctx == nullptr) return nullptr;
    if (length != group->work_size) {
        nmw_log_printf_verbose("task: nmw_taskcontext_create: work memory length %d differ from pre-set value: %d\n",
                               length, group->work_size);
        // The slot goes back through nmw_array_free because nmw_taskcontext_free would ignore it:
        // in_use is not set yet.
        nmw_array_free(group->context_array, ctx);
        nmw_set_errno(NMW_ESIZE);
        return nullptr;
    }
    ctx->callback = callback;
    ctx->interval = interval_us;
    ctx->run_count = 0;
    ctx->id = TaskTables().next_context_id++;
    if (ctx->work != nullptr) {
        if (initial != nullptr) {
            std::memcpy(ctx->work, initial, static_cast<size_t>(length));
        } else {
            std::memset(ctx->work, 0, static_cast<size_t>(length));
        }
    }
    ctx->in_use = 1;
    ++group->stat.active_contexts;
    // Counting from the creation time makes the first run wait a full interval. It also keeps a
    // context created by a callback from running in the same poll, whose now was read earlier.
    ctx->last_run = ctx->created = nmw_clock_us();
    nmw_set_errno(NMW_OK);
    return ctx;
}

// Frees a context once; further calls do nothing until the slot is handed out again. A pointer
// kept past that moment refers to the new context, which has a different id.
void nmw_taskcontext_free(TaskContext* context) {
    if (context == nullptr || context->group == nullptr || context->in_use == 0) return;
    context->in_use = 0;
    context->callback = nullptr;
    --context->group->stat.active_contexts;
    nmw_array_free(context->group->context_array, context);
}

uint32_t nmw_taskcontext_get_id(const TaskContext* context) { return context->id; }

void* nmw_taskcontext_get_work(const TaskContext* context) { return context->work; }

int64_t nmw_taskcontext_get_age(const TaskContext* context) {
    return static_cast<int64_t>(nmw_clock_us() - context->created);
}

// Reads the clock once, so all groups in a pass are measured against the same time. A group
// created by a callback becomes the newest element, which the walk has already passed, and is
// first scanned in the next poll.
void nmw_task_poll() {
    const int world = TaskTables().taskworld;
    if (world < 0) return;
    const uint64_t now = nmw_clock_us();
    for (void* e = nmw_array_first(world); e != nullptr; e = nmw_array_next(world, e)) {
        ScanGroup(static_cast<TaskGroup*>(e), now);
    }
}
