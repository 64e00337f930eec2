// Runs the recording reader, the whole conversion (strict and salvaging) and
// the inspection over arbitrary bytes.
#include <cstdint>

#include "convert/conversion_job.h"
#include "convert/inspect/recording_inspection.h"
#include "fuzz/fuzz_recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static quillon::fuzz::FuzzRecording recording;
    recording.Load(data, size);
    for (const bool salvage : {false, true}) {
        quillon::ConversionOptions options;
        options.salvage = salvage;
        quillon::RunConversion(recording.Control(), options);
        recording.RemoveOutput();
    }
    (void)quillon::InspectRecording(recording.InputPath());
    return 0;
}
