/*
 * Keeps one process-wide loader with an ordered list of reference-counted locations, and opens a
 * resource by joining each directory path with the name until a file can be read. Lookups go
 * through PathAt, which turns empty slots and locations of another kind into null so that callers
 * skip them. The base-directory functions at the end work on the same list and do nothing, or
 * return an empty text, until Create has run.
 */
#include "core/fs/file_loader.h"

#include <memory>
#include <new>

#include "core/fs/base_directory.h"
#include "core/stream/file_stream.h"

namespace vanta {

const vntTypeInfo vntFileLoader::kResLocationTypeInfo{"ResLocation", nullptr};
const vntTypeInfo vntFileLoader::kResPathTypeInfo{"ResPath", &vntFileLoader::kResLocationTypeInfo};

const vntTypeInfo* vntFileLoader::ResLocation::GetTypeInfo() const { return &kResLocationTypeInfo; }
const vntTypeInfo* vntFileLoader::ResPath::GetTypeInfo() const { return &kResPathTypeInfo; }

namespace {

// Hands out a reference to the pointer itself, so that Create and Destroy can change what
// GetFileLoader returns.
vntFileLoader*& LoaderInstance() {
    static vntFileLoader* loader = nullptr;
    return loader;
}

}  // namespace

vntFileLoader* vntFileLoader::Create() {
    vntFileLoader*& loader = LoaderInstance();
    if (loader == nullptr) loader = new (std::nothrow) vntFileLoader();
    return loader;
}

void vntFileLoader::Destroy() {
    vntFileLoader*& loader = LoaderInstance();
    delete loader;
    loader = nullptr;
}

vntFileLoader* GetFileLoader() { return LoaderInstance(); }

vntFileLoader::~vntFileLoader() { ClearLocations(); }

bool vntFileLoader::AddResPath(const char* path) {
    if (path == nullptr) return false;
    try {
        // Making room first means push_back below cannot throw, so a location that already exists
        // is not lost when memory runs out.
        locations_.reserve(locations_.size() + 1);
        ResPath* location = new ResPath(path);  // engine objects allocate through MemAlloc
        // This reference belongs to the list; Resize gives it back with Release.
        location->AddRef();
        locations_.push_back(location);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void vntFileLoader::ClearLocations() { Resize(0); }

void vntFileLoader::Resize(uint32_t n) {
    // After this loop at most n entries are left, so the resize below only adds nulls. Three
    // entries and n = 1 release two; n = 5 adds two empty slots.
    while (locations_.size() > n) {
        if (locations_.back() != nullptr) locations_.back()->Release();
        locations_.pop_back();
    }
    locations_.resize(n, nullptr);
}

const vntFileLoader::ResPath* vntFileLoader::PathAt(uint32_t index) const {
    const ResLocation* location = locations_[index];
    if (location == nullptr || !IsKindOf(location->GetTypeInfo(), &kResPathTypeInfo)) return nullptr;
    return static_cast<const ResPath*>(location);
}

void vntFileLoader::GetResPath(uint32_t n, vntString& out) const {
    out.Empty();
    for (uint32_t i = 0; i < locations_.size(); ++i) {
        const ResPath* path = PathAt(i);
        if (path == nullptr) continue;
        // n counts down at directories only: with "a/", two empty slots and "b/", n = 1 drops to 0
        // at "a/" and "b/" is returned.
        if (n == 0) {
            out = path->Path();
            return;
        }
        --n;
    }
}

bool vntFileLoader::OpenFile(const char* name, vntBuffer& buffer) const {
    if (name == nullptr) return false;
    for (uint32_t i = 0; i < locations_.size(); ++i) {
        const ResPath* path = PathAt(i);
        if (path == nullptr) continue;
        vntString full = path->Path();
        full.Append(name);
        vntFileStream stream;
        // A file that opens but cannot be read does not end the search; the next location is tried
        // with a new stream.
        if (stream.Open(full.Text(), vntFileStream::MODE_READ | vntFileStream::MODE_BINARY) &&
            stream.ReadInto(buffer)) {
            return true;
        }
    }
    return false;
}

}  // namespace vanta

void SetBaseDirectory(const char* path) {
    vanta::vntFileLoader* loader = vanta::GetFileLoader();
    if (loader == nullptr) return;
    // The list is emptied first so that the new path becomes directory 0, the one GetBaseDirectory
    // reads.
    loader->ClearLocations();
    loader->AddResPath(path);
}

std::string GetBaseDirectory() {
    const vanta::vntFileLoader* loader = vanta::GetFileLoader();
    if (loader == nullptr) return {};
    vanta::vntString path;
    loader->GetResPath(0, path);
    return std::string(path.View());
}
