#pragma once
// Runs the command-line tools as a user would and reads their JSON lines.
#include <string>
#include <vector>

#include <json/json.h>

namespace quillon::testing {

struct CliRun {
    int status;
    std::string output;  // standard output, and whatever `arguments` redirects into it
};

// `arguments` are shell words, redirections included.
CliRun RunBhd2mp4(const std::string& arguments);
CliRun RunBhdinfo(const std::string& arguments);

// A shell command's two output streams, apart.
struct SplitRun {
    int status;
    std::string out;
    std::string err;
};
SplitRun RunSplit(const std::string& command);

// One JSON document per line; a line that does not parse fails the test.
std::vector<Json::Value> ParseJsonLines(const std::string& text);
Json::Value ParseJson(const std::string& text);

}  // namespace quillon::testing
