#pragma once
// Damaged recordings shared by the bhdinfo and salvage tests, with what a
// salvaged conversion must keep of each.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fixtures/damaged_recording.h"
#include "tests/fixtures/recording.h"

namespace quillon::testing {

inline constexpr std::size_t CASE_FRAMES_PER_BLOCK = 5;

struct DamageCase {
    const char* name;
    fixtures::Damage damage;
    std::size_t block;    // where the damage starts
    const char* problem;  // what bhdinfo says of it, among its problems
    bool scanned;         // some blocks are found without the index
    fixtures::VideoPayloads payloads = fixtures::VideoPayloads::AccessUnitPerPayload;
    const char* note = "";  // what bhd2mp4 --salvage says of it, besides what was lost
};

extern const std::vector<DamageCase> DAMAGE_CASES;

// 100 frames of real H.264 at 25 fps (an IDR every 25) in blocks of 5, and 4 s of AAC.
const fixtures::Recording& CaseRecording(fixtures::VideoPayloads payloads = fixtures::VideoPayloads::AccessUnitPerPayload);

std::filesystem::path WriteDamaged(const std::filesystem::path& folder, const DamageCase& c);

struct ExpectedSalvage {
    std::size_t blocks = 0;                 // frame blocks converted
    std::size_t blocksLost = 0;
    std::vector<std::size_t> videoFrames;  // which frames of the recording the MP4 holds, in order
    std::vector<std::size_t> audioFrames;
};

// The blocks that the damage leaves without a byte to trust are lost, the
// rest converted. After a lost block, video starts again at the next IDR picture.
ExpectedSalvage Expected(const DamageCase& c);

}  // namespace quillon::testing
