#include "fuzz/fuzz_recording.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "convert/conversion_job.h"
#include "platform/utf.h"

namespace quillon::fuzz {
namespace {

namespace fs = std::filesystem;

fs::path OutputFolder() {
    const fs::path shm = "/dev/shm";
    const fs::path base = fs::is_directory(shm) ? shm : fs::temp_directory_path();
    return base / ("quillon-fuzz-" + std::to_string(getpid()));
}

}  // namespace

FuzzRecording::FuzzRecording() {
    input_ = memfd_create("quillon-fuzz-input", 0);
    if (input_ < 0) std::abort();
    inputPath_ = "/proc/self/fd/" + std::to_string(input_);
    fs::create_directories(OutputFolder());
    outputPath_ = OutputFolder() / "output.mp4";
    std::atexit([] { fs::remove_all(OutputFolder()); });
    if (!SetConversionPath(control_.inputPath, Utf8ToUtf16(inputPath_.string())) ||
        !SetConversionPath(control_.outputPath, Utf8ToUtf16(outputPath_.string())))
        std::abort();
    static std::FILE* quiet = std::freopen("/dev/null", "w", stdout);  // the worker's diagnostics
    (void)quiet;
}

void FuzzRecording::Load(const std::uint8_t* data, std::size_t size) {
    if (ftruncate(input_, 0) != 0 || pwrite(input_, data, size, 0) != std::int64_t(size)) std::abort();
}

void FuzzRecording::RemoveOutput() {
    std::error_code ignored;
    fs::remove(outputPath_, ignored);
}

}  // namespace quillon::fuzz
