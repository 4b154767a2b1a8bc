// _bisect: binary search and sorted insertion on any sequence.
#include "pyapi/module.h"
#include "pyapi/method.h"

#include <numeric>
#include <optional>

#include "pyapi/failure.h"
#include "pyapi/ref.h"

namespace bisection {
namespace {

constexpr Py_ssize_t to_the_end = -1;

// Where in a[lo:hi] does x belong?
struct Query {
    PyObject* a = nullptr;
    PyObject* x = nullptr;
    Py_ssize_t lo = 0;
    Py_ssize_t hi = to_the_end;
};

// Nothing, with an exception set, if the search failed.
using Index = std::optional<Py_ssize_t>;
using Search = Index (*)(const Query&);

// The first index whose item does not lie before x. `lies_before` gives 1, 0, or -1 for an exception.
Index partition_point(Query query, auto lies_before) {
    auto& [a, x, lo, hi] = query;
    if (lo < 0) return py::fail(PyExc_ValueError, "lo must be non-negative");
    if (hi == to_the_end) {
        hi = PySequence_Size(a);
        if (hi < 0) return std::nullopt;
    }
    while (lo < hi) {
        // Owned and fetched with a bounds check even from a list, since a comparison may change it.
        const Py_ssize_t mid = std::midpoint(lo, hi);
        const py::Ref item{PySequence_GetItem(a, mid)};
        const int before = item ? lies_before(item.get(), x) : -1;
        if (before < 0) return std::nullopt;
        if (before) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

Index bisect_left_index(const Query& query) {
    return partition_point(
        query, [](PyObject* item, PyObject* x) { return PyObject_RichCompareBool(item, x, Py_LT); });
}

Index bisect_right_index(const Query& query) {
    return partition_point(query, [](PyObject* item, PyObject* x) {
        const int after = PyObject_RichCompareBool(x, item, Py_LT);
        return after < 0 ? -1 : 1 - after;
    });
}

std::optional<Query> parse_query(const char* format, PyObject* arguments, PyObject* keywords) {
    static const char* names[] = {"a", "x", "lo", "hi", nullptr};
    Query query;
    if (!PyArg_ParseTupleAndKeywords(arguments, keywords, format, const_cast<char**>(names), &query.a,
                                     &query.x, &query.lo, &query.hi)) {
        return std::nullopt;
    }
    return query;
}

PyObject* locate(Search search, const std::optional<Query>& query) {
    const Index index = query ? search(*query) : std::nullopt;
    return index ? PyLong_FromSsize_t(*index) : nullptr;
}

// A subclass of list may have an insert method of its own.
bool insert_at(PyObject* sequence, Py_ssize_t index, PyObject* item) {
    if (PyList_CheckExact(sequence)) return PyList_Insert(sequence, index, item) == 0;
    const py::Ref result{PyObject_CallMethod(sequence, "insert", "nO", index, item)};
    return static_cast<bool>(result);
}

PyObject* insert(Search search, const std::optional<Query>& query) {
    const Index index = query ? search(*query) : std::nullopt;
    if (!index || !insert_at(query->a, *index, query->x)) return nullptr;
    Py_RETURN_NONE;
}

PyObject* bisect_right(PyObject* /*module*/, PyObject* arguments, PyObject* keywords) {
    return locate(bisect_right_index, parse_query("OO|nn:bisect_right", arguments, keywords));
}

PyObject* insort_right(PyObject* /*module*/, PyObject* arguments, PyObject* keywords) {
    return insert(bisect_right_index, parse_query("OO|nn:insort_right", arguments, keywords));
}

PyObject* bisect_left(PyObject* /*module*/, PyObject* arguments, PyObject* keywords) {
    return locate(bisect_left_index, parse_query("OO|nn:bisect_left", arguments, keywords));
}

PyObject* insort_left(PyObject* /*module*/, PyObject* arguments, PyObject* keywords) {
    return insert(bisect_left_index, parse_query("OO|nn:insort_left", arguments, keywords));
}

#define BOUNDS_DOC "\nlo (default 0) and hi (default len(a)) bound the slice searched.\n"

constexpr int with_keywords = METH_VARARGS | METH_KEYWORDS;

PyMethodDef functions[] = {
    py::method<bisect_right>("bisect_right", with_keywords,
                             "bisect_right(a, x[, lo[, hi]]) -> index\n\n"
                             "Find the index i that splits the sorted sequence a so that\n"
                             "all e in a[:i] have e <= x and all e in a[i:] have e > x." BOUNDS_DOC),
    py::method<bisect_right>("bisect", with_keywords, "Alias for bisect_right().\n"),
    py::method<insort_right>("insort_right", with_keywords,
                             "insort_right(a, x[, lo[, hi]])\n\n"
                             "Put x into its place in the sorted sequence a,\n"
                             "to the right of the rightmost equal item." BOUNDS_DOC),
    py::method<insort_right>("insort", with_keywords, "Alias for insort_right().\n"),
    py::method<bisect_left>("bisect_left", with_keywords,
                            "bisect_left(a, x[, lo[, hi]]) -> index\n\n"
                            "Find the index i that splits the sorted sequence a so that\n"
                            "all e in a[:i] have e < x and all e in a[i:] have e >= x." BOUNDS_DOC),
    py::method<insort_left>("insort_left", with_keywords,
                            "insort_left(a, x[, lo[, hi]])\n\n"
                            "Put x into its place in the sorted sequence a,\n"
                            "to the left of the leftmost equal item." BOUNDS_DOC),
    {},
};

PyModuleDef definition =
    py::module_definition("_bisect", functions,
                          "Bisection algorithms.\n\n"
                          "They maintain a list in sorted order without sorting it after each insertion.\n");

}  // namespace
}  // namespace bisection

PyMODINIT_FUNC PyInit__bisect() {
    return PyModule_Create(&bisection::definition);
}
