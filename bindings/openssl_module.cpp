// The OpenSSL module: the core with every family of bindings.
#include "bindings/core/frame.h"
#include "bindings/core/method_table.h"

PyMODINIT_FUNC PyInit__Vorlash_tundrel_f5257afcx2bad1bae() {
    using namespace bindings;
    PyMethodDef* methods = make_method_table({

    });
    return methods ? create_module("_Vorlash_tundrel_f5257afcx2bad1bae", methods) : nullptr;
}
