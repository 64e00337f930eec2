// bhd2mp4: converts .bhd recordings into .mp4 files with the same worker as the window.
#include <atomic>
#include <cstdio>
#include <system_error>

#include "cli/command_line.h"
#include "cli/progress_bar.h"
#include "convert/conversion_job.h"
#include "convert/output_naming.h"
#include "platform/interrupt.h"
#include "platform/message_post.h"
#include "platform/path_text.h"
#include "platform/program_main.h"

namespace quillon {
namespace {

constexpr int EXIT_ALL_CONVERTED = 0;
constexpr int EXIT_SOME_FAILED = 1;
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_INTERRUPTED = 130;

ConversionControl control;
std::atomic<bool> interrupted{false};

void OnInterrupt() {
    interrupted.store(true);
    control.state.store(CONVERSION_STOP);
}

std::filesystem::path OutputFor(const CommandLine& line, const std::filesystem::path& input) {
    if (!line.outputFile.empty()) return line.outputFile;
    const std::u16string inputText = PathToUtf16(input);
    if (line.outputFolder.empty()) return PathFromUtf16(OutputPathFor(inputText, u"").c_str());
    return line.outputFolder / PathFromUtf16((std::u16string(BaseName(inputText)) + u".mp4").c_str());
}

void Report(const std::filesystem::path& input, const std::string& message) {
    std::fprintf(stderr, "bhd2mp4: %s: %s\n", PathToUtf8(input).c_str(), message.c_str());
}

// Returns the job's outcome; failures are reported on standard error.
JobOutcome ConvertOne(const CommandLine& line, const std::filesystem::path& input, ProgressBar& progress) {
    const std::filesystem::path output = OutputFor(line, input);
    std::error_code code;
    if (!line.overwrite && std::filesystem::exists(output, code)) {
        Report(input, PathToUtf8(output) + " already exists (use -y to overwrite)");
        return JOB_OUTCOME_FAILED;
    }
    if (!SetConversionPath(control.inputPath, PathToUtf16(input)) ||
        !SetConversionPath(control.outputPath, PathToUtf16(output))) {
        Report(input, "paths longer than " + std::to_string(CONVERSION_PATH_CAPACITY - 1) + " characters are not supported");
        return JOB_OUTCOME_FAILED;
    }
    progress.Start(PathToUtf8(input.filename()));
    const ConversionReport report = RunConversion(control);
    progress.Finish();
    if (report.outcome == JOB_OUTCOME_FAILED) Report(input, report.failure);
    if (report.outcome == JOB_OUTCOME_STOPPED) Report(input, "stopped; " + PathToUtf8(output) + " holds what was converted");
    return report.outcome;
}

}  // namespace

int ProgramMain(const std::vector<std::string>& arguments) {
    std::string error;
    const CommandLine line = ParseCommandLine(arguments, error);
    if (!error.empty()) {
        std::fprintf(stderr, "bhd2mp4: %s\nTry 'bhd2mp4 --help' for more information.\n", error.c_str());
        return EXIT_USAGE;
    }
    if (line.showHelp) return std::fputs(USAGE_TEXT, stdout), EXIT_ALL_CONVERTED;
    if (line.showVersion) return std::fputs(VERSION_TEXT, stdout), EXIT_ALL_CONVERTED;

    ProgressBar progress;
    control.notifyWindow = RegisterMessageReceiver([&progress](std::uint32_t message, std::uintptr_t kind, std::intptr_t value) {
        if (message == WM_WORKER_NOTIFY && kind == NOTIFY_PROGRESS) progress.Update(value);
    });
    CallOnInterrupt(OnInterrupt);

    int status = EXIT_ALL_CONVERTED;
    for (const std::filesystem::path& input : line.inputs) {
        if (interrupted.load()) break;
        control.state.store(CONVERSION_RUNNING);
        if (ConvertOne(line, input, progress) == JOB_OUTCOME_FAILED) status = EXIT_SOME_FAILED;
    }
    UnregisterMessageReceiver(control.notifyWindow);
    return interrupted.load() ? EXIT_INTERRUPTED : status;
}

}  // namespace quillon
