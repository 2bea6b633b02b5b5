/*
 * Maps integer, integer-pair and text keys to values in hash tables with chained entries, each
 * table addressed by a small index number. nmw_search_table_init allocates the slots first; Create
 * then claims a free slot, its buckets and an array pool for the entries. A set, get or delete
 * checks the index and its kind, finds the key's place in the bucket chain, and inserts, reads or
 * unlinks there through shared templates. Outcomes are also left in the last error, which tells a
 * stored zero from a missing key. nmw_search_end frees one index, nmw_search_table_end the whole
 * table.
 */
#include "nmw/search.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "nmw/core.h"
#include "nmw/task.h"
#include "nmw/util.h"

namespace {

// The kinds differ in key and value type. Create does not store the kind in the slot; it follows
// from which bucket pointer is set.
enum class Kind { kInt, kInt2, kStr, kVstring };

struct SearchTable {
    SearchIndex* slots = nullptr;
    int size = 0;
};

// The process's single table. Until nmw_search_table_init has run, slots is null and size is 0, so
// Slot finds nothing and Create refuses.
SearchTable& Table() {
    static SearchTable table;
    return table;
}

// The record of a valid index of the given kind, or null.
SearchIndex* Slot(int index) {
    SearchTable& t = Table();
    if (t.slots == nullptr || index < 0 || index >= t.size) return nullptr;
    SearchIndex* s = &t.slots[index];
    return s->in_use != 0 ? s : nullptr;
}

// Guards against an index number of another kind: SetBuckets fills one of the four bucket
// pointers, so a null one here means the slot holds a different kind of entry.
SearchIndex* SlotOfKind(int index, Kind kind) {
    SearchIndex* s = Slot(index);
    if (s == nullptr) return nullptr;
    switch (kind) {
        case Kind::kInt: return s->int_buckets != nullptr ? s : nullptr;
        case Kind::kInt2: return s->int2_buckets != nullptr ? s : nullptr;
        case Kind::kStr: return s->str_buckets != nullptr ? s : nullptr;
        case Kind::kVstring: return s->vstring_buckets != nullptr ? s : nullptr;
    }
    return nullptr;
}

// Frees what the slot owns directly. The entry pool is ended separately, and the pointers keep
// their old values, so the caller has to drop or reset the record afterwards.
void FreeSlotMemory(SearchIndex* s) {
    nmw_free(s->int_buckets);
    nmw_free(s->int2_buckets);
    nmw_free(s->str_buckets);
    nmw_free(s->vstring_buckets);
    nmw_free(s->key_buffer);
}

// ---- bucket selection ----

int32_t IntBucket(int32_t key, int32_t bucket_count) {
    // The remainder takes the sign of the key, so a negative one is shifted into range: -7 with 5
    // buckets gives -2, then 3.
    const int32_t r = key % bucket_count;
    return r < 0 ? r + bucket_count : r;
}

int32_t Int2Bucket(int32_t key1, int32_t key2, int32_t bucket_count) {
    // Added as unsigned because signed overflow is undefined; the sum wraps instead. Keys 10 and
    // 20 share a bucket with 20 and 10, so matching has to compare both keys.
    const auto sum = static_cast<int32_t>(static_cast<uint32_t>(key1) + static_cast<uint32_t>(key2));
    return IntBucket(sum, bucket_count);
}

int32_t TextBucket(const char* key, int32_t bucket_count) {
    return static_cast<int32_t>(nmw_elf_hash(key) % static_cast<uint32_t>(bucket_count));
}

// Text keys are stored, hashed and compared cut to the index's key size,
// so that two keys that agree in that many characters are one key.
struct StrKey {
    char text[kStrSearchKeyMax + 1] = {};
    explicit StrKey(const char* key) { nmw_copy_text(text, sizeof(text), key); }
};

std::string VstringKey(const SearchIndex* s, const char* key) {
    // With a key_length of 8, 7 characters are kept and the eighth byte is left for the NUL, so
    // the key and its NUL fit the entry's slice. strnlen stops at the limit and does not need a
    // NUL within it.
    return std::string(key, strnlen(key, static_cast<size_t>(s->key_length - 1)));
}

// The link that points at the entry matching the key, or at the chain's end.
template <typename Entry, typename Match>
Entry** FindLink(Entry** head, Match match) {
    // Working with the address of the link, not the entry, lets Append and Unlink change a bucket
    // head and an inner next pointer in the same way. The result is not null; *link is null when
    // no entry matches.
    Entry** link = head;
    while (*link != nullptr && !match(**link)) link = &(*link)->next;
    return link;
}

// A fresh entry appended at *link; null when the pool is full.
template <typename Entry>
Entry* Append(const SearchIndex* s, Entry** link) {
    auto* e = static_cast<Entry*>(nmw_array_alloc(s->entry_pool));
    if (e == nullptr) return nullptr;
    // link must be the chain's end, as FindLink gives it for a missing key; storing over a used
    // link would lose the entries behind it.
    e->next = nullptr;
    *link = e;
    return e;
}

template <typename Entry>
int Unlink(const SearchIndex* s, Entry** link) {
    // The link is moved past the entry before the entry returns to the pool, so the chain does not
    // pass through a released element.
    Entry* e = *link;
    if (e == nullptr) return nmw_set_errno(NMW_ENOENT);
    *link = e->next;
    nmw_array_free(s->entry_pool, e);
    return nmw_set_errno(NMW_OK);
}

// A get's result for a bad index: 0 with last error -6.
int32_t BadIndex() {
    nmw_set_errno(NMW_EINVAL);
    return 0;
}

template <typename Value, typename Entry>
Value Found(Entry* e) {
    // A missing key yields 0 or null, which may also be a stored value; the caller tells them
    // apart by the last error, NMW_ENOTFOUND against NMW_OK.
    if (e == nullptr) {
        nmw_set_errno(NMW_ENOTFOUND);
        return Value{};
    }
    nmw_set_errno(NMW_OK);
    return e->value;
}

// ---- creation ----

struct KindInfo {
    const char* prefix;
    // Longest name accepted; with the prefix it comes to 49 characters for each kind, 2 + 47 or 3
    // + 46.
    int name_max;
    int missing_table;  // code when the table is missing
    int bucket_fail;    // code when the buckets cannot be allocated
    uint32_t entry_size;
};

KindInfo Info(Kind kind) {
    switch (kind) {
        case Kind::kInt: return {"si", 47, NMW_EFULL, NMW_ENOMEM, sizeof(IntSearchEntry)};
        case Kind::kInt2: return {"si2", 46, NMW_EFULL, NMW_ENOMEM, sizeof(Int2SearchEntry)};
        case Kind::kStr: return {"ss", 47, NMW_EFULL, NMW_EFULL, sizeof(StrSearchEntry)};
        case Kind::kVstring: return {"svs", 46, NMW_ENOTINIT, NMW_ENOMEM, sizeof(VstringSearchEntry)};
    }
    return {};
}

void LogBucketFail(Kind kind) {
    switch (kind) {
        case Kind::kInt: nmw_log_printf("Fatal:1090 int-search: MALLOC fail\n"); break;
        case Kind::kInt2: nmw_log_printf("Fatal:1100 int2-search: MALLOC fail\n"); break;
        case Kind::kStr: nmw_log_printf("Fatal:1094 str-search: MALLOC fail\n"); break;
        case Kind::kVstring: nmw_log_printf("cannot allocate hash table for vstring search\n"); break;
    }
}

void LogArrayFail(Kind kind, int rc) {
    switch (kind) {
        case Kind::kInt: nmw_log_printf("Fatal:1091 int-search: init_array fail (index=%d)\n", rc); break;
        case Kind::kInt2: nmw_log_printf("Fatal:1101 int2-search: init_array fail index=%d\n", rc); break;
        case Kind::kStr: nmw_log_printf("Fatal:1095 str-search: init_array fail (index=%d)\n", rc); break;
        case Kind::kVstring: nmw_log_printf("init_array fail for vstring search_array\n"); break;
    }
}

void LogCreated(Kind kind, const SearchIndex& s, int entry_count) {
    switch (kind) {
        case Kind::kInt:
            nmw_log_printf_verbose("Note:10100 init int-search OK name:%s htsize:%d entnum:%d\n", s.name,
                                   s.bucket_count, entry_count);
            break;
        case Kind::kInt2:
            nmw_log_printf_verbose("Note:10102 init int2-search OK name:%s htsize:%d entnum:%d\n", s.name,
                                   s.bucket_count, entry_count);
            break;
        case Kind::kStr:
            nmw_log_printf_verbose("Note:10101 init str-search OK name:%s htsize:%d entnum:%d\n", s.name,
                                   s.bucket_count, entry_count);
            break;
        case Kind::kVstring: nmw_log_printf_verbose("vstring search init OK\n"); break;
    }
}

// Filling exactly one pointer is what gives the slot its kind; SlotOfKind reads it back.
void SetBuckets(SearchIndex* s, Kind kind, void* buckets) {
    switch (kind) {
        case Kind::kInt: s->int_buckets = static_cast<IntSearchEntry**>(buckets); break;
        case Kind::kInt2: s->int2_buckets = static_cast<Int2SearchEntry**>(buckets); break;
        case Kind::kStr: s->str_buckets = static_cast<StrSearchEntry**>(buckets); break;
        case Kind::kVstring: s->vstring_buckets = static_cast<VstringSearchEntry**>(buckets); break;
    }
}

// The lowest free slot is taken, so the number of an ended index can be given out again and must
// not be used after nmw_search_end.
int FirstFreeSlot() {
    SearchTable& t = Table();
    for (int i = 0; i < t.size; ++i) {
        if (t.slots[i].in_use == 0) return i;
    }
    return -1;
}

// The key buffer of a vstring index, one slice per pool element; false when
// it cannot be allocated.
bool MakeKeyBuffer(SearchIndex* s, int entry_count, int key_length) {
    // Computed in 64 bits so the product cannot wrap: 65536 entries of 40000 bytes make
    // 2621440000, which is above INT32_MAX and refused.
    const int64_t bytes = static_cast<int64_t>(entry_count) * key_length;
    if (bytes > INT32_MAX) return false;
    s->key_buffer = static_cast<char*>(nmw_malloc(static_cast<size_t>(bytes)));
    if (s->key_buffer == nullptr && bytes > 0) return false;
    if (bytes > 0) std::memset(s->key_buffer, 0, static_cast<size_t>(bytes));
    s->key_buffer_size = static_cast<int32_t>(bytes);
    s->key_length = key_length;
    for (int i = 0; i < entry_count; ++i) {
        // Each pool element gets its slice once, here, before any is allocated: element 3 with a
        // key_length of 8 starts at byte 24. nmw_vstring_search_set writes through this pointer,
        // so it must survive an element's release and reuse.
        auto* e = static_cast<VstringSearchEntry*>(nmw_array_get(s->entry_pool, i));
        e->key = s->key_buffer + static_cast<ptrdiff_t>(i) * key_length;
    }
    return true;
}

int Create(Kind kind, int bucket_count, int entry_count, int key_length, const char* name) {
    const KindInfo info = Info(kind);
    if (Table().slots == nullptr) return nmw_set_errno(info.missing_table);
    const int index = FirstFreeSlot();
    // The order of the checks decides the code returned: a full table is reported before a bad
    // bucket count.
    if (index < 0) return nmw_set_errno(NMW_EFULL);
    // A bucket count below 1 has no bucket to select; a vstring key needs
    // room for its closing NUL.
    if (bucket_count < 1 || (kind == Kind::kVstring && key_length < 1)) return nmw_set_errno(NMW_EINVAL);
    if (name == nullptr) name = "";

    // Built in a local record and copied to the table at the end, so a failure on the way leaves
    // the slot free and has to undo just what was allocated so far.
    SearchIndex s{};
    const size_t bucket_bytes = sizeof(void*) * static_cast<size_t>(bucket_count);
    void* buckets = nmw_malloc(bucket_bytes);
    if (buckets == nullptr) {
        LogBucketFail(kind);
        return nmw_set_errno(info.bucket_fail);
    }
    std::memset(buckets, 0, bucket_bytes);
    SetBuckets(&s, kind, buckets);
    if (std::strlen(name) > static_cast<size_t>(info.name_max)) {
        FreeSlotMemory(&s);
        return nmw_set_errno(NMW_ENAMELONG);
    }
    // The slot number keeps equal names apart: an int2 index "vpaddr" in slot 3 becomes
    // si2_3_vpaddr. The pool is given the same name.
    std::snprintf(s.name, sizeof(s.name), "%s_%d_%s", info.prefix, index, name);
    const int pool = init_array(info.entry_size, entry_count, s.name);
    if (pool < 0) {
        LogArrayFail(kind, pool);
        FreeSlotMemory(&s);
        return nmw_set_errno(NMW_EARRAY);
    }
    s.entry_pool = pool;
    // The key buffer needs the pool to exist, because its slices are stored in the pool's
    // elements.
    if (kind == Kind::kVstring && !MakeKeyBuffer(&s, entry_count, key_length)) {
        nmw_log_printf("cannot allocate key buffer for vstring search\n");
        nmw_end_array(pool);
        FreeSlotMemory(&s);
        return nmw_set_errno(NMW_ENOMEM);
    }
    s.bucket_count = bucket_count;
    s.in_use = 1;
    Table().slots[index] = s;
    LogCreated(kind, s, entry_count);
    nmw_set_errno(NMW_OK);
    return index;
}

}  // namespace

