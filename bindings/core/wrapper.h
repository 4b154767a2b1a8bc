// The one way in which Python calls a bound function: convert, call without the lock, convert back.
#pragma once

#include "bindings/core/frame.h"
#include "bindings/core/kinds.h"
#include "pyapi/lock.h"
#include "pyapi/python.h"
#include "pyapi/scratch.h"

#include <concepts>
#include <cstddef>
#include <type_traits>

namespace bindings {

inline constexpr std::size_t max_arity = 16;

// Raise the interpreter's own TypeError, and NotImplementedError.
PyObject* refuse_argument_count(const char* name, PyObject* arguments, std::size_t arity);
PyObject* refuse_unavailable(const char* name);

// The scope of a C call: other threads run, and errno comes from and goes back to Python code.
class ForeignCall {
public:
    ForeignCall() { _tundrel_api_table.restore_saved_errno(); }
    ~ForeignCall() noexcept(false) { _tundrel_api_table.save_current_errno(); }

private:
    py::ReleasedLock released_;
};

// Instantiated for each signature, not for each binding. `ReadsNull`, if given, tells from the converted
// arguments that the function would read through a null pointer.
template <class Signature, auto ReadsNull = nullptr>
class Wrapper;

template <class Result, class... Parameters, auto ReadsNull>
class Wrapper<Result(Parameters...), ReadsNull> {
    static constexpr std::size_t arity = sizeof...(Parameters);
    static_assert(arity <= max_arity);

public:
    using DeclaredFunction = typename Result::C (*)(typename Parameters::C...);

    static constexpr int method_kind = arity == 0 ? METH_NOARGS : arity == 1 ? METH_O : METH_VARARGS;

    // `given` is what the interpreter passes to a method of our kind. `function` may be null.
    template <class Function>
    [[gnu::noinline]] static PyObject* call(const char* name, Function function, PyObject* given) {
        PyObject* const* objects = &given;
        if constexpr (method_kind == METH_VARARGS) {
            if (Py_SIZE(given) != arity) return refuse_argument_count(name, given, arity);
            objects = reinterpret_cast<PyTupleObject*>(given)->ob_item;
        }
        return convert_and_call(name, function, objects, typename Parameters::C{}...);
    }

private:
    // `values` are the local variables that the arguments are converted into.
    template <class Function>
    [[gnu::always_inline]] static PyObject* convert_and_call(const char* name, Function function,
                                                             [[maybe_unused]] PyObject* const* objects,
                                                             typename Parameters::C... values) {
        py::Scratch scratch;
        if (!(Parameters::from_object(*objects++, values, scratch) && ...)) return nullptr;
        if (!function) return refuse_unavailable(name);
        if constexpr (!std::is_null_pointer_v<decltype(ReadsNull)>) {
            if (ReadsNull(values...)) return refuse_null_pointer();
        }
        // Found only after the call, a missing descriptor would lose whatever the call had made.
        if constexpr (requires { Result::index; }) {
            if (!listed_type(Result::index)) return nullptr;
        }

        if constexpr (std::same_as<Result, Void>) {
            call_unlocked(function, values...);
            Py_RETURN_NONE;
        } else {
            return Result::to_object(as_declared(call_unlocked(function, values...)));
        }
    }

    template <class Function>
    static auto call_unlocked(Function function, typename Parameters::C... values) {
        const ForeignCall scope;
        return function(values...);
    }

    template <class Value>
    static auto as_declared(Value value) {
        if constexpr (std::is_object_v<std::remove_pointer_t<Value>> && std::is_pointer_v<Value>) {
            return const_cast<typename Result::C>(value);
        } else {
            return static_cast<typename Result::C>(value);
        }
    }
};

}  // namespace bindings
