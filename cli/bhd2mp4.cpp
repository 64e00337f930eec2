// bhd2mp4: converts .bhd recordings, or whole folders of them, into .mp4
// files with the same worker as the window.
#include <cstdio>
#include <map>
#include <optional>
#include <system_error>

#include "cli/batch_report.h"
#include "cli/command_line.h"
#include "cli/conversion_batch.h"
#include "cli/input_files.h"
#include "cli/leftover_files.h"
#include "cli/standard_output.h"
#include "convert/output_naming.h"
#include "platform/interrupt.h"
#include "platform/path_text.h"
#include "platform/program_main.h"

namespace quillon {
namespace {

constexpr int EXIT_USAGE = 2;
constexpr int EXIT_PARTLY_SALVAGED = 3;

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
        if (!fresh) job.refusal = "its output " + PathForDisplay(job.output) + " is already that of " + PathForDisplay(first->second);
        if (line.parents && *PlaceUnderFolder(line, input).begin() == "..")
            job.refusal = "with --parents, a name that starts with .. would leave " + PathForDisplay(line.outputFolder);
        jobs.push_back(std::move(job));
    }
    return jobs;
}

int UsageError(const std::string& error) {
    std::fprintf(stderr, "bhd2mp4: %s\nTry 'bhd2mp4 --help' for more information.\n", error.c_str());
    return EXIT_USAGE;
}

// The folders and files the walk could not take, before any conversion starts.
void ReportSearch(const InputSearch& search, const CommandLine& line, BatchTally& tally) {
    for (const PassedOver& folder : search.unreadableFolders) {
        const FileJob job{{folder.path, folder.path.filename()}, {}, {}, {}};
        FileResult result;
        result.reason = folder.reason;
        tally.Add(result.outcome);
        std::fprintf(stderr, "bhd2mp4: %s\n", ResultMessage(job, result).c_str());
        if (line.json) WriteStandardOutputNow(ResultJson(job, result) + "\n");
    }
    for (const PassedOver& file : search.specialFiles) {
        tally.AddSpecialFile();
        std::fprintf(stderr, "bhd2mp4: %s: left out: %s\n", PathForDisplay(file.path).c_str(), file.reason.c_str());
    }
}

// Temporary files of earlier runs are named, or removed when asked, so none lingers unseen.
void ReportLeftovers(const std::vector<FileJob>& jobs, bool remove) {
    for (const std::filesystem::path& file : FindLeftoverFiles(jobs)) {
        std::error_code code;
        if (!remove) {
            std::fprintf(stderr, "bhd2mp4: %s: left by an earlier run that did not finish (--remove-stale removes it)\n",
                         PathForDisplay(file).c_str());
        } else if (std::filesystem::remove(file, code)) {
            std::fprintf(stderr, "bhd2mp4: removed %s, left by an earlier run\n", PathForDisplay(file).c_str());
        } else {
            std::fprintf(stderr, "bhd2mp4: %s: cannot remove it: %s\n", PathForDisplay(file).c_str(), code.message().c_str());
        }
    }
}

int Run(const CommandLine& line) {
    BatchTally tally;
    const InputSearch search = ExpandInputs(line.inputs);
    if (!line.outputFile.empty() && search.files.size() != 1 && !line.join) return UsageError("-o needs exactly one input");
    ReportSearch(search, line, tally);
    if (search.files.empty()) {
        std::fputs("bhd2mp4: no .bhd files found\n", stderr);
        return 1;
    }
    const std::vector<FileJob> jobs = PlanJobs(line, search.files);
    ReportLeftovers(jobs, line.removeStale);

    CallOnInterrupt(StopBatch);
    bool usageError = false;
    std::optional<mp4::PresentationWindow> window;
    if (line.from || line.to) window = mp4::PresentationWindow{line.from.value_or(0), line.to, line.keyframeCut};
    {
        ProgressBoard board(line.jobs);
        RunBatch(jobs, {line.jobs, line.overwrite, line.salvage, line.faststart, window, line.skipExisting}, board,
                 [&](const FileJob& job, const FileResult& result) {
                     const bool done = line.skipExisting && result.outputExists;
                     tally.Add(result.outcome, done);
                     usageError |= result.usageError;
                     const std::string message = ResultMessage(job, result);
                     if (!message.empty() && !done) board.Message("bhd2mp4: " + message);
                     if (line.json) WriteStandardOutputNow(ResultJson(job, result) + "\n");
                 });
    }
    if (tally.Files() > 1 || tally.SpecialFiles() > 0) std::fprintf(stderr, "bhd2mp4: %s\n", tally.Summary().c_str());
    // A cut that does not fit the recording is the command's fault, not the file's.
    if (usageError && !BatchStopped()) return EXIT_USAGE;
    return tally.ExitStatus(BatchStopped());
}

}  // namespace

int ProgramMain(const std::vector<std::string>& arguments) {
    std::string error;
    const CommandLine line = ParseCommandLine(arguments, error);
    if (!error.empty()) return UsageError(error);
    int status = 0;
    if (line.showHelp) std::fputs(USAGE_TEXT, stdout);
    else if (line.showVersion) std::fputs(VERSION_TEXT, stdout);
    else status = Run(line);
    // Reports that never reached standard output make a run that did everything else a failure.
    if (!FlushStandardOutput("bhd2mp4") && (status == 0 || status == EXIT_PARTLY_SALVAGED)) status = 1;
    return status;
}

}  // namespace quillon
