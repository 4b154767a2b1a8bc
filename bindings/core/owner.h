// The owner of one of the library's objects.
#pragma once

#include <memory>

namespace bindings {

template <auto Free>
struct Freeing {
    void operator()(auto* object) const { Free(object); }
};

template <class Object, auto Free>
using Owner = std::unique_ptr<Object, Freeing<Free>>;

}  // namespace bindings