// ---- table ----

int nmw_search_table_init() {
    SearchTable& t = Table();
    const int limit = nmw_limits().search_index_limit;
    // A limit of 0 or less is not an error: no table is made, and creating an index then fails
    // with the kind's missing_table code.
    if (limit <= 0) return nmw_set_errno(NMW_OK);
    const size_t bytes = sizeof(SearchIndex) * static_cast<size_t>(limit);
    t.slots = static_cast<SearchIndex*>(nmw_malloc(bytes));
    if (t.slots == nullptr) return nmw_set_errno(NMW_ENOMEM);
    std::memset(t.slots, 0, bytes);
    t.size = limit;
    return nmw_set_errno(NMW_OK);
}

void nmw_search_table_end() {
    SearchTable& t = Table();
    // Buckets and key buffers of indexes their owners did not end would be
    // lost with the table; their entry pools go with the array table.
    for (int i = 0; i < t.size; ++i) {
        if (t.slots[i].in_use != 0) FreeSlotMemory(&t.slots[i]);
    }
    nmw_free(t.slots);
    t.slots = nullptr;
    t.size = 0;
}

// ---- creation ----

int nmw_int_search_init(int bucket_count, int entry_count, const char* name) {
    return Create(Kind::kInt, bucket_count, entry_count, 0, name);
}

