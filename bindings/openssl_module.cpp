// The OpenSSL module: the core with every family of bindings.
#include "bindings/core/frame.h"
#include "bindings/core/method_table.h"
#include "bindings/primitives/families.h"
#include "bindings/tls/families.h"

// Joins the binding tables of all the listed families into one method table and creates the
// OpenSSL module from it when Python imports it. The families only describe functions; they reach
// the module through the list given here.
PyMODINIT_FUNC PyInit__Vorlash_tundrel_f5257afcx2bad1bae() {
    using namespace bindings;
    // A new family has to be added to this list as well as defined. The interpreter's function
    // objects point into the resulting table, so it must live as long as they do.
    PyMethodDef* methods = make_method_table({
        primitives::aes_table,    primitives::asn1_table,
        primitives::bio_table,    primitives::bn_table,
        primitives::cms_table,    primitives::dsa_dh_table,
        primitives::ec_table,     primitives::ecdsa_ecdh_table,
        primitives::engine_table, primitives::err_table,
        primitives::evp_table,    primitives::library_table,
        primitives::mac_table,    primitives::rand_table,
        primitives::rsa_table,    tls::connections_table,
        tls::contexts_table,      tls::der_table,
        tls::pem_table,           tls::pkcs_table,
        tls::requests_table,      tls::stacks_table,
        tls::verification_table,  tls::x509_table,
        tls::x509v3_table,
    });
    // Returning null tells the interpreter that the import failed, so no module is created from a
    // table that could not be made.
    return methods ? create_module("_Vorlash_tundrel_f5257afcx2bad1bae", methods) : nullptr;
}
