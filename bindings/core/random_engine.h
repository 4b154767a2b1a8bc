// An engine that takes every random byte from the operating system.
#pragma once

#include "bindings/core/export.h"

namespace bindings {

inline constexpr const char* osrandom_engine_id = "osrandom";
inline constexpr const char* osrandom_engine_name = "osrandom_engine";

// Adds the engine to the library's list, without initialising it or making it the default. Returns 1, or 2
// if it was there already, or 0 on failure. Adding it empties this thread's error queue.
VORLASH_EXPORT int Vorlash_add_osrandom_engine();

}  // namespace bindings
