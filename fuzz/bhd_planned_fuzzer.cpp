// Runs the planned writer over arbitrary bytes: moov first, a cut of a join of
// the recording with itself, and the list of its key frames.
#include <cstdint>
#include <string>
#include <vector>

#include "convert/conversion_job.h"
#include "fuzz/fuzz_recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static quillon::fuzz::FuzzRecording recording;
    recording.Load(data, size);
    const quillon::ConversionOptions planned{.salvage = true,
                                             .faststart = true,
                                             .window = quillon::mp4::PresentationWindow{90000, 180000, false},
                                             .joined = {recording.InputPath()}};
    quillon::RunConversion(recording.Control(), planned);
    recording.RemoveOutput();
    std::vector<double> keyframes;
    std::string error;
    (void)quillon::ListKeyframes(recording.InputPath(), keyframes, error);
    return 0;
}
