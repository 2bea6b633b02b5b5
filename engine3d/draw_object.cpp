/*
 * Keeps the objects in a singly linked list that constructors and destructors maintain, and runs a
 * device phase over it. New objects go in at the head, so one made during a walk is not visited by
 * that walk. Setup brings up a single object outside these walks.
 */
#include "engine3d/draw_object.h"

namespace {

CDrawObject* g_head = nullptr;

template <typename Operation>
bool Broadcast(Operation operation) {
    bool ok = true;
    for (CDrawObject* object = g_head; object;) {
        // Read before the call, since the object may be gone once the operation returns.
        CDrawObject* next = object->Next();
        if (!(object->*operation)()) ok = false;
        object = next;
    }
    return ok;
}

}  // namespace

CDrawObject::CDrawObject() : next_(g_head) { g_head = this; }

CDrawObject::~CDrawObject() {
    // Walking the links instead of the objects lets the head be unlinked like the rest. An object
    // already dropped from the list matches nothing.
    for (CDrawObject** link = &g_head; *link; link = &(*link)->next_) {
        if (*link == this) {
            *link = next_;
            break;
        }
    }
}

void CDrawObject::Release() {
    if (--references_ <= 0 && owned_) delete this;
}

bool CDrawObject::Setup(int32_t kind) {
    kind_ = kind;
    // The reference stays taken even when Init or Restore fails.
    AddRef();
    return InitDeviceObjects() && RestoreDeviceObjects();
}

CDrawObject* FirstDrawObject() { return g_head; }

bool InitAllDrawObjects() { return Broadcast(&CDrawObject::InitDeviceObjects); }
bool RestoreAllDrawObjects() { return Broadcast(&CDrawObject::RestoreDeviceObjects); }
bool InvalidateAllDrawObjects() { return Broadcast(&CDrawObject::InvalidateDeviceObjects); }
bool DeleteAllDrawObjects() { return Broadcast(&CDrawObject::DeleteDeviceObjects); }

void DestroyOwnedDrawObjects() {
    while (CDrawObject* object = g_head) {
        if (object->owned_) {
            delete object;  // its destructor unlinks it
        } else {
            // The object lives on outside the list, so it must not keep a link into objects
            // deleted next.
            g_head = object->next_;
            object->next_ = nullptr;
        }
    }
}
