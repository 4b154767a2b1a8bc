// The type slots that the three cdata types share, under the name of the file that defines them.
#pragma once

#include "backend/cdata.h"

namespace backend {

// cdata.cpp
void cdata_dealloc(CData& data);
PyObject* cdata_repr(const CData& data);

// cdata_items.cpp
extern PyMappingMethods cdata_mapping_methods;
extern PyMappingMethods owning_cdata_mapping_methods;

// cdata_iterator.cpp
extern PyTypeObject CDataIter_Type;
PyObject* cdata_iter(CData& array);

// cdata_numbers.cpp
extern PyNumberMethods cdata_number_methods;
PyObject* cdata_richcompare(const CData& left, PyObject* other, int operation);
Py_hash_t cdata_hash(const CData& data);

// call.cpp
PyObject* cdata_invoke(const CData& function, PyObject* arguments, PyObject* keywords);

}  // namespace backend
