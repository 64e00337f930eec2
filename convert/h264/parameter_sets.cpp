/*
 * Reads H.264 sequence and picture parameter sets bit by bit and stores them by id. Most fields
 * have no fixed position, so those that are not kept are still read, to reach the ones behind
 * them. The parse functions check the NAL unit type and hand the payload to ReadSps or ReadPps,
 * which test bits.Ok() once after a run of reads instead of after each one. ParameterSets::Add
 * files the result, and Pps and SpsOf look it up.
 */
#include "convert/h264/parameter_sets.h"

#include <cstdint>
#include <iterator>

#include "convert/h264/bit_reader.h"

namespace quillon::h264 {
namespace {

constexpr std::uint8_t NAL_SPS = 7, NAL_PPS = 8;

// A delta that brings nextScale to 0 is the last one coded, so the remaining rounds read nothing.
// With lastScale 8, a first delta of -8 gives (8 - 8 + 256) % 256 = 0, and the list is one code
// long.
void SkipScalingList(BitReader& bits, int size) {
    std::int32_t lastScale = 8, nextScale = 8;
    for (int j = 0; j < size && bits.Ok(); ++j) {
        if (nextScale != 0) {
            const std::int32_t delta = bits.SignedExpGolomb();
            if (delta < -128 || delta > 127) {
                bits.Fail();
                return;
            }
            // lastScale is 1 to 255 and delta at least -128, so adding 256 keeps the dividend
            // positive: 8 - 20 becomes 244, not -12.
            nextScale = (lastScale + delta + 256) % 256;
        }
        if (nextScale != 0) lastScale = nextScale;
    }
}

// Must consume exactly the bits of one HRD structure, because ReadVui goes on from wherever this
// leaves the reader. The count is coded minus one, so a code of 0 still means one entry.
void SkipHrdParameters(BitReader& bits) {
    const std::uint32_t cpbCount = bits.UnsignedExpGolomb(31) + 1;
    bits.Bits(8);  // bit_rate_scale, cpb_size_scale
    for (std::uint32_t i = 0; i < cpbCount && bits.Ok(); ++i) {
        bits.UnsignedExpGolomb();
        bits.UnsignedExpGolomb();
        bits.Flag();
    }
    bits.Bits(20);  // four delay and offset lengths
}

// Sample aspect ratios by aspect_ratio_idc; 255 gives its own.
constexpr std::uint8_t SAMPLE_ASPECT_RATIOS[17][2] = {
    {0, 0},   {1, 1},   {12, 11}, {10, 11}, {16, 11}, {40, 33}, {24, 11}, {20, 11}, {32, 11},
    {80, 33}, {18, 11}, {15, 11}, {64, 33}, {160, 99}, {4, 3},  {3, 2},   {2, 1},
};
constexpr std::uint32_t EXTENDED_SAR = 255;

void ReadAspectRatio(BitReader& bits, SequenceParameterSet& sps) {
    if (!bits.Flag()) return;
    const std::uint32_t idc = bits.Bits(8);
    std::uint32_t width = 0, height = 0;
    if (idc == EXTENDED_SAR) {
        width = bits.Bits(16);
        height = bits.Bits(16);
    } else if (idc < std::size(SAMPLE_ASPECT_RATIOS)) {
        width = SAMPLE_ASPECT_RATIOS[idc][0];
        height = SAMPLE_ASPECT_RATIOS[idc][1];
    }
    // Reserved values and a zero term leave it unspecified.
    if (bits.Ok() && width != 0 && height != 0) {
        sps.sarWidth = width;
        sps.sarHeight = height;
    }
}

// Reads the VUI up to the reordering limits; a VUI that cannot be read leaves them unset.
void ReadVui(BitReader& bits, SequenceParameterSet& sps) {
    ReadAspectRatio(bits, sps);
    if (bits.Flag()) bits.Flag();                          // overscan
    if (bits.Flag()) {                                     // video signal type
        bits.Bits(4);
        if (bits.Flag()) bits.Bits(24);
    }
    if (bits.Flag()) {  // chroma location
        bits.UnsignedExpGolomb();
        bits.UnsignedExpGolomb();
    }
    if (bits.Flag()) {  // timing
        sps.unitsInTick = bits.Bits(32);
        sps.timeScale = bits.Bits(32);
        bits.Flag();
    }
    // The NAL HRD's parameters lie between the two flags, so the flags cannot be read together.
    // Both are remembered because the low delay flag is sent once if either HRD is present.
    const bool nalHrd = bits.Flag();
    if (nalHrd) SkipHrdParameters(bits);
    const bool vclHrd = bits.Flag();
    if (vclHrd) SkipHrdParameters(bits);
    if (nalHrd || vclHrd) bits.Flag();  // low_delay_hrd_flag
    bits.Flag();                        // pic_struct_present_flag
    if (!bits.Flag()) return;           // bitstream restriction
    bits.Flag();
    for (int i = 0; i < 4; ++i) bits.UnsignedExpGolomb();
    const std::uint32_t reorder = bits.UnsignedExpGolomb(16);
    const std::uint32_t buffering = bits.UnsignedExpGolomb(16);
    if (bits.Ok()) {
        sps.maxNumReorderFrames = reorder;
        sps.maxDecFrameBuffering = buffering;
    }
}

// Crop values count in units that depend on chroma subsampling and field coding, so they are
// scaled to luma samples first. For 4:2:0 frames of 120 by 68 macroblocks, 1920x1088, a bottom
// crop of 4 times cropUnitY 2 leaves 1080 rows. Without frameMbsOnly, 34 map units give the same
// 1088, and a crop of 2 times 4 the same 1080.
void SetShownSize(SequenceParameterSet& sps, std::uint64_t widthInMbs, std::uint64_t heightInMapUnits,
                  const std::uint32_t (&crop)[4]) {
    const std::uint64_t fieldFactor = sps.frameMbsOnly ? 1 : 2;
    std::uint64_t cropUnitX = 1, cropUnitY = fieldFactor;
    // Monochrome pictures and separately coded colour planes have ChromaArrayType 0 and crop in
    // single luma columns.
    if (sps.ChromaArrayType() != 0) {
        cropUnitX = sps.chromaFormatIdc == 3 ? 1 : 2;
        cropUnitY = (sps.chromaFormatIdc == 1 ? 2 : 1) * fieldFactor;
    }
    const std::uint64_t width = widthInMbs * 16, height = heightInMapUnits * 16 * fieldFactor;
    const std::uint64_t cropX = (std::uint64_t(crop[0]) + crop[1]) * cropUnitX;
    const std::uint64_t cropY = (std::uint64_t(crop[2]) + crop[3]) * cropUnitY;
    // The crop is compared before it is subtracted, as the unsigned difference would wrap. On
    // return, width and height keep their 0.
    if (cropX >= width || cropY >= height || width - cropX > UINT32_MAX || height - cropY > UINT32_MAX) return;
    sps.width = std::uint32_t(width - cropX);
    sps.height = std::uint32_t(height - cropY);
}

std::optional<SequenceParameterSet> ReadSps(BitReader& bits) {
    SequenceParameterSet sps;
    sps.profileIdc = std::uint8_t(bits.Bits(8));
    bits.Bits(16);  // constraint flags, level
    sps.id = bits.UnsignedExpGolomb(31);
    if (HasChromaFormat(sps.profileIdc)) {
        sps.chromaFormatIdc = bits.UnsignedExpGolomb(3);
        if (sps.chromaFormatIdc == 3) sps.separateColourPlane = bits.Flag();
        sps.bitDepthLumaMinus8 = bits.UnsignedExpGolomb(6);
        sps.bitDepthChromaMinus8 = bits.UnsignedExpGolomb(6);
        bits.Flag();
        if (bits.Flag()) {  // scaling matrices
            // Six 4x4 lists come first, then the 8x8 ones: two, or six for 4:4:4.
            const int lists = sps.chromaFormatIdc != 3 ? 8 : 12;
            for (int i = 0; i < lists && bits.Ok(); ++i)
                if (bits.Flag()) SkipScalingList(bits, i < 6 ? 16 : 64);
        }
    }
    sps.log2MaxFrameNum = bits.UnsignedExpGolomb(12) + 4;
    sps.picOrderCntType = bits.UnsignedExpGolomb(2);
    if (sps.picOrderCntType == 0) {
        sps.log2MaxPicOrderCntLsb = bits.UnsignedExpGolomb(12) + 4;
    } else if (sps.picOrderCntType == 1) {
        sps.deltaPicOrderAlwaysZero = bits.Flag();
        sps.offsetForNonRefPic = bits.SignedExpGolomb();
        sps.offsetForTopToBottomField = bits.SignedExpGolomb();
        // The bound is the size of offsetForRefFrame, so the loop below cannot write past it.
        sps.numRefFramesInPicOrderCntCycle = bits.UnsignedExpGolomb(255);
        for (std::uint32_t i = 0; i < sps.numRefFramesInPicOrderCntCycle && bits.Ok(); ++i)
            sps.offsetForRefFrame[i] = bits.SignedExpGolomb();
    }
    bits.UnsignedExpGolomb();  // max_num_ref_frames
    bits.Flag();
    const std::uint32_t widthInMbs = bits.UnsignedExpGolomb() + 1;
    const std::uint32_t heightInMapUnits = bits.UnsignedExpGolomb() + 1;
    sps.frameMbsOnly = bits.Flag();
    if (!sps.frameMbsOnly) sps.mbAdaptiveFrameField = bits.Flag();
    bits.Flag();
    std::uint32_t crop[4] = {0, 0, 0, 0};  // left, right, top, bottom
    if (bits.Flag())
        for (std::uint32_t& c : crop) c = bits.UnsignedExpGolomb();
    // Tested before the VUI, so that a damaged VUI does not cost the whole SPS.
    if (!bits.Ok()) return std::nullopt;
    SetShownSize(sps, widthInMbs, heightInMapUnits, crop);
    if (bits.Flag()) ReadVui(bits, sps);
    return sps;
}

// Reading ends at redundantPicCntPresent; anything behind it is not looked at and cannot make the
// PPS fail.
std::optional<PictureParameterSet> ReadPps(BitReader& bits) {
    PictureParameterSet pps;
    pps.id = bits.UnsignedExpGolomb(255);
    pps.spsId = bits.UnsignedExpGolomb(31);
    bits.Flag();  // entropy_coding_mode_flag
    pps.bottomFieldPicOrderInFramePresent = bits.Flag();
    const std::uint32_t sliceGroups = bits.UnsignedExpGolomb(7) + 1;
    if (sliceGroups > 1) {
        const std::uint32_t mapType = bits.UnsignedExpGolomb(6);
        if (mapType == 0) {
            for (std::uint32_t i = 0; i < sliceGroups; ++i) bits.UnsignedExpGolomb();
        } else if (mapType == 2) {
            // The last slice group takes what the others leave and has no rectangle, so there is
            // one pair of corners fewer than groups.
            for (std::uint32_t i = 0; i + 1 < sliceGroups; ++i) {
                bits.UnsignedExpGolomb();
                bits.UnsignedExpGolomb();
            }
        } else if (mapType >= 3 && mapType <= 5) {
            bits.Flag();
            bits.UnsignedExpGolomb();
        } else if (mapType == 6) {
            const std::uint32_t mapUnits = bits.UnsignedExpGolomb() + 1;
            // The smallest width that can number every group: for 3 groups, 1 bit gives only 2
            // values, so idBits becomes 2.
            unsigned idBits = 0;
            while ((1u << idBits) < sliceGroups) ++idBits;
            // The coded count may be huge; bits.Ok() ends the loop once the data runs out.
            for (std::uint32_t i = 0; i < mapUnits && bits.Ok(); ++i) bits.Bits(idBits);
        }
    }
    pps.numRefIdxL0DefaultActiveMinus1 = bits.UnsignedExpGolomb(31);
    pps.numRefIdxL1DefaultActiveMinus1 = bits.UnsignedExpGolomb(31);
    pps.weightedPred = bits.Flag();
    pps.weightedBipredIdc = bits.Bits(2);
    // Two bits can hold 3, which is not a valid mode.
    if (pps.weightedBipredIdc > 2) bits.Fail();
    bits.SignedExpGolomb();  // initial quantisers, chroma offset
    bits.SignedExpGolomb();
    bits.SignedExpGolomb();
    bits.Flag();
    bits.Flag();
    pps.redundantPicCntPresent = bits.Flag();
    if (!bits.Ok()) return std::nullopt;
    return pps;
}

}  // namespace

// ReadSps depends on this to know whether the chroma fields are there. A wrong answer for a
// profile would shift every later field, starting with log2MaxFrameNum.
bool HasChromaFormat(std::uint8_t profileIdc) {
    switch (profileIdc) {
        // 144: the High 4:4:4 profile of the first FRExt edition.
        case 100: case 110: case 122: case 144: case 244: case 44: case 83:
        case 86: case 118: case 128: case 138: case 139: case 134: case 135:
            return true;
        default:
            return false;
    }
}

std::optional<SequenceParameterSet> ParseSequenceParameterSet(const std::uint8_t* nal, std::size_t size) {
    // The type is the low five bits of the header byte, and at least one payload byte must follow
    // it.
    if (size < 2 || (nal[0] & 0x1F) != NAL_SPS) return std::nullopt;
    BitReader bits(nal + 1, size - 1);
    return ReadSps(bits);
}

std::optional<PictureParameterSet> ParsePictureParameterSet(const std::uint8_t* nal, std::size_t size) {
    if (size < 2 || (nal[0] & 0x1F) != NAL_PPS) return std::nullopt;
    BitReader bits(nal + 1, size - 1);
    return ReadPps(bits);
}

bool ParameterSets::Add(const std::uint8_t* nal, std::size_t size) {
    // An empty unit counts as ignored, while a lone header byte fails only if it announces an SPS
    // or PPS.
    if (size < 2) return size == 0 || ((nal[0] & 0x1F) != NAL_SPS && (nal[0] & 0x1F) != NAL_PPS);
    const std::uint8_t type = nal[0] & 0x1F;
    if (type == NAL_SPS) {
        auto sps = ParseSequenceParameterSet(nal, size);
        if (sps) {
            // A new object takes the slot and the old one is not overwritten, so pointers that
            // SpsOf gave out earlier keep their contents.
            sps_[sps->id] = std::make_shared<const SequenceParameterSet>(*sps);
            return true;
        }
        // The set could not be read, but its id may be: it follows 24 bits of profile, constraint
        // flags and level. If the id is unreadable too, no stored set is dropped.
        BitReader bits(nal + 1, size - 1);
        bits.Bits(24);
        const std::uint32_t id = bits.UnsignedExpGolomb(31);
        if (bits.Ok()) sps_[id].reset();
        return false;
    }
    if (type == NAL_PPS) {
        auto pps = ParsePictureParameterSet(nal, size);
        if (pps) {
            pps_[pps->id] = *pps;
            return true;
        }
        BitReader bits(nal + 1, size - 1);
        // In a PPS the id comes first, so there is nothing to skip.
        const std::uint32_t id = bits.UnsignedExpGolomb(255);
        if (bits.Ok()) pps_[id].reset();
        return false;
    }
    return true;
}

// The pointer leads into pps_ itself, so a later Add of the same id changes or empties what it
// points to.
const PictureParameterSet* ParameterSets::Pps(std::uint32_t id) const {
    return id < pps_.size() && pps_[id] ? &*pps_[id] : nullptr;
}

// The SPS is looked up at each call and not when the PPS is stored, so a PPS may arrive before its
// SPS. Null when that SPS was never kept or has been forgotten.
std::shared_ptr<const SequenceParameterSet> ParameterSets::SpsOf(const PictureParameterSet& pps) const {
    return pps.spsId < sps_.size() ? sps_[pps.spsId] : nullptr;
}

}  // namespace quillon::h264
