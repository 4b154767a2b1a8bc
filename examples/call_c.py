"""Calls the C library: sorts with a Python callback, takes a struct by value and formats it."""

import _tundrel_backend as ffi

void = ffi.new_void_type()
char, c_int, size_t = map(ffi.new_primitive_type, ["char", "int", "size_t"])
char_p, int_p = map(ffi.new_pointer_type, [char, c_int])
order = ffi.new_function_type((int_p, int_p), c_int)
div_t = ffi.new_struct_type("div_t")
ffi.complete_struct_or_union(div_t, [("quot", c_int), ("rem", c_int)])

libc = ffi.load_library("libc.so.6")
qsort = libc.load_function(ffi.new_function_type((int_p, size_t, size_t, order), void), "qsort")
div = libc.load_function(ffi.new_function_type((c_int, c_int), div_t), "div")
snprintf = libc.load_function(ffi.new_function_type((char_p, size_t, char_p), c_int, True), "snprintf")

primes = ffi.newp(ffi.new_array_type(int_p, None), [7, 2, 11, 5, 3])
qsort(primes, len(primes), ffi.sizeof(c_int), ffi.callback(order, lambda a, b: a[0] - b[0]))
print(list(primes))

result = div(17, 5)
text = ffi.newp(ffi.new_array_type(char_p, 32))
snprintf(text, len(text), b"17 = %d * 5 + %d", ffi.cast(c_int, result.quot), ffi.cast(c_int, result.rem))
print(ffi.string(text).decode())