int nmw_int2_search_init(int bucket_count, int entry_count, const char* name) {
    return Create(Kind::kInt2, bucket_count, entry_count, 0, name);
}

int nmw_str_search_init(int bucket_count, int entry_count, const char* name) {
    return Create(Kind::kStr, bucket_count, entry_count, 0, name);
}

int nmw_vstring_search_init(int bucket_count, int entry_count, int key_length, const char* name) {
    return Create(Kind::kVstring, bucket_count, entry_count, key_length, name);
}

// ---- entry operations of the four kinds ----

namespace {

// The chain of a key's bucket and the link that points at the key's entry,
// or at the chain's end.
template <typename Entry>
struct Place {
    // Kept so SetEntry can tell an empty bucket from a longer chain when the pool is full.
    Entry** head;
    Entry** link;
};

template <typename Entry, typename Match>
Place<Entry> Locate(Entry** buckets, int32_t bucket, Match match) {
    Entry** head = &buckets[bucket];
    return {head, FindLink(head, match)};
}

void LogFull(Kind kind, int index, bool empty_bucket) {
    switch (kind) {
        case Kind::kInt:
            nmw_log_printf(empty_bucket ? "Fatal:1092 int-search: entry full! index=%d\n"
                                        : "Fatal:1093 int-search: entry full! index=%d\n",
                           index);
            break;
        case Kind::kInt2:
            nmw_log_printf(empty_bucket ? "Fatal:1102 int2-search: entry full! index=%d\n"
                                        : "Fatal:1103 int2-search: entry full! index=%d\n",
                           index);
            break;
        case Kind::kStr:
            nmw_log_printf(empty_bucket ? "Fatal:1097 str-search entry full! index=%d\n"
                                        : "Fatal:1098 str-search entry full! index=%d\n",
                           index);
            break;
        case Kind::kVstring: break;  // fails without a message
    }
}

// The key's entry, appended to its chain when new, filled by fill.
template <typename Entry, typename Fill>
int SetEntry(Kind kind, int index, const SearchIndex* s, Place<Entry> at, Fill fill) {
    // An existing key reuses its entry, so its value can be replaced even when the pool is full.
    Entry* e = *at.link != nullptr ? *at.link : Append(s, at.link);
    if (e == nullptr) {
        // A failed Append leaves the chain as it was, so a null head means the bucket was empty.
        LogFull(kind, index, *at.head == nullptr);
        return nmw_set_errno(NMW_EFULL);
    }
    fill(e);
    return nmw_set_errno(NMW_OK);
}

Place<IntSearchEntry> IntPlace(const SearchIndex* s, int32_t key) {
    return Locate(s->int_buckets, IntBucket(key, s->bucket_count),
                  [key](const IntSearchEntry& e) { return e.key == key; });
}

Place<Int2SearchEntry> Int2Place(const SearchIndex* s, int32_t key1, int32_t key2) {
    return Locate(s->int2_buckets, Int2Bucket(key1, key2, s->bucket_count),
                  [key1, key2](const Int2SearchEntry& e) { return e.key1 == key1 && e.key2 == key2; });
}

Place<StrSearchEntry> StrPlace(const SearchIndex* s, const StrKey& key) {
    return Locate(s->str_buckets, TextBucket(key.text, s->bucket_count),
                  [&key](const StrSearchEntry& e) { return std::strcmp(e.key, key.text) == 0; });
}

Place<VstringSearchEntry> VstringPlace(const SearchIndex* s, const std::string& key) {
    return Locate(s->vstring_buckets, TextBucket(key.c_str(), s->bucket_count),
                  [&key](const VstringSearchEntry& e) { return key == e.key; });
}

}  // namespace

