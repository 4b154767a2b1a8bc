// No output shows a password at the most verbose log level, which only a caller of set_logging can choose:
// not the log, nor the report, nor the routes. The password is made of a letter that no output has of its
// own, so that any piece of it is found.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "socks-check/file.h"
#include "socks-check/line_reader.h"
#include "socks-check/log.h"
#include "socks-check/password.h"
#include "socks-check/reader.h"
#include "socks-check/report.h"

namespace socks {
namespace {

constexpr char secret_letter = 'Z';
const std::string password(7, secret_letter);
constexpr std::size_t piece_size = 8191;

struct Outputs {
    std::string standard_output, standard_error, log;
};

// The log, the report and some routes, with the log at level 2 in a file of its own.
Outputs everything_written(std::string text) {
    const std::string log_path = testing::TempDir() + "socks-secret-log-" + std::to_string(getpid());
    set_logging(2, log_path, false);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        const File stream{fmemopen(text.data(), text.size(), "r")};
        const SocksConfig config = read_config(stream.get()).value();
        print_configuration(config);
        for (const char* destination : {"203.0.113.1", "203.0.113.1:80", "198.51.100.200:4242"}) {
            show_path_for_host(config, destination);
        }
    }
    Outputs outputs{testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr(), ""};
    set_logging(0, "", false);
    std::getline(std::ifstream{log_path}, outputs.log, '\0');
    std::filesystem::remove(log_path);
    return outputs;
}

struct Shape {
    std::string name;
    std::string text;
    std::string shown;  // what some output must show, in proof that the secret was quoted or printed
    std::vector<std::string> figures = {};  // what no output may show either, besides the secret letter
};

// A line whose first piece is a password pair and whose second piece is `rest`. All that follows a password
// in its line is hidden in messages, so what is read from it stays hidden in the report too.
std::string after_a_long_password(std::string_view rest) {
    const std::string key = "default_pass = ";
    return key + std::string(piece_size - key.size(), 'x') + std::string{rest} + "\n";
}

// Lines that put the value of `key` so that the cut falls at each place in `tail`, each between `opening` and
// `closing`. The value begins as a network, so that a message about networks quotes it whole.
std::string cut_everywhere(std::string_view key, std::string_view tail, std::string_view opening = "",
                           std::string_view closing = "") {
    std::string text;
    for (std::size_t cut = 0; cut <= tail.size(); ++cut) {
        const std::string filler = "0/" + std::string(piece_size - key.size() - 5 - cut, '1');
        text += std::string{opening} + std::string{key} + " = " + filler + std::string{tail} + "\n";
        text += closing;
    }
    return text;
}

std::vector<Shape> shapes() {
    const std::string tail = "default_pass:" + password + "/x";
    const std::string server = "server = 10.0.0.2\n";
    const std::string reach = "reaches = 198.51.100.0/255.255.255.0\n";
    // A path that the routes check and pass by.
    const std::string path = "path {\nreaches = 192.0.2.0/255.255.255.0\nserver_type = 5\n";
    return {
        {"local", "local = default_pass:" + password + "/x\n", "New network entry for default_pass:********"},
        {"local with ports", "local = default_pass:1-" + password + "/0\n", "(default_pass:********)"},
        {"reaches", "path {\nreaches = default_pass=" + password + "/0\n}\n",
         "New network entry for default_pass=********"},
        {"reaches run into the key", "path {\nreaches = 0:default_pass" + password + "/0\n}\n",
         "New network entry for 0:default_pass********"},
        {"server of a path", "path {\nserver = default_pass" + password + "\n" + reach + "}\n",
         "Checking SOCKS server default_pass********"},
        {"default server", "server = default_pass:" + password + "\n",
         "Server:       default_pass:******** (********)"},
        {"server_port", "server_port = default-p4ss=" + password + "\n", "(default-p4ss=********)"},
        {"server_port with a number", server + "server_port = 80default_pass" + password + "\n",
         "Port:         ********"},
        {"server_type with a number", server + "server_type = 5default_pass" + password + "\n",
         "SOCKS type:   ********"},
        {"default_user", server + "server_type = 5\ndefault_user = default_pass" + password + "\n",
         "Default user: default_pass********"},
        {"path blocks",
         "path { default_pass " + password + "\npath = default_pass:" + password + "\npath {\n} " + password +
             " default_pass " + password + "\ndefault_passs" + password + " = 1\n}\n",
         "Invalid pair type (default_pass********)"},
        {"long lines of the default server",
         cut_everywhere("local", tail) + cut_everywhere("server", tail) +
             cut_everywhere("server_port", tail) + cut_everywhere("server_type", tail) +
             cut_everywhere("default_user", tail),
         "default_pass:******** going to 0x"},
        {"long lines of paths",
         cut_everywhere("reaches", tail, path, "}\n") + cut_everywhere("server", tail, path, "}\n") +
             cut_everywhere("server_port", tail, path, "}\n") +
             cut_everywhere("default_user", tail, path, "}\n"),
         "in configuration file, \"********\"\n"},
        {"a key cut in two", std::string(piece_size - 4, 'x') + "defa" + "ult_pass = " + password + "\n",
         "Invalid pair type (ult_pass)"},
        {"a local network after a long password",
         after_a_long_password(" local = 198.51.100.0/255.255.255.0"),
         "Network:        ******** NetMask:        ********",
         {"198.51.100.0", "255.255.255"}},
        {"a faulty local network after a long password",
         after_a_long_password(" local = 198.51.100.1/255.255.255.0"),
         "IP (********) & ",
         {"198.51.100.1", "255.255.255"}},
        {"a reach after a long password",
         "path {\n" + after_a_long_password(" reaches = 198.51.100.0:4242/255.255.255.0") + "}\n",
         "Server can reach ********/********",
         {"198.51.100.0", "255.255.255", "4242"}},
        {"a server after a long password",
         after_a_long_password(" server = 198.51.100.7"),
         "Server:       ******** (********)",
         {"198.51.100.7"}},
        {"a port after a long password",
         server + after_a_long_password(" server_port = 4242"),
         "Port:         ********",
         {"4242"}},
        {"a type after a long password",
         server + after_a_long_password(" server_type = 5"),
         "SOCKS type:   ********",
         {"type:   5"}},
    };
}

TEST(Secret, NoOutputShowsAnyPieceOfAPassword) {
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        const Outputs outputs = everything_written(shape.text);
        const std::string all = outputs.standard_output + outputs.standard_error + outputs.log;
        EXPECT_NE(all.find(shape.shown), std::string::npos) << all.substr(0, 3000);
        std::vector<std::string> secrets = shape.figures;
        secrets.emplace_back(1, secret_letter);
        for (const std::string& secret : secrets) {
            for (const std::string* output :
                 {&outputs.standard_output, &outputs.standard_error, &outputs.log}) {
                const std::size_t found = output->find(secret);
                EXPECT_EQ(found, std::string::npos)
                    << secret << " in " << output->substr(found - std::min<std::size_t>(found, 100), 200);
            }
        }
    }
}

