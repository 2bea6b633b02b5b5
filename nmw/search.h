#pragma once
// Search indexes: small chained hash indexes whose entries live in a pool
// array, so that inserting and deleting never touch the heap. Four kinds:
// int-search (i32 key, i32 value), int2-search (two i32 keys, pointer value),
// str-search (text key of up to 31 characters, i32 value) and vstring search
// (text key of a length fixed per index, i32 value). Every index is a slot of
// one process-wide table, allocated at middleware start-up.
#include <cstdint>

inline constexpr int kSearchNameMax = 64;
inline constexpr int kStrSearchKeyMax = 31;

struct IntSearchEntry {
    int32_t key;
    int32_t value;
    IntSearchEntry* next;
};

struct Int2SearchEntry {
    int32_t key1;
    int32_t key2;
    void* value;
    Int2SearchEntry* next;
};

struct StrSearchEntry {
    char key[kStrSearchKeyMax + 1];
    int32_t value;
    StrSearchEntry* next;
};

struct VstringSearchEntry {
    char* key;  // slice of the index's key buffer, fixed at creation
    int32_t value;
    VstringSearchEntry* next;
};

struct SearchIndex {
    uint32_t in_use;
    char name[kSearchNameMax + 1];  // the entry pool's name
    int32_t bucket_count;
    IntSearchEntry** int_buckets;
    Int2SearchEntry** int2_buckets;
    StrSearchEntry** str_buckets;
    VstringSearchEntry** vstring_buckets;
    int32_t entry_pool;
    char* key_buffer;
    int32_t key_buffer_size;
    int32_t key_length;  // bytes per key, closing NUL included
};

// Creation: the new index (last error 0) or a negative code.
int nmw_int_search_init(int bucket_count, int entry_count, const char* name);
int nmw_int2_search_init(int bucket_count, int entry_count, const char* name);
int nmw_str_search_init(int bucket_count, int entry_count, const char* name);
int nmw_vstring_search_init(int bucket_count, int entry_count, int key_length, const char* name);

// Set: 0, replacing the value of a present key; -2 when the pool is full;
// -6 for a bad index.
int nmw_int_search_set(int index, int32_t key, int32_t value);
int nmw_int2_search_set(int index, int32_t key1, int32_t key2, void* value);
int nmw_str_search_set(int index, const char* key, int32_t value);
int nmw_vstring_search_set(int index, const char* key, int32_t value);

// Get: the value with last error 0; 0 (null) with -54 when absent; 0 with -6
// for a bad index.
int32_t nmw_int_search_get(int index, int32_t key);
void* nmw_int2_search_get(int index, int32_t key1, int32_t key2);
int32_t nmw_str_search_get(int index, const char* key);
int32_t nmw_vstring_search_get(int index, const char* key);

// Delete: 0; -8 when absent; -6 for a bad index.
int nmw_int_search_delete(int index, int32_t key);
int nmw_int2_search_delete(int index, int32_t key1, int32_t key2);
int nmw_str_search_delete(int index, const char* key);
int nmw_vstring_search_delete(int index, const char* key);

// Calls function on every entry, newest first; the first negative result
// stops the walk and is returned. The function may delete the entry it is
// given. 0 after the last entry; -6 for a bad index or no function.
int nmw_search_foreach(int index, int (*function)(void* entry));
// Entries in the index; -6 for a bad index.
int nmw_search_count(int index);
// Frees the index and its entries; 0, or -6 for a bad index.
int nmw_search_end(int index);
void nmw_search_cleanup_all();

// The table itself, sized by the start-up limit: 0, or -7 when it cannot be
// allocated. Ending it frees the memory of indexes still in use but does not
// end their entry pools; their owners end them first.
int nmw_search_table_init();
void nmw_search_table_end();
