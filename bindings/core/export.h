// Marks the C interface of a binding module.
#pragma once

#define VORLASH_EXPORT extern "C" [[gnu::visibility("default")]]
