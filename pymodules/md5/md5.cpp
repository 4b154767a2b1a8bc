#include "pymodules/md5/md5.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace md5 {
namespace {

static_assert(std::endian::native == std::endian::little,
              "words and lengths are copied as they lie in memory");

using Word = std::uint32_t;
using Block = std::span<const std::byte, block_size>;

constexpr std::size_t steps_per_round = 16;

// The integer part of 2^32 * |sin(n)|, for the steps n from 1.
constexpr std::array<Word, 64> sines = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

struct Round {
    Word (*mix)(Word b, Word c, Word d);
    std::size_t first_word;
    std::size_t word_stride;
    std::array<int, 4> rotations;
};

// Each step waits for b, the result of the step before, so the functions are arranged to need it last.
constexpr Round rounds[] = {
    {[](Word b, Word c, Word d) { return ((c ^ d) & b) ^ d; }, 0, 1, {7, 12, 17, 22}},
    {[](Word b, Word c, Word d) { return (c & ~d) + (b & d); }, 1, 5, {5, 9, 14, 20}},
    {[](Word b, Word c, Word d) { return (c ^ d) ^ b; }, 5, 3, {4, 11, 16, 23}},
    {[](Word b, Word c, Word d) { return (~d | b) ^ c; }, 0, 7, {6, 10, 15, 21}},
};

Word word_at(Block block, std::size_t index) {
    Word word = 0;
    std::memcpy(&word, &block[index * sizeof word], sizeof word);
    return word;
}

template <std::size_t Number>
Chain run_round(Chain chain, Block block) {
    constexpr Round round = rounds[Number];
#pragma GCC unroll steps_per_round
    for (std::size_t step = 0; step < steps_per_round; ++step) {
        const auto [a, b, c, d] = chain;
        const Word word = word_at(block, (round.first_word + step * round.word_stride) % steps_per_round);
        const Word sum = a + word + sines[Number * steps_per_round + step] + round.mix(b, c, d);
        chain = {d, b + std::rotl(sum, round.rotations[step % round.rotations.size()]), b, c};
    }
    return chain;
}

[[gnu::flatten]] void md5_block(md5_context& context, Block block) {
    Chain mixed = run_round<0>(context.chain, block);
    mixed = run_round<1>(mixed, block);
    mixed = run_round<2>(mixed, block);
    mixed = run_round<3>(mixed, block);
    for (std::size_t i = 0; i < mixed.size(); ++i) context.chain[i] += mixed[i];
    context.bit_length += 8 * block_size;
}

// Returns the bytes for which the buffer had no room.
std::span<const std::byte> fill_buffer(md5_context& context, std::span<const std::byte> bytes) {
    const std::size_t count = std::min(block_size - context.fill, bytes.size());
    std::ranges::copy(bytes.first(count), context.buffer.begin() + context.fill);
    context.fill += static_cast<std::uint32_t>(count);
    if (context.fill == block_size) {
        md5_block(context, context.buffer);
        context.fill = 0;
    }
    return bytes.subspan(count);
}

}  // namespace

void md5_absorb(md5_context& context, std::span<const std::byte> bytes) {
    if (context.fill != 0) bytes = fill_buffer(context, bytes);
    for (; bytes.size() >= block_size; bytes = bytes.subspan(block_size)) {
        md5_block(context, bytes.first<block_size>());
    }
    fill_buffer(context, bytes);
}

Digest md5_finish(md5_context context) {
    static constexpr std::array<std::byte, block_size> padding{std::byte{0x80}};
    const std::uint64_t bit_length = context.bit_length + 8 * std::uint64_t{context.fill};

    // At least one byte, and as many as make the length end a block.
    const std::size_t padding_size = block_size - (context.fill + sizeof bit_length) % block_size;
    md5_absorb(context, std::span{padding}.first(padding_size));
    md5_absorb(context, std::as_bytes(std::span{&bit_length, 1}));
    return std::bit_cast<Digest>(context.chain);
}

}  // namespace md5
