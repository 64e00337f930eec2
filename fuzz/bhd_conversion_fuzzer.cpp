// Runs the recording reader, the whole conversion (strict and salvaging) and
// the inspection over arbitrary bytes.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "convert/conversion_job.h"
#include "convert/inspect/recording_inspection.h"
#include "platform/utf.h"

namespace {

std::filesystem::path WorkFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("quillon-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path input = WorkFolder() / "input.bhd", output = WorkFolder() / "output.mp4";
    if (std::FILE* file = std::fopen(input.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    static quillon::ConversionControl control;
    quillon::SetConversionPath(control.inputPath, quillon::Utf8ToUtf16(input.string()));
    quillon::SetConversionPath(control.outputPath, quillon::Utf8ToUtf16(output.string()));
    static std::FILE* quiet = std::freopen("/dev/null", "w", stdout);  // the worker's diagnostics
    (void)quiet;
    for (const bool salvage : {false, true}) {
        quillon::ConversionOptions options;
        options.salvage = salvage;
        quillon::RunConversion(control, options);
        std::filesystem::remove(output);
    }
    // The planned writer: moov first, a cut of a join of the recording with itself.
    quillon::ConversionOptions planned{true, true, quillon::mp4::PresentationWindow{90000, 180000, false}, {input}};
    quillon::RunConversion(control, planned);
    std::filesystem::remove(output);
    std::vector<double> keyframes;
    std::string error;
    (void)quillon::ListKeyframes(input, keyframes, error);
    (void)quillon::InspectRecording(input);
    return 0;
}
