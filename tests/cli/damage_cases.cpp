/*
 * Derives from one intact recording both the damaged file a tool is given and the frames a salvage
 * of it must keep. WriteDamaged and Expected take the same DamageCase and both start from
 * CaseRecording(), so file and expectation rest on the same data. Expected first decides which
 * blocks are lost, then maps video and audio frames to their blocks.
 */
#include "tests/cli/damage_cases.h"

namespace quillon::testing {

using fixtures::Damage;

// The names become file names in WriteDamaged and parameter names of a test suite, so they have to
// be unique and made of letters and digits.
const std::vector<DamageCase> DAMAGE_CASES = {
    {"CutInBlockHeader", Damage::CUT_IN_BLOCK_HEADER, 12, "frame blocks 12 to 19 (offset", false},
    {"CutInEntries", Damage::CUT_IN_ENTRIES, 12, "frame block 12 (offset", false},
    {"CutInPayload", Damage::CUT_IN_PAYLOAD, 12, "frame block 12 (offset", false},
    {"IndexPastEnd", Damage::INDEX_PAST_END, 12, "frame blocks 12 to 19 (offset", false},
    {"ZeroIndexCount", Damage::ZERO_INDEX_COUNT, 0, "the index names no readable frame block", true},
    {"IndexEntriesZeroed", Damage::NO_INDEX_ENTRIES, 0, "the index names no readable frame block", true},
    {"BrokenNalLengthsMidFile", Damage::BROKEN_NAL_LENGTHS, 7, "frame block 7 (offset", false},
    {"GarbledBlockWithoutIndex", Damage::GARBLED_WITHOUT_INDEX, 7, "data that holds no frame block", true},
};

const fixtures::Recording& CaseRecording() {
    // Built on the first call and shared from then on.
    static const fixtures::Recording recording = [] {
        const std::filesystem::path streams = QUILLON_FIXTURE_STREAMS;
        fixtures::RecordingOptions options;
        options.videoFrames = 100;
        options.audioSeconds = 4;
        options.framesPerBlock = CASE_FRAMES_PER_BLOCK;
        return fixtures::BuildRecording(fixtures::ReadAnnexB(streams / "video.h264"),
                                        fixtures::ReadAdts(streams / "audio44k.aac"), options);
    }();
    return recording;
}

std::filesystem::path WriteDamaged(const std::filesystem::path& folder, const DamageCase& c) {
    const std::filesystem::path path = folder / (std::string(c.name) + ".bhd");
    fixtures::WriteFileBytes(path, fixtures::Damaged(CaseRecording().file, c.damage, c.block));
    return path;
}

ExpectedSalvage Expected(const DamageCase& c) {
    const fixtures::Recording& recording = CaseRecording();
    const std::size_t blocks = recording.blocks;
    std::vector<bool> lost(blocks, false);
    for (std::size_t b = 0; b < blocks; ++b) {
        const bool onlyThisOne = c.damage == Damage::BROKEN_NAL_LENGTHS || c.damage == Damage::GARBLED_WITHOUT_INDEX;
        const bool fromHereOn = !onlyThisOne && !c.scanned && b >= c.block;
        lost[b] = fromHereOn || (onlyThisOne && b == c.block);
    }
    ExpectedSalvage expected;
    // With block 7 lost, frames 35 to 39 are gone, 40 to 49 wait, and frame 50, an IDR picture,
    // starts video again with framesLost at 5. Waiting frames are left out of framesLost because
    // they keep their time.
    bool waitingForIdr = false;
    std::size_t framesLost = 0;
    for (std::size_t f = 0; f < recording.videoSamples.size(); ++f) {
        if (lost[f / CASE_FRAMES_PER_BLOCK]) {
            waitingForIdr = true;
            ++framesLost;
            continue;
        }
        // This has to come before the wait check, or the IDR picture that ends the wait would be
        // dropped as well.
        if (recording.videoSync[f]) waitingForIdr = false;
        if (waitingForIdr) continue;
        expected.videoFrames.push_back(f);
        expected.framesLostBefore.push_back(framesLost);
    }
    // The recording puts audio frame a into block a x 1024 x 25 / (5 x 44100).
    for (std::size_t a = 0; a < recording.audioSamples.size(); ++a)
        if (!lost[a * 1024 * 25 / (CASE_FRAMES_PER_BLOCK * 44100)]) expected.audioFrames.push_back(a);
    for (bool l : lost) expected.blocks += l ? 0 : 1;
    return expected;
}

}  // namespace quillon::testing
