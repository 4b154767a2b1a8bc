// Calls a C function through libffi.
#include "backend/call_description.h"
#include "backend/cdata_slots.h"
#include "backend/initializers.h"
#include "backend/memory.h"
#include "backend/primitives.h"
#include "backend/raw_data.h"
#include "backend/saved_errno.h"
#include "pyapi/scratch.h"

#include <pthread.h>

#include <vector>

namespace backend {
namespace {

// The bytes below this frame, or the largest size if the thread's stack is unknown.
std::size_t free_stack() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return SIZE_MAX;
    void* lowest = nullptr;
    std::size_t size = 0;
    pthread_attr_getstack(&attributes, &lowest, &size);
    // pthread_getattr_np may have allocated memory for the attributes, so they are destroyed once
    // it has succeeded.
    pthread_attr_destroy(&attributes);
    // The stack grows downwards, so the distance to its lowest address is what is left.
    return address_value(__builtin_frame_address(0)) - address_value(lowest);
}

// libffi copies the arguments to the stack, large structs twice. Only a large call is worth the question.
bool check_stack(const CallDescription& call) {
    constexpr std::size_t large = 8192;
    if (call.scratch_offsets.empty()) return true;
    // The first argument lies behind the pointers and the result, so this counts the argument
    // slots only.
    const auto size = static_cast<std::size_t>(call.scratch_size - call.scratch_offsets.front());
    // Half of the free stack allows for the two copies, and `large` stays in reserve. With 8 MiB
    // free, 3 MiB of arguments pass and 4 MiB fail.
    if (size < large || size + large < free_stack() / 2) return true;
    return fail(PyExc_MemoryError, "the arguments of this call do not fit on the stack");
}

// Stores one argument in its slot. A pointer may be given as a list, whose items then get storage
// from `memory`: [1, 2, 3] for an int * takes 12 bytes with a 4-byte int, and the slot receives
// their address.
bool convert_argument(char* slot, CTypeDescr& type, PyObject* object, py::Scratch& memory) {
    if (!type.is(CTF_POINTER)) return convert_from_object(slot, type, object);
    const auto size = prepare_pointer_argument(type, object, slot);
    // An empty optional is a failure, 0 means that the slot is already filled, and any other size
    // asks for storage.
    if (!size || *size == 0) return size.has_value();

    char* storage = memory.allocate(static_cast<std::size_t>(*size),
                                    static_cast<std::size_t>(storage_alignment(type.item())));
    if (!storage) return false;
    store(slot, storage);
    // Python code must not change the list after it was measured. The end of the storage is passed
    // as the limit.
    return fill_array_from_object(storage, type, object, storage + *size);
}

PyObject* convert_result(const char* slot, CTypeDescr& type) {
    if (type.is(CTF_VOID)) Py_RETURN_NONE;
    // The slot lies in scratch memory that ends with perform, so a struct is copied.
    // convert_to_object would give a view of it.
    return type.is(CTF_STRUCT) ? struct_copy_to_object(slot, type) : convert_to_object(slot, type);
}

// Not under a ReleasedLock: shutdown may unwind a daemon thread from within a callback, and the destructor
// would then ask for the lock once more, which aborts.
void call_unlocked(const CData& function, ffi_cif& cif, void* result, void** arguments) {
    // errno is set after the lock is released and read before it is taken again, because both
    // steps may change it. Nothing but the C call may come between.
    PyThreadState* const thread = PyEval_SaveThread();
    restore_saved_errno();
    ffi_call(&cif, reinterpret_cast<void (*)()>(function.c_address), result, arguments);
    save_current_errno();
    PyEval_RestoreThread(thread);
}

// Needs one type per value, which the callers ensure. A conversion may run Python code that calls
// the same function, so what changes from call to call lives in `memory` and not in the shared
// `call`.
PyObject* perform(const CData& function, CallDescription& call, std::span<CTypeDescr* const> types,
                  std::span<PyObject* const> values) {
    if (!expect_address(function) || !check_stack(call)) return nullptr;
    py::Scratch memory;
    char* scratch = memory.allocate(static_cast<std::size_t>(call.scratch_size));
    if (!scratch) return nullptr;

    auto* pointers = reinterpret_cast<void**>(scratch);
    for (std::size_t i = 0; i < values.size(); ++i) {
        char* slot = scratch + call.scratch_offsets[i];
        pointers[i] = slot;
        // A failure leaves before the C function has run, and `memory` frees the storage of the
        // earlier arguments.
        if (!convert_argument(slot, *types[i], values[i], memory)) return nullptr;
    }

    char* result = scratch + call.result_offset;
    call_unlocked(function, call.cif, result, pointers);
    return convert_result(result, function.c_type->result());
}

// Made on first use and kept for good.
CTypeDescr* cached_primitive(CTypeDescr*& cache, const char* name) {
    // release() hands the reference to the static variable, which never drops it. A failed build
    // leaves null there, so the next use tries again.
    if (!cache) cache = build_primitive_ctype(name).release();
    return cache;
}

// The type that C passes a value as where the prototype has "...".
CTypeDescr* promoted_type(PyObject* value, std::size_t position) {
    static CTypeDescr* int_type = nullptr;
    static CTypeDescr* double_type = nullptr;

    const CData* data = as_cdata(value);
    if (!data) {
        return fail(PyExc_TypeError,
                    "argument %zu passed in the variadic part needs to be a cdata object (got %.200s)",
                    position, Py_TYPE(value)->tp_name);
    }
    CTypeDescr& type = *data->c_type;
    // A 2-byte integer is passed as int, and a float as double. Wider types go on to decayed(),
    // which turns an array into a pointer.
    if (type.is(CTF_INTEGRAL) && type.ct_size < Py_ssize_t{sizeof(int)}) {
        return cached_primitive(int_type, "int");
    }
    if (type.is(CTF_FLOAT) && type.ct_size < Py_ssize_t{sizeof(double)}) {
        return cached_primitive(double_type, "double");
    }
    return &type.decayed();
}

PyObject* perform_variadic(const CData& function, std::span<PyObject* const> values) {
    const CTypeDescr& type = *function.c_type;
    const auto declared = type.arguments();
    if (values.size() < declared.size()) {
        return fail(PyExc_TypeError, "'%s' expects at least %zu arguments, got %zu", type.ct_name,
                    declared.size(), values.size());
    }
    // Holds no references. The extra types belong to the cdata values, which the argument tuple
    // keeps alive, or to the two cached primitives.
    std::vector<CTypeDescr*> types{declared.begin(), declared.end()};
    for (PyObject* value : values.subspan(declared.size())) {
        // The position counts from 1: after one declared argument, the first extra one is number
        // 2.
        types.push_back(promoted_type(value, types.size() + 1));
        if (!types.back()) return nullptr;
    }
    // Built anew for each call, because the extra types may differ, and freed once perform has
    // returned.
    const auto call = fb_prepare_cif({types, type.result(), PyLong_AsLong(type.abi()), declared.size()});
    return call ? perform(function, *call, types, values) : nullptr;
}

}  // namespace

PyObject* cdata_invoke(const CData& function, PyObject* arguments, PyObject* keywords) {
    const CTypeDescr& type = *function.c_type;
    if (!type.is(CTF_FUNCTION_PTR)) return fail(PyExc_TypeError, "cdata '%s' is not callable", type.ct_name);
    // An empty dictionary is let through, as it holds no argument.
    if (keywords && PyDict_GET_SIZE(keywords) > 0) {
        return fail(PyExc_TypeError, "a cdata function cannot be called with keyword arguments");
    }
    const std::span values{PySequence_Fast_ITEMS(arguments),
                           static_cast<std::size_t>(PyTuple_GET_SIZE(arguments))};
    // Null for a signature with "..." and also for one that libffi cannot describe. Given enough
    // arguments, the latter fails again in fb_prepare_cif, which raises the reason.
    if (!type.ct_native.call) return perform_variadic(function, values);

    const auto declared = type.arguments();
    if (values.size() != declared.size()) {
        return fail(PyExc_TypeError, "'%s' expects %zu arguments, got %zu", type.ct_name, declared.size(),
                    values.size());
    }
    return perform(function, *type.ct_native.call, declared, values);
}

}  // namespace backend
