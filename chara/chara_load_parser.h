#pragma once
// The character load parser: finds data files by name in the archives (the
// package index), turns model description records into loaded models (the
// geometry cloned from the model prototype cache, contexts, textures,
// colours, visibility and the effect number of each mesh, and the lower
// detail levels "%s_lod%d.TXT"), and loads ".MRB" motions through the motion
// cache. One parser serves the client: characters, previews, the theater
// screen and whoever else shows a described model.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct dxModel;
struct dxLodMaterial;
struct CharaDescRecord;

class CCharaLoadParser {
public:
    // The client's parser.
    static CCharaLoadParser& Client();

    // The archive and record of a file (case of ASCII letters ignored);
    // false with zeros when the index does not know it.
    bool FindPackageFile(const std::string& name, int32_t* archive, int32_t* record) const;
    // Enters the names of one archive (or all for -1, the index emptied
    // first); a name in two archives resolves to the higher archive id. The
    // descriptions read from that archive (or all) are read again.
    // Returns false, as the start-up expects.
    bool PrimeFromIndex(int32_t archive);
    // Forgets the names of one archive (or all for -1), and the
    // descriptions read from it.
    void ClearCache(int32_t archive);
    size_t IndexSize() const;

    // Applies the description record of that name to model; true when the
    // model holds meshes afterwards. A record is read and decoded once and
    // shared by every model that names it (each model still gets its own
    // meshes and materials). A name the index does not know is read
    // as a description text through the engine's file reader.
    bool LoadModelDesc(dxModel* model, const std::string& fileName, bool loadMotion, int32_t readFlags,
                       int32_t firstMeshId, bool testTextures);
    // LoadModelDesc, then the detail levels 1 and 2 from "<stem>_lod<n>.TXT".
    bool LoadModel(dxModel* model, const std::string& fileName, bool loadMotion, int32_t readFlags,
                   int32_t firstMeshId, bool testTextures);
    virtual ~CCharaLoadParser() = default;
    // Plays "<name>.MRB" on channel 0 of model, blending over blendMs.
    virtual bool LoadMotion(const std::string& name, dxModel* model, float blendMs, bool keepInRecordCache);

    // Body motions "CC_NNN(N)": the name, then the body-type swap ("01" for
    // odd codes while the swap is allowed, else "00"), the DEM alternative
    // for race 3 in form 1, then the sub-action chain. True when one loaded.
    bool LoadBodyMotionWithFallback(const std::string& name, dxModel* model, float blendMs, int32_t race,
                                    int32_t form, int32_t sex, bool demSecondColumn);
    // Part motions: the name, the swapped prefix, "00", then the sub-action
    // chain (or "111") under both prefixes.
    bool LoadPartMotionWithFallback(const std::string& name, dxModel* model, float blendMs);
    // Fills the sub-action table from "sub_act_tbl.csv" text (fragment,
    // replacement; a later row replaces an earlier one).
    void LoadSubActionTable(const char* text, size_t size);
    // The replacement of a fragment; false when the table has none.
    bool FindSubAction(const std::string& fragment, std::string* replacement) const;

    // The reads of "lod.csv" replace these distances of detail levels 1 and 2.
    static float& LodDistance(int32_t level);
    // Reads "lod.csv" of the table archive; false when it is missing.
    static bool LoadLodTable();
    // The rows "<level>,<distance>[,...]" of a "lod.csv" text.
    static void ParseLodTable(std::string_view text);
    // The toon contexts descriptions have named.
    std::set<std::string> ToonContextNames() const;

    // The bytes of a known file; empty when it is unknown or unreadable.
    std::vector<uint8_t> ReadPackageFile(const std::string& name, bool keepInRecordCache) const;

    // The decoded description of a known record, read on first use; null
    // (with the reason logged) when it cannot be read or decoded.
    std::shared_ptr<const CharaDescRecord> FindDescription(const std::string& fileName, int32_t archive,
                                                           int32_t record);
    // Decoded descriptions held.
    size_t DescriptionCount() const;

private:
    std::vector<uint8_t> ReadPackageRecord(int32_t archive, int32_t record, bool keep) const;
    // Drops the descriptions of one archive (or all for -1); mutex_ held.
    void ForgetDescriptions(int32_t archive);
    bool ApplyGeometry(dxModel* model, const std::string& name);
    void ApplyContext(dxLodMaterial& material, const std::string& name);
    void ApplyTexture(dxLodMaterial& material, uint32_t stage, const std::string& name, bool keep);

    struct Entry {
        int32_t archive = 0;
        int32_t record = 0;
    };
    // Follows the sub-action chain from key; each replacement goes over
    // count characters at pos of base. True when a candidate loaded.
    bool FollowSubActionChain(const std::string& key, const std::string& base, size_t pos, size_t count,
                              dxModel* model, float blendMs);
    bool TryMotion(const std::string& name, dxModel* model, float blendMs) {
        return LoadMotion(name, model, blendMs, false);
    }

    mutable std::mutex mutex_;
    std::map<std::string, Entry> index_;
    // Decoded descriptions by archive and record.
    std::map<std::pair<int32_t, int32_t>, std::shared_ptr<const CharaDescRecord>> descriptions_;
    std::map<std::string, std::string> subActions_;
    std::set<std::string> toonContexts_;
};

// The DEM action table of "dem_act_tbl.csv": a key and two alternatives,
// each the decimal text of its column's integer.
struct DemActRecord {
    std::string key;
    std::string first;
    std::string second;
};
// Reads "dem_act_tbl.csv" of the table archive (a missing file leaves the
// table empty and answers true; a file without rows answers false).
bool LoadDemActTable();
// Replaces the table from csv text; false when the text holds no row.
bool LoadDemActTableFromText(const char* text, size_t size);
void ClearDemActTable();
// The alternative of the first record whose key equals the text; null none.
const std::string* DemActLookup(const std::string& key, bool secondColumn);
