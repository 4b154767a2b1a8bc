// Integers of any size.
#include "bindings/core/compat/functions.h"
#include "bindings/core/types.h"
#include "bindings/primitives/families.h"

namespace bindings::primitives {

constexpr Family bn_table = {
    // Life cycle and contexts
    bind<"BN_new", BN_new, Bignum()>(),
    bind<"BN_free", BN_free, Void(Bignum)>(),
    bind<"BN_dup", BN_dup, Bignum(ConstBignum)>(),
    bind<"BN_copy", BN_copy, Bignum(Bignum, ConstBignum)>(),
    bind<"BN_value_one", BN_value_one, ConstBignum()>(),
    bind<"BN_CTX_new", BN_CTX_new, BnCtx()>(),
    bind<"BN_CTX_free", BN_CTX_free, Void(BnCtx)>(),
    bind<"BN_CTX_start", BN_CTX_start, Void(BnCtx)>(),
    bind<"BN_CTX_get", BN_CTX_get, Bignum(BnCtx)>(),
    bind<"BN_CTX_end", BN_CTX_end, Void(BnCtx)>(),

    // Words, bits and comparison
    bind<"BN_zero", compat::BN_zero, Int(Bignum)>(),
    bind<"BN_one", +[](BIGNUM* number) { return BN_one(number); }, Int(Bignum)>(),
    bind<"BN_set_word", BN_set_word, Int(Bignum, BnWord)>(),
    bind<"BN_get_word", BN_get_word, BnWord(ConstBignum)>(),
    bind<"BN_set_bit", BN_set_bit, Int(Bignum, Int)>(),
    bind<"BN_clear_bit", BN_clear_bit, Int(Bignum, Int)>(),
    bind<"BN_is_bit_set", BN_is_bit_set, Int(ConstBignum, Int)>(),
    bind<"BN_mask_bits", BN_mask_bits, Int(Bignum, Int)>(),
    bind<"BN_num_bits", BN_num_bits, Int(ConstBignum)>(),
    bind<"BN_cmp", BN_cmp, Int(ConstBignum, ConstBignum)>(),

    // Conversions
    bind<"BN_bin2bn", BN_bin2bn, Bignum(ConstBytes, Int, Bignum)>(),
    bind<"BN_bn2bin", BN_bn2bin, Int(ConstBignum, Bytes)>(),
    bind<"BN_bn2hex", BN_bn2hex, Chars(ConstBignum)>(),
    bind<"BN_hex2bn", BN_hex2bn, Int(BignumCell, ConstChars)>(),
    bind<"BN_dec2bn", BN_dec2bn, Int(BignumCell, ConstChars)>(),
    bind<"BN_to_ASN1_INTEGER", BN_to_ASN1_INTEGER, Asn1Integer(Bignum, Asn1Integer)>(),

    // Arithmetic and shifts
    bind<"BN_add", BN_add, Int(Bignum, ConstBignum, ConstBignum)>(),
    bind<"BN_sub", BN_sub, Int(Bignum, ConstBignum, ConstBignum)>(),
    bind<"BN_mul", BN_mul, Int(Bignum, ConstBignum, ConstBignum, BnCtx)>(),
    bind<"BN_sqr", BN_sqr, Int(Bignum, ConstBignum, BnCtx)>(),
    bind<"BN_div", BN_div, Int(Bignum, Bignum, ConstBignum, ConstBignum, BnCtx)>(),
    bind<"BN_mod",
         +[](BIGNUM* rest, const BIGNUM* dividend, const BIGNUM* divisor, BN_CTX* ctx) {
             return BN_mod(rest, dividend, divisor, ctx);
         },
         Int(Bignum, ConstBignum, ConstBignum, BnCtx)>(),
    bind<"BN_nnmod", BN_nnmod, Int(Bignum, ConstBignum, ConstBignum, BnCtx)>(),
    bind<"BN_exp", BN_exp, Int(Bignum, ConstBignum, ConstBignum, BnCtx)>(),
    bind<"BN_gcd", BN_gcd, Int(Bignum, ConstBignum, ConstBignum, BnCtx)>(),
    bind<"BN_lshift", BN_lshift, Int(Bignum, ConstBignum, Int)>(),
    bind<"BN_lshift1", BN_lshift1, Int(Bignum, Bignum)>(),
    bind<"BN_rshift", BN_rshift, Int(Bignum, Bignum, Int)>(),
    bind<"BN_rshift1", BN_rshift1, Int(Bignum, Bignum)>(),

    // Modular arithmetic
    bind<"BN_mod_add", BN_mod_add, Int(Bignum, ConstBignum, ConstBignum, ConstBignum, BnCtx)>(),
    bind<"BN_mod_sub", BN_mod_sub, Int(Bignum, ConstBignum, ConstBignum, ConstBignum, BnCtx)>(),
    bind<"BN_mod_mul", BN_mod_mul, Int(Bignum, ConstBignum, ConstBignum, ConstBignum, BnCtx)>(),
    bind<"BN_mod_exp", BN_mod_exp, Int(Bignum, ConstBignum, ConstBignum, ConstBignum, BnCtx)>(),
    bind<"BN_mod_sqr", BN_mod_sqr, Int(Bignum, ConstBignum, ConstBignum, BnCtx)>(),
    bind<"BN_mod_inverse", BN_mod_inverse, Bignum(Bignum, ConstBignum, ConstBignum, BnCtx)>(),
};

}  // namespace bindings::primitives
