/*
 * Makes C function pointers that call Python objects. callback checks its arguments, converts the
 * error value to raw bytes and packs type, callable and bytes into a tuple, which new_callback
 * ties to a libffi closure. When C calls the pointer, invoke_callback takes the interpreter lock,
 * and run_callback converts the arguments, calls the object and writes the result into libffi's
 * slot. A Python exception cannot pass through C, so a failure is reported on stderr and the
 * prepared bytes become the result.
 */
#include "backend/callback.h"

#include "backend/call_description.h"
#include "backend/cdata.h"
#include "backend/closure_pool.h"
#include "backend/memory.h"
#include "backend/module_functions.h"
#include "backend/python_support.h"
#include "backend/raw_data.h"
#include "backend/saved_errno.h"
#include "pyapi/lock.h"

#include <algorithm>

namespace backend {
namespace {

// libffi takes an integer result as a whole ffi_arg.
Py_ssize_t result_slot_size(const CTypeDescr& type) {
    if (type.is(CTF_VOID)) return 0;
    // With an 8-byte ffi_arg, a 2-byte short takes 8 bytes, while a double or a struct keeps its
    // own size.
    return type.is(CTF_INTEGRAL) ? std::max<Py_ssize_t>(type.ct_size, sizeof(ffi_arg)) : type.ct_size;
}

// Serves both for real results and for the error value, so that the two have the same form. `slot`
// must have room for result_slot_size bytes.
bool callback_result_from_object(char* slot, CTypeDescr& type, PyObject* object) {
    if (type.is(CTF_VOID)) {
        if (object == Py_None) return true;
        return fail(PyExc_TypeError, "callback with the return type 'void' must return None");
    }
    // An initializer may leave fields out. A cdata fills them all, and may itself lie in the slot.
    if (type.is(CTF_RECORD) && !as_cdata(object)) std::fill_n(slot, type.ct_size, 0);
    if (!convert_from_object(slot, type, object, slot + type.ct_size)) return false;

    // Reads the value in its own width and writes it over the whole slot, so that the upper bytes
    // are defined. With an 8-byte slot, a signed char of -1 becomes eight bytes of 0xff, while an
    // unsigned char of 255 stays the number 255.
    if (type.is(CTF_INTEGRAL)) {
        const auto widened = type.is(CTF_SIGNED_INT)
                                 ? static_cast<std::uint64_t>(read_raw_signed_data(slot, type.ct_size))
                                 : read_raw_unsigned_data(slot, type.ct_size);
        write_raw_integer_data(slot, widened, result_slot_size(type));
    }
    return true;
}

py::Ref call_with(const CallbackInfo& info, void* const* values) {
    const auto types = info.type().arguments();
    // An early return leaves some entries null, which the tuple's deallocation allows.
    const py::Ref arguments{PyTuple_New(std::ssize(types))};
    if (!arguments) return {};
    for (Py_ssize_t i = 0; CTypeDescr * type : types) {
        // A struct comes as a view of libffi's copy, which is exactly its size.
        const auto* value = static_cast<const char*>(values[i]);
        PyObject* argument = convert_to_object(value, *type, advance(value, type->ct_size));
        if (!argument) return {};
        // Takes over the reference to `argument`, so it is not released here.
        PyTuple_SET_ITEM(arguments.get(), i++, argument);
    }
    return py::Ref{PyObject_Call(info.callable(), arguments.get(), nullptr)};
}

// Prints and discards the pending exception. Unlike PyErr_Print it does not obey SystemExit.
void report_failure(PyObject* callable, const char* remark) {
    PyObject* parts[3] = {};
    // The fetch hands over the references and clears the error. Normalizing then makes the value a
    // real exception instance, which can carry the traceback.
    PyErr_Fetch(&parts[0], &parts[1], &parts[2]);
    PyErr_NormalizeException(&parts[0], &parts[1], &parts[2]);
    const py::Ref type{parts[0]};
    const py::Ref value{parts[1]};
    const py::Ref traceback{parts[2] ? parts[2] : Py_NewRef(Py_None)};
    PyException_SetTraceback(value.get(), traceback.get());

    // PySys_GetObject lends its reference, and writing may run Python code that replaces
    // sys.stderr, so a reference is held. Without a stream the exception is dropped.
    const auto stream = py::Ref::share(PySys_GetObject("stderr"));
    if (!stream || stream.get() == Py_None) return;
    // Writing the callable runs its repr, which may fail. Such an error is cleared so that the
    // rest is still printed.
    if (PyFile_WriteString("From tundrel callback ", stream.get()) < 0 ||
        PyFile_WriteObject(callable, stream.get(), 0) < 0) {
        PyErr_Clear();
    }
    if (PyFile_WriteString(":\n", stream.get()) < 0 || PyFile_WriteString(remark, stream.get()) < 0) {
        PyErr_Clear();
    }
    PyErr_Display(type.get(), value.get(), traceback.get());
    PyErr_Clear();
}

void run_callback(const CallbackInfo& info, char* slot, void* const* values) {
    const py::Ref result = call_with(info, values);
    if (result && callback_result_from_object(slot, info.type().result(), result.get())) return;
    // A null `result` means that the arguments or the call failed. Otherwise it was the conversion
    // of the result.
    report_failure(info.callable(), result ? "Trying to convert the result back to C:\n" : "");
    // Comes last, to overwrite what a failed conversion may have left. raw_error_value made the
    // bytes as long as the slot, or empty for void.
    std::copy_n(PyBytes_AS_STRING(info.py_rawerr()), PyBytes_GET_SIZE(info.py_rawerr()), slot);
}

// Runs on whichever thread C calls from.
void invoke_callback(ffi_cif*, void* slot, void** values, void* user_data) {
    // Comes before the lock is taken, since that may change errno. For the same reason errno is
    // restored only after the inner block has released the lock.
    save_current_errno();
    {
        // Declared before the reference to the tuple, so that the reference is dropped while the
        // lock is still held.
        const py::HeldLock lock;
        // The callable may drop the last reference to its own callback.
        const auto infotuple = py::Ref::share(static_cast<PyObject*>(user_data));
        run_callback({infotuple.get()}, static_cast<char*>(slot), values);
    }
    restore_saved_errno();
}

// Converts the error value when the callback is made, so that an unsuitable one raises there and
// not in the middle of a C call.
py::Ref raw_error_value(CTypeDescr& type, PyObject* error) {
    py::Ref bytes{PyBytes_FromStringAndSize(nullptr, result_slot_size(type))};
    if (!bytes) return {};
    char* slot = PyBytes_AS_STRING(bytes.get());
    // PyBytes_FromStringAndSize leaves the bytes unset if it is given null. Zeros are the result
    // when `error` is None.
    std::fill_n(slot, PyBytes_GET_SIZE(bytes.get()), 0);
    if (error != Py_None && !callback_result_from_object(slot, type, error)) return {};
    return bytes;
}

PyObject* new_callback(CTypeDescr& type, py::Ref infotuple) {
    auto data = new_keeping_cdata(nullptr, type);
    if (!data) return nullptr;
    ffi_closure* closure = closure_pool.take();
    if (!closure) return fail_for_memory();
    data->c_address = reinterpret_cast<char*>(closure);
    // From here on the cdata holds both the closure and the tuple, so the failure below has
    // nothing to release by hand.
    data->kept = infotuple.release();

    // The closure stores the cif and the tuple as bare addresses. The cdata keeps the tuple, and
    // the tuple keeps the type that the cif belongs to.
    if (ffi_prep_closure_loc(closure, &type.ct_native.call->cif, invoke_callback, data->kept, closure) !=
        FFI_OK) {
        return fail(PyExc_SystemError, "libffi failed to build this callback");
    }
    assert(closure->user_data == data->kept);
    return to_python(std::move(data));
}

}  // namespace

PyObject* callback(PyObject*, PyObject* arguments) {
    CTypeDescr* type = nullptr;
    PyObject* callable = nullptr;
    PyObject* error = Py_None;
    if (!PyArg_ParseTuple(arguments, "O!O|O:callback", &CTypeDescr_Type, &type, &callable, &error)) {
        return nullptr;
    }
    if (!type->is(CTF_FUNCTION_PTR)) {
        return fail(PyExc_TypeError, "expected a function ctype, got '%s'", type->ct_name);
    }
    if (!PyCallable_Check(callable)) {
        return fail(PyExc_TypeError, "expected a callable object, not %.200s", Py_TYPE(callable)->tp_name);
    }
    // Comes after the check for a function type, since the result type is taken from it.
    const py::Ref py_rawerr = raw_error_value(type->result(), error);
    if (!py_rawerr) return nullptr;
    if (!type->ct_native.call) {
        return fail(PyExc_NotImplementedError,
                    "%s: callback with unsupported argument or return type or with '...'", type->ct_name);
    }
    // PyTuple_Pack takes references of its own, so the borrowed arguments may go once this
    // function has returned.
    py::Ref infotuple{PyTuple_Pack(3, type, callable, py_rawerr.get())};
    return infotuple ? new_callback(*type, std::move(infotuple)) : nullptr;
}

}  // namespace backend
