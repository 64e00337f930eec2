// bhd2mp4: converts .bhd recordings into .mp4 files with the same worker as the window.
#include <csignal>
#include <cstdio>
#include <system_error>

#include "cli/command_line.h"
#include "cli/progress_bar.h"
#include "convert/conversion_job.h"
#include "convert/output_naming.h"
#include "platform/message_post.h"
#include "platform/utf.h"

namespace quillon {
namespace {

constexpr int EXIT_ALL_CONVERTED = 0;
constexpr int EXIT_SOME_FAILED = 1;
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_INTERRUPTED = 130;

ConversionControl control;
volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) {
    interrupted = 1;
    control.state.store(CONVERSION_STOP);
}

std::filesystem::path OutputFor(const CommandLine& line, const std::filesystem::path& input) {
    if (!line.outputFile.empty()) return line.outputFile;
    const std::u16string inputText = Utf8ToUtf16(input.string());
    if (line.outputFolder.empty()) return Utf16ToUtf8(OutputPathFor(inputText, u""));
    return line.outputFolder / Utf16ToUtf8(std::u16string(BaseName(inputText)) + u".mp4");
}

void Report(const std::filesystem::path& input, const std::string& message) {
    std::fprintf(stderr, "bhd2mp4: %s: %s\n", input.string().c_str(), message.c_str());
}

// Returns the job's outcome; failures are reported on standard error.
JobOutcome ConvertOne(const CommandLine& line, const std::filesystem::path& input, ProgressBar& progress) {
    const std::filesystem::path output = OutputFor(line, input);
    std::error_code code;
    if (!line.overwrite && std::filesystem::exists(output, code)) {
        Report(input, output.string() + " already exists (use -y to overwrite)");
        return JOB_OUTCOME_FAILED;
    }
    if (!SetConversionPath(control.inputPath, Utf8ToUtf16(input.string())) ||
        !SetConversionPath(control.outputPath, Utf8ToUtf16(output.string()))) {
        Report(input, "paths longer than " + std::to_string(CONVERSION_PATH_CAPACITY - 1) + " characters are not supported");
        return JOB_OUTCOME_FAILED;
    }
    progress.Start(input.filename().string());
    const ConversionReport report = RunConversion(control);
    progress.Finish();
    if (report.outcome == JOB_OUTCOME_FAILED) Report(input, report.failure);
    if (report.outcome == JOB_OUTCOME_STOPPED) Report(input, "stopped; " + output.string() + " holds what was converted");
    return report.outcome;
}

int Run(int argc, char** argv) {
    std::string error;
    const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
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
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);

    int status = EXIT_ALL_CONVERTED;
    for (const std::filesystem::path& input : line.inputs) {
        // Reset first, then look: an interrupt that lands in between still stops the next job.
        control.state.store(CONVERSION_RUNNING);
        if (interrupted) break;
        if (ConvertOne(line, input, progress) == JOB_OUTCOME_FAILED) status = EXIT_SOME_FAILED;
    }
    UnregisterMessageReceiver(control.notifyWindow);
    return interrupted ? EXIT_INTERRUPTED : status;
}

}  // namespace
}  // namespace quillon

int main(int argc, char** argv) { return quillon::Run(argc, argv); }
