// bhdinfo: what .bhd recordings hold and what is wrong with them.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/info_report.h"
#include "cli/standard_output.h"
#include "convert/conversion_job.h"
#include "platform/path_text.h"
#include "platform/program_main.h"

namespace quillon {
namespace {

constexpr int EXIT_ALL_SOUND = 0;
constexpr int EXIT_SOME_DAMAGED = 1;
constexpr int EXIT_USAGE = 2;

// The options and exit statuses are written out by hand, so a change to the constants above or to
// the parsing below must be repeated here.
const char* const USAGE =
    "Usage: bhdinfo [--json] [--keyframes] FILE.bhd...\n"
    "Shows the tracks, codec settings, frame blocks and damage of .bhd recordings,\n"
    "and what 'bhd2mp4 --salvage' would recover from a damaged one.\n"
    "\n"
    "  --json      one JSON document per file, each on one line\n"
    "  --keyframes\n"
    "              also list when each IDR picture is shown, in seconds: the\n"
    "              points where 'bhd2mp4 --from' cuts without a hidden lead\n"
    "  -h, --help  show this help and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Exit status: 0 every file sound, 1 some file damaged or unreadable (or standard\n"
    "output could not be written), 2 usage error.\n"
    "\n"
    "Examples:\n"
    "  bhdinfo --json *.bhd\n"
    "  bhdinfo --keyframes talk.bhd\n";

}  // namespace

// Goes through all arguments before it opens a recording, so an unknown option in last place still
// ends the run without any report. The files are then inspected in the order given, and a damaged
// one does not keep the rest from being reported.
int ProgramMain(const std::vector<std::string>& arguments) {
    bool json = false, keyframes = false, optionsEnded = false;
    std::vector<std::filesystem::path> files;
    for (const std::string& argument : arguments) {
        // An empty argument and a lone "-" count as file names, and so does everything after "--":
        // with "-- --json" the file --json is inspected.
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            files.push_back(PathFromUtf8(argument));
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--json") {
            json = true;
        } else if (argument == "--keyframes") {
            keyframes = true;
        } else if (argument == "-h" || argument == "--help") {
            // Help answers at once, so arguments after it are not looked at, while an unknown
            // option before it has already ended the run.
            std::fputs(USAGE, stdout);
            return FlushStandardOutput("bhdinfo") ? EXIT_ALL_SOUND : EXIT_SOME_DAMAGED;
        } else if (argument == "--version") {
            std::fputs("bhdinfo (Quillon) " QUILLON_VERSION "\n", stdout);
            return FlushStandardOutput("bhdinfo") ? EXIT_ALL_SOUND : EXIT_SOME_DAMAGED;
        } else {
            std::fprintf(stderr, "bhdinfo: unknown option %s\nTry 'bhdinfo --help' for more information.\n", argument.c_str());
            return EXIT_USAGE;
        }
    }
    if (files.empty()) {
        std::fputs("bhdinfo: no input file given\nTry 'bhdinfo --help' for more information.\n", stderr);
        return EXIT_USAGE;
    }

    // Only ever changes from sound to damaged, so a sound file after a damaged one does not reset
    // it.
    int status = EXIT_ALL_SOUND;
    for (const std::filesystem::path& file : files) {
        const RecordingReport report = InspectRecording(file);
        if (!report.Sound()) status = EXIT_SOME_DAMAGED;
        std::vector<double> times;
        std::string error;
        // The order of the tests matters: the listing runs only when it was asked for and the
        // recording is readable.
        const bool listed = keyframes && report.readable && ListKeyframes(file, times, error);
        // A failed listing costs only the keyframes: the report itself is still written below.
        if (keyframes && report.readable && !listed) {
            std::fprintf(stderr, "bhdinfo: %s: cannot list the keyframes: %s\n", PathForDisplay(file).c_str(), error.c_str());
            status = EXIT_SOME_DAMAGED;
        }
        // Null means that there is no list to show, which differs from a list that was made and is
        // empty.
        const std::vector<double>* shown = listed ? &times : nullptr;
        const std::string text = json ? InfoJson(file, report, shown) + "\n" : InfoText(file, report, shown);
        WriteStandardOutputNow(text);
    }
    // Reports that could not be written turn even a sound result into status 1.
    return FlushStandardOutput("bhdinfo") ? status : EXIT_SOME_DAMAGED;
}

}  // namespace quillon
