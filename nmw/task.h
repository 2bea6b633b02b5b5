#pragma once
// Pool arrays and the task scheduler.
//
// A pool array holds a fixed number of equal-sized elements in one block and is
// named by a small index into the process-wide array table. Allocation and
// release are constant time, hand back the most recently released element
// first, and keep an in-use list that walks from the newest element to the
// oldest. Task groups live in the pool array "taskworld"; each owns a pool
// array of task contexts, which nmw_task_poll runs at their intervals.
#include <cstdint>

struct ElementDescriptor {
    int32_t in_use;
    ElementDescriptor* older;
    ElementDescriptor* newer;
    void* element;
};

inline constexpr int kArrayNameMax = 31;

struct ArrayRecord {
    uint32_t in_use;
    int32_t count;
    uint32_t elem_size;
    uint64_t elem_inverse;  // 2^64 / elem_size rounded up: divides by multiplying
    ElementDescriptor* descriptors;
    ElementDescriptor** free_stack;
    int32_t used;
    unsigned char* buffer;
    uint32_t total_bytes;
    ElementDescriptor* head;  // most recently allocated
    ElementDescriptor* tail;  // oldest in use
    char name[kArrayNameMax + 1];
};

int init_array_table();
int end_array_table();

int init_array(uint32_t elem_size, int32_t count, const char* name);
int nmw_end_array(int index);
void* nmw_array_alloc(int index);
int nmw_array_free(int index, void* element);
void* nmw_array_first(int index);
void* nmw_array_next(int index, void* element);
// The descriptor of the newest element in use (null when none, or for no
// such array): a walk that runs every poll follows the descriptors' `older`
// links itself instead of asking nmw_array_next for each element.
const ElementDescriptor* nmw_array_head(int index);
void* nmw_array_last(int index);
int nmw_array_usenum(int index);
int nmw_array_index_of(int index, const void* element);
int nmw_array_contains(int index, const void* address);
int nmw_array_is_in_use(int index, const void* address);
void* nmw_array_get(int index, int n);
void* nmw_array_get_inuse(int index, int n);
int nmw_array_elem_size(int index);
int nmw_array_capacity(int index);
void nmw_array_free_all(int index);
void nmw_end_all_arrays();
int nmw_array_dump(int index, int detail);

// The pool array of one of the middleware's tables, sized by a start-up
// limit: none for a limit of 0 or less; -79 when it cannot be made. *index
// is the array, or -1 without one.
int nmw_limit_array_init(uint32_t elem_size, int limit, const char* name, int* index);
// Ends such an array when it exists and sets *index to -1.
int nmw_limit_array_end(int* index);

struct TaskContext;
using NmwTaskCallback = int (*)(TaskContext* context, void* work, int work_length);

struct TaskGroupStat {
    uint64_t scans;
    uint64_t contexts_visited;
    uint64_t callbacks_run;
    int32_t active_contexts;
    int32_t reserved;
};

struct TaskGroup {
    char name[kArrayNameMax + 1];
    uint64_t interval;
    uint64_t last_scan;
    int32_t context_array;
    int32_t cursor;
    int32_t context_count;
    int32_t per_scan;
    unsigned char* work_buffer;
    int32_t work_buffer_size;
    int32_t work_size;
    TaskGroupStat stat;
    int32_t verbose;
};

struct TaskContext {
    int32_t in_use;
    uint32_t id;
    uint64_t interval;
    uint64_t last_run;
    void* work;
    int32_t work_length;
    NmwTaskCallback callback;
    TaskGroup* group;
    int32_t run_count;
    uint64_t created;
};

int nmw_taskworld_init();
int nmw_taskworld_end();
TaskGroup* nmw_taskgroup_create(uint64_t interval_us, int context_count, int work_size,
                                int per_scan, const char* name);
void nmw_taskgroup_cleanup(TaskGroup* group);
void nmw_taskgroup_set_verbose(TaskGroup* group, int flag);
void nmw_taskgroup_get_stat(const TaskGroup* group, TaskGroupStat* out);
TaskContext* nmw_taskcontext_create(TaskGroup* group, uint64_t interval_us, NmwTaskCallback callback,
                                    const void* initial, int length);
void nmw_taskcontext_free(TaskContext* context);
uint32_t nmw_taskcontext_get_id(const TaskContext* context);
void* nmw_taskcontext_get_work(const TaskContext* context);
int64_t nmw_taskcontext_get_age(const TaskContext* context);
void nmw_task_poll();
