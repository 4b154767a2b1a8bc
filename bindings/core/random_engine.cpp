// The random method over /dev/urandom. The library calls it on any thread, without the interpreter lock.
#include "bindings/core/random_engine.h"

#include "bindings/core/compat/functions.h"
#include "bindings/core/compat/openssl.h"
#include "bindings/core/owner.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace bindings {
namespace {

// Registers an engine whose random method reads /dev/urandom. Vorlash_add_osrandom_engine builds
// and adds it; the engine's init function opens the descriptor, the random method reads from it,
// and finish closes it. They share the descriptor through one atomic, where closed means that none
// is open.
constexpr int closed = -1;

std::atomic<int> osrandom_engine_fd = closed;

int osrandom_engine_init(ENGINE*) {
    // A descriptor that is already open is kept, so a later init reuses it instead of opening
    // another.
    if (osrandom_engine_fd == closed) osrandom_engine_fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    return osrandom_engine_fd != closed;
}

int osrandom_engine_finish(ENGINE*) {
    // Linux releases the descriptor even when close() is interrupted; a retry could close another thread's.
    return close(osrandom_engine_fd.exchange(closed)) == 0 || errno == EINTR;
}

int osrandom_engine_bytes(unsigned char* buffer, int count) {
    // A read may deliver less than asked: for 32 bytes, a first read of 20 leaves 12, stored from
    // buffer + 20. A count of zero succeeds without reading.
    for (ssize_t filled = 0; filled < count;) {
        const auto wanted = static_cast<std::size_t>(count - filled);
        const ssize_t received = TEMP_FAILURE_RETRY(read(osrandom_engine_fd, buffer + filled, wanted));
        // End of file counts as failure too; otherwise the loop would keep reading without
        // progress.
        if (received <= 0) {
            compat::ERR_put_error(ERR_LIB_RAND, 0, ERR_R_RAND_LIB, "osrandom_engine.py", 0);
            return 0;
        }
        filled += received;
    }
    return 1;
}

// For this slot 0 means bytes that are merely not strong.
int osrandom_engine_pseudo_bytes(unsigned char* buffer, int count) {
    return osrandom_engine_bytes(buffer, count) ? 1 : -1;
}

int osrandom_engine_status() {
    return osrandom_engine_fd != closed;
}

constexpr RAND_METHOD osrandom_engine_rand_method{
    .seed = nullptr,
    .bytes = osrandom_engine_bytes,
    .cleanup = nullptr,
    .add = nullptr,
    .pseudorand = osrandom_engine_pseudo_bytes,
    .status = osrandom_engine_status,
};

using EngineReference = Owner<ENGINE, ENGINE_free>;

bool describe(ENGINE* engine) {
    // The engine stores the address of the random method, not a copy, so that structure needs
    // static storage.
    return ENGINE_set_id(engine, osrandom_engine_id) && ENGINE_set_name(engine, osrandom_engine_name) &&
           ENGINE_set_RAND(engine, &osrandom_engine_rand_method) &&
           ENGINE_set_init_function(engine, osrandom_engine_init) &&
           ENGINE_set_finish_function(engine, osrandom_engine_finish);
}

}  // namespace

int Vorlash_add_osrandom_engine() {
    if (const EngineReference existing{ENGINE_by_id(osrandom_engine_id)}) return 2;
    // The failed lookup left an error in the queue, which a later check could take for its own.
    ERR_clear_error();

    const EngineReference engine{ENGINE_new()};
    // ENGINE_add takes a reference of its own, so releasing ours on return leaves the listed
    // engine alive. The result is 1 when added and 0 on failure, apart from the 2 above for an
    // engine already listed.
    return engine && describe(engine.get()) && ENGINE_add(engine.get());
}

}  // namespace bindings
