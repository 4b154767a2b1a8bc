#include "backend/closure_pool.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace backend {
namespace {

// As the kernel lists them: "rw-p", for instance.
std::string permissions_at(const void* address) {
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps{"/proc/self/maps"};
    for (std::string line; std::getline(maps, line);) {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::string permissions;
        std::istringstream{line} >> std::hex >> start >> dash >> end >> permissions;
        if (start <= wanted && wanted < end) return permissions;
    }
    return "unmapped";
}

TEST(ClosurePool, IsExecutableUnlessTheKernelEmulatesTrampolines) {
    const std::pair<std::string, std::string> cases[] = {
        {"Name:\t" + std::string(10000, 'x') + "\nPaX:\tPEMRs\n", "rw-p"},
        {"PaX:\tPeMRs\nPaX:\tPEMRs\n", "rwxp"},
        {"PaX:\tEpMRs\n", "rwxp"},
        {"PaX:\n", "rwxp"},
        {"Name:\tPaX: PE\n", "rwxp"},
    };
    for (const auto& [status, permissions] : cases) {
        const int file = memfd_create("status", 0);
        const std::string path = "/proc/self/fd/" + std::to_string(file);
        std::ofstream{path} << status;
        EXPECT_EQ(permissions_at(ClosurePool{path.c_str()}.take()), permissions) << status;
        close(file);
    }
    EXPECT_EQ(permissions_at(ClosurePool{"/nonexistent"}.take()), "rwxp");
}

TEST(ClosurePool, GrowsGeometricallyAndReusesSlotsFirst) {
    ClosurePool pool{"/proc/self/status"};
    const auto page_size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    for (const std::size_t pages : {1U, 2U, 3U, 4U, 6U, 8U, 11U}) {
        // A mapping is handed out from its last slot down to its first.
        ffi_closure* slot = pool.take();
        for (std::size_t i = 1; i < pages * page_size / sizeof(ffi_closure); ++i) {
            ASSERT_EQ(pool.take(), --slot);
        }
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(slot) % page_size, 0U);
        pool.give_back(slot);
        ASSERT_EQ(pool.take(), slot);
    }
}

TEST(ClosurePool, SurvivesAFailedMapping) {
    ClosurePool pool{"/nonexistent"};
    ASSERT_NE(pool.take(), nullptr);
    rlimit usual{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &usual), 0);
    const rlimit nothing{0, usual.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &nothing), 0);
    while (pool.take()) {
    }
    ASSERT_EQ(setrlimit(RLIMIT_AS, &usual), 0);
    EXPECT_NE(pool.take(), nullptr);
}

}  // namespace
}  // namespace backend
