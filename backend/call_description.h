// What libffi and a call need to know of a signature, worked out once.
#pragma once

#include "backend/ctype.h"
#include "backend/memory.h"

#include <ffi.h>

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace backend {

// Holds no Python object.
struct CallDescription {
    struct Struct {
        ffi_type type;
        Block<ffi_type*> elements;
    };

    ffi_cif cif{};

    // What `cif` points into.
    std::vector<ffi_type*> argument_types;
    std::map<const CTypeDescr*, Struct> structs;

    // A call's scratch buffer holds a pointer to each argument, then the result, then the arguments.
    Py_ssize_t scratch_size = 0;
    Py_ssize_t result_offset = 0;
    std::vector<Py_ssize_t> scratch_offsets;
};

struct Signature {
    std::span<CTypeDescr* const> arguments;  // arrays have decayed
    const CTypeDescr& result;
    long abi;
    std::optional<std::size_t> fixed_count;  // of a variadic call
};

// Null on failure; with NotImplementedError if the signature is valid C that libffi cannot express.
std::unique_ptr<CallDescription> fb_prepare_cif(const Signature& signature);

}  // namespace backend
