/*
 * Turns the arguments of bhd2mp4 into a CommandLine and holds the help and version texts. Parsing
 * runs in two stages: a loop reads the arguments from left to right and stops at the first error,
 * then a chain of checks compares the options with each other, which has to wait until all are
 * known because their order is free. The caller must look at `error` before it uses the result,
 * since a line returned with an error may be only partly filled.
 */
#include "cli/command_line.h"

#include "cli/conversion_batch.h"
#include "cli/time_text.h"
#include "platform/path_text.h"

namespace quillon {

// The default of -j and the exit statuses are repeated here by hand from CommandLine and
// BatchTally::ExitStatus, so a change there needs one here too.
const char* const USAGE_TEXT =
    "Usage: bhd2mp4 [OPTION]... INPUT... [-o OUTPUT.mp4 | -d DIR]\n"
    "Converts .bhd recordings into .mp4 files by stream copy. An INPUT that is a\n"
    "directory is searched recursively for *.bhd files (any letter case).\n"
    "\n"
    "  -o FILE     write the MP4 to FILE (one input file only, unless --join)\n"
    "  -d DIR      write each MP4 into DIR, named after its input; files found in\n"
    "              a directory keep their place in its tree under DIR\n"
    "              (without -o or -d: INPUT.bhd.mp4 beside the input)\n"
    "  --parents   with -d, each INPUT keeps the folders of its name under DIR:\n"
    "              'day 1/cam.bhd' becomes DIR/day 1/cam.mp4\n"
    "  -y          overwrite output files that already exist\n"
    "  --skip-existing  take an output that already exists for an earlier\n"
    "                   conversion: its input is skipped without a message\n"
    "                   and without exit status 1, so a rerun converts only\n"
    "                   what is missing; a file stopped by a signal leaves\n"
    "                   nothing under its name\n"
    "  -j N        convert up to N files at once (default 1)\n"
    "  --json      one JSON line per file on standard output\n"
    "  --salvage   convert what can be read of a damaged recording: blocks that\n"
    "              cannot be read whole are left out, video starts again at the\n"
    "              next IDR picture after a gap\n"
    "  --remove-stale\n"
    "              remove the temporary files (OUTPUT.part, OUTPUT.N.part) that\n"
    "              earlier runs left beside this run's outputs; without it they\n"
    "              are only named on standard error\n"
    "  --faststart\n"
    "              write the index (moov) before the data, so that the MP4 starts\n"
    "              playing while it downloads; still one copy of the data\n"
    "  --from TIME\n"
    "              start the MP4 at TIME: seconds (75.5), MM:SS (1:15) or\n"
    "              HH:MM:SS.mmm (0:01:15.500). The copy starts at the IDR picture\n"
    "              at or before TIME; an edit list hides the pictures before the\n"
    "              one shown at TIME\n"
    "  --to TIME\n"
    "              end the MP4 at TIME; the pictures that the last one shown\n"
    "              needs are kept\n"
    "  --keyframe-cut\n"
    "              start at the IDR picture at or before --from itself, with\n"
    "              nothing hidden, for players that ignore edit lists\n"
    "              (bhdinfo --keyframes lists when the IDR pictures are shown)\n"
    "  --join\n"
    "              write all inputs (or a directory's files, in name order) one\n"
    "              after another into one MP4; --from and --to then apply to the\n"
    "              joined recording\n"
    "  -h, --help  show this help and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Ctrl-C stops the running conversions. What they converted is kept as a\n"
    "playable OUTPUT.part, never under the final name, so a later run converts\n"
    "those files again and an existing output is never replaced by a part\n"
    "(with --skip-existing, nothing is kept).\n"
    "Exit status: 0 all converted (or skipped with --skip-existing), 1 some failed\n"
    "or skipped, 2 usage error, 3 some converted only in part (--salvage),\n"
    "130 interrupted.\n"
    "\n"
    "Examples:\n"
    "  bhd2mp4 --faststart talk.bhd -o talk.mp4\n"
    "  bhd2mp4 --from 12:30 --to 13:30 talk.bhd -o minute.mp4\n"
    "  bhd2mp4 --join morning.bhd noon.bhd -o day.mp4\n"
    "  bhd2mp4 --join --faststart recorder/2026-05-01/ -o day.mp4\n"
    "  bhd2mp4 --skip-existing --parents -d /srv/mp4 ./day*/*.bhd\n";

// QUILLON_VERSION must be a macro that expands to a string literal, because neighbouring literals
// are joined at compile time.
const char* const VERSION_TEXT = "bhd2mp4 (Quillon) " QUILLON_VERSION "\n";

// `error` must be empty on entry: it is not cleared here, and text left in it would end the loop
// after the first argument. Plain switches may be repeated without effect.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments, std::string& error) {
    CommandLine line;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Takes the argument after the option and moves `i` past it, so the loop does not read the
        // value again as an input. The value may start with a dash: "-o -y" names an output file
        // -y. An empty value counts as missing, which lets an empty path mean "not given" in the
        // checks further down.
        const auto takeValue = [&](std::filesystem::path& into) {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                error = "option " + argument + " needs a value";
                return;
            }
            // The path is replaced even when this error is set, which does not matter because the
            // loop returns on any error.
            if (!into.empty()) error = "option " + argument + " given twice";
            into = PathFromUtf8(arguments[++i]);
        };
        // An empty argument and a lone "-" are inputs too, as is everything that follows "--".
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            line.inputs.push_back(PathFromUtf8(argument));
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            // Parsing goes on after this, so "--help --bogus" reports the unknown option instead
            // of showing the help.
            line.showHelp = true;
        } else if (argument == "--version") {
            line.showVersion = true;
        } else if (argument == "-y") {
            line.overwrite = true;
        } else if (argument == "--skip-existing") {
            line.skipExisting = true;
        } else if (argument == "--parents") {
            line.parents = true;
        } else if (argument == "-o") {
            takeValue(line.outputFile);
        } else if (argument == "-d") {
            takeValue(line.outputFolder);
        } else if (argument == "-j") {
            // A fresh path on each pass, so a second -j is no error and simply replaces the first.
            std::filesystem::path value;
            takeValue(value);
            // Needed before the text is used: without a value it would be empty, pass the digit
            // test and make std::stoul throw.
            if (!error.empty()) return line;
            const std::string text = PathToUtf8(value);
            // At most three digits keep std::stoul within its range. Anything else becomes 0,
            // which the range check below refuses: "4x" and "1000" both end there. A
            // MAX_BATCH_THREADS above 999 would need a longer limit here.
            const auto digits = text.find_first_not_of("0123456789") == std::string::npos && text.size() <= 3;
            line.jobs = digits ? unsigned(std::stoul(text)) : 0;
            if (line.jobs < 1 || line.jobs > MAX_BATCH_THREADS)
                error = "-j needs a number of jobs from 1 to " + std::to_string(MAX_BATCH_THREADS);
        } else if (argument == "--json") {
            line.json = true;
        } else if (argument == "--salvage") {
            line.salvage = true;
        } else if (argument == "--remove-stale") {
            line.removeStale = true;
        } else if (argument == "--faststart") {
            line.faststart = true;
        } else if (argument == "--keyframe-cut") {
            line.keyframeCut = true;
        } else if (argument == "--join") {
            line.join = true;
        } else if (argument == "--from" || argument == "--to") {
            std::filesystem::path value;
            takeValue(value);
            if (!error.empty()) return line;
            // A reference to the chosen field, so both options share the test for a repeat and the
            // parsing.
            std::optional<std::uint64_t>& time = argument == "--from" ? line.from : line.to;
            if (time) error = "option " + argument + " given twice";
            // The time is held in units of 1/90000 s, so 1:15 becomes 75 * 90000 = 6750000. Text
            // that is no time leaves the field empty, and the message for that replaces one about
            // a repeated option.
            time = ParseTimeText(PathToUtf8(value));
            if (!time) error = argument + " needs a time: seconds, MM:SS or HH:MM:SS.mmm, not '" + PathToUtf8(value) + "'";
        } else {
            error = "unknown option " + argument;
        }
        if (!error.empty()) return line;
    }
    // Help and version need no input, so they leave before the checks that would ask for one.
    if (line.showHelp || line.showVersion) return line;
    // Only the first conflict found is reported. A --to equal to --from is refused like an earlier
    // one, as the cut would be empty. One directory with -o passes here, because its number of
    // files is not known yet; Run checks again after the search.
    if (line.inputs.empty()) error = "no input file given";
    else if (!line.outputFile.empty() && !line.outputFolder.empty()) error = "-o and -d cannot be used together";
    else if (!line.outputFile.empty() && line.inputs.size() > 1 && !line.join) error = "-o needs exactly one input";
    else if (line.from && line.to && *line.to <= *line.from) error = "--to must come after --from";
    else if (line.to && *line.to == 0) error = "--to must come after the start";
    else if (line.keyframeCut && !line.from) error = "--keyframe-cut needs --from";
    else if (line.overwrite && line.skipExisting) error = "-y and --skip-existing cannot be used together";
    else if (line.parents && line.outputFolder.empty()) error = "--parents needs -d";
    return line;
}

}  // namespace quillon
