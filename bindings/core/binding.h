// The three forms of a line in a table of bindings, and the check of its signature against the prototype.
#pragma once

#include "bindings/core/wrapper.h"
#include "pyapi/python.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <type_traits>

namespace bindings {

using Binding = PyMethodDef;

// A table of bindings. A variable of this type keeps the lines that it is initialised with.
using Family = std::initializer_list<Binding>;

// A string literal as a template argument.
template <std::size_t Length>
struct Name {
    constexpr Name(const char (&literal)[Length]) { std::copy_n(literal, Length, text); }

    char text[Length]{};
};

// The type list is older than some of the library's const qualifiers.
template <class Declared, class Actual>
inline constexpr bool same_but_for_const = std::is_same_v<Declared, Actual>;

template <class Target>
inline constexpr bool same_but_for_const<Target*, const Target*> = true;

// A result may be dropped. An integer keeps its width, but a word of flags may be declared unsigned.
template <class Declared, class Actual>
constexpr bool result_fits() {
    if constexpr (std::is_integral_v<Declared> && std::is_integral_v<Actual>) {
        return sizeof(Declared) == sizeof(Actual) || std::is_same_v<Actual, bool>;
    } else {
        return std::is_void_v<Declared> || same_but_for_const<Declared, Actual>;
    }
}

template <class Result, class... Parameters, class ActualResult, class... ActualParameters>
constexpr bool fits(Result (*)(Parameters...), ActualResult (*)(ActualParameters...)) {
    return result_fits<Result, ActualResult>() && (same_but_for_const<Parameters, ActualParameters> && ...);
}

// The method that calls `Function`, which is a function or a variable that may point to one.
template <Name Text, class Wrapped, auto Function>
PyObject* method(PyObject*, PyObject* given) {
    if constexpr (std::is_function_v<std::remove_pointer_t<decltype(Function)>>) {
        return Wrapped::call(Text.text, Function, given);
    } else {
        return Wrapped::call(Text.text, *Function, given);
    }
}

// Calls a function. A macro is bound through a lambda that expands it.
template <Name Text, auto Function, class Signature, auto ReadsNull = nullptr>
constexpr Binding bind() {
    using Wrapped = Wrapper<Signature, ReadsNull>;
    static_assert(fits(typename Wrapped::DeclaredFunction{}, Function), "the signature is not the prototype");
    return {Text.text, method<Text, Wrapped, Function>, Wrapped::method_kind, nullptr};
}

// Calls whatever the variable holds at the time, and raises NotImplementedError while that is null.
template <Name Text, auto& Variable, class Signature>
constexpr Binding through_variable() {
    using Wrapped = Wrapper<Signature>;
    static_assert(fits(typename Wrapped::DeclaredFunction{}, std::remove_cvref_t<decltype(Variable)>{}),
                  "the signature is not the variable's type");
    return {Text.text, method<Text, Wrapped, &Variable>, Wrapped::method_kind, nullptr};
}

// Converts its arguments and raises NotImplementedError: the library has dropped the function.
template <Name Text, class Signature>
constexpr Binding unavailable() {
    return bind<Text, typename Wrapper<Signature>::DeclaredFunction{}, Signature>();
}

}  // namespace bindings
