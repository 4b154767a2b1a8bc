// Declares Python types whose slot functions take their own record.
#pragma once

#include "pyapi/ref.h"

#include <type_traits>

namespace py {

template <auto Function>
struct Slot;

template <class Result, class Record, class... Arguments, Result (*Function)(Record&, Arguments...)>
struct Slot<Function> {
    static auto call(PyObject* self, Arguments... arguments) {
        Record& record = *reinterpret_cast<Record*>(self);
        if constexpr (std::is_same_v<Result, bool>) {
            return Function(record, arguments...) ? 0 : -1;
        } else {
            return Function(record, arguments...);
        }
    }
};

// Function as the interpreter calls it. A bool result reports success, and becomes 0 or -1.
template <auto Function>
constexpr auto slot = &Slot<Function>::call;

// A type without slots. Python code cannot instantiate it until it is given a tp_new.
template <class Record>
PyTypeObject static_type(const char* name, unsigned long flags = 0) {
    PyTypeObject type{};
    Py_SET_REFCNT(&type, 1);
    type.tp_name = name;
    type.tp_basicsize = sizeof(Record);
    type.tp_flags = Py_TPFLAGS_DEFAULT | flags;
    return type;
}

// A zero-filled instance, already known to the collector if its type takes part in collection.
template <class Record>
Owned<Record> new_instance(PyTypeObject& type, Py_ssize_t items = 0) {
    return Owned<Record>{reinterpret_cast<Record*>(PyType_GenericAlloc(&type, items))};
}

// A new reference.
template <class Record>
Record* retain(Record& record) {
    Py_INCREF(object(&record));
    return &record;
}

// Gives a reference up as the result of a function that Python called.
template <class Record>
PyObject* to_python(Owned<Record> record) {
    return object(record.release());
}

}  // namespace py
