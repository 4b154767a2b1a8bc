// The tables of bindings for the cryptographic primitives, one for each file here.
#pragma once

#include "bindings/core/binding.h"

namespace bindings::primitives {

extern const Family aes_table;
extern const Family asn1_table;
extern const Family bio_table;
extern const Family bn_table;
extern const Family cms_table;
extern const Family dsa_dh_table;
extern const Family ec_table;
extern const Family ecdsa_ecdh_table;
extern const Family engine_table;
extern const Family err_table;
extern const Family evp_table;
extern const Family library_table;
extern const Family mac_table;
extern const Family rand_table;
extern const Family rsa_table;

}  // namespace bindings::primitives
