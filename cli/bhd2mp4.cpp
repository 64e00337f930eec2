// bhd2mp4: converts .bhd recordings, or whole folders of them, into .mp4
// files with the same worker as the window.
#include <cstdio>
#include <map>

#include "cli/batch_report.h"
#include "cli/command_line.h"
#include "cli/conversion_batch.h"
#include "cli/input_files.h"
#include "convert/output_naming.h"
#include "platform/interrupt.h"
#include "platform/path_text.h"
#include "platform/program_main.h"

namespace quillon {
namespace {

constexpr int EXIT_USAGE = 2;

// Where an input's output lies under -d: with --parents its whole name, "./" and root left out.
std::filesystem::path PlaceUnderFolder(const CommandLine& line, const InputFile& input) {
    return line.parents ? input.path.relative_path().lexically_normal() : input.relative;
}

std::filesystem::path OutputFor(const CommandLine& line, const InputFile& input) {
    if (!line.outputFile.empty()) return line.outputFile;
    if (line.outputFolder.empty()) return PathFromUtf16(OutputPathFor(PathToUtf16(input.path), u"").c_str());
    const std::filesystem::path place = PlaceUnderFolder(line, input);
    const std::u16string name = PathToUtf16(place.filename());
    return line.outputFolder / place.parent_path() / PathFromUtf16((std::u16string(BaseName(name)) + u".mp4").c_str());
}

// Two inputs that would write one output: the later one is refused rather than overwrite the earlier.
std::vector<FileJob> PlanJobs(const CommandLine& line, const std::vector<InputFile>& inputs) {
    std::vector<FileJob> jobs;
    if (line.join) {
        // One MP4, named as the first recording's would be.
        FileJob job{inputs.front(), OutputFor(line, inputs.front()), {}, {}};
        for (std::size_t i = 1; i < inputs.size(); ++i) job.joined.push_back(inputs[i].path);
        jobs.push_back(std::move(job));
        return jobs;
    }
    std::map<std::filesystem::path, std::filesystem::path> claimed;
    for (const InputFile& input : inputs) {
        FileJob job{input, OutputFor(line, input), {}, {}};
        const auto [first, fresh] = claimed.emplace(job.output.lexically_normal(), input.path);
        if (!fresh) job.refusal = "its output " + PathToUtf8(job.output) + " is already that of " + PathToUtf8(first->second);
        if (line.parents && *PlaceUnderFolder(line, input).begin() == "..")
            job.refusal = "with --parents, a name that starts with .. would leave " + PathToUtf8(line.outputFolder);
        jobs.push_back(std::move(job));
    }
    return jobs;
}

int UsageError(const std::string& error) {
    std::fprintf(stderr, "bhd2mp4: %s\nTry 'bhd2mp4 --help' for more information.\n", error.c_str());
    return EXIT_USAGE;
}

}  // namespace

int ProgramMain(const std::vector<std::string>& arguments) {
    std::string error;
    const CommandLine line = ParseCommandLine(arguments, error);
    if (!error.empty()) return UsageError(error);
    if (line.showHelp) return std::fputs(USAGE_TEXT, stdout), 0;
    if (line.showVersion) return std::fputs(VERSION_TEXT, stdout), 0;

    std::vector<std::string> problems;
    const std::vector<InputFile> inputs = ExpandInputs(line.inputs, problems);
    for (const std::string& problem : problems) std::fprintf(stderr, "bhd2mp4: %s\n", problem.c_str());
    if (!line.outputFile.empty() && inputs.size() != 1 && !line.join) return UsageError("-o needs exactly one input");
    if (inputs.empty()) {
        std::fputs("bhd2mp4: no .bhd files found\n", stderr);
        return 1;
    }

    CallOnInterrupt(StopBatch);
    BatchTally tally;
    bool usageError = false;
    std::optional<mp4::PresentationWindow> window;
    if (line.from || line.to) window = mp4::PresentationWindow{line.from.value_or(0), line.to, line.keyframeCut};
    {
        ProgressBoard board(line.jobs);
        RunBatch(PlanJobs(line, inputs), {line.jobs, line.overwrite, line.salvage, line.faststart, window, line.skipExisting},
                 board, [&](const FileJob& job, const FileResult& result) {
                     const bool done = line.skipExisting && result.outputExists;
                     tally.Add(result.outcome, done);
                     usageError |= result.usageError;
                     const std::string message = ResultMessage(job, result);
                     if (!message.empty() && !done) board.Message("bhd2mp4: " + message);
                     if (line.json) {
                         std::fputs((ResultJson(job, result) + "\n").c_str(), stdout);
                         std::fflush(stdout);
                     }
                 });
    }
    if (tally.Files() > 1) std::fprintf(stderr, "bhd2mp4: %s\n", tally.Summary().c_str());
    // A cut that does not fit the recording is the command's fault, not the file's.
    if (usageError && !BatchStopped()) return EXIT_USAGE;
    return tally.ExitStatus(BatchStopped());
}

}  // namespace quillon
