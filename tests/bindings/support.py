"""The library object, and short ways to make and read what its functions take and give."""

import contextlib
import textwrap

import _tundrel_backend as backend

from examples.package_layer import ctype, load, openssl_module
from tests.harness import run_python, run_tool

lib = load()
NULL = backend.cast(ctype("void *"), 0)


def new(declaration, initializer=None):
    return backend.newp(ctype(declaration), initializer)


def cast(declaration, value):
    return backend.cast(ctype(declaration), value)


def room(size):
    return new("unsigned char[]", size)


def data(pointer, size):
    return backend.buffer(cast("char *", pointer), size)[:]


def callback(declaration, function, *error_value):
    return backend.callback(ctype(declaration), function, *error_value)


def output(function, *before, after=(), length="unsigned int"):
    """What a function writes whose arguments are `before`, a buffer, a cell for its length, and `after`."""
    buffer, written = room(1024), new(f"{length} *", 1024)
    assert function(*before, buffer, written, *after) == 1
    return data(buffer, written[0])


def source(content):
    """A memory BIO that holds a copy of `content`."""
    bio = lib.BIO_new(lib.BIO_s_mem())
    lib.BIO_write(bio, content, len(content))
    return bio


def drain(bio):
    buffer = room(lib.BIO_ctrl_pending(bio))
    lib.BIO_read(bio, buffer, len(buffer))
    return data(buffer, len(buffer))


def written(function, *arguments):
    """What a function writes to the BIO that is its first argument."""
    bio = source(b"")
    assert function(bio, *arguments) > 0, errors()
    content = drain(bio)
    lib.BIO_free(bio)
    return content


def encoded(function, structure):
    """The DER that an encoder to memory gives."""
    buffer = room(function(structure, NULL))
    position = new("unsigned char **", buffer)
    assert function(structure, position) == position[0] - buffer == len(buffer)
    return data(buffer, len(buffer))


def decoded(function, der):
    copy = new("unsigned char[]", der)
    return function(NULL, new("unsigned char **", copy), len(der))


def errors():
    """Empties the error queue into pairs of library and reason."""
    return [(lib.ERR_GET_LIB(code), lib.ERR_GET_REASON(code)) for code in iter(lib.ERR_get_error, 0)]


def digest(name):
    return lib.EVP_get_digestbyname(name.encode())


def cipher(name):
    return lib.EVP_get_cipherbyname(name.encode())


def bignum(value):
    cell = new("BIGNUM **")
    assert lib.BN_dec2bn(cell, b"%d" % value)
    return cell[0]


def integer(number):
    text = lib.BN_bn2hex(number)
    value = int(backend.string(text), 16)
    lib.OPENSSL_free(text)
    return value


def rsa_key():
    rsa, key = lib.RSA_new(), lib.EVP_PKEY_new()
    assert lib.RSA_generate_key_ex(rsa, 2048, bignum(lib.RSA_F4), NULL) == 1
    assert lib.EVP_PKEY_assign_RSA(key, rsa) == 1
    return key


def private_pem(key):
    return written(lib.PEM_write_bio_PrivateKey, key, NULL, NULL, 0, NULL, NULL)


def library_function(name, declaration="void *"):
    return _libssl.load_function(ctype(declaration), name)


@contextlib.contextmanager
def filled(names):
    """Points the optional function variables of these names at the library's own functions."""
    for name in names.split():
        module_file.write_variable(ctype("void *"), name, library_function(name))
    try:
        yield
    finally:
        for name in names.split():
            module_file.write_variable(ctype("void *"), name, NULL)


def openssl(folder, command, **files):
    """Runs the openssl command in a folder, among files with the given names and contents."""
    for name, content in files.items():
        (folder / name).write_bytes(content)
    return run_tool("openssl", *command.split(), cwd=folder)


def run_fresh(script):
    """Runs a script whose assertions need an interpreter and a library that nothing has touched."""
    result = run_python("-c", textwrap.dedent(script))
    assert result.returncode == 0, result.stderr


_libssl = backend.load_library("libssl.so.3")
module_file = backend.load_library(openssl_module.__file__)
