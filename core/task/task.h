#pragma once
// The task tree: every long-lived piece of client logic that is not a window
// is a node here. The frame tick runs the exec callbacks of the whole tree
// once per frame and the draw callbacks once per draw pass, then frees every
// node marked dead. Scenes change by killing one task and creating the next.
//
// A plain C-style module over records; main thread only, no locking.
#include <cstddef>
#include <cstdint>

struct TaskNode;

using TaskInitFn = int32_t (*)(TaskNode* task);
using TaskExecFn = int32_t (*)(TaskNode* task);
using TaskKillFn = void (*)(TaskNode* task);
using TaskDrawFn = int32_t (*)(TaskNode* task, int32_t pass, int32_t arg);
using TaskMessageFn = int32_t (*)(TaskNode* task, int32_t message, intptr_t a, intptr_t b);

// Four characters whose bytes in memory order spell the tag ("VYR ").
constexpr uint32_t MakeTaskTag(const char (&text)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[3])) << 24;
}

constexpr uint32_t kTagVyr = MakeTaskTag("VYR ");   // the shell's own tasks
constexpr uint32_t kTagPeld = MakeTaskTag("PELD");  // in-game subsystem tasks
constexpr uint32_t kTagTorv = MakeTaskTag("TORV");  // opening and login scenes
constexpr uint32_t kTagSirk = MakeTaskTag("SIRK");  // character selection and creation

// Message numbers the tasks receive.
constexpr int32_t kTaskMsgDialogResult = 273;    // a = answer id (2 Cancel), b = extra value
constexpr int32_t kTaskMsgNotification = 32768;  // a = code, b = that code's value

// What a creator fills on its stack and hands to Task_Create.
struct TaskDesc {
    TaskNode* parent = nullptr;  // null makes a free-standing root
    uint32_t tag = 0;
    int32_t id = 0;
    TaskInitFn init = nullptr;
    TaskExecFn exec = nullptr;
    TaskKillFn kill = nullptr;
    TaskDrawFn draw = nullptr;
    TaskMessageFn message = nullptr;
    // Work memory from TaskAllocWork (or null); the node owns it from now on.
    void* work = nullptr;
};

constexpr uint16_t kTaskStarted = 1;
constexpr uint16_t kTaskStopped = 2;
constexpr uint16_t kTaskDead = 4;

struct TaskNode {
    uint32_t tag;
    int32_t id;
    void* work;
    uint16_t flags;
    uint16_t childCount;
    TaskNode* parent;
    TaskNode* firstChild;
    TaskNode* lastChild;
    TaskNode* prevSibling;
    TaskNode* nextSibling;
    TaskInitFn init;
    TaskExecFn exec;
    TaskKillFn kill;
    TaskDrawFn draw;
    TaskMessageFn message;
};

// Zero-filled work memory from the general allocator; released with the node.
// A creator that keeps C++ objects in it constructs them in place and ends
// their lifetime in the kill callback.
void* TaskAllocWork(std::size_t size);

// Allocates and links a node (last child of desc.parent); null when the
// allocation fails. The node is not started.
TaskNode* Task_Create(const TaskDesc& desc);
// Task_Create followed by Task_Start, the pattern of every task creator;
// null when the node could not be allocated (nothing is started then).
TaskNode* Task_CreateStarted(const TaskDesc& desc);
// The same for a task that needs no more than its place, tag, id and its
// exec and kill callbacks.
TaskNode* Task_CreateStarted(TaskNode* parent, uint32_t tag, int32_t id, TaskExecFn exec = nullptr,
                             TaskKillFn kill = nullptr);
// Sets started and runs init once; an init result of 1 stops the node.
// Returns the init result (0 without init). Nothing on a started node.
int32_t Task_Start(TaskNode* task);
// Marks the node dead; freed by the next removal walk. Null is ignored.
TaskNode* Task_Kill(TaskNode* task);
void Task_SetStopped(TaskNode* task, int32_t on);
// Searches the sibling chain from start and everything below it.
TaskNode* Task_Find(TaskNode* start, uint32_t tag, int32_t id);
// Mode 0: the node's own callback (when started). Mode 1: the node and then
// its whole subtree, result 0. Other modes do nothing.
int32_t Task_SendMessage(TaskNode* task, int32_t mode, int32_t message, intptr_t a, intptr_t b);
void Task_ExecTree(TaskNode* start);
void Task_DrawTree(TaskNode* start, int32_t pass, int32_t arg);
// Destroys every dead node of the chain from start, with its subtree.
void Task_RemoveDead(TaskNode* start);
// Runs the kill callbacks of the node and its subtree, unlinks the node and
// frees it with its subtree.
void Task_Destroy(TaskNode* task);
