// The tables of bindings for TLS and certificates, one for each file here.
#pragma once

#include "bindings/core/binding.h"

namespace bindings::tls {

extern const Family connections_table;
extern const Family contexts_table;
extern const Family der_table;
extern const Family pem_table;
extern const Family pkcs_table;
extern const Family requests_table;
extern const Family stacks_table;
extern const Family verification_table;
extern const Family x509_table;
extern const Family x509v3_table;

}  // namespace bindings::tls
