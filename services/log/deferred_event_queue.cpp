/*
 * Carries commands from posting threads to the dispatcher through a fixed pool, in which slot i
 * and node i belong together. A post fills the first free slot and links its node at the tail, so
 * the run order comes from the links and not from the slot index. The dispatcher gets plain slot
 * pointers, which stay valid after the lock is released, until the command is finished or the
 * queue is reset.
 */
#include "services/log/deferred_event_queue.h"

#include <cstring>

#include "services/settings/client_settings.h"
#include "core/fs/client_log.h"

namespace {

// Indexed by code minus 1, so code 61 reads entry 60. A new code needs its name at the matching
// place and a higher kEventCommandLast.
constexpr const char* kEventCommandNames[kEventCommandLast] = {
    "COMM_RECV_FADE",          "COMM_RESVMESSAGE",        "COMM_RECV_CHOICE",        "COMM_INPUTSTRING",
    "COMM_EVENTEND",           "COMM_EVENTSTART",         "COMM_RECV_MUSIC",         "COMM_RECV_SE",
    "COMM_RECV_WAITFRAME",     "COMM_JINGLE",             "COMM_JINGLE_STOP",        "COMM_EFFECT",
    "COMM_EFFECT_DEL",         "COMM_SELFSKILL",          "COMM_WARP",               "COMM_SVRCHG",
    "COMM_CHG_NPCFIGURE",      "COMM_SHOP_BUY",           "COMM_SHOP_SELL",          "COMM_QUESTLIST",
    "COMM_QUESTRECV",          "COMM_TRADEWINDOW",        "COMM_CHG_CHRFIGURE",      "COMM_CHG_CHREQUIP",
    "COMM_THEATER_SCHEDULE",   "COMM_REINFORCEMENT_LIST", "COMM_CHARGESHOP_OPEN",    "COMM_POINTSHOP_OPEN",
    "COMM_NPCMOTION_ONE",      "COMM_NPCAPPEAR2",         "COMM_NPCAPPEAR3",         "COMM_NPCDISAPPEAR",
    "COMM_NPCMOVE",            "COMM_CHIPSHOP_OPEN",      "COMM_INVISIBLE",          "COMM_REFORTIFY_LIST",
    "COMM_POTENTIALFORCE_LIST", "COMM_FUSIONRELEASE_LIST", "COMM_CHG_FACE",          "COMM_INPUT_REQUEST",
    "COMM_MARKER_VIEW",        "COMM_EVENT_VIEW_MODE",    "COMM_WEBBROWSER_OPEN",    "COMM_GUIDE_ON",
    "COMM_IMAGE_SHOW",         "COMM_INTERFACE_OPEN",     "COMM_CAMERA_MOVE",        "COMM_CAMERA_MOVE_FILE",
    "COMM_CAMERA_DEFAULT",     "COMM_IRISGACHA_OPEN",     "COMM_EX_EMOTION",         "COMM_EVENT_CHAT",
    "COMM_CHANGE_SCALE",       "COMM_SV_STOP_CL_RESTART", "COMM_CHG_DIR",            "COMM_STORY_FIELD_CAPTURE",
    "COMM_DAILYDUNGEON_WND",   "COMM_CHOICE_ITEM",        "COMM_VOICE_START",        "COMM_VOICE_STOP",
    "COMM_SEPIA",
};

bool IsKnownCommand(int32_t type) { return type >= kEventCommandFirst && type <= kEventCommandLast; }

void ReportDropped(int32_t type, const char* reason) {
    const char* name = EventCommandName(type);
    WriteClientLogF(1, 0, "Deferred event %d (%s) dropped: %s\r\n", type, name ? name : "unknown", reason);
}

}  // namespace

const char* EventCommandName(int32_t type) {
    return IsKnownCommand(type) ? kEventCommandNames[type - kEventCommandFirst] : nullptr;
}

// Both arrays are value-initialised: slots start as zeros and each node with a null slot, which
// marks it free.
DeferredEventQueue::DeferredEventQueue()
    : slots_(std::make_unique<DeferredEvent[]>(kDeferredEventSlots)),
      nodes_(std::make_unique<Node[]>(kDeferredEventSlots)) {}

