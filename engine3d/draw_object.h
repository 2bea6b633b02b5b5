#pragma once
// Base of every object that owns device resources. Each object links itself
// into one list when it is made (newest first); the device phases walk that
// list to create, restore, invalidate and delete the objects' resources. A
// reference count and an owned flag decide whether the last Release deletes
// the object. Main thread only.
#include <cstdint>

class CDrawObject {
public:
    CDrawObject();
    virtual ~CDrawObject();
    CDrawObject(const CDrawObject&) = delete;
    CDrawObject& operator=(const CDrawObject&) = delete;

    virtual void Destroy() { Release(); }
    virtual void AddRef() { ++references_; }
    // Lowers the count; at 0 or below an owned object deletes itself.
    virtual void Release();
    virtual bool InitDeviceObjects() = 0;
    virtual bool RestoreDeviceObjects() = 0;
    virtual bool InvalidateDeviceObjects() = 0;
    virtual bool DeleteDeviceObjects() = 0;

    // Stores the kind, takes a reference and runs Init, then Restore when
    // Init succeeded.
    bool Setup(int32_t kind);

    int32_t Kind() const { return kind_; }
    int32_t References() const { return references_; }
    bool Owned() const { return owned_ != 0; }
    // Objects that are members of others are not owned: neither Release nor
    // the exit clean-up deletes them.
    void SetOwned(bool owned) { owned_ = owned ? 1 : 0; }
    CDrawObject* Next() const { return next_; }

private:
    friend void DestroyOwnedDrawObjects();

    int32_t owned_ = 1;
    int32_t kind_ = 0;
    int32_t references_ = 0;
    CDrawObject* next_ = nullptr;
};

// The newest object of the list (null when empty).
CDrawObject* FirstDrawObject();

// Each calls its operation on every object, newest first, carrying on past
// failures; true when every call succeeded.
bool InitAllDrawObjects();
bool RestoreAllDrawObjects();
bool InvalidateAllDrawObjects();
bool DeleteAllDrawObjects();
// Exit clean-up: deletes the owned objects and drops the others from the
// list, which is empty afterwards.
void DestroyOwnedDrawObjects();