int nmw_int_search_set(int index, int32_t key, int32_t value) {
    SearchIndex* s = SlotOfKind(index, Kind::kInt);
    if (s == nullptr) return nmw_set_errno(NMW_EINVAL);
    return SetEntry(Kind::kInt, index, s, IntPlace(s, key), [&](IntSearchEntry* e) {
        e->key = key;
        e->value = value;
    });
}

int32_t nmw_int_search_get(int index, int32_t key) {
    SearchIndex* s = SlotOfKind(index, Kind::kInt);
    if (s == nullptr) return BadIndex();
    return Found<int32_t>(*IntPlace(s, key).link);
}

int nmw_int_search_delete(int index, int32_t key) {
    SearchIndex* s = SlotOfKind(index, Kind::kInt);
    if (s == nullptr) return nmw_set_errno(NMW_EINVAL);
    return Unlink(s, IntPlace(s, key).link);
}

int nmw_int2_search_set(int index, int32_t key1, int32_t key2, void* value) {
    SearchIndex* s = SlotOfKind(index, Kind::kInt2);
    if (s == nullptr) return nmw_set_errno(NMW_EINVAL);
    return SetEntry(Kind::kInt2, index, s, Int2Place(s, key1, key2), [&](Int2SearchEntry* e) {
        e->key1 = key1;
        e->key2 = key2;
        e->value = value;
    });
}

