// grp: read access to the group database. Entries are made from copies of the C library's records (see
// group_record.h), and the interpreter lock stays held while they are taken.
#include "pyapi/module.h"
#include "pyapi/method.h"

#include "pyapi/ref.h"
#include "pymodules/grp/group_entry.h"
#include "pymodules/grp/group_record.h"

#include <vector>

namespace groups {
namespace {

PyObject* find_by_gid(PyObject* /*module*/, PyObject* id) {
    const std::optional<gid_t> gid = gid_from_object(id);
    if (!gid) return nullptr;
    if (const std::optional<GroupRecord> record = find_group(*gid)) return make_group_entry(*record);

    const py::Ref number{gid_to_object(*gid)};
    if (!number) return nullptr;
    return PyErr_Format(PyExc_KeyError, "getgrgid(): gid not found: %S", number.get());
}

PyObject* find_by_name(PyObject* /*module*/, PyObject* arguments) {
    PyObject* text = nullptr;
    if (!PyArg_ParseTuple(arguments, "U:getgrnam", &text)) return nullptr;
    const py::Ref encoded{PyUnicode_EncodeFSDefault(text)};
    char* name = nullptr;
    if (!encoded || PyBytes_AsStringAndSize(encoded.get(), &name, nullptr) < 0) return nullptr;

    if (const std::optional<GroupRecord> record = find_group(name)) return make_group_entry(*record);
    return PyErr_Format(PyExc_KeyError, "getgrnam(): name not found: %s", name);
}

// The whole scan comes first: code that runs while entries are made may start a scan of its own.
PyObject* list_all(PyObject* /*module*/, PyObject* /*unused*/) {
    const std::vector<GroupRecord> records = every_group();
    py::Ref entries{PyList_New(0)};
    if (!entries) return nullptr;
    for (const GroupRecord& record : records) {
        const py::Ref entry{make_group_entry(record)};
        if (!entry || PyList_Append(entries.get(), entry.get()) < 0) return nullptr;
    }
    return entries.release();
}

PyMethodDef functions[] = {
    py::method<find_by_gid>("getgrgid", METH_O,
                            "getgrgid(id) -> tuple\n"
                            "The entry of the group with this number; KeyError if there is none."),
    py::method<find_by_name>("getgrnam", METH_VARARGS,
                             "getgrnam(name) -> tuple\n"
                             "The entry of the group with this name; KeyError if there is none."),
    py::method<list_all>("getgrall", METH_NOARGS,
                         "getgrall() -> list of tuples\n"
                         "Every entry, in arbitrary order. Those whose names start with '+' or '-' are\n"
                         "YP/NIS instructions, which getgrnam and getgrgid may not reach."),
    {},
};

PyModuleDef definition = py::module_definition(
    "grp", functions,
    "Access to the Unix group database.\n\n"
    "An entry is a 4-tuple of name, passwd (often empty), gid and mem (a list of user names).\n"
    "Most users are not listed as members of the group that the password database gives them,\n"
    "so complete membership needs both databases.");

}  // namespace
}  // namespace groups

PyMODINIT_FUNC PyInit_grp() {
    py::Ref module{PyModule_Create(&groups::definition)};
    if (!module) return nullptr;
    PyTypeObject* type = groups::struct_group_type();
    if (!type || PyModule_AddType(module.get(), type) < 0) return nullptr;
    return module.release();
}
