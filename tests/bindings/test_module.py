"""The frame of the modules: import, set-up, method table, exports, constants and layouts."""

import collections
import ctypes
import ssl

import _tundrel_backend as backend
import pytest

from examples.package_layer import TYPE_LIST, comparison_module, ctype, openssl_module, padding_module
from tests.bindings.support import NULL, errors, lib, module_file, run_fresh
from tests.harness import exported_symbols, run_tool

MODULES = [openssl_module, comparison_module, padding_module]
METHODS = [name for name in vars(openssl_module) if not name.startswith("__")]

PUBLIC_LAYOUTS = {
    "ASN1_TIME": "",
    "EC_builtin_curve": "nid comment",
    "EDIPARTYNAME": "",
    "GENERAL_NAME": "type d",
    "OTHERNAME": "",
    "PKCS7": "type",
    "X509V3_CTX": "issuer_cert subject_cert",
    "X509V3_EXT_METHOD": "it d2i",
    "X509_ALGOR": "algorithm",
    "struct ERR_string_data_st": "error string",
    "struct aes_key_st": "",
    "struct asn1_string_st": "length type data flags",
}


def layout_method(structure):
    return "_tundrel_layout_" + (structure.replace(" ", "_") if " " in structure else f"_{structure}")


def published():
    """The attributes that set-up sets, in its order."""

    class Library:
        pass

    library = Library()
    assert openssl_module._tundrel_setup([ctype(each) for each in TYPE_LIST], RuntimeError, library) is True
    return vars(library)


@pytest.mark.parametrize("module", [module.__name__ for module in MODULES])
def test_import_needs_the_backends_capsule(module):
    run_fresh(f"""
        import datetime, sys, types, pytest
        for fake, error, message in [
            (None, ImportError, "_tundrel_backend"),
            (types.SimpleNamespace(), AttributeError, "_C_API"),
            (types.SimpleNamespace(_C_API=5), ImportError, "^$"),
            (types.SimpleNamespace(_C_API=datetime.datetime_CAPI), ValueError, "incorrect name"),
        ]:
            sys.modules["_tundrel_backend"] = fake
            with pytest.raises(error, match=message):
                import {module}
        del sys.modules["_tundrel_backend"]
        import {module}
    """)


def test_set_up_stores_the_list_that_wrappers_read():
    run_fresh("""
        import types, pytest
        from examples.package_layer import TYPE_LIST, backend, ctype, openssl_module as module
        set_up, library = module._tundrel_setup, types.SimpleNamespace()
        descriptors = [ctype(each) for each in TYPE_LIST]

        with pytest.raises(TypeError, match="takes exactly 3 arguments"):
            set_up(descriptors, RuntimeError)
        assert module.ERR_get_error() == 0 and module._tundrel_layout__ASN1_TIME()
        for call in (module.BN_new, lambda: module.BN_free(b"")):
            with pytest.raises(RuntimeError, match="_tundrel_setup has not been called"):
                call()

        assert set_up(descriptors, RuntimeError, library) is False
        assert backend.typeof(module.BN_new()) is ctype("BIGNUM *")
        other = descriptors[:10] + [ctype("int *")] + descriptors[11:]
        assert set_up(other, RuntimeError, library) is True
        assert backend.typeof(module.BN_new()) is ctype("int *")

        del other[10:]
        with pytest.raises(RuntimeError, match="item 10"):
            module.BN_new()
        with pytest.raises(RuntimeError, match="not a list"):
            set_up(tuple(descriptors), RuntimeError, library)
        with pytest.raises(AttributeError, match="ERR_add_error_data"):
            set_up(descriptors, RuntimeError, object())
    """)


def test_method_table():
    by_typedef, functions, by_tag, last = METHODS[:22], METHODS[22:-12], METHODS[-12:-1], METHODS[-1]
    assert all(name.startswith("_tundrel_layout__") for name in by_typedef)
    assert all(name.startswith("_tundrel_layout_struct_") for name in by_tag)
    assert all(names == sorted(names) for names in (by_typedef, functions, by_tag))
    assert last == "_tundrel_setup"

    flags_of = ctypes.PYFUNCTYPE(ctypes.c_int, ctypes.py_object)(("PyCFunction_GetFlags", ctypes.pythonapi))
    kinds = collections.Counter(flags_of(getattr(openssl_module, name)) for name in METHODS)
    no_arguments, one_object, argument_tuple = 4, 8, 1
    assert kinds == {no_arguments: 157, one_object: 312, argument_tuple: 494}


