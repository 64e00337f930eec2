/*
 * Turns each entry of a table of damages into a broken file on disk and into the list of what a
 * salvaging conversion has to keep of it. Both start from the same intact recording, picked by the
 * entry's video form: one path applies the damage to its bytes, the other asks the fixtures which
 * blocks that damage loses and counts frames from there. File and expectation agree when they are
 * made from the same entry. The intact recordings are shared, so nothing here changes them.
 */
#include "tests/cli/damage_cases.h"

#include <algorithm>

namespace quillon::testing {

using fixtures::Damage;
using fixtures::VideoPayloads;

// An entry's name also becomes a file name and a test name, so it has to be unique and made of
// letters and digits. With 100 frames in blocks of 5 the last block is 19, which is why a cut at
// block 12 is reported as "12 to 19". Texts that stop at "(offset" leave the number open, since it
// depends on the encoded sizes. Entries that end early take the default video form and an empty
// note.
const std::vector<DamageCase> DAMAGE_CASES = {
    {"CutInBlockHeader", Damage::CUT_IN_BLOCK_HEADER, 12, "frame blocks 12 to 19 (offset", false},
    {"CutInEntries", Damage::CUT_IN_ENTRIES, 12, "frame block 12 (offset", false},
    {"CutInPayload", Damage::CUT_IN_PAYLOAD, 12, "frame block 12 (offset", false},
    {"IndexPastEnd", Damage::INDEX_PAST_END, 12, "frame blocks 12 to 19 (offset", true},
    {"ZeroIndexCount", Damage::ZERO_INDEX_COUNT, 0, "the index does not name every frame block", true},
    {"IndexEntriesZeroed", Damage::NO_INDEX_ENTRIES, 0, "the index does not name every frame block", true},
    {"ZeroedIndexSector", Damage::ZEROED_INDEX_ENTRIES, 5,
     "frame blocks 5 to 9 (offset 0): an index entry that points outside the frame data", true},
    {"BrokenNalLengthsMidFile", Damage::BROKEN_NAL_LENGTHS, 7, "frame block 7 (offset", false},
    {"GarbledBlockWithoutIndex", Damage::GARBLED_WITHOUT_INDEX, 7, "data that holds no frame block", true},
    {"ZeroedBlockHeader", Damage::ZEROED_BLOCK_HEADER, 7, "frame block 7 (offset", false, VideoPayloads::AccessUnitPerPayload,
     "; 1 frame block was read without its zeroed header"},
    {"ZeroedSector", Damage::ZEROED_SECTOR, 7, "frame block 7 (offset", false},
    {"ThreeBlocksZeroed", Damage::ZEROED_THREE_BLOCKS, 7, "frame blocks 7 to 9 (offset", false},
    {"ZeroedVideoPayload", Damage::ZEROED_VIDEO_PAYLOAD, 7, "frame block 7 (offset", false},
    {"NoSpixBox", Damage::NO_SPIX, 0, "spix", true},
    {"TrackBitsOver8", Damage::TRACK_BITS_OVER_8, 0, "spix", true},
    {"SecondRecordingFollows", Damage::SECOND_RECORDING, 0, "a second recording follows at offset", false,
     VideoPayloads::AccessUnitPerPayload, "; a second recording follows at offset "},
    {"NalUnitPerPayloadThreeBlocksZeroed", Damage::ZEROED_THREE_BLOCKS, 3, "frame blocks 3 to 5 (offset", false,
     VideoPayloads::NalUnitPerPayload},
    {"FrameDataFirstCutInVideoDescription", Damage::FRAME_DATA_FIRST_CUT_IN_VIDEO_DESCRIPTION, 0,
     "track 0: its description is lost", true, VideoPayloads::AccessUnitPerPayload,
     "; track 0 was described from its own parameter sets; track 1 lost its description and was left out"},
    {"FrameDataFirstCutInIndex", Damage::FRAME_DATA_FIRST_CUT_IN_INDEX, 0, "spix", true},
    {"PicturesAcrossBlocksThreeBlocksZeroed", Damage::ZEROED_THREE_BLOCKS, 8, "frame blocks 8 to 10 (offset", false,
     VideoPayloads::NalUnitPerPayloadAcrossBlocks},
    {"PicturesAcrossBlocksCutInPayload", Damage::CUT_IN_PAYLOAD, 14, "frame block 14 (offset", false,
     VideoPayloads::NalUnitPerPayloadAcrossBlocks},
    {"NalUnitPerPayloadCutInPayload", Damage::CUT_IN_PAYLOAD, 15, "frame block 15 (offset", false,
     VideoPayloads::NalUnitPerPayload},
};

// The first call builds all three recordings, whichever is asked for, and later calls return the
// same objects. The references stay valid until the program ends.
const fixtures::Recording& CaseRecording(VideoPayloads payloads) {
    const auto build = [](VideoPayloads form) {
        const std::filesystem::path streams = QUILLON_FIXTURE_STREAMS;
        fixtures::RecordingOptions options;
        options.videoFrames = 100;
        options.audioSeconds = 4;
        options.framesPerBlock = CASE_FRAMES_PER_BLOCK;
        options.videoPayloads = form;
        return fixtures::BuildRecording(fixtures::ReadAnnexB(streams / "video.h264"),
                                        fixtures::ReadAdts(streams / "audio44k.aac"), options);
    };
    static const fixtures::Recording whole = build(VideoPayloads::AccessUnitPerPayload);
    static const fixtures::Recording perNalUnit = build(VideoPayloads::NalUnitPerPayload);
    static const fixtures::Recording acrossBlocks = build(VideoPayloads::NalUnitPerPayloadAcrossBlocks);
    switch (payloads) {
        case VideoPayloads::AccessUnitPerPayload: return whole;
        case VideoPayloads::NalUnitPerPayload: return perNalUnit;
        case VideoPayloads::NalUnitPerPayloadAcrossBlocks: return acrossBlocks;
    }
    // Reached only by a value outside the enumerators, so that the function returns a recording on
    // every path.
    return whole;
}

std::filesystem::path WriteDamaged(const std::filesystem::path& folder, const DamageCase& c) {
    const std::filesystem::path path = folder / (std::string(c.name) + ".bhd");
    fixtures::WriteFileBytes(path, fixtures::Damaged(CaseRecording(c.payloads).file, c.damage, c.block));
    return path;
}

// Walks the intact recording frame by frame and keeps what no lost block touches. Audio is placed
// by whole-number division: frame 60 gives 60 x 25600 / 220500 = 6 and frame 61 gives 7, so losing
// block 7 drops audio from frame 61 on. Damage that takes the audio description leaves the audio
// list empty.
ExpectedSalvage Expected(const DamageCase& c) {
    const fixtures::Recording& recording = CaseRecording(c.payloads);
    const std::vector<bool> lost = fixtures::LostBlocks(recording.file, c.damage, c.block);
    ExpectedSalvage expected;
    bool waitingForIdr = false;
    // A picture is lost with any block that holds a part of it.
    const bool acrossBlocks = c.payloads == VideoPayloads::NalUnitPerPayloadAcrossBlocks;
    for (std::size_t f = 0; f < recording.videoSamples.size(); ++f) {
        const std::size_t block = f / CASE_FRAMES_PER_BLOCK;
        // Frame 39 is the last to start in block 7 and ends in block 8, so losing block 8 takes it
        // too. Frame 99 asks about block 20, so the list must reach one past the block where the
        // last picture starts; at() throws if it does not.
        const bool endsInNextBlock = acrossBlocks && f % CASE_FRAMES_PER_BLOCK == CASE_FRAMES_PER_BLOCK - 1;
        if (lost[block] || (endsInNextBlock && lost.at(block + 1))) {
            waitingForIdr = true;
            continue;
        }
        // Comes before the push so that the IDR picture itself is kept. An IDR picture in a lost
        // block does not end the wait: with blocks 8 to 10 lost, frame 50 is gone and video
        // resumes at frame 75.
        if (recording.videoSync[f]) waitingForIdr = false;
        if (!waitingForIdr) expected.videoFrames.push_back(f);
    }
    // The recording puts audio frame a into block a x 1024 x 25 / (5 x 44100).
    for (std::size_t a = 0; a < recording.audioSamples.size() && !fixtures::LosesAudioDescription(c.damage); ++a)
        if (!lost[a * 1024 * 25 / (CASE_FRAMES_PER_BLOCK * 44100)]) expected.audioFrames.push_back(a);
    expected.blocksLost = std::size_t(std::count(lost.begin(), lost.end(), true));
    expected.blocks = lost.size() - expected.blocksLost;
    return expected;
}

}  // namespace quillon::testing
