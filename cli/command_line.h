#pragma once
// The arguments of bhd2mp4.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillon {

struct CommandLine {
    std::vector<std::filesystem::path> inputs;  // files or directories
    std::filesystem::path outputFile;    // -o: one input only
    std::filesystem::path outputFolder;  // -d
    bool overwrite = false;              // -y
    bool skipExisting = false;           // --skip-existing: an existing output counts as done
    bool parents = false;                // --parents: an input's whole name is its place under -d
    unsigned jobs = 1;                   // -j: conversions at once
    bool json = false;                   // --json: one line per file on standard output
    bool salvage = false;                // --salvage: convert what can be read of damaged files
    bool removeStale = false;            // --remove-stale: remove temporary files earlier runs left
    bool faststart = false;              // --faststart: moov before mdat
    std::optional<std::uint64_t> from;   // --from, in 1/90000 s
    std::optional<std::uint64_t> to;     // --to
    bool keyframeCut = false;            // --keyframe-cut: start at the IDR picture, nothing hidden
    bool join = false;                   // --join: all inputs, one after another, in one MP4
    bool showHelp = false;
    bool showVersion = false;
};

// Empty `error` on success; otherwise it says what is wrong with the arguments.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments, std::string& error);

extern const char* const USAGE_TEXT;
extern const char* const VERSION_TEXT;

}  // namespace quillon