DeferredPostResult DeferredEventQueue::Post(int32_t type, const void* data, int32_t length, uint32_t clientState) {
    // Arguments are checked before the lock is taken. A null pointer is accepted with length 0
    // only. The code itself is not checked, so an unknown one is queued too.
    if (length < 0 || length > kDeferredEventDataBytes || (length > 0 && data == nullptr)) {
        ReportDropped(type, "bad data length");
        return DeferredPostResult::BadLength;
    }
    std::unique_lock lock(mutex_);
    int32_t index = 0;
    while (index < kDeferredEventSlots && nodes_[index].slot) ++index;
    if (index == kDeferredEventSlots) {
        // Unlocked first, so that other posters and the dispatcher do not wait while the report is
        // written.
        lock.unlock();
        ReportDropped(type, "queue full");
        return DeferredPostResult::QueueFull;
    }
    DeferredEvent& slot = slots_[index];
    slot.sequence = 0;
    // The count is raised before it is assigned, so the first number is 1 and 0 keeps meaning "not
    // numbered".
    if ((clientState & kClientStateInEvent) && IsWaitableEventCommand(type)) slot.sequence = ++posted_;
    slot.limitFlag = 0;
    slot.type = type;
    slot.reserved = 0;
    if (length > 0) std::memcpy(slot.data, data, static_cast<size_t>(length));

    Node& node = nodes_[index];
    node.slot = &slot;
    node.prev = tail_;
    node.next = nullptr;
    if (tail_) tail_->next = &node;
    tail_ = &node;
    if (!head_) head_ = &node;
    ++waiting_;
    return DeferredPostResult::Queued;
}

// The caller holds mutex_. Slot pointers handed out earlier no longer name a queued command after
// this.
void DeferredEventQueue::ResetLocked() {
    std::memset(slots_.get(), 0, sizeof(DeferredEvent) * kDeferredEventSlots);
    for (int32_t i = 0; i < kDeferredEventSlots; ++i) nodes_[i] = Node{};
    head_ = tail_ = nullptr;
    posted_ = 0;
    waiting_ = 0;
}

void DeferredEventQueue::Reset() {
    std::lock_guard lock(mutex_);
    ResetLocked();
}

// The caller holds mutex_. A pointer to a free slot gives null as well, because the slot pointer
// of its node was cleared.
DeferredEventQueue::Node* DeferredEventQueue::NodeOf(const DeferredEvent* event) {
    const int32_t index = SlotIndex(event);
    if (index < 0 || nodes_[index].slot != event) return nullptr;
    return &nodes_[index];
}

DeferredEvent* DeferredEventQueue::Front() {
    std::lock_guard lock(mutex_);
    return head_ ? head_->slot : nullptr;
}

// A finished command has no successor any more, so a walk that finishes commands must fetch the
// next one before it calls Finish.
DeferredEvent* DeferredEventQueue::Next(const DeferredEvent* event) {
    std::lock_guard lock(mutex_);
    Node* node = NodeOf(event);
    return node && node->next ? node->next->slot : nullptr;
}

void DeferredEventQueue::Finish(DeferredEvent* event) {
    std::lock_guard lock(mutex_);
    Node* node = NodeOf(event);
    if (!node) return;
    // The neighbours are joined first, then the ends move. For the only command both links are
    // null, so head_ and tail_ become null together. The node is wiped last because its links are
    // read until then. A second Finish for the same slot, before it is reused, does nothing.
    if (node->prev) node->prev->next = node->next;
    if (node->next) node->next->prev = node->prev;
    if (head_ == node) head_ = node->next;
    if (tail_ == node) tail_ = node->prev;
    event->type = 0;
    *node = Node{};
    --waiting_;
}

int32_t DeferredEventQueue::PostedCount() const {
    std::lock_guard lock(mutex_);
    return posted_;
}

void DeferredEventQueue::ResetPostedCount() {
    std::lock_guard lock(mutex_);
    posted_ = 0;
}

size_t DeferredEventQueue::WaitingCount() const {
    std::lock_guard lock(mutex_);
    return waiting_;
}

// Takes no lock: NodeOf calls it with the non-recursive mutex_ already held, and the pool's
// address stays the same for the life of the queue.
int32_t DeferredEventQueue::SlotIndex(const DeferredEvent* event) const {
    const uintptr_t base = reinterpret_cast<uintptr_t>(slots_.get());
    const uintptr_t at = reinterpret_cast<uintptr_t>(event);
    if (!event || at < base) return -1;
    const uintptr_t offset = at - base;
    // A pointer into the middle of a slot is refused; only the start of a slot counts.
    if (offset % sizeof(DeferredEvent) != 0) return -1;
    const uintptr_t index = offset / sizeof(DeferredEvent);
    return index < static_cast<uintptr_t>(kDeferredEventSlots) ? static_cast<int32_t>(index) : -1;
}

DeferredEventQueue& GetDeferredEventQueue() {
    static DeferredEventQueue queue;
    return queue;
}

void PostDeferredEvent(int32_t type, const void* data, int32_t length) {
    // The state word is read at posting time, so it is the state then, not when the command runs,
    // that decides on a sequence number. The result is not passed on; a refusal shows only in the
    // client log.
    GetDeferredEventQueue().Post(type, data, length, ClientStateWord);
}
