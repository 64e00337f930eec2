#pragma once
// Small synthetic recordings for reader and worker tests, and ways to damage them.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/fixtures/bhd_writer.h"

namespace quillon::testing {

using fixtures::Bytes;

// A valid recording with made-up codec data: video (record 0) and audio
// (record 1), `blocks` frame blocks of one sample per track each. The audio
// frame of each block is `audioFrame(block)` when given.
Bytes MakeSmallRecording(std::uint32_t blocks = 3, fixtures::BhdLayout layout = {},
                         const std::function<Bytes(std::uint32_t)>& audioFrame = {});

// The audio frame of block b that MakeSmallRecording writes by default.
Bytes SmallAudioFrame(std::uint32_t b);

// Offset of the first occurrence of a four-character code after the "ftyp"
// box (or after `from`); throws when absent.
std::size_t FindCode(const Bytes& file, const char* code, std::size_t from = 0);

void PutBe32At(Bytes& file, std::size_t at, std::uint32_t value);
void PutLe32At(Bytes& file, std::size_t at, std::uint32_t value);

// A fresh empty folder under the test's temporary directory.
std::filesystem::path MakeTempFolder(const std::string& name);

}  // namespace quillon::testing
