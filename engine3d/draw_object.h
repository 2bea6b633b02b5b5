#pragma once
// Base of every object that owns device resources. Every live instance is on
// one list; the broadcasts call the matching device operation of each object
// in the order they were made, carrying on past failures.
#include <cstdint>

class CDrawObject {
public:
    CDrawObject();
    virtual ~CDrawObject();
    CDrawObject(const CDrawObject&) = delete;
    CDrawObject& operator=(const CDrawObject&) = delete;

    virtual bool InitDeviceObjects() { return true; }
    virtual bool RestoreDeviceObjects() { return true; }
    virtual bool InvalidateDeviceObjects() { return true; }
    virtual bool DeleteDeviceObjects() { return true; }

    // Registers the object under a draw-object kind and runs its init and restore.
    bool Setup(int32_t kind);
    int32_t Kind() const { return kind_; }

    // 1 when no object failed.
    static int32_t BroadcastInit();
    static int32_t BroadcastRestore();
    static int32_t BroadcastInvalidate();
    static int32_t BroadcastDelete();

private:
    static int32_t Broadcast(bool (CDrawObject::*operation)());

    int32_t kind_ = 0;
    CDrawObject* prev_ = nullptr;
    CDrawObject* next_ = nullptr;
};
