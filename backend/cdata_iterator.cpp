// Iteration over an array.
#include "backend/cdata_slots.h"
#include "backend/memory.h"
#include "backend/python_support.h"

#include <utility>

namespace backend {
namespace {

struct CDataIter {
    PyObject header;
    const char* it_next;
    Py_ssize_t it_remaining;  // counted, since items of size zero all lie at one address
    CData* it_source;
};

PyObject* iterator_next(CDataIter& iterator) {
    if (iterator.it_remaining == 0) return nullptr;
    --iterator.it_remaining;
    CTypeDescr& item = iterator.it_source->c_type->item();
    const char* address = std::exchange(iterator.it_next, advance(iterator.it_next, item.ct_size));
    return convert_to_object(address, item, iterator.it_source->c_limit);
}

void iterator_dealloc(CDataIter& iterator) {
    Py_DECREF(iterator.it_source);
    PyObject_Free(&iterator);
}

}  // namespace

PyTypeObject CDataIter_Type = [] {
    PyTypeObject type = static_type<CDataIter>("_tundrel_backend.CDataIter");
    type.tp_dealloc = slot<iterator_dealloc>;
    type.tp_iter = PyObject_SelfIter;
    type.tp_iternext = slot<iterator_next>;
    return type;
}();

PyObject* cdata_iter(CData& array) {
    if (!array.c_type->is(CTF_ARRAY)) {
        return fail(PyExc_TypeError, "cdata '%s' does not support iteration", array.type_name());
    }
    if (array.array_length() > 0 && !expect_address(array)) return nullptr;

    auto iterator = new_instance<CDataIter>(CDataIter_Type);
    if (!iterator) return nullptr;
    iterator->it_next = array.c_address;
    iterator->it_remaining = array.array_length();
    iterator->it_source = retain(array);
    return to_python(std::move(iterator));
}

}  // namespace backend
