#include "backend/layout.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace backend {
namespace {

constexpr __int128 bits(std::ptrdiff_t bytes) {
    return static_cast<__int128>(bytes) * CHAR_BIT;
}

constexpr std::ptrdiff_t bytes(__int128 position) {
    return static_cast<std::ptrdiff_t>(position / CHAR_BIT);
}

constexpr __int128 round_down(__int128 position, std::ptrdiff_t alignment) {
    return position - position % bits(alignment);
}

constexpr __int128 round_up(__int128 position, std::ptrdiff_t alignment) {
    return round_down(position + bits(alignment) - 1, alignment);
}

constexpr int width_of(Shape integer) {
    return static_cast<int>(bits(integer.size));
}

}  // namespace

std::ptrdiff_t StructLayout::place_member(Shape shape, std::optional<std::ptrdiff_t> fixed_offset) {
    shape = begin_member(shape, true);
    const Bits natural = round_up(position_, shape.alignment);
    const Bits start = fixed_offset ? bits(*fixed_offset) : natural;
    if (start != natural) has_moved_member_ = true;
    unit_size_ = 0;
    move_to(start + bits(shape.size));
    return bytes(start);
}

std::optional<BitPlace> StructLayout::place_bit_field(Shape shape, int width, bool named) {
    shape = begin_member(shape, named || has(SLF_MSVC_BITFIELDS));
    auto place =
        has(SLF_MSVC_BITFIELDS) ? place_in_whole_unit(shape, width) : place_in_shared_unit(shape, width);
    if (place && has(SLF_BIG_ENDIAN)) place->shift = width_of(shape) - width - place->shift;
    return place;
}

void StructLayout::close_unit(Shape shape) {
    const Shape here = begin_member(shape, false);
    if (!has(SLF_MSVC_BITFIELDS)) {
        // GCC goes to the type's own boundary even in a packed struct.
        move_to(round_up(position_, shape.alignment));
    } else if (unit_size_ != 0) {
        // MSVC heeds it only where it ends a unit of bit-fields, so never in a union. The struct then takes
        // the type's alignment, even when packed.
        alignment_ = std::max(alignment_, shape.alignment);
        move_to(round_up(position_, here.alignment));
    }
    unit_size_ = 0;
}

bool StructLayout::overflowed() const {
    return round_up(end_, alignment_) > bits(PTRDIFF_MAX);
}

std::ptrdiff_t StructLayout::used_size() const {
    return bytes(round_up(end_, 1));
}

std::ptrdiff_t StructLayout::padded_size() const {
    return std::max<std::ptrdiff_t>(bytes(round_up(end_, alignment_)), 1);
}

// The shape that the member takes here.
Shape StructLayout::begin_member(Shape shape, bool raises_alignment) {
    if (is_union_) {
        position_ = 0;
        unit_size_ = 0;
    }
    if (packed()) shape.alignment = 1;
    if (raises_alignment || has(SLF_GCC_ARM_BITFIELDS)) alignment_ = std::max(alignment_, shape.alignment);
    return shape;
}

void StructLayout::move_to(Bits position) {
    position_ = position;
    end_ = std::max(end_, position);
}

// MSVC reserves a whole integer, which only bit-fields of the same size may share.
BitPlace StructLayout::place_in_whole_unit(Shape shape, int width) {
    if (unit_size_ != shape.size || unit_free_ < width) {
        move_to(round_up(position_, shape.alignment) + bits(shape.size));
        unit_size_ = shape.size;
        unit_free_ = width_of(shape);
    }
    const int shift = width_of(shape) - unit_free_;
    unit_free_ -= width;
    return {bytes(position_ - bits(shape.size)), shift};
}

// GCC takes the next free bits if one aligned integer covers them, whatever else lies in that integer.
std::optional<BitPlace> StructLayout::place_in_shared_unit(Shape shape, int width) {
    Bits start = position_;
    Bits unit = round_down(start, shape.alignment);
    if (start + width > unit + bits(shape.size)) {
        if (packed()) return std::nullopt;
        unit += bits(shape.alignment);
        start = unit;
    }
    move_to(start + width);
    return BitPlace{bytes(unit), static_cast<int>(start - unit)};
}

}  // namespace backend
