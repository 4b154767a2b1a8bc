/*
 * Translates a C signature into libffi's type descriptions and plans the scratch buffer of a call.
 * fb_build describes the result and then the arguments through fb_fill_type, which hands structs
 * to describe_struct, which in turn calls it for their fields. The buffer is reserved in the order
 * pointers, result, arguments. The cif is prepared last, since it keeps pointers into the
 * CallDescription. A struct that libffi would lay out differently from its ctype is refused with
 * an exception.
 */
#include "backend/call_description.h"

#include "backend/field.h"
#include "backend/layout.h"
#include "backend/recursion_guard.h"

#include <algorithm>

namespace backend {
namespace {

// Decides whether void is accepted and how an error message names the use of the type.
enum class Role { argument, result };

Failure fail_on_struct(const CTypeDescr& type, const char* trait) {
    return fail(PyExc_NotImplementedError,
                "ctype '%s' not supported as argument or return value (it is a struct with %s)", type.ct_name,
                trait);
}

// libffi has no arrays, so a field is described as a run of its innermost items.
struct Run {
    const CTypeDescr* item;
    Py_ssize_t count;
    Py_ssize_t offset;
};

// For struct { char c; int m[2][3]; } this gives one char at offset 0 and six ints at offset 4:
// the count starts at 1 and is multiplied by 2 and then by 3.
std::optional<std::vector<Run>> runs_of(const CTypeDescr& type) {
    std::vector<Run> runs;
    for (const CField& field : FieldChain{type}) {
        if (field.is_bit_field()) return fail_on_struct(type, "bit fields");
        Run run{field.cf_type, 1, field.cf_offset};
        for (; run.item->is(CTF_ARRAY); run.item = run.item->ct_itemdescr) {
            if (run.item->ct_count_or_align <= 0) return fail_on_struct(type, "a zero-length array");
            // Nested lengths can multiply beyond Py_ssize_t, so the product is checked at every
            // level.
            const auto count = array_size(run.count, run.item->ct_count_or_align);
            if (!count) return std::nullopt;
            run.count = *count;
        }
        runs.push_back(run);
    }
    return runs;
}

// libffi is told no offsets: it assumes that every element lies at its natural place.
bool has_natural_layout(const CTypeDescr& type, std::span<const Run> runs, std::span<ffi_type* const> items) {
    // Places the runs afresh with libffi's alignments and compares the outcome with the real
    // layout. A packed struct { char c; int i; } has its int at offset 1 and not 4, and so fails.
    StructLayout layout{false, 0};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        layout.place_member({runs[i].count * runs[i].item->ct_size, items[i]->alignment}, runs[i].offset);
    }
    // A struct without fields is refused as well. describe_struct relies on that when it takes
    // items.front().
    return !runs.empty() && !layout.has_moved_member() && layout.padded_size() == type.ct_size &&
           layout.alignment() == type.ct_count_or_align;
}

// Ends with null.
Block<ffi_type*> flatten(std::span<const Run> runs, std::span<ffi_type* const> items) {
    // Starts at 1 for the closing null, which the fill below leaves as allocate_block made it. One
    // char and six ints take 8 entries.
    std::size_t count = 1;
    for (const Run& run : runs) count += static_cast<std::size_t>(run.count);
    Block<ffi_type*> elements = allocate_block<ffi_type*>(count);
    if (!elements) return nullptr;
    ffi_type** next = elements.get();
    for (std::size_t i = 0; i < runs.size(); ++i) next = std::fill_n(next, runs[i].count, items[i]);
    return elements;
}

// Declared ahead because it and describe_struct call each other.
ffi_type* fb_fill_type(CallDescription& call, const CTypeDescr& type, Role role);

ffi_type* describe_struct(CallDescription& call, const CTypeDescr& type, Role role) {
    // A struct that occurs twice is described once. A std::map does not move its entries, so
    // pointers given out earlier stay valid while others are added.
    if (const auto known = call.structs.find(&type); known != call.structs.end()) return &known->second.type;
    const RecursionGuard guard{" while describing a struct"};
    if (!guard) return nullptr;
    const auto runs = runs_of(type);
    if (!runs) return nullptr;

    std::vector<ffi_type*> items;
    for (const Run& run : *runs) {
        items.push_back(fb_fill_type(call, *run.item, role));
        if (!items.back()) return nullptr;
    }
    if (!has_natural_layout(type, *runs, items)) {
        return fail_on_struct(type, "a layout that libffi cannot describe");
    }
    // A struct of one long double travels like that value. libffi would look for it in integer registers.
    if (items.front() == &ffi_type_longdouble && type.ct_size == sizeof(long double)) return items.front();

    Block<ffi_type*> elements = flatten(*runs, items);
    if (!elements) return nullptr;
    // Made only after the fields and the element list have succeeded, so an entry that is found is
    // always complete.
    CallDescription::Struct& record = call.structs[&type];
    // libffi works out a struct's size itself only if it is given as 0. fb_build needs the size
    // before the cif is prepared, so it is filled in here.
    record.type = {static_cast<std::size_t>(type.ct_size),
                   static_cast<unsigned short>(type.ct_count_or_align), FFI_TYPE_STRUCT, elements.get()};
    // Moves the ownership only. The array itself stays where `type` points.
    record.elements = std::move(elements);
    return &record.type;
}

ffi_type* fb_fill_type(CallDescription& call, const CTypeDescr& type, Role role) {
    if (type.is(CTF_PRIMITIVE)) return type.ct_native.primitive;
    if (type.is(CTF_ANY_POINTER)) return &ffi_type_pointer;
    if (type.is(CTF_VOID) && role == Role::result) return &ffi_type_void;
    // Primitives, pointers and a void result have returned by now, so the size checks concern the
    // remaining kinds.
    if (type.ct_size < 0) return fail(PyExc_TypeError, "ctype '%s' has incomplete type", type.ct_name);
    if (type.ct_size == 0) return fail(PyExc_TypeError, "ctype '%s' has size 0", type.ct_name);
    if (!type.is(CTF_STRUCT)) {
        return fail(PyExc_NotImplementedError, "ctype '%s' (size %zd) not supported as %s", type.ct_name,
                    type.ct_size, role == Role::result ? "return value" : "argument");
    }
    // Such a struct may have fields that we were not told of, and they decide which registers it goes in.
    if (type.is(CTF_CUSTOM_LAYOUT)) {
        return fail(
            PyExc_TypeError,
            "cannot pass as an argument a struct that was completed with verify() (see _tundrel_backend "
            "for details of why)");
    }
    return describe_struct(call, type, role);
}

// Slots are whole multiples of the strictest alignment, which leaves room for a result widened to ffi_arg.
std::optional<Py_ssize_t> reserve_scratch(CallDescription& call, std::size_t size) {
    static_assert(sizeof(ffi_arg) <= basic_alignment);
    // Rounds up. If basic_alignment is 16, 4 bytes take one unit and 20 bytes take two.
    const auto units = static_cast<Py_ssize_t>((size + basic_alignment - 1) / basic_alignment);
    const auto end = array_size(units, basic_alignment, call.scratch_size);
    if (!end) return std::nullopt;
    // Gives the old end, which is the offset of the new slot, and moves the end behind it.
    return std::exchange(call.scratch_size, *end);
}

bool prepare_interface(CallDescription& call, const Signature& signature, ffi_type* result) {
    // The two bounds are marks in libffi's enum and not calling conventions, so both are excluded
    // before the cast.
    if (signature.abi <= FFI_FIRST_ABI || signature.abi >= FFI_LAST_ABI) return false;
    const auto abi = static_cast<ffi_abi>(signature.abi);
    const auto count = static_cast<unsigned>(call.argument_types.size());
    ffi_type** types = call.argument_types.data();
    // Some platforms pass variadic arguments differently, so libffi must be told how many are
    // fixed.
    if (!signature.fixed_count) return ffi_prep_cif(&call.cif, abi, count, result, types) == FFI_OK;
    const auto fixed_count = static_cast<unsigned>(*signature.fixed_count);
    return ffi_prep_cif_var(&call.cif, abi, fixed_count, count, result, types) == FFI_OK;
}

bool fb_build(CallDescription& call, const Signature& signature) {
    ffi_type* result = fb_fill_type(call, signature.result, Role::result);
    // The pointers come first because perform takes the start of the scratch buffer as their
    // array.
    if (!result || !reserve_scratch(call, signature.arguments.size() * sizeof(void*))) return false;
    call.result_offset = call.scratch_size;
    if (!reserve_scratch(call, result->size)) return false;

    call.argument_types.reserve(signature.arguments.size());
    call.scratch_offsets.reserve(signature.arguments.size());
    // With 8-byte pointers and a basic_alignment of 16, int f(int, double) has its pointers at 0,
    // its result at 16 and its arguments at 32 and 48, for a total of 64.
    for (const CTypeDescr* argument : signature.arguments) {
        ffi_type* type = fb_fill_type(call, *argument, Role::argument);
        const auto offset = type ? reserve_scratch(call, type->size) : std::nullopt;
        if (!offset) return false;
        call.argument_types.push_back(type);
        call.scratch_offsets.push_back(*offset);
    }
    // Must follow the loop: the cif keeps the address of the data in argument_types, which a later
    // push_back could move.
    if (prepare_interface(call, signature, result)) return true;
    return fail(PyExc_SystemError, "libffi failed to build this function type");
}

}  // namespace

// Built in place on the heap, because the cif holds addresses within the object, and a closure
// holds the address of the cif. The description must therefore not be copied or moved afterwards.
std::unique_ptr<CallDescription> fb_prepare_cif(const Signature& signature) {
    auto call = std::make_unique<CallDescription>();
    if (!fb_build(*call, signature)) return nullptr;
    return call;
}

}  // namespace backend
