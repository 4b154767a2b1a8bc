// The order of the method table: layouts by typedef, functions by name, layouts by tag, and set-up.
#include "bindings/core/method_table.h"

#include "bindings/core/constants.h"
#include "bindings/core/frame.h"
#include "bindings/core/layouts.h"
#include "bindings/core/shims.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace bindings {
namespace {

// Builds the table in a single block: counts the rows of every group, allocates once, then appends
// group after group, sorting the functions on the way. closing_rows ends it with set-up and the
// empty row at which Python stops reading.
constexpr Family closing_rows = {setup_method<_tundrel_setup_constants>(), Binding{}};

Binding* append(Binding* end, Family rows) {
    return std::ranges::copy(rows, end).out;
}

}  // namespace

PyMethodDef* make_method_table(std::initializer_list<Family> families) {
    // Has to count every group appended below, since append does not check for room.
    std::size_t rows = layouts_by_typedef.size() + shims.size() + layouts_by_tag.size() + closing_rows.size();
    for (const Family family : families) rows += family.size();
    auto* table = static_cast<Binding*>(PyMem_RawCalloc(rows, sizeof(Binding)));
    if (!table) {
        PyErr_NoMemory();
        return nullptr;
    }

    Binding* const functions = append(table, layouts_by_typedef);
    Binding* end = append(functions, shims);
    for (const Family family : families) end = append(end, family);
    // Covers shims and families together, and runs before the tag layouts are added, which keeps
    // both layout groups in their written order. The string_view makes it compare texts, not
    // pointers.
    std::ranges::sort(functions, end, {}, [](const Binding& row) { return std::string_view{row.ml_name}; });
    end = append(end, layouts_by_tag);
    append(end, closing_rows);
    return table;
}

}  // namespace bindings
