// The hash table, its hashes and the sets of file identities.
#include "support/chain_hash.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "support/file_identity.h"
#include "support/string_hash.h"
#include "tests/support/scratch_folder.h"

namespace support {
namespace {

using Table = chain_hash<unsigned>;

// Owns its entries, each of which lies in the bucket of its value.
ChainHashPtr<unsigned> make_table(std::size_t size, const chain_hash_params* params = nullptr) {
    return chain_hash_create<unsigned>(
        size, params, [](const unsigned& value, std::size_t count) { return value % count; },
        [](const unsigned& a, const unsigned& b) { return a == b; }, [](unsigned* value) { delete value; });
}

bool insert(Table& table, unsigned value) {
    auto* const entry = new unsigned{value};
    const unsigned* const stored = chain_hash_insert(table, entry);
    EXPECT_EQ(*stored, value);
    if (stored == entry) return true;
    delete entry;
    return false;
}

bool remove(Table& table, unsigned value) {
    return std::unique_ptr<unsigned>{chain_hash_remove(table, value)} != nullptr;
}

std::multiset<unsigned> contents(const Table& table) {
    std::multiset<unsigned> values;
    for (auto* entry = chain_hash_first(table); entry; entry = chain_hash_next(table, *entry)) {
        values.insert(*entry);
    }
    return values;
}

TEST(ChainHash, AgreesWithAStandardSet) {
    const chain_hash_params shrinking{.shrink_at = 0.3F, .shrink_by = 0.5F};
    const auto table = make_table(0, &shrinking);
    std::multiset<unsigned> expected;
    std::mt19937 random{1};
    std::size_t buckets_before = 0;
    for (int round = 0; round < 8; ++round) {
        const bool filling = round % 2 == 0;
        for (int step = 0; step < 10'000; ++step) {
            const auto value = static_cast<unsigned>(random() % 2000 * 2654435761U);
            const bool known = expected.erase(value) != 0;
            ASSERT_EQ(chain_hash_lookup(*table, value) != nullptr, known);
            if ((random() % 20 != 0) == filling) {
                ASSERT_EQ(insert(*table, value), !known);
                expected.insert(value);
            } else {
                ASSERT_EQ(remove(*table, value), known);
            }
        }
        EXPECT_EQ(chain_hash_bucket_count(*table) > buckets_before, filling);
        ASSERT_TRUE(chain_hash_resize(*table, filling ? 500 : 1000));
        buckets_before = chain_hash_bucket_count(*table);
        ASSERT_TRUE(chain_hash_is_consistent(*table));
        ASSERT_EQ(contents(*table), expected);
    }
    chain_hash_clear(*table);
    EXPECT_TRUE(chain_hash_is_consistent(*table) && contents(*table).empty());
}

TEST(ChainHash, SizesArePrimesWithRoomToSpare) {
    for (const auto& [size, buckets] :
         {std::pair{0U, 11U}, {10, 13}, {16, 19}, {61, 79}, {96, 127}, {103, 131}}) {
        EXPECT_EQ(chain_hash_bucket_count(*make_table(size)), buckets);
    }
    const chain_hash_params too_dense{.grow_at = 0.95F};
    EXPECT_FALSE(make_table(10, &too_dense));
    EXPECT_FALSE(make_table(SIZE_MAX));
    EXPECT_FALSE(make_table(SIZE_MAX / 4));
}

TEST(ChainHash, GrowsByTheDefaultsOnceItsParametersTurnInvalid) {
    chain_hash_params params;
    const auto table = make_table(61, &params);
    params.grow_by = 1;
    for (unsigned value = 0; value < 64; ++value) insert(*table, value);
    insert(*table, 0);
    EXPECT_EQ(chain_hash_bucket_count(*table), 79);
    insert(*table, 64);
    EXPECT_EQ(chain_hash_bucket_count(*table), 113);
}

TEST(ChainHash, WalksAndCountsInBucketOrder) {
    const auto table = make_table(0);
    for (const unsigned value : {5, 1, 12, 23}) insert(*table, value);
    EXPECT_EQ(chain_hash_for_each(*table, [](unsigned value) { return value != 12; }), 2);
    unsigned* entries[2];
    ASSERT_EQ(chain_hash_copy_entries(*table, entries), 2);
    EXPECT_EQ(*entries[1], 23);

    testing::internal::CaptureStdout();
    chain_hash_print_stats(*table, stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "# entries:         4\n# buckets:         11\n# buckets used:    2 (18.18%)\n"
              "max bucket length: 3\n");
}

TEST(ChainHash, WithoutCallbacksComparesAddresses) {
    int twins[2] = {};
    int* matched = nullptr;
    const auto table = chain_hash_create<int>(0);
    for (int& twin : twins) EXPECT_EQ(chain_hash_try_insert(*table, &twin), chain_hash_insertion::inserted);
    EXPECT_EQ(chain_hash_try_insert(*table, &twins[1], &matched), chain_hash_insertion::already_stored);
    EXPECT_EQ(matched, &twins[1]);
}

TEST(StringHash, TreatsHighBytesAsDefined) {
    EXPECT_EQ(string_hash_mul31("a\xE9", 1000), (97 * 31 + 233) % 1000);
    EXPECT_EQ(string_hash_rotl9("a\xE9", 1000), (97 * 512 - 23) % 1000);
}

using FileIdentity = InScratchFolder;

TEST_F(FileIdentity, IsAnEntryHoweverSpelt) {
    create("a");
    std::filesystem::create_hard_link("a", "b");
    const auto seen =
        chain_hash_create(61, nullptr, file_identity_hash_ino, file_identity_equal, file_identity_free);
    for (const char* name : {"a", "./a"}) remember_file_identity(seen.get(), name, status_of(name));
    EXPECT_EQ(chain_hash_entry_count(*seen), 1);
    EXPECT_TRUE(file_identity_seen(seen.get(), ".//a", status_of("a")));
    EXPECT_FALSE(file_identity_seen(seen.get(), "b", status_of("b")));
}

}  // namespace
}  // namespace support
