// A value of the configuration file, and what output may show of it.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace socks {

// What output shows in place of a secret.
constexpr std::string_view hidden_mark = "********";

// A value as written, and as output may show it: with the mark where its line shows a password. Output
// quotes only `shown`, and keeps back what is read from a secret value too, since that gives the secret away.
struct PairValue {
    std::string text;
    std::string shown;
    bool secret = false;  // `shown` leaves out some of `text`
};

// A figure read from a value, as output may show it.
inline std::string shown_figure(std::string figure, bool secret) {
    return secret ? std::string{hidden_mark} : std::move(figure);
}

}  // namespace socks