void* nmw_int2_search_get(int index, int32_t key1, int32_t key2) {
    SearchIndex* s = SlotOfKind(index, Kind::kInt2);
    if (s == nullptr) {
        nmw_set_errno(NMW_EINVAL);
        return nullptr;
    }
    // The pointer comes back as it was stored; the index does not own the object, so whoever frees
    // it must delete the entry first.
    return Found<void*>(*Int2Place(s, key1, key2).link);
}

int nmw_int2_search_delete(int index, int32_t key1, int32_t key2) {
    SearchIndex* s = SlotOfKind(index, Kind::kInt2);
    if (s == nullptr) return nmw_set_errno(NMW_EINVAL);
    return Unlink(s, Int2Place(s, key1, key2).link);
}

int nmw_str_search_set(int index, const char* key, int32_t value) {
    SearchIndex* s = SlotOfKind(index, Kind::kStr);
    if (s == nullptr || key == nullptr) return nmw_set_errno(NMW_EINVAL);
    const StrKey k(key);
    return SetEntry(Kind::kStr, index, s, StrPlace(s, k), [&](StrSearchEntry* e) {
        std::memcpy(e->key, k.text, sizeof(e->key));
        e->value = value;
    });
}

int32_t nmw_str_search_get(int index, const char* key) {
    SearchIndex* s = SlotOfKind(index, Kind::kStr);
    if (s == nullptr || key == nullptr) return BadIndex();
    return Found<int32_t>(*StrPlace(s, StrKey(key)).link);
}

