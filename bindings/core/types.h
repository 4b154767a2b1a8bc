// The contract with the package layer: each C type that a binding uses, and where the type list has it.
//
// An index never changes. A const type and its plain twin have an index each, but the list holds one
// descriptor at both. A Cell is a place that the library stores a result into. The Ex and Hook types point to
// functions, but the package layer declares them as opaque data. Nothing reads item 5.
#pragma once

#include "bindings/core/compat/declarations.h"
#include "bindings/core/compat/hmac_record.h"
#include "bindings/core/compat/locking.h"
#include "bindings/core/compat/openssl.h"
#include "bindings/core/kinds.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace bindings {

using BnWord = Integer<BN_ULONG>;
using SslOptions = Integer<std::uint64_t>;
using Time = Integer<std::time_t>;

using ConstChars = Pointer<const char*, 0>;
using ConstBytes = Pointer<const unsigned char*, 1>;
using Bytes = Pointer<unsigned char*, 2>;
using ConstAesKey = Pointer<const AES_KEY*, 3>;
using UIntCell = Pointer<unsigned int*, 4>;
using AesKey = Pointer<AES_KEY*, 6>;
using Asn1Enumerated = Pointer<ASN1_ENUMERATED*, 7>;
using GeneralizedTime = Pointer<ASN1_GENERALIZEDTIME*, 8>;
using Asn1Integer = Pointer<ASN1_INTEGER*, 9>;
using Bignum = Pointer<BIGNUM*, 10>;
using Asn1ItemExport = Pointer<ASN1_ITEM_EXP*, 11>;
using ConstAsn1Item = Pointer<const ASN1_ITEM*, 12>;
using Asn1Object = Pointer<ASN1_OBJECT*, 13>;
using OctetString = Pointer<ASN1_OCTET_STRING*, 14>;
using Asn1String = Pointer<ASN1_STRING*, 15>;
using ConstVoid = Pointer<const void*, 16>;
using Chars = Pointer<char*, 17>;
using BytesCell = Pointer<unsigned char**, 18>;
using Asn1Time = Pointer<ASN1_TIME*, 19>;
using GeneralizedTimeCell = Pointer<ASN1_GENERALIZEDTIME**, 20>;
using ConstUtcTime = Pointer<const ASN1_UTCTIME*, 21>;
using Asn1ValueCell = Pointer<ASN1_VALUE**, 22>;
using ConstBytesCell = Pointer<const unsigned char**, 23>;
using Asn1Value = Pointer<ASN1_VALUE*, 24>;
using Bio = Pointer<BIO*, 25>;
using BioInfoCallback = Callback<BIO_info_cb*, 26>;
using VoidPtr = Pointer<void*, 27>;
using BioMethod = Pointer<BIO_METHOD*, 28>;
using FileCell = Pointer<FILE**, 29>;
using BioInfoCallbackCell = Pointer<BIO_info_cb**, 30>;
using CharsCell = Pointer<char**, 31>;
using BufMemCell = Pointer<BUF_MEM**, 32>;
using ConstBio = Pointer<const BIO*, 33>;
using Cms = Pointer<CMS_ContentInfo*, 34>;
using File = Pointer<FILE*, 35>;
using BufMem = Pointer<BUF_MEM*, 36>;
using BnCtx = Pointer<BN_CTX*, 37>;
using ConstBignum = Pointer<const BIGNUM*, 38>;
using BignumCell = Pointer<BIGNUM**, 39>;
using CmacCtx = Pointer<CMAC_CTX*, 40>;
using ConstCmacCtx = Pointer<const CMAC_CTX*, 41>;
using SizeCell = Pointer<std::size_t*, 42>;
using ConstCipher = Pointer<const EVP_CIPHER*, 43>;
using Engine = Pointer<ENGINE*, 44>;
using Cert = Pointer<X509*, 45>;
using Pkey = Pointer<EVP_PKEY*, 46>;
using ConstMd = Pointer<const EVP_MD*, 47>;
using CmsSigner = Pointer<CMS_SignerInfo*, 48>;
using CertStack = Pointer<STACK_OF(X509)*, 49>;
using Store = Pointer<X509_STORE*, 50>;
using IntCell = Pointer<int*, 51>;
using IdCallback = Callback<compat::IdFunction, 52>;
using LockingCallback = Callback<compat::LockingFunction, 53>;
using PkeyCtx = Pointer<EVP_PKEY_CTX*, 54>;
using HmacCtx = Pointer<compat::HmacRecord*, 55>;
using ConstSslCtx = Pointer<const SSL_CTX*, 56>;
using ConstSslMethod = Pointer<const SSL_METHOD*, 57>;
using ConstDh = Pointer<const DH*, 58>;
using Dh = Pointer<DH*, 59>;
using ProgressCallback = Callback<void (*)(int, int, void*), 60>;
using BnGencb = Pointer<BN_GENCB*, 61>;
using DsaSig = Pointer<DSA_SIG*, 62>;
using Dsa = Pointer<DSA*, 63>;
using ULongCell = Pointer<unsigned long*, 64>;
using ConstDsa = Pointer<const DSA*, 65>;
using ConstEcPoint = Pointer<const EC_POINT*, 66>;
using EcKey = Pointer<EC_KEY*, 67>;
using KdfCallback = Callback<void* (*)(const void*, std::size_t, void*, std::size_t*), 68>;
using ExNew = Pointer<CRYPTO_EX_new*, 69>;
using ExDup = Pointer<CRYPTO_EX_dup*, 70>;
using ExFree = Pointer<CRYPTO_EX_free*, 71>;
using ConstEcdsaMethod = Pointer<const ECDSA_METHOD*, 72>;
using EcdsaSig = Pointer<ECDSA_SIG*, 73>;
using ConstEcdsaSig = Pointer<const ECDSA_SIG*, 74>;
using ConstEcKey = Pointer<const EC_KEY*, 75>;
using ConstEcMethod = Pointer<const EC_METHOD*, 76>;
using EcGroup = Pointer<EC_GROUP*, 77>;
using ConstEcGroup = Pointer<const EC_GROUP*, 78>;
using PointForm = Enum<point_conversion_form_t, 79>;
using DupCallback = Callback<void* (*)(void*), 80>;
using FreeCallback = Callback<void (*)(void*), 81>;
using EcPoint = Pointer<EC_POINT*, 82>;
using EcPoints = Pointer<EC_POINT**, 83>;
using ConstEcPoints = Pointer<const EC_POINT**, 84>;
using ConstBignums = Pointer<const BIGNUM**, 85>;
using BuiltinCurves = Pointer<EC_builtin_curve*, 86>;
using EngineCallback = Callback<void (*)(), 87>;
using ConstEngine = Pointer<const ENGINE*, 88>;
using ConstDhMethod = Pointer<const DH_METHOD*, 89>;
using ConstDsaMethod = Pointer<const DSA_METHOD*, 90>;
using ConstEcdhMethod = Pointer<const ECDH_METHOD*, 91>;
using ConstRandMethod = Pointer<const RAND_METHOD*, 92>;
using ConstRsaMethod = Pointer<const RSA_METHOD*, 93>;
using ConstStoreMethod = Pointer<const STORE_METHOD*, 94>;
using ConstEngineCommands = Pointer<const ENGINE_CMD_DEFN*, 95>;
using UiMethod = Pointer<UI_METHOD*, 96>;
using EngineCiphersHook = Pointer<ENGINE_CIPHERS_PTR, 97>;
using EngineCtrlHook = Pointer<ENGINE_CTRL_FUNC_PTR, 98>;
using EngineHook = Pointer<ENGINE_GEN_INT_FUNC_PTR, 99>;
using EngineDigestsHook = Pointer<ENGINE_DIGESTS_PTR, 100>;
using EngineLoadKeyHook = Pointer<ENGINE_LOAD_KEY_PTR, 101>;
using ErrorDataFunction = Callback<void (*)(int, ...), 102>;
using ConstCharsCell = Pointer<const char**, 103>;
using ConstThreadId = Pointer<const CRYPTO_THREADID*, 104>;
using ConstCipherCtx = Pointer<const EVP_CIPHER_CTX*, 105>;
using CipherCtx = Pointer<EVP_CIPHER_CTX*, 106>;
using MdCtx = Pointer<EVP_MD_CTX*, 107>;
using ConstMdCtx = Pointer<const EVP_MD_CTX*, 108>;
using Md = Pointer<EVP_MD*, 109>;
using Attribute = Pointer<X509_ATTRIBUTE*, 110>;
using ConstAsn1Object = Pointer<const ASN1_OBJECT*, 111>;
using Rsa = Pointer<RSA*, 112>;
using ConstPkey = Pointer<const EVP_PKEY*, 113>;
using GeneralNames = Pointer<GENERAL_NAMES*, 114>;
using GeneralName = Pointer<GENERAL_NAME*, 115>;
using Spki = Pointer<NETSCAPE_SPKI*, 116>;
using DhCell = Pointer<DH**, 117>;
using PasswordCallback = Callback<pem_password_cb*, 118>;
using DsaCell = Pointer<DSA**, 119>;
using Pkcs7Cell = Pointer<PKCS7**, 120>;
using Pkcs7 = Pointer<PKCS7*, 121>;
using PkeyCell = Pointer<EVP_PKEY**, 122>;
using RsaCell = Pointer<RSA**, 123>;
using CertCell = Pointer<X509**, 124>;
using CrlCell = Pointer<X509_CRL**, 125>;
using Crl = Pointer<X509_CRL*, 126>;
using RequestCell = Pointer<X509_REQ**, 127>;
using Request = Pointer<X509_REQ*, 128>;
using ConstRsa = Pointer<const RSA*, 129>;
using Pkcs12 = Pointer<PKCS12*, 130>;
using CertStackCell = Pointer<STACK_OF(X509)**, 131>;
using ConstSslCipher = Pointer<const SSL_CIPHER*, 132>;
using ConstCompMethod = Pointer<const COMP_METHOD*, 133>;
using SslCtx = Pointer<SSL_CTX*, 134>;
using SslInfoCallback = Callback<void (*)(const SSL*, int, int), 135>;
using VerifyCallback = Callback<X509_STORE_CTX_verify_cb, 136>;
using SslMethod = Pointer<SSL_METHOD*, 137>;
using AlpnSelectCallback = Callback<SSL_CTX_alpn_select_cb_func, 138>;
using X509NameStack = Pointer<STACK_OF(X509_NAME)*, 139>;
using NextProtoSelectCallback = Callback<SSL_CTX_npn_select_cb_func, 140>;
using NextProtosCallback = Callback<SSL_CTX_npn_advertised_cb_func, 141>;
using ServerNameCallback = Callback<int (*)(const SSL*, int*, void*), 142>;
using SslSession = Pointer<SSL_SESSION*, 143>;
using Ssl = Pointer<SSL*, 144>;
using ConstSsl = Pointer<const SSL*, 145>;
using SslCipherStack = Pointer<STACK_OF(SSL_CIPHER)*, 146>;
using Extension = Pointer<X509_EXTENSION*, 147>;
using ConstExtensionMethod = Pointer<const X509V3_EXT_METHOD*, 148>;
using Conf = Pointer<CONF*, 149>;
using ExtensionCtx = Pointer<X509V3_CTX*, 150>;
using Revoked = Pointer<X509_REVOKED*, 151>;
using X509Name = Pointer<X509_NAME*, 152>;
using NameEntry = Pointer<X509_NAME_ENTRY*, 153>;
using ConstX509Name = Pointer<const X509_NAME*, 154>;
using ExtensionStack = Pointer<STACK_OF(X509_EXTENSION)*, 155>;
using StoreCtx = Pointer<X509_STORE_CTX*, 156>;
using VerifyParam = Pointer<X509_VERIFY_PARAM*, 157>;
using CrlStack = Pointer<STACK_OF(X509_CRL)*, 158>;
using ConstVerifyParam = Pointer<const X509_VERIFY_PARAM*, 159>;
using Asn1ObjectStack = Pointer<STACK_OF(ASN1_OBJECT)*, 160>;
using ConstCert = Pointer<const X509*, 161>;
using Asn1ObjectCell = Pointer<ASN1_OBJECT**, 162>;
using DsaSigCell = Pointer<DSA_SIG**, 163>;
using EcdsaSigCell = Pointer<ECDSA_SIG**, 164>;
using EcKeyCell = Pointer<EC_KEY**, 165>;
using Pkcs12Cell = Pointer<PKCS12**, 166>;
using ConstDsaSig = Pointer<const DSA_SIG*, 167>;
using SslCipher = Pointer<SSL_CIPHER*, 168>;
using RevokedStack = Pointer<STACK_OF(X509_REVOKED)*, 169>;

}  // namespace bindings
