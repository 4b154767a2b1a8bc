// The buckets and chains of a chain_hash. Its users include chain_hash.h, which has the operations.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <span>
#include <utility>

#include "support/allocation.h"
#include "support/chain_hash_params.h"

namespace support {

// Returns an index below the bucket count; any other aborts.
template <class Entry>
using hash_fn = std::size_t (*)(const Entry&, std::size_t bucket_count);
template <class Entry>
using equal_fn = bool (*)(const Entry&, const Entry&);
template <class Entry>
using free_fn = void (*)(Entry*);

// A bucket is the first node of its chain, so a lone entry costs no allocation.
template <class Entry>
struct chain_hash_node {
    Entry* entry;  // null only in an empty bucket
    chain_hash_node* next;
};

// Takes its memory from malloc, because a failed `new` ends our programs and this table reports it instead.
template <class Entry>
struct chain_hash {
    using Node = chain_hash_node<Entry>;

    Block<Node> buckets;
    std::size_t bucket_count = 0;
    std::size_t buckets_used = 0;
    std::size_t entry_count = 0;
    const chain_hash_params* params = nullptr;
    hash_fn<Entry> hash = nullptr;
    equal_fn<Entry> equal = nullptr;
    free_fn<Entry> free = nullptr;
    Node* spare_nodes = nullptr;

    static void* operator new(std::size_t size) noexcept { return std::malloc(size); }
    static void operator delete(void* block) { std::free(block); }

    ~chain_hash() {
        clear();
        free_spare_nodes();
    }

    std::span<Node> heads() const { return {buckets.get(), bucket_count}; }

    std::size_t index_of(const Entry& entry, std::size_t count) const {
        const std::size_t index = hash(entry, count);
        if (index >= count) std::abort();
        return index;
    }

    Node& head_of(const Entry& entry) const { return buckets[index_of(entry, bucket_count)]; }

    Node* find(Node& head, const Entry& probe) const {
        for (Node* node = &head; node && node->entry; node = node->next) {
            if (node->entry == &probe || equal(probe, *node->entry)) return node;
        }
        return nullptr;
    }

    // Unless the bucket is empty, there must be a spare node.
    void link(Node& head, Entry* entry) {
        if (head.entry) {
            Node* const node = std::exchange(spare_nodes, spare_nodes->next);
            *node = {entry, head.next};
            head.next = node;
        } else {
            head.entry = entry;
            ++buckets_used;
        }
    }

    // Takes a node of the chain of `head` out and returns its entry.
    Entry* unlink(Node& head, Node& node) {
        Entry* const entry = node.entry;
        if (!head.next) {
            head.entry = nullptr;
            --buckets_used;
        } else if (&node == &head) {
            head.entry = unlink_after(head);
        } else {
            Node* before = &head;
            while (before->next != &node) before = before->next;
            unlink_after(*before);
        }
        return entry;
    }

    bool reserve_spare_nodes(std::size_t count) {
        for (const Node* node = spare_nodes; node && count > 0; node = node->next) --count;
        for (; count > 0; --count) {
            auto* const node = static_cast<Node*>(std::malloc(sizeof(Node)));
            if (!node) return false;
            keep_spare(node);
        }
        return true;
    }

    void free_spare_nodes() {
        while (spare_nodes) std::free(std::exchange(spare_nodes, spare_nodes->next));
    }

    // Obtains all the memory it needs before the first entry moves, so a failure changes nothing.
    bool rehash(std::size_t count) {
        Block<Node> fresh{static_cast<Node*>(std::calloc(count, sizeof(Node)))};
        if (!fresh) return false;
        const std::size_t used = count_occupied({fresh.get(), count});
        if (used < buckets_used && !reserve_spare_nodes(buckets_used - used)) return false;

        const std::span<Node> old_heads = heads();
        const Block<Node> old_buckets = std::exchange(buckets, std::move(fresh));
        bucket_count = count;
        buckets_used = 0;
        // The chains go first: their nodes are among those that the heads' entries may need.
        const auto place = [this](Entry* entry) { link(head_of(*entry), entry); };
        for (Node& head : old_heads) {
            while (head.next) place(unlink_after(head));
        }
        for (const Node& head : old_heads) {
            if (head.entry) place(head.entry);
        }
        return true;
    }

    void clear() {
        for (Node& head : heads()) {
            while (head.entry) {
                Entry* const entry = unlink(head, head);
                if (free) free(entry);
            }
        }
        entry_count = 0;
    }

    // Visits the entries in bucket order until `visit` returns false; returns how often it returned true.
    std::size_t for_each(auto visit) const {
        std::size_t count = 0;
        for (const Node& head : heads()) {
            for (const Node* node = &head; node && node->entry; node = node->next, ++count) {
                if (!visit(*node->entry)) return count;
            }
        }
        return count;
    }

    Entry* first_entry_from(std::size_t index) const {
        for (const Node& head : heads().subspan(index)) {
            if (head.entry) return head.entry;
        }
        return nullptr;
    }

private:
    void keep_spare(Node* node) {
        *node = {nullptr, spare_nodes};
        spare_nodes = node;
    }

    Entry* unlink_after(Node& before) {
        Node* const node = std::exchange(before.next, before.next->next);
        Entry* const entry = node->entry;
        keep_spare(node);
        return entry;
    }

    // How many of these empty buckets the entries would occupy.
    std::size_t count_occupied(std::span<Node> empty) const {
        std::size_t used = 0;
        for_each([&](Entry& entry) {
            if (!std::exchange(empty[index_of(entry, empty.size())].entry, &entry)) ++used;
            return true;
        });
        std::ranges::fill(empty, Node{});
        return used;
    }
};

}  // namespace support
