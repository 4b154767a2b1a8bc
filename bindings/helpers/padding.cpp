// Checks PKCS#7 padding in constant time.
#include "bindings/helpers/constant_time.h"
#include "bindings/helpers/masks.h"

namespace bindings {

// Reads the claimed padding length from the last byte and checks it against every byte of the
// block, collecting faults in one accumulator instead of leaving early. Only the block length
// decides how many bytes are read. An empty block gives 0 before its last byte, which does not
// exist, could be read.
std::uint8_t Vorlash_check_pkcs7_padding(const std::uint8_t* block, std::uint8_t block_length) {
    if (block_length == 0) return 0;
    const std::uint8_t* last = block + block_length - 1;
    const std::uint8_t pad = *last;

    // The padding length has to lie between 1 and the block length. For a block of 16, a last byte
    // of 0 sets the first mask and 17 sets the second; either one settles the result, but the loop
    // still runs in full.
    std::uint32_t mismatch = mask_if_less(pad, 1) | mask_if_less(block_length, pad);
    // Walks back from the last byte over the whole block, whatever pad is. With pad 3 and a block
    // of 16, the mask is all ones for back 0, 1 and 2, where the bytes must equal 3, and zero for
    // the other 13, whose differences are dropped.
    for (std::uint8_t back = 0; back < block_length; ++back) {
        mismatch = concealed(mismatch | (mask_if_less(back, pad) & (pad ^ *(last - back))));
    }
    // Only the low byte is examined, which is enough: the range masks set all of its bits, and the
    // difference of two bytes fits into it.
    return is_zero(mismatch);
}

}  // namespace bindings