def test_exports():
    for module, helper in (
        (comparison_module, "Vorlash_constant_time_bytes_eq"),
        (padding_module, "Vorlash_check_pkcs7_padding"),
    ):
        assert exported_symbols(module.__file__) == {f"PyInit_{module.__name__}", helper}
        assert "libcrypto" not in run_tool("readelf", "--dynamic", module.__file__)

    flags = {"Vorlash_HAS_GCM", "Vorlash_HAS_PBKDF2_HMAC", "Vorlash_HAS_PKEY_CTX"}
    shims = {name for name in METHODS if name.startswith("Vorlash_")}
    fixed = flags | shims | {f"PyInit_{openssl_module.__name__}"}
    exported = exported_symbols(openssl_module.__file__)
    variables = exported - fixed
    assert len(shims) == 8 and fixed <= exported
    assert len(variables) == 124 and variables <= set(METHODS)
    assert all(module_file.read_variable(ctype("void *"), name) == NULL for name in variables)
    assert all(module_file.read_variable(ctype("long"), name) == 1 for name in flags)


@pytest.mark.parametrize("scope", ["RTLD_LOCAL", "RTLD_GLOBAL"])
def test_variables_do_not_capture_the_librarys_own_calls(scope):
    run_fresh(f"""
        import os, sys
        sys.setdlopenflags(os.RTLD_NOW | os.{scope})
        from tests.bindings.support import NULL, lib
        import ssl

        # Both make elliptic-curve objects through functions that have a variable of their name.
        ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER).set_alpn_protocols(["h2"])
        context = lib.SSL_CTX_new(lib.SSLv23_method())
        connection = lib.SSL_new(context)
        lib.SSL_set_bio(connection, lib.BIO_new(lib.BIO_s_mem()), lib.BIO_new(lib.BIO_s_mem()))
        lib.SSL_set_connect_state(connection)
        assert lib.SSL_do_handshake(connection) == -1 and lib.SSL_want_read(connection)
        assert lib.EVP_PKEY_CTX_new_id(lib.EVP_PKEY_EC, NULL)
    """)


def test_constants_come_in_order_with_the_librarys_values():
    constants = published()
    first, *names = constants
    assert (first, len(names)) == ("ERR_add_error_data", 667) and names == sorted(names, reverse=True)

    assert lib.OPENSSL_VERSION_NUMBER == lib.SSLeay() == ssl.OPENSSL_VERSION_NUMBER
    assert (lib.SSL_OP_NO_TLSv1_2, lib.SSL_OP_NO_TICKET) == (ssl.OP_NO_TLSv1_2, ssl.OP_NO_TICKET)
    assert lib.SSL_OP_ALL & ssl.OP_ALL == ssl.OP_ALL and lib.SSL_OP_ALL >= 2**31
    assert backend.string(lib.OPENSSL_VERSION_TEXT).decode() == ssl.OPENSSL_VERSION
    for name in filter(lambda name: name.startswith("SN_"), names):
        assert lib.OBJ_sn2nid(constants[name]) == constants[name.replace("SN_", "NID_")]

    # A placeholder that the library defines, and two constants that it has dropped.
    assert (lib.X509_V_ERR_HOSTNAME_MISMATCH, lib.SSL_ST_OK, lib.CRYPTO_LOCK_SSL) == (0, 0, 16)
    flags = collections.Counter(constants[name] for name in names if name.startswith("Vorlash_HAS_"))
    assert flags == {0: 13, 1: 27} and lib.Vorlash_HAS_SSL2 == 0


def test_error_data_is_added_through_the_published_pointer():
    lib.ERR_put_error(lib.ERR_LIB_PEM, 0, lib.PEM_R_BAD_DECRYPT, b"here", 1)
    lib.ERR_add_error_data(2, lib.SN_secp384r1, lib.SN_ipsec3)
    text = backend.newp(ctype("char **"))
    lib.ERR_peek_error_line_data(NULL, NULL, text, NULL)
    assert backend.string(text[0]) == b"secp384r1Oakley-EC2N-3"
    assert errors() == [(lib.ERR_LIB_PEM, lib.PEM_R_BAD_DECRYPT)]


def test_layouts_agree_with_the_compiler():
    program = "".join(f"#include <openssl/{name}.h>\n" for name in ("aes", "ec", "err", "pkcs7", "x509v3"))
    for structure, fields in PUBLIC_LAYOUTS.items():
        expressions = [f"sizeof({structure})", f"_Alignof({structure})"]
        for field in fields.split():
            expressions += [f"offsetof({structure}, {field})", f"sizeof((({structure} *)0)->{field})"]
        numbers = getattr(openssl_module, layout_method(structure))()
        for expression, number in zip(expressions, numbers, strict=True):
            program += f'_Static_assert({expression} == {number}, "{expression}");\n'
    run_tool("cc", "-fsyntax-only", "-xc", "-", input=program)


def test_hidden_structures_have_no_layout():
    known = {layout_method(structure) for structure in [*PUBLIC_LAYOUTS, "HMAC_CTX"]}
    opaque = [name for name in METHODS if name.startswith("_tundrel_layout") and name not in known]
    assert len(opaque) == 20
    for name in opaque:
        with pytest.raises(NotImplementedError, match=name):
            getattr(openssl_module, name)()
