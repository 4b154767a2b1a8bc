#include "pymodules/grp/group_entry.h"

#include <iterator>
#include <limits>
#include <string>
#include <utility>

#include "pyapi/failure.h"
#include "pyapi/ref.h"

namespace groups {
namespace {

constexpr gid_t no_group = std::numeric_limits<gid_t>::max();

PyStructSequence_Field fields[] = {
    {"gr_name", "group name"},
    {"gr_passwd", "password"},
    {"gr_gid", "group id"},
    {"gr_mem", "group members"},
    {},
};

PyStructSequence_Desc description = {
    "grp.struct_group",
    "grp.struct_group: Results from getgr*() routines.\n\n"
    "A tuple (gr_name,gr_passwd,gr_gid,gr_mem) whose fields are also attributes.\n",
    fields,
    std::ssize(fields) - 1,
};

PyObject* decode(const std::string& text) {
    return PyUnicode_DecodeFSDefaultAndSize(text.data(), std::ssize(text));
}

PyObject* decode_or_none(const std::optional<std::string>& text) {
    return text ? decode(*text) : Py_NewRef(Py_None);
}

PyObject* member_list(const GroupRecord& record) {
    py::Ref list{PyList_New(0)};
    if (!list) return nullptr;
    for (const std::string& member : record.members) {
        const py::Ref name{decode(member)};
        if (!name || PyList_Append(list.get(), name.get()) < 0) return nullptr;
    }
    return list.release();
}

}  // namespace

PyTypeObject* struct_group_type() {
    static PyTypeObject type;
    static bool initialised = false;
    if (!initialised) initialised = PyStructSequence_InitType2(&type, &description) == 0;
    return initialised ? &type : nullptr;
}

PyObject* make_group_entry(const GroupRecord& record) {
    py::Ref members{member_list(record)};
    PyTypeObject* type = struct_group_type();
    py::Ref entry{members && type ? PyStructSequence_New(type) : nullptr};
    if (!entry) return nullptr;

    Py_ssize_t index = 0;
    const auto append = [&](PyObject* field) {
        PyStructSequence_SetItem(entry.get(), index++, field);
        return field != nullptr;
    };
    const bool complete = append(decode(record.name)) && append(decode_or_none(record.password)) &&
                          append(gid_to_object(record.gid)) && append(members.release());
    return complete ? entry.release() : nullptr;
}

PyObject* gid_to_object(gid_t gid) {
    return gid == no_group ? PyLong_FromLong(-1) : PyLong_FromUnsignedLong(gid);
}

std::optional<gid_t> gid_from_object(PyObject* object) {
    const py::Ref number{PyNumber_Long(object)};
    if (!number) return std::nullopt;

    int overflow = 0;
    const long long value = PyLong_AsLongLongAndOverflow(number.get(), &overflow);
    if (overflow == 0 && (value == -1 || std::in_range<gid_t>(value))) return static_cast<gid_t>(value);

    const bool too_large = overflow > 0 || value > 0;
    return py::fail(PyExc_OverflowError,
                    too_large ? "gid is greater than maximum" : "gid is less than minimum");
}

}  // namespace groups
