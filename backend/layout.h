// Places the members of a struct or union as a C compiler does. Knows nothing of Python.
#pragma once

#include <cstddef>
#include <optional>

namespace backend {

enum LayoutFlag : int {
    SLF_MSVC_BITFIELDS = 0x1,
    SLF_GCC_ARM_BITFIELDS = 0x2,
    SLF_BIG_ENDIAN = 0x4,
    SLF_PACKED = 0x8,

    // These two name what holds when the others are absent.
    SLF_GCC_X86_BITFIELDS = 0x10,
    SLF_LITTLE_ENDIAN = 0x40,
};

// Of a member's type, in bytes.
struct Shape {
    std::ptrdiff_t size;
    std::ptrdiff_t alignment;
};

struct BitPlace {
    std::ptrdiff_t unit_offset;  // of the integer that holds the field
    int shift;
};

// Takes the members in declaration order. Results mean nothing once overflowed() holds.
class StructLayout {
public:
    StructLayout(bool is_union, int flags) : is_union_{is_union}, flags_{flags} {}

    // The member's offset: `fixed_offset` if there is one.
    std::ptrdiff_t place_member(Shape shape, std::optional<std::ptrdiff_t> fixed_offset);

    // Nothing for a packed field that no single integer of its type covers.
    std::optional<BitPlace> place_bit_field(Shape shape, int width, bool named);

    // For a bit-field of width zero.
    void close_unit(Shape shape);

    bool packed() const { return has(SLF_PACKED); }
    bool has_moved_member() const { return has_moved_member_; }
    bool overflowed() const;

    std::ptrdiff_t used_size() const;
    std::ptrdiff_t padded_size() const;
    std::ptrdiff_t alignment() const { return alignment_; }

private:
    // So wide that sums of sizes in bits cannot overflow.
    using Bits = __int128;

    bool has(LayoutFlag flag) const { return (flags_ & flag) != 0; }
    Shape begin_member(Shape shape, bool raises_alignment);
    void move_to(Bits position);
    BitPlace place_in_whole_unit(Shape shape, int width);
    std::optional<BitPlace> place_in_shared_unit(Shape shape, int width);

    bool is_union_;
    int flags_;
    Bits position_ = 0;
    Bits end_ = 0;
    std::ptrdiff_t alignment_ = 1;
    bool has_moved_member_ = false;

    // The unit that MSVC's rules are filling: its size in bytes, or 0, and the bits left in it.
    std::ptrdiff_t unit_size_ = 0;
    int unit_free_ = 0;
};

}  // namespace backend
