#pragma once
// A recording for the conversion fuzzers: the input lives in a memory file and
// the output in a memory-backed folder, so that no run waits for a disk.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "convert/conversion_control.h"

namespace quillon::fuzz {

class FuzzRecording {
public:
    FuzzRecording();
    // Makes the input hold these bytes and nothing else.
    void Load(const std::uint8_t* data, std::size_t size);
    const std::filesystem::path& InputPath() const { return inputPath_; }
    // Set to convert the input into the output.
    ConversionControl& Control() { return control_; }
    void RemoveOutput();

private:
    int input_ = -1;
    std::filesystem::path inputPath_;
    std::filesystem::path outputPath_;
    ConversionControl control_;
};

}  // namespace quillon::fuzz