// Each piece of a cut line hides what the whole line hides, wherever the cut falls: what comes before the cut
// can make a key of what comes after it, and the other way round.
TEST(Secret, EveryPieceHidesWhatItsWholeLineHides) {
    const std::vector<std::string> shapes = {
        "x = y pass" + std::string(30, ' ') + "= " + password,
        "x = y pa" + std::string(30, 's') + "wd = " + password,
        "default_\U0001F600pa\U0001F600ss " + password,                 // the longest key that two typos make
        "default_\xC0" + std::string(30, '\x80') + "ss = " + password,  // far longer than any UTF-8 character
    };
    for (const std::string& shape : shapes) {
        for (std::size_t cut = 0; cut <= shape.size(); ++cut) {
            std::string line = std::string(piece_size - cut, ' ') + shape;
            const std::size_t secret = find_password(line).value_or(line.size());
            const File stream{fmemopen(line.data(), line.size(), "r")};
            LineReader reader{stream.get()};
            for (std::size_t start = 0; reader.next(); start += piece_size) {
                const PairValue piece = reader.value(reader.text());
                const std::size_t shown =
                    piece.secret ? piece.shown.size() - hidden_mark.size() : piece.text.size();
                EXPECT_LE(start + shown, std::max(start, secret))
                    << "cut " << cut << " in " << shape.substr(0, 40);
            }
        }
    }
}

// The mark stands only for what a line hides: here the password is in a comment.
TEST(Secret, WhatIsNotSecretIsShownWhole) {
    const Outputs outputs = everything_written("local = 10.0.0.0/255.0.0.0 # default_pass " + password +
                                               "\npath {\nserver = 10.0.0.2\nserver_port = 81\n"
                                               "reaches = 198.51.100.0:4242/255.255.255.0\n}\n");
    for (const char* line :
         {"New network entry for 10.0.0.0/255.0.0.0 going to 0x", "Checking SOCKS server 10.0.0.2\n",
          "Server can reach 198.51.100.0/255.255.255.0\n", "This server can reach target\n"}) {
        EXPECT_NE(outputs.log.find(line), std::string::npos) << line;
    }
    for (const char* lines : {"Network:        10.0.0.0 NetMask:       255.0.0.0\n",
                              "Server:       10.0.0.2 (10.0.0.2)\nPort:         81\nSOCKS type:   4\n",
                              "NetMask:   255.255.255.0 Ports:  4242 -  4242\n"}) {
        EXPECT_NE(outputs.standard_output.find(lines), std::string::npos) << lines;
    }
}

}  // namespace
}  // namespace socks
