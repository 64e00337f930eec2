/*
 * Reads a slice header field by field in bitstream order. Whether a field is there, and how wide
 * it is, depends on the parameter sets and on fields read earlier, so one wrong step shifts all
 * that follows. ParseSliceHeader finds the PPS and through it the SPS, then keeps the fields that
 * SliceHeader has room for. The Skip functions only move the reader on to the reference picture
 * marking. Read errors gather in the BitReader and are checked before the parameter sets are
 * looked up and again at the end.
 */
#include "convert/h264/slice_header.h"

#include "convert/h264/bit_reader.h"

namespace quillon::h264 {
namespace {

enum SliceKind : std::uint32_t { SLICE_P = 0, SLICE_B = 1, SLICE_I = 2, SLICE_SP = 3, SLICE_SI = 4 };

// Reordering commands end with 3; a list holds at most 32 entries.
void SkipRefPicListModification(BitReader& bits) {
    if (!bits.Flag()) return;
    // Room for 32 commands and the closing 3; a list that has not ended by then fails.
    for (int i = 0; i <= 32 && bits.Ok(); ++i) {
        const std::uint32_t idc = bits.UnsignedExpGolomb(5);
        if (idc == 3) return;
        bits.UnsignedExpGolomb();
    }
    bits.Fail();
}

// The table has one entry per reference in use, so the counts must already include the slice's own
// override.
void SkipPredWeightTable(BitReader& bits, const SliceHeader& slice, std::uint32_t l0Count, std::uint32_t l1Count) {
    const bool chroma = slice.sps->ChromaArrayType() != 0;
    bits.UnsignedExpGolomb(7);
    if (chroma) bits.UnsignedExpGolomb(7);
    for (std::uint32_t list = 0; list < (slice.sliceType == SLICE_B ? 2u : 1u); ++list) {
        const std::uint32_t count = list == 0 ? l0Count : l1Count;
        for (std::uint32_t i = 0; i < count && bits.Ok(); ++i) {
            if (bits.Flag()) {
                bits.SignedExpGolomb();
                bits.SignedExpGolomb();
            }
            // A weight and an offset for each of the two chroma components: four values.
            if (chroma && bits.Flag())
                for (int j = 0; j < 4; ++j) bits.SignedExpGolomb();
        }
    }
}

// Notes whether the marking holds operation 5; the list ends with 0.
void ReadDecRefPicMarking(BitReader& bits, SliceHeader& slice) {
    if (slice.idr) {
        bits.Bits(2);  // no_output_of_prior_pics_flag, long_term_reference_flag
        return;
    }
    if (!bits.Flag()) return;
    for (int i = 0; i < 100 && bits.Ok(); ++i) {
        const std::uint32_t operation = bits.UnsignedExpGolomb(6);
        if (operation == 0) return;
        if (operation == 5) slice.memoryManagementReset = true;
        // Operation 3 has two operands, one read here and one two lines below; operation 5 has
        // none.
        if (operation == 1 || operation == 3) bits.UnsignedExpGolomb();
        if (operation == 2) bits.UnsignedExpGolomb();
        if (operation == 3 || operation == 6) bits.UnsignedExpGolomb();
        if (operation == 4) bits.UnsignedExpGolomb();
    }
    bits.Fail();
}

}  // namespace

std::optional<SliceHeader> ParseSliceHeader(const std::uint8_t* nal, std::size_t size, const ParameterSets& sets,
                                            bool* cutShort) {
    // Set on each call, so that a NAL unit of another type leaves false here and not an old value.
    if (cutShort) *cutShort = size < 2;
    if (size < 2) return std::nullopt;
    const std::uint8_t type = nal[0] & 0x1F;
    if (type != 1 && type != 2 && type != 5) return std::nullopt;
    SliceHeader slice;
    slice.nalRefIdc = std::uint8_t((nal[0] >> 5) & 3);
    slice.idr = type == 5;
    BitReader bits(nal + 1, size - 1);
    slice.firstMbInSlice = bits.UnsignedExpGolomb();
    slice.sliceType = bits.UnsignedExpGolomb(9) % 5;
    slice.ppsId = bits.UnsignedExpGolomb(255);
    const PictureParameterSet* pps = bits.Ok() ? sets.Pps(slice.ppsId) : nullptr;
    std::shared_ptr<const SequenceParameterSet> sps = pps ? sets.SpsOf(*pps) : nullptr;
    if (!sps) {
        // Running out of bits is told apart from an id that names no known set: only the first can
        // be mended with more bytes.
        if (cutShort) *cutShort = bits.Exhausted();
        return std::nullopt;
    }
    slice.pps = *pps;
    slice.sps = sps;

    if (sps->separateColourPlane) slice.colourPlaneId = bits.Bits(2);
    slice.frameNum = bits.Bits(sps->log2MaxFrameNum);
    if (!sps->frameMbsOnly) {
        slice.fieldPic = bits.Flag();
        if (slice.fieldPic) slice.bottomField = bits.Flag();
    }
    if (slice.idr) slice.idrPicId = bits.UnsignedExpGolomb(65535);
    if (sps->picOrderCntType == 0) {
        slice.picOrderCntLsb = bits.Bits(sps->log2MaxPicOrderCntLsb);
        if (pps->bottomFieldPicOrderInFramePresent && !slice.fieldPic) slice.deltaPicOrderCntBottom = bits.SignedExpGolomb();
    }
    if (sps->picOrderCntType == 1 && !sps->deltaPicOrderAlwaysZero) {
        slice.deltaPicOrderCnt[0] = bits.SignedExpGolomb();
        if (pps->bottomFieldPicOrderInFramePresent && !slice.fieldPic) slice.deltaPicOrderCnt[1] = bits.SignedExpGolomb();
    }
    if (pps->redundantPicCntPresent) slice.redundantPicCnt = bits.UnsignedExpGolomb(127);

    if (slice.sliceType == SLICE_B) bits.Flag();  // direct_spatial_mv_pred_flag
    // The PPS gives the default counts; a predicted slice may replace them for itself.
    std::uint32_t l0Count = pps->numRefIdxL0DefaultActiveMinus1 + 1, l1Count = pps->numRefIdxL1DefaultActiveMinus1 + 1;
    const bool predicted = slice.sliceType == SLICE_P || slice.sliceType == SLICE_SP || slice.sliceType == SLICE_B;
    if (predicted && bits.Flag()) {
        l0Count = bits.UnsignedExpGolomb(31) + 1;
        if (slice.sliceType == SLICE_B) l1Count = bits.UnsignedExpGolomb(31) + 1;
    }
    // P and SP slices have one reference list, B slices two, hence the second call below.
    if (slice.sliceType != SLICE_I && slice.sliceType != SLICE_SI) SkipRefPicListModification(bits);
    if (slice.sliceType == SLICE_B) SkipRefPicListModification(bits);
    if ((pps->weightedPred && (slice.sliceType == SLICE_P || slice.sliceType == SLICE_SP)) ||
        (pps->weightedBipredIdc == 1 && slice.sliceType == SLICE_B))
        SkipPredWeightTable(bits, slice, l0Count, l1Count);
    // A picture that is not used for reference carries no marking.
    if (slice.nalRefIdc != 0) ReadDecRefPicMarking(bits, slice);
    if (!bits.Ok()) {
        if (cutShort) *cutShort = bits.Exhausted();
        return std::nullopt;
    }
    return slice;
}

}  // namespace quillon::h264
