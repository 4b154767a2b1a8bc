// A hash table of pointers to entries, with separate chaining. Equal entries are stored once. The entries
// stay the caller's unless the table has a free_fn. Running out of memory leaves the table as it was.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <type_traits>

#include "support/chain_hash_table.h"

namespace support {

template <class Entry>
using ChainHashPtr = std::unique_ptr<chain_hash<Entry>>;

// Returns to the default parameters, for good, if the caller's are no longer valid.
template <class Entry>
bool chain_hash_check_params(chain_hash<Entry>& table) {
    if (table.params->valid()) return true;
    table.params = &default_chain_hash_params;
    return false;
}

template <class Entry>
bool chain_hash_resize(chain_hash<Entry>& table, std::size_t size) {
    const auto count = table.params->bucket_count_for(size);
    return count && (*count == table.bucket_count || table.rehash(*count));
}

// Null for invalid parameters, too large a size or lack of memory. The parameters are not copied. Without
// callbacks, entries are told apart by their addresses.
template <class Entry>
ChainHashPtr<Entry> chain_hash_create(std::size_t size, const chain_hash_params* params = nullptr,
                                      hash_fn<Entry> hash = nullptr, equal_fn<Entry> equal = nullptr,
                                      free_fn<Entry> free = nullptr) {
    const hash_fn<Entry> hash_address = [](const Entry& entry, std::size_t count) -> std::size_t {
        return std::rotr(reinterpret_cast<std::uintptr_t>(&entry), 3) % count;
    };
    const equal_fn<Entry> same_address = [](const Entry& a, const Entry& b) { return &a == &b; };

    ChainHashPtr<Entry> table{new chain_hash<Entry>};
    if (!table) return nullptr;
    table->params = params ? params : &default_chain_hash_params;
    table->hash = hash ? hash : hash_address;
    table->equal = equal ? equal : same_address;
    table->free = free;
    if (!chain_hash_check_params(*table) || !chain_hash_resize(*table, size)) return nullptr;
    return table;
}

template <class Entry>
void chain_hash_destroy(ChainHashPtr<Entry>& table) {
    table.reset();
}

template <class Entry>
void chain_hash_clear(chain_hash<Entry>& table) {
    table.clear();
}

template <class Entry>
Entry* chain_hash_lookup(const chain_hash<Entry>& table, const Entry& probe) {
    const auto* node = table.find(table.head_of(probe), probe);
    return node ? node->entry : nullptr;
}

enum class chain_hash_insertion { no_memory = -1, already_stored = 0, inserted = 1 };

// `matched` receives an equal entry that is already stored. A null entry aborts.
template <class Entry>
chain_hash_insertion chain_hash_insert_if_new(chain_hash<Entry>& table, Entry* entry,
                                              std::type_identity_t<Entry>** matched = nullptr) {
    if (!entry) std::abort();
    auto* head = &table.head_of(*entry);
    if (const auto* node = table.find(*head, *entry)) {
        if (matched) *matched = node->entry;
        return chain_hash_insertion::already_stored;
    }

    const auto too_full = [&] { return table.params->too_full(table.buckets_used, table.bucket_count); };
    if (too_full() && (chain_hash_check_params(table) || too_full())) {
        const auto size = table.params->scaled_size(table.bucket_count, table.params->grow_by);
        if (!size || !chain_hash_resize(table, *size)) return chain_hash_insertion::no_memory;
        head = &table.head_of(*entry);
        if (table.find(*head, *entry)) std::abort();  // The hash disagrees with the equality.
    }

    if (head->entry && !table.reserve_spare_nodes(1)) return chain_hash_insertion::no_memory;
    table.link(*head, entry);
    ++table.entry_count;
    return chain_hash_insertion::inserted;
}

template <class Entry>
chain_hash_insertion chain_hash_try_insert(chain_hash<Entry>& table, Entry* entry,
                                           std::type_identity_t<Entry>** matched = nullptr) {
    return chain_hash_insert_if_new(table, entry, matched);
}

// Returns the entry that is stored afterwards, or null for lack of memory.
template <class Entry>
Entry* chain_hash_insert(chain_hash<Entry>& table, Entry* entry) {
    Entry* stored = entry;
    const chain_hash_insertion outcome = chain_hash_insert_if_new(table, entry, &stored);
    return outcome == chain_hash_insertion::no_memory ? nullptr : stored;
}

// Hands the stored entry back to the caller; null if there is none.
template <class Entry>
Entry* chain_hash_remove(chain_hash<Entry>& table, const Entry& probe) {
    auto& head = table.head_of(probe);
    auto* const node = table.find(head, probe);
    if (!node) return nullptr;
    Entry* const removed = table.unlink(head, *node);
    --table.entry_count;

    const auto too_empty = [&] { return table.params->too_empty(table.buckets_used, table.bucket_count); };
    if (!head.entry && too_empty() && (chain_hash_check_params(table) || too_empty())) {
        const auto size = table.params->scaled_size(table.bucket_count, table.params->shrink_by);
        if (!size || !chain_hash_resize(table, *size)) table.free_spare_nodes();
    }
    return removed;
}

// Walking, in bucket order. The table must not change meanwhile.

template <class Entry>
Entry* chain_hash_first(const chain_hash<Entry>& table) {
    return table.first_entry_from(0);
}

template <class Entry>
Entry* chain_hash_next(const chain_hash<Entry>& table, const Entry& entry) {
    const std::size_t index = table.index_of(entry, table.bucket_count);
    const auto* node = table.find(table.buckets[index], entry);
    return node && node->next ? node->next->entry : table.first_entry_from(index + 1);
}

// Stops when `visit` returns false; returns how often it returned true.
template <class Entry>
std::size_t chain_hash_for_each(const chain_hash<Entry>& table, auto visit) {
    return table.for_each(visit);
}

template <class Entry>
std::size_t chain_hash_copy_entries(const chain_hash<Entry>& table,
                                    std::span<std::type_identity_t<Entry>*> out) {
    auto next = out.begin();
    return table.for_each([&](Entry& entry) {
        if (next == out.end()) return false;
        *next++ = &entry;
        return true;
    });
}

// Statistics.

template <class Entry>
std::size_t chain_hash_bucket_count(const chain_hash<Entry>& table) {
    return table.bucket_count;
}

template <class Entry>
std::size_t chain_hash_buckets_used(const chain_hash<Entry>& table) {
    return table.buckets_used;
}

template <class Entry>
std::size_t chain_hash_entry_count(const chain_hash<Entry>& table) {
    return table.entry_count;
}

template <class Entry>
std::size_t chain_hash_longest_chain(const chain_hash<Entry>& table) {
    std::size_t longest = 0;
    for (const auto& head : table.heads()) {
        std::size_t length = 0;
        for (const auto* node = &head; node && node->entry; node = node->next) ++length;
        longest = std::max(longest, length);
    }
    return longest;
}

// Whether the counts agree with what the buckets hold.
template <class Entry>
bool chain_hash_is_consistent(const chain_hash<Entry>& table) {
    const auto used = std::ranges::count_if(table.heads(), [](auto& head) { return head.entry != nullptr; });
    return std::cmp_equal(used, table.buckets_used) &&
           table.for_each([](const Entry&) { return true; }) == table.entry_count;
}

template <class Entry>
void chain_hash_print_stats(const chain_hash<Entry>& table, std::FILE* stream) {
    std::fprintf(stream, "# entries:         %lu\n", table.entry_count);
    std::fprintf(stream, "# buckets:         %lu\n", table.bucket_count);
    std::fprintf(stream, "# buckets used:    %lu (%.2f%%)\n", table.buckets_used,
                 100.0 * static_cast<double>(table.buckets_used) / static_cast<double>(table.bucket_count));
    std::fprintf(stream, "max bucket length: %lu\n", chain_hash_longest_chain(table));
}

}  // namespace support
