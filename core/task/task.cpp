/*
 * Keeps a tree of callback records and walks it for execution, drawing, searching and messages. A
 * node is linked at creation, started once, and from then on steered by its flags, which the
 * callbacks' results and the outside calls both change. Killing only marks a node; memory is
 * released in Task_Destroy, either called directly or through the removal walk. That split matters
 * because the walks read a node's links after its callback has returned, so a callback may mark
 * nodes dead but must not destroy the one being visited.
 */
#include "core/task/task.h"

#include <cstdlib>
#include <cstring>

namespace {

bool Runs(const TaskNode* n) {
    return (n->flags & kTaskStarted) && !(n->flags & (kTaskStopped | kTaskDead));
}

// Visits a node before its children. The flags are read again after exec, so a result of 1 hides
// the children in the same pass. A dead or unstarted node skips its own callback, but its children
// still run. The sibling link is also read after the callback, so a sibling appended meanwhile is
// reached in this pass.
void ExecWalk(TaskNode* n) {
    while (n) {
        if (Runs(n) && n->exec && n->exec(n) == 1) n->flags |= kTaskStopped;
        if (!(n->flags & kTaskStopped)) ExecWalk(n->firstChild);
        n = n->nextSibling;
    }
}

// Shares the stopped flag with ExecWalk: a draw result of 1 also ends the node's exec calls.
void DrawWalk(TaskNode* n, int32_t pass, int32_t arg) {
    while (n) {
        if (Runs(n) && n->draw && n->draw(n, pass, arg) == 1) n->flags |= kTaskStopped;
        if (!(n->flags & kTaskStopped)) DrawWalk(n->firstChild, pass, arg);
        n = n->nextSibling;
    }
}

// A match ends its own chain; a later match replaces an earlier one.
void FindWalk(TaskNode* n, uint32_t tag, int32_t id, TaskNode** found) {
    while (n) {
        if (n->tag == tag && n->id == id) {
            *found = n;
            return;
        }
        // The return above ends only the current chain. The callers go on with their own siblings,
        // so a match under one node is replaced by a match in a later sibling.
        FindWalk(n->firstChild, tag, id, found);
        n = n->nextSibling;
    }
}

void BroadcastWalk(TaskNode* n, int32_t message, intptr_t a, intptr_t b) {
    while (n) {
        // Only the started flag counts, so stopped and dead nodes still get the message. Results
        // are dropped.
        if ((n->flags & kTaskStarted) && n->message) n->message(n, message, a, b);
        BroadcastWalk(n->firstChild, message, a, b);
        n = n->nextSibling;
    }
}

// Runs callbacks only and frees nothing, so a child's kill can still read its parent. Nodes that
// were never started are included.
void KillSubtree(TaskNode* n) {
    while (n) {
        if (n->kill) n->kill(n);
        KillSubtree(n->firstChild);
        n = n->nextSibling;
    }
}

void FreeNodes(TaskNode* n) {
    while (n) {
        // The sibling and the children are reached through the node, so both must be dealt with
        // before it is freed.
        TaskNode* next = n->nextSibling;
        FreeNodes(n->firstChild);
        std::free(n->work);
        std::free(n);
        n = next;
    }
}

void RemoveDeadWalk(TaskNode* n) {
    while (n) {
        // Read first, because Task_Destroy frees n. A kill callback must therefore not destroy
        // this sibling.
        TaskNode* next = n->nextSibling;
        if (n->flags & kTaskDead) {
            Task_Destroy(n);
        } else {
            RemoveDeadWalk(n->firstChild);
        }
        n = next;
    }
}

}  // namespace

void* TaskAllocWork(std::size_t size) {
    // Size 0 asks for one byte, so null means a failed allocation and nothing else.
    return std::calloc(1, size == 0 ? 1 : size);
}

