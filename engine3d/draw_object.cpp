#include "engine3d/draw_object.h"

namespace {
CDrawObject* g_head = nullptr;
CDrawObject* g_tail = nullptr;
}  // namespace

CDrawObject::CDrawObject() {
    prev_ = g_tail;
    if (g_tail) {
        g_tail->next_ = this;
    } else {
        g_head = this;
    }
    g_tail = this;
}

CDrawObject::~CDrawObject() {
    if (prev_) {
        prev_->next_ = next_;
    } else {
        g_head = next_;
    }
    if (next_) {
        next_->prev_ = prev_;
    } else {
        g_tail = prev_;
    }
}

bool CDrawObject::Setup(int32_t kind) {
    kind_ = kind;
    return InitDeviceObjects() && RestoreDeviceObjects();
}

int32_t CDrawObject::Broadcast(bool (CDrawObject::*operation)()) {
    int32_t ok = 1;
    for (CDrawObject* object = g_head; object;) {
        CDrawObject* next = object->next_;
        if (!(object->*operation)()) ok = 0;
        object = next;
    }
    return ok;
}

int32_t CDrawObject::BroadcastInit() { return Broadcast(&CDrawObject::InitDeviceObjects); }
int32_t CDrawObject::BroadcastRestore() { return Broadcast(&CDrawObject::RestoreDeviceObjects); }
int32_t CDrawObject::BroadcastInvalidate() { return Broadcast(&CDrawObject::InvalidateDeviceObjects); }
int32_t CDrawObject::BroadcastDelete() { return Broadcast(&CDrawObject::DeleteDeviceObjects); }
