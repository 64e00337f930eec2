// Runs the recording reader, the whole conversion (strict and salvaging) and
// the inspection over arbitrary bytes. The input lives in a memory file and
// the output in a memory-backed folder, so that no run waits for a disk.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "convert/conversion_job.h"
#include "convert/inspect/recording_inspection.h"
#include "platform/utf.h"

namespace {

namespace fs = std::filesystem;

struct Workspace {
    int input = -1;
    fs::path inputPath;
    fs::path outputPath;
};

Workspace MakeWorkspace() {
    Workspace work;
    work.input = memfd_create("quillon-fuzz-input", 0);
    if (work.input < 0) std::abort();
    work.inputPath = "/proc/self/fd/" + std::to_string(work.input);
    const fs::path shm = "/dev/shm";
    const fs::path base = fs::is_directory(shm) ? shm : fs::temp_directory_path();
    const fs::path folder = base / ("quillon-fuzz-" + std::to_string(getpid()));
    fs::create_directories(folder);
    work.outputPath = folder / "output.mp4";
    std::atexit([] { fs::remove_all(fs::path("/dev/shm") / ("quillon-fuzz-" + std::to_string(getpid()))); });
    return work;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Workspace work = MakeWorkspace();
    if (ftruncate(work.input, 0) != 0 || pwrite(work.input, data, size, 0) != std::int64_t(size)) std::abort();
    static quillon::ConversionControl control;
    static const bool pathsSet = quillon::SetConversionPath(control.inputPath, quillon::Utf8ToUtf16(work.inputPath.string())) &&
                                 quillon::SetConversionPath(control.outputPath, quillon::Utf8ToUtf16(work.outputPath.string()));
    if (!pathsSet) std::abort();
    static std::FILE* quiet = std::freopen("/dev/null", "w", stdout);  // the worker's diagnostics
    (void)quiet;
    for (const bool salvage : {false, true}) {
        quillon::ConversionOptions options;
        options.salvage = salvage;
        quillon::RunConversion(control, options);
        std::error_code ignored;
        fs::remove(work.outputPath, ignored);
    }
    // The planned writer: moov first, a cut of a join of the recording with itself.
    quillon::ConversionOptions planned{.salvage = true,
                                       .faststart = true,
                                       .window = quillon::mp4::PresentationWindow{90000, 180000, false},
                                       .joined = {work.inputPath}};
    quillon::RunConversion(control, planned);
    std::error_code ignored;
    fs::remove(work.outputPath, ignored);
    std::vector<double> keyframes;
    std::string error;
    (void)quillon::ListKeyframes(work.inputPath, keyframes, error);
    (void)quillon::InspectRecording(work.inputPath);
    return 0;
}
