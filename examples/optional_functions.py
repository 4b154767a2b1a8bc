"""Fills two optional function variables from the library, and then makes an elliptic-curve group."""

import _tundrel_backend as backend
from package_layer import ctype, load, openssl_module

lib = load()
module, crypto = backend.load_library(openssl_module.__file__), backend.load_library("libcrypto.so.3")
for name in ("EC_GROUP_new_by_curve_name", "EC_GROUP_get_degree"):
    module.write_variable(ctype("void *"), name, crypto.load_function(ctype("void *"), name))

print(lib.EC_GROUP_get_degree(lib.EC_GROUP_new_by_curve_name(lib.NID_secp384r1)))
