#pragma once
// Replaces a counted reference: the new object gains a reference before the
// old one loses its own, so replacing an object with itself is safe.
namespace vanta {

template <typename T>
void ReplaceCounted(T*& slot, T* object) {
    if (object != nullptr) object->AddRef();
    T* previous = slot;
    slot = object;
    if (previous != nullptr) previous->Release();
}

}  // namespace vanta
