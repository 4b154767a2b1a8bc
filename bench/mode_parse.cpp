// Prints the seconds that compiling the mode text given as the argument takes: the fastest of many rounds.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "support/mode_edits.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    using clock = std::chrono::steady_clock;
    const auto end = clock::now() + std::chrono::milliseconds{300};
    std::chrono::duration<double> fastest = std::chrono::hours{1};
    for (auto start = clock::now(); start < end;) {
        if (!support::parse_mode_spec(argv[1])) return 1;
        const auto stop = clock::now();
        fastest = std::min<std::chrono::duration<double>>(fastest, stop - start);
        start = stop;
    }
    std::printf("%.9g\n", fastest.count());
}
