#pragma once
// vanta::vntFileLoader: the engine's resource loader. It keeps an ordered
// list of resource locations and loads a resource by name from the first one
// that has it. The first directory location is the client's base directory.
#include <cstdint>
#include <vector>

#include "core/memory/ref_object.h"
#include "core/memory/tstring.h"

namespace vanta {

class vntBuffer;

class vntFileLoader {
public:
    // A place resources are looked up in.
    class ResLocation : public vntRefObject {
    public:
        virtual const vntTypeInfo* GetTypeInfo() const;
    };

    // A directory; names are appended to its path as they are.
    class ResPath : public ResLocation {
    public:
        explicit ResPath(const char* path) : path_(path) {}
        const vntTypeInfo* GetTypeInfo() const override;
        const vntString& Path() const { return path_; }

    private:
        vntString path_;
    };

    static const vntTypeInfo kResLocationTypeInfo;
    static const vntTypeInfo kResPathTypeInfo;

    // The one loader of the process (entry routine and shutdown). Create
    // returns the existing loader when there is one.
    static vntFileLoader* Create();
    static void Destroy();

    ~vntFileLoader();
    vntFileLoader(const vntFileLoader&) = delete;
    vntFileLoader& operator=(const vntFileLoader&) = delete;

    // Appends a directory location; false for a null path or when it cannot
    // be allocated.
    bool AddResPath(const char* path);
    // Releases every location.
    void ClearLocations();
    // Releases the locations from index n on, or appends empty slots up to n.
    void Resize(uint32_t n);
    uint32_t LocationCount() const { return static_cast<uint32_t>(locations_.size()); }

    // The path of the n-th directory location (counting only directories);
    // empty when there is none.
    void GetResPath(uint32_t n, vntString& out) const;
    // Loads the resource `name` whole into buffer from the first directory
    // whose path followed directly by the name (no separator added) can be
    // opened and read. False when no location has it.
    bool OpenFile(const char* name, vntBuffer& buffer) const;

private:
    vntFileLoader() = default;
    const ResPath* PathAt(uint32_t index) const;

    std::vector<ResLocation*> locations_;  // each holds one reference; null for an empty slot
};

// The loader, or null before Create and after Destroy.
vntFileLoader* GetFileLoader();

}  // namespace vanta
