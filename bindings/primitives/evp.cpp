// Digests, ciphers, keys and public-key operations of the EVP layer.
#include "bindings/core/compat/functions.h"
#include "bindings/core/types.h"
#include "bindings/primitives/families.h"

namespace bindings::primitives {

constexpr Family evp_table = {
    // Digests
    bind<"EVP_md5", EVP_md5, ConstMd()>(),
    bind<"EVP_get_digestbyname", EVP_get_digestbyname, ConstMd(ConstChars)>(),
    bind<"EVP_MD_size", EVP_MD_size, Int(ConstMd)>(),
    bind<"EVP_MD_CTX_create", +[] { return EVP_MD_CTX_create(); }, MdCtx()>(),
    bind<"EVP_MD_CTX_destroy", +[](EVP_MD_CTX* ctx) { return EVP_MD_CTX_destroy(ctx); }, Void(MdCtx)>(),
    bind<"EVP_MD_CTX_cleanup", compat::EVP_MD_CTX_cleanup, Int(MdCtx)>(),
    bind<"EVP_MD_CTX_copy_ex", EVP_MD_CTX_copy_ex, Int(MdCtx, ConstMdCtx)>(),
    bind<"EVP_MD_CTX_md", EVP_MD_CTX_md, ConstMd(ConstMdCtx)>(),
    bind<"EVP_DigestInit_ex", EVP_DigestInit_ex, Int(MdCtx, ConstMd, Engine)>(),
    bind<"EVP_DigestUpdate", EVP_DigestUpdate, Int(MdCtx, ConstVoid, Size)>(),
    bind<"EVP_DigestFinal_ex", EVP_DigestFinal_ex, Int(MdCtx, Bytes, UIntCell)>(),

    // Ciphers
    bind<"EVP_get_cipherbyname", EVP_get_cipherbyname, ConstCipher(ConstChars)>(),
    bind<"EVP_CIPHER_block_size", EVP_CIPHER_block_size, Int(ConstCipher)>(),
    bind<"EVP_CIPHER_CTX_new", EVP_CIPHER_CTX_new, CipherCtx()>(),
    bind<"EVP_CIPHER_CTX_init", +[](EVP_CIPHER_CTX* ctx) { return EVP_CIPHER_CTX_init(ctx); },
         Void(CipherCtx)>(),
    bind<"EVP_CIPHER_CTX_cleanup", +[](EVP_CIPHER_CTX* ctx) { return EVP_CIPHER_CTX_cleanup(ctx); },
         Int(CipherCtx)>(),
    bind<"EVP_CIPHER_CTX_free", EVP_CIPHER_CTX_free, Void(CipherCtx)>(),
    bind<"EVP_CIPHER_CTX_set_padding", EVP_CIPHER_CTX_set_padding, Int(CipherCtx, Int)>(),
    bind<"EVP_CIPHER_CTX_set_key_length", EVP_CIPHER_CTX_set_key_length, Int(CipherCtx, Int)>(),
    bind<"EVP_CIPHER_CTX_ctrl", EVP_CIPHER_CTX_ctrl, Int(CipherCtx, Int, Int, VoidPtr)>(),
    bind<"EVP_CIPHER_CTX_cipher", EVP_CIPHER_CTX_cipher, ConstCipher(ConstCipherCtx)>(),
    bind<"EVP_CIPHER_CTX_block_size", EVP_CIPHER_CTX_block_size, Int(ConstCipherCtx)>(),
    bind<"EVP_EncryptInit_ex", EVP_EncryptInit_ex,
         Int(CipherCtx, ConstCipher, Engine, ConstBytes, ConstBytes)>(),
    bind<"EVP_EncryptUpdate", EVP_EncryptUpdate, Int(CipherCtx, Bytes, IntCell, ConstBytes, Int)>(),
    bind<"EVP_EncryptFinal_ex", EVP_EncryptFinal_ex, Int(CipherCtx, Bytes, IntCell)>(),
    bind<"EVP_DecryptInit_ex", EVP_DecryptInit_ex,
         Int(CipherCtx, ConstCipher, Engine, ConstBytes, ConstBytes)>(),
    bind<"EVP_DecryptUpdate", EVP_DecryptUpdate, Int(CipherCtx, Bytes, IntCell, ConstBytes, Int)>(),
    bind<"EVP_DecryptFinal_ex", EVP_DecryptFinal_ex, Int(CipherCtx, Bytes, IntCell)>(),
    bind<"EVP_CipherInit_ex", EVP_CipherInit_ex,
         Int(CipherCtx, ConstCipher, Engine, ConstBytes, ConstBytes, Int)>(),
    bind<"EVP_CipherUpdate", EVP_CipherUpdate, Int(CipherCtx, Bytes, IntCell, ConstBytes, Int)>(),
    bind<"EVP_CipherFinal_ex", EVP_CipherFinal_ex, Int(CipherCtx, Bytes, IntCell)>(),

    // Signing and verifying through a digest context
    bind<"EVP_SignInit", +[](EVP_MD_CTX* ctx, const EVP_MD* md) { return EVP_SignInit(ctx, md); },
         Int(MdCtx, ConstMd)>(),
    bind<"EVP_SignUpdate",
         +[](EVP_MD_CTX* ctx, const void* data, std::size_t size) { return EVP_SignUpdate(ctx, data, size); },
         Int(MdCtx, ConstVoid, Size)>(),
    bind<"EVP_SignFinal", EVP_SignFinal, Int(MdCtx, Bytes, UIntCell, Pkey)>(),
    bind<"EVP_VerifyInit", +[](EVP_MD_CTX* ctx, const EVP_MD* md) { return EVP_VerifyInit(ctx, md); },
         Int(MdCtx, ConstMd)>(),
    bind<"EVP_VerifyUpdate",
         +[](EVP_MD_CTX* ctx, const void* data, std::size_t size) {
             return EVP_VerifyUpdate(ctx, data, size);
         },
         Int(MdCtx, ConstVoid, Size)>(),
    bind<"EVP_VerifyFinal", EVP_VerifyFinal, Int(MdCtx, ConstBytes, UInt, Pkey)>(),

    // Keys
    bind<"EVP_PKEY_new", EVP_PKEY_new, Pkey()>(),
    bind<"EVP_PKEY_free", EVP_PKEY_free, Void(Pkey)>(),
    bind<"EVP_PKEY_type", EVP_PKEY_type, Int(Int)>(),
    bind<"EVP_PKEY_size", EVP_PKEY_size, Int(Pkey)>(),
    bind<"EVP_PKEY_bits", EVP_PKEY_bits, Int(Pkey)>(),
    bind<"EVP_PKEY_set1_RSA", EVP_PKEY_set1_RSA, Int(Pkey, Rsa)>(),
    bind<"EVP_PKEY_set1_DSA", EVP_PKEY_set1_DSA, Int(Pkey, Dsa)>(),
    bind<"EVP_PKEY_set1_DH", EVP_PKEY_set1_DH, Int(Pkey, Dh)>(),
    bind<"EVP_PKEY_get1_RSA", EVP_PKEY_get1_RSA, Rsa(Pkey)>(),
    bind<"EVP_PKEY_get1_DSA", EVP_PKEY_get1_DSA, Dsa(Pkey)>(),
    bind<"EVP_PKEY_get1_DH", EVP_PKEY_get1_DH, Dh(Pkey)>(),
    bind<"EVP_PKEY_assign_RSA", +[](EVP_PKEY* key, RSA* rsa) { return EVP_PKEY_assign_RSA(key, rsa); },
         Int(Pkey, Rsa)>(),
    bind<"EVP_PKEY_assign_DSA", +[](EVP_PKEY* key, DSA* dsa) { return EVP_PKEY_assign_DSA(key, dsa); },
         Int(Pkey, Dsa)>(),

    // Key attributes
    bind<"EVP_PKEY_get_attr_count", EVP_PKEY_get_attr_count, Int(ConstPkey)>(),
    bind<"EVP_PKEY_get_attr_by_NID", EVP_PKEY_get_attr_by_NID, Int(ConstPkey, Int, Int)>(),
    bind<"EVP_PKEY_get_attr_by_OBJ", EVP_PKEY_get_attr_by_OBJ, Int(ConstPkey, Asn1Object, Int)>(),
    bind<"EVP_PKEY_get_attr", EVP_PKEY_get_attr, Attribute(ConstPkey, Int)>(),
    bind<"EVP_PKEY_delete_attr", EVP_PKEY_delete_attr, Attribute(Pkey, Int)>(),
    bind<"EVP_PKEY_add1_attr", EVP_PKEY_add1_attr, Int(Pkey, Attribute)>(),
    bind<"EVP_PKEY_add1_attr_by_OBJ", EVP_PKEY_add1_attr_by_OBJ,
         Int(Pkey, ConstAsn1Object, Int, ConstBytes, Int)>(),
    bind<"EVP_PKEY_add1_attr_by_NID", EVP_PKEY_add1_attr_by_NID, Int(Pkey, Int, Int, ConstBytes, Int)>(),
    bind<"EVP_PKEY_add1_attr_by_txt", EVP_PKEY_add1_attr_by_txt,
         Int(Pkey, ConstChars, Int, ConstBytes, Int)>(),

    // Public-key operation contexts
    bind<"EVP_PKEY_CTX_new", EVP_PKEY_CTX_new, PkeyCtx(Pkey, Engine)>(),
    bind<"EVP_PKEY_CTX_new_id", EVP_PKEY_CTX_new_id, PkeyCtx(Int, Engine)>(),
    bind<"EVP_PKEY_CTX_dup", EVP_PKEY_CTX_dup, PkeyCtx(PkeyCtx)>(),
    bind<"EVP_PKEY_CTX_free", EVP_PKEY_CTX_free, Void(PkeyCtx)>(),
    bind<"EVP_PKEY_sign_init", EVP_PKEY_sign_init, Int(PkeyCtx)>(),
    bind<"EVP_PKEY_sign", EVP_PKEY_sign, Int(PkeyCtx, Bytes, SizeCell, ConstBytes, Size)>(),
    bind<"EVP_PKEY_verify_init", EVP_PKEY_verify_init, Int(PkeyCtx)>(),
    bind<"EVP_PKEY_verify", EVP_PKEY_verify, Int(PkeyCtx, ConstBytes, Size, ConstBytes, Size)>(),
    bind<"EVP_PKEY_encrypt_init", EVP_PKEY_encrypt_init, Int(PkeyCtx)>(),
    bind<"EVP_PKEY_decrypt_init", EVP_PKEY_decrypt_init, Int(PkeyCtx)>(),

    // Settings of a public-key operation
    bind<"EVP_PKEY_CTX_set_signature_md", EVP_PKEY_CTX_set_signature_md, Int(PkeyCtx, ConstMd)>(),
    bind<"EVP_PKEY_CTX_set_rsa_padding", EVP_PKEY_CTX_set_rsa_padding, Int(PkeyCtx, Int)>(),
    bind<"EVP_PKEY_CTX_set_rsa_pss_saltlen", EVP_PKEY_CTX_set_rsa_pss_saltlen, Int(PkeyCtx, Int)>(),
    bind<"EVP_PKEY_CTX_set_rsa_mgf1_md", EVP_PKEY_CTX_set_rsa_mgf1_md, Int(PkeyCtx, Md)>(),
};

}  // namespace bindings::primitives