int nmw_str_search_delete(int index, const char* key) {
    SearchIndex* s = SlotOfKind(index, Kind::kStr);
    if (s == nullptr || key == nullptr) return nmw_set_errno(NMW_EINVAL);
    return Unlink(s, StrPlace(s, StrKey(key)).link);
}

int nmw_vstring_search_set(int index, const char* key, int32_t value) {
    SearchIndex* s = SlotOfKind(index, Kind::kVstring);
    if (s == nullptr || key == nullptr) return nmw_set_errno(NMW_EINVAL);
    const std::string k = VstringKey(s, key);
    return SetEntry(Kind::kVstring, index, s, VstringPlace(s, k), [&](VstringSearchEntry* e) {
        // k.size() is at most key_length - 1, so with the NUL the copy stays within the slice.
        std::memcpy(e->key, k.c_str(), k.size() + 1);
        e->value = value;
    });
}

int32_t nmw_vstring_search_get(int index, const char* key) {
    SearchIndex* s = SlotOfKind(index, Kind::kVstring);
    if (s == nullptr || key == nullptr) return BadIndex();
    return Found<int32_t>(*VstringPlace(s, VstringKey(s, key)).link);
}

int nmw_vstring_search_delete(int index, const char* key) {
    SearchIndex* s = SlotOfKind(index, Kind::kVstring);
    if (s == nullptr || key == nullptr) return nmw_set_errno(NMW_EINVAL);
    return Unlink(s, VstringPlace(s, VstringKey(s, key)).link);
}


// ---- every kind ----

int nmw_search_foreach(int index, int (*function)(void* entry)) {
    // Takes an index of any kind and walks its pool, not its buckets, so function has to know the
    // entry type behind the void pointer.
    const SearchIndex* s = Slot(index);
    if (s == nullptr || function == nullptr) return nmw_set_errno(NMW_EINVAL);
    // The pool's walk may go on from an element released by the function.
    for (void* e = nmw_array_first(s->entry_pool); e != nullptr; e = nmw_array_next(s->entry_pool, e)) {
        const int rc = function(e);
        if (rc < 0) {
            // A negative result from function stops the walk and is passed on with the last error
            // at NMW_OK, which separates it from this function's own NMW_EINVAL.
            nmw_set_errno(NMW_OK);
            return rc;
        }
    }
    return nmw_set_errno(NMW_OK);
}

int nmw_search_count(int index) {
    const SearchIndex* s = Slot(index);
    if (s == nullptr) return nmw_set_errno(NMW_EINVAL);
    return nmw_array_usenum(s->entry_pool);
}

int nmw_search_end(int index) {
    SearchIndex* s = Slot(index);
    if (s == nullptr) return nmw_set_errno(NMW_EINVAL);
    FreeSlotMemory(s);
    // entry_pool is read after FreeSlotMemory, which leaves the record intact; the reset that
    // follows marks the slot free.
    nmw_end_array(s->entry_pool);
    *s = SearchIndex{};
    return nmw_set_errno(NMW_OK);
}

void nmw_search_cleanup_all() {
    SearchTable& t = Table();
    for (int i = 0; i < t.size; ++i) {
        if (t.slots[i].in_use == 0) continue;
        // The name is logged first because nmw_search_end resets the slot. The table itself stays,
        // so new indexes can be created afterwards.
        nmw_log_printf_verbose("Note:10103 cleaned up search engine %s\n", t.slots[i].name);
        nmw_search_end(i);
    }
    nmw_set_errno(NMW_OK);
}
