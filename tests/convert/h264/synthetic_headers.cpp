/*
 * Writes H.264 units bit by bit from plain field structs, in the order the syntax fixes. MakeSlice
 * takes the SPS and PPS fields as well, since they decide which slice fields exist and how wide
 * they are; it must get the ones given to MakeSps and MakePps, or a reader loses its place.
 * MakeDecoderConfig packs the finished sets into a record, which ReadConfig parses.
 */
#include "tests/convert/h264/synthetic_headers.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

#include "tests/convert/h264/nal_writer.h"

namespace quillon::testing {

namespace {

// An SPS of these profiles has the chroma and bit depth fields; for the other profiles used here
// 4:2:0 in 8 bits is implied. MakeSlice asks too, to know whether chroma weights are due.
bool IsHighProfile(std::uint8_t profileIdc) {
    for (std::uint8_t high : {100, 110, 122, 144, 244})
        if (profileIdc == high) return true;
    return false;
}

}  // namespace

Bytes MakeSps(const SpsFields& f) {
    NalWriter w(0x67);
    w.Bits(f.profileIdc, 8).Bits(0, 8).Bits(30, 8).Ue(f.id);
    if (IsHighProfile(f.profileIdc)) {
        w.Ue(f.chromaFormatIdc);
        if (f.chromaFormatIdc == 3) w.Flag(f.separateColourPlane);
        w.Ue(f.bitDepthLumaMinus8).Ue(f.bitDepthChromaMinus8).Flag(false).Flag(false);  // no matrices
    }
    // Both logarithms are coded less 4, so 16 is written as 12. A value below 4 would wrap around,
    // the fields being unsigned.
    w.Ue(f.log2MaxFrameNum - 4).Ue(f.picOrderCntType);
    if (f.picOrderCntType == 0) w.Ue(f.log2MaxPicOrderCntLsb - 4);
    if (f.picOrderCntType == 1) {
        w.Flag(f.deltaPicOrderAlwaysZero).Se(f.offsetForNonRefPic).Se(f.offsetForTopToBottomField);
        w.Ue(std::uint32_t(f.offsetForRefFrame.size()));
        for (std::int32_t offset : f.offsetForRefFrame) w.Se(offset);
    }
    // With field coding the height counts pairs of macroblock rows: 8 rows are written as 8 / 2 -
    // 1 = 3, so heightInMbs has to be even.
    w.Ue(4).Flag(false).Ue(f.widthInMbs - 1).Ue((f.frameMbsOnly ? f.heightInMbs : f.heightInMbs / 2) - 1).Flag(f.frameMbsOnly);
    if (!f.frameMbsOnly) w.Flag(f.mbAdaptiveFrameField);
    w.Flag(true).Flag(f.crop.has_value());  // direct_8x8_inference
    if (f.crop)
        for (std::uint32_t c : *f.crop) w.Ue(c);
    w.Flag(f.maxNumReorderFrames || f.aspectRatioIdc != 0);
    if (f.maxNumReorderFrames || f.aspectRatioIdc != 0) {
        w.Flag(f.aspectRatioIdc != 0);
        if (f.aspectRatioIdc != 0) w.Bits(f.aspectRatioIdc, 8);
        if (f.aspectRatioIdc == 255) w.Bits(f.sarWidth, 16).Bits(f.sarHeight, 16);
        w.Flag(false).Flag(false).Flag(false);             // overscan, signal type, chroma location
        // A tick is 1/50 second and a frame lasts two ticks, which makes 25 frames a second.
        w.Flag(true).Bits(1, 32).Bits(50, 32).Flag(true);  // timing
        w.Flag(false).Flag(false).Flag(false);             // no HRD, pic_struct
        w.Flag(f.maxNumReorderFrames.has_value());
        if (f.maxNumReorderFrames)
            w.Flag(true).Ue(2).Ue(1).Ue(16).Ue(16).Ue(*f.maxNumReorderFrames).Ue(*f.maxNumReorderFrames + 1);
    }
    return w.Finish();
}

Bytes MakePps(const PpsFields& f) {
    NalWriter w(0x68);
    w.Ue(f.id).Ue(f.spsId).Flag(false).Flag(f.bottomFieldPicOrderInFramePresent).Ue(0);
    w.Ue(f.numRefIdxL0DefaultActiveMinus1).Ue(0).Flag(f.weightedPred).Bits(f.weightedBipredIdc, 2);
    w.Se(0).Se(0).Se(0).Flag(true).Flag(false).Flag(f.redundantPicCntPresent);
    return w.Finish();
}

Bytes MakeSlice(const SliceFields& f, const SpsFields& sps, const PpsFields& pps) {
    // nalRefIdc 2 with a non-IDR slice gives 0x41, nalRefIdc 3 with an IDR slice 0x65.
    NalWriter w(std::uint8_t((f.nalRefIdc << 5) | (f.idr ? 5 : 1)));
    w.Ue(f.firstMbInSlice).Ue(f.sliceType).Ue(pps.id);
    if (sps.separateColourPlane) w.Bits(f.colourPlaneId, 2);
    w.Bits(f.frameNum, sps.log2MaxFrameNum);
    if (!sps.frameMbsOnly) {
        w.Flag(f.fieldPic);
        if (f.fieldPic) w.Flag(f.bottomField);
    }
    if (f.idr) w.Ue(f.idrPicId);
    if (sps.picOrderCntType == 0) {
        w.Bits(f.picOrderCntLsb, sps.log2MaxPicOrderCntLsb);
        if (pps.bottomFieldPicOrderInFramePresent && !f.fieldPic) w.Se(f.deltaPicOrderCntBottom);
    }
    if (sps.picOrderCntType == 1 && !sps.deltaPicOrderAlwaysZero) {
        w.Se(f.deltaPicOrderCnt[0]);
        if (pps.bottomFieldPicOrderInFramePresent && !f.fieldPic) w.Se(f.deltaPicOrderCnt[1]);
    }
    if (pps.redundantPicCntPresent) w.Ue(f.redundantPicCnt);
    const bool b = f.sliceType % 5 == 1, p = f.sliceType % 5 == 0;
    if (b) w.Flag(true);
    if (p || b) w.Flag(f.weightedRefs > 0);  // num_ref_idx override
    if ((p || b) && f.weightedRefs > 0) {
        w.Ue(f.weightedRefs - 1);
        if (b) w.Ue(f.weightedRefs - 1);
    }
    if (p || b) {
        for (int list = 0; list < (b ? 2 : 1); ++list) {
            w.Flag(f.reorderRefList);
            if (f.reorderRefList) w.Ue(0).Ue(0).Ue(3);
        }
    }
    if (f.weightedRefs > 0 && ((pps.weightedPred && p) || (pps.weightedBipredIdc == 1 && b))) {
        // Planes coded separately are each treated as monochrome, so their slices have no chroma
        // weights.
        const bool chroma = !IsHighProfile(sps.profileIdc) || (sps.chromaFormatIdc != 0 && !sps.separateColourPlane);
        w.Ue(7);
        if (chroma) w.Ue(7);
        for (int list = 0; list < (b ? 2 : 1); ++list) {
            for (std::uint32_t i = 0; i < f.weightedRefs; ++i) {
                // Either 127 or -127 takes 15 bits as a signed Exp-Golomb code, so a reference
                // with chroma takes 31 + 61 = 92 bits; 32 references in two lists make 5888 bits,
                // or 736 bytes.
                w.Flag(true).Se(-127).Se(127);
                if (chroma) w.Flag(true).Se(-127).Se(127).Se(-127).Se(127);
            }
        }
    } else if (pps.weightedPred && p) {
        w.Ue(5).Ue(5);
        for (std::uint32_t i = 0; i <= pps.numRefIdxL0DefaultActiveMinus1; ++i) w.Flag(true).Se(3).Se(-2).Flag(false);
    }
    if (f.nalRefIdc != 0) {
        if (f.idr) {
            w.Flag(false).Flag(false);
        } else {
            w.Flag(f.memoryManagementReset);
            // Operation 1 with its operand 0, then operation 5, then 0 to end the list: a reader
            // has to step over the first operand to find the reset.
            if (f.memoryManagementReset) w.Ue(1).Ue(0).Ue(5).Ue(0);
        }
    }
    w.Bits(0xA5, 8);  // slice data
    return w.Finish();
}

Bytes MakeAccessUnitDelimiter() { return NalWriter(0x09).Bits(7, 3).Finish(); }

Bytes MakePrefixNalUnit(bool idr) {
    // svc_extension_flag 0, non_idr_flag, priority 0, view 0, temporal 0, anchor, inter-view, reserved bit.
    return {0x6E, std::uint8_t(idr ? 0x00 : 0x40), 0x00, std::uint8_t(idr ? 0x07 : 0x03)};
}

Bytes MakeSliceExtension() {
    // The MVC header of view 1, then bytes that stand for its slice.
    return {0x74, 0x40, 0x00, 0x43, 0xA5, 0x5A, 0xA5, 0x80};
}

Bytes MakeSei(bool recoveryPoint, std::size_t userDataBytes) {
    NalWriter w(0x06);
    w.Bits(5, 8);  // user data unregistered
    // The loop ends only after a byte below 255, so a size of 255 is written as 255, 0, and the
    // subtraction never goes below zero.
    for (std::size_t left = userDataBytes; ; left -= 255) {
        w.Bits(std::min<std::size_t>(left, 255), 8);
        if (left < 255) break;
    }
    for (std::size_t i = 0; i < userDataBytes; ++i) w.Bits(i < 16 ? 0x11 * i : 'x', 8);
    // Message type 6, one byte long: the count 0 takes 1 bit, two flags and a 2-bit field bring it
    // to 5, and the bits 1, 0, 0 fill the byte.
    if (recoveryPoint) w.Bits(6, 8).Bits(1, 8).Ue(0).Flag(true).Flag(false).Bits(0, 2).Bits(1, 1).Bits(0, 2);
    return w.Finish();
}

Bytes MakeDecoderConfig(const Bytes& sps, const Bytes& pps) {
    // Sized once: growing it piece by piece trips a false GCC 12 bounds warning at -O3.
    Bytes record(11 + sps.size() + pps.size());
    // These eight bytes, one for the PPS count and two for the PPS length make the 11 above. 0xFF
    // announces 4-byte NAL unit lengths and 0xE1 one SPS; profile, compatibility and level are
    // copied from the SPS, which must have at least four bytes.
    const std::uint8_t head[] = {1, sps[1], sps[2], sps[3], 0xFF, 0xE1, std::uint8_t(sps.size() >> 8), std::uint8_t(sps.size())};
    auto out = std::copy(std::begin(head), std::end(head), record.begin());
    out = std::copy(sps.begin(), sps.end(), out);
    *out++ = 1;
    *out++ = std::uint8_t(pps.size() >> 8);
    *out++ = std::uint8_t(pps.size());
    std::copy(pps.begin(), pps.end(), out);
    return record;
}

h264::DecoderConfig ReadConfig(const Bytes& record) {
    std::string error;
    auto config = h264::ReadDecoderConfig(record, error);
    if (!config) throw std::invalid_argument(error);
    return *config;
}

}  // namespace quillon::testing