TaskNode* Task_Create(const TaskDesc& desc) {
    auto* node = static_cast<TaskNode*>(std::calloc(1, sizeof(TaskNode)));
    // On failure desc.work is not released and stays with the caller.
    if (!node) return nullptr;
    node->tag = desc.tag;
    node->id = desc.id;
    node->work = desc.work;
    node->init = desc.init;
    node->exec = desc.exec;
    node->kill = desc.kill;
    node->draw = desc.draw;
    node->message = desc.message;
    if (TaskNode* parent = desc.parent) {
        node->parent = parent;
        // Appending at the end makes the walks visit children in the order they were created.
        node->prevSibling = parent->lastChild;
        if (parent->lastChild) {
            parent->lastChild->nextSibling = node;
        } else {
            parent->firstChild = node;
        }
        parent->lastChild = node;
        ++parent->childCount;
    }
    return node;
}

TaskNode* Task_CreateStarted(const TaskDesc& desc) {
    TaskNode* node = Task_Create(desc);
    if (node) Task_Start(node);
    return node;
}

TaskNode* Task_CreateStarted(TaskNode* parent, uint32_t tag, int32_t id, TaskExecFn exec, TaskKillFn kill) {
    TaskDesc desc;
    desc.parent = parent;
    desc.tag = tag;
    desc.id = id;
    desc.exec = exec;
    desc.kill = kill;
    return Task_CreateStarted(desc);
}

int32_t Task_Start(TaskNode* task) {
    if (task->flags & kTaskStarted) return 0;
    // Set before init runs, so init can already receive messages on this node, and a nested start
    // returns 0 without a second init.
    task->flags |= kTaskStarted;
    if (!task->init) return 0;
    int32_t result = task->init(task);
    if (result == 1) task->flags |= kTaskStopped;
    return result;
}

TaskNode* Task_Kill(TaskNode* task) {
    if (task) task->flags |= kTaskDead;
    return task;
}

void Task_SetStopped(TaskNode* task, int32_t on) {
    if (on) {
        task->flags |= kTaskStopped;
    } else {
        task->flags &= static_cast<uint16_t>(~kTaskStopped);
    }
}

TaskNode* Task_Find(TaskNode* start, uint32_t tag, int32_t id) {
    TaskNode* found = nullptr;
    FindWalk(start, tag, id, &found);
    return found;
}

int32_t Task_SendMessage(TaskNode* task, int32_t mode, int32_t message, intptr_t a, intptr_t b) {
    if (mode == 0) {
        if ((task->flags & kTaskStarted) && task->message) return task->message(task, message, a, b);
        return 0;
    }
    if (mode == 1) {
        if ((task->flags & kTaskStarted) && task->message) task->message(task, message, a, b);
        // Starts at the first child, so the siblings of task get nothing.
        BroadcastWalk(task->firstChild, message, a, b);
    }
    return 0;
}

void Task_ExecTree(TaskNode* start) { ExecWalk(start); }

void Task_DrawTree(TaskNode* start, int32_t pass, int32_t arg) { DrawWalk(start, pass, arg); }

void Task_RemoveDead(TaskNode* start) { RemoveDeadWalk(start); }

void Task_Destroy(TaskNode* task) {
    // All kill callbacks run before anything is unlinked or freed, so they still see the whole
    // tree and its work memory. The node is handled apart from its children because KillSubtree
    // would also walk its siblings.
    if (task->kill) task->kill(task);
    KillSubtree(task->firstChild);
    if (TaskNode* parent = task->parent) {
        // A node at either end of the chain has no neighbour there, so the parent's first or last
        // pointer moves instead.
        if (task->prevSibling) {
            task->prevSibling->nextSibling = task->nextSibling;
        } else {
            parent->firstChild = task->nextSibling;
        }
        if (task->nextSibling) {
            task->nextSibling->prevSibling = task->prevSibling;
        } else {
            parent->lastChild = task->prevSibling;
        }
        --parent->childCount;
    }
    task->parent = task->prevSibling = task->nextSibling = nullptr;
    // Saved now, because the node that holds it is freed before the children are.
    TaskNode* children = task->firstChild;
    std::free(task->work);
    std::free(task);
    FreeNodes(children);
}
