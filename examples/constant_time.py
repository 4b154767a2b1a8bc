"""Compares two tags and checks the padding of two blocks, in a time that tells nothing of their bytes."""

from package_layer import load

lib = load()
tag = b"0123456789abcdef"

for label, other in (("equal", tag), ("different", tag[::-1])):
    print(f"{label}:", lib.Vorlash_constant_time_bytes_eq(tag, len(tag), other, len(other)))

for label, block in (("well padded", b"hello\3\3\3"), ("badly padded", b"hello\2\3\3")):
    print(f"{label}:", lib.Vorlash_check_pkcs7_padding(block, len(block)))
