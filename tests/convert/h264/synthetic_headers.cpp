/*
 * Builds H.264 NAL units bit by bit, each starting at its header byte with no start code in front.
 * MakeSlice has to be given the same SPS and PPS fields that made the parameter sets, because they
 * decide which slice fields exist and how wide they are. MakeDecoderConfig packs finished
 * parameter sets into the record that an MP4 stores.
 */
#include "tests/convert/h264/synthetic_headers.h"

#include <algorithm>
#include <iterator>

#include "tests/convert/h264/nal_writer.h"

namespace quillon::testing {

Bytes MakeSps(const SpsFields& f) {
    NalWriter w(0x67);
    w.Bits(f.profileIdc, 8).Bits(0, 8).Bits(30, 8).Ue(f.id);
    if (f.profileIdc == 100) w.Ue(1).Ue(0).Ue(0).Flag(false).Flag(false);  // 4:2:0, 8 bits, no matrices
    // Both log2 fields are stored minus 4 in unsigned arithmetic, so a value under 4 would wrap.
    // The defaults 4 and 5 are written as 0 and 1.
    w.Ue(f.log2MaxFrameNum - 4).Ue(f.picOrderCntType);
    if (f.picOrderCntType == 0) w.Ue(f.log2MaxPicOrderCntLsb - 4);
    if (f.picOrderCntType == 1) {
        w.Flag(f.deltaPicOrderAlwaysZero).Se(f.offsetForNonRefPic).Se(f.offsetForTopToBottomField);
        w.Ue(std::uint32_t(f.offsetForRefFrame.size()));
        for (std::int32_t offset : f.offsetForRefFrame) w.Se(offset);
    }
    // Ten macroblocks (9 + 1) make 160 pixels across. The height is 8 macroblock rows, or 4 units
    // of two rows when fields are allowed: 128 lines either way.
    w.Ue(4).Flag(false).Ue(9).Ue(f.frameMbsOnly ? 7 : 3).Flag(f.frameMbsOnly);
    if (!f.frameMbsOnly) w.Flag(f.mbAdaptiveFrameField);
    w.Flag(true).Flag(false);  // direct_8x8_inference, no cropping
    w.Flag(f.maxNumReorderFrames.has_value());
    if (f.maxNumReorderFrames) {
        w.Flag(false).Flag(false).Flag(false).Flag(false);  // aspect, overscan, signal type, chroma location
        w.Flag(true).Bits(1, 32).Bits(50, 32).Flag(true);   // timing
        w.Flag(false).Flag(false).Flag(false);              // no HRD, pic_struct
        w.Flag(true).Flag(true).Ue(2).Ue(1).Ue(16).Ue(16).Ue(*f.maxNumReorderFrames).Ue(*f.maxNumReorderFrames + 1);
    }
    return w.Finish();
}

Bytes MakePps(const PpsFields& f) {
    NalWriter w(0x68);
    w.Ue(f.id).Ue(f.spsId).Flag(false).Flag(f.bottomFieldPicOrderInFramePresent).Ue(0);
    w.Ue(f.numRefIdxL0DefaultActiveMinus1).Ue(0).Flag(f.weightedPred).Bits(0, 2);
    w.Se(0).Se(0).Se(0).Flag(true).Flag(false).Flag(f.redundantPicCntPresent);
    return w.Finish();
}

Bytes MakeSlice(const SliceFields& f, const SpsFields& sps, const PpsFields& pps) {
    NalWriter w(std::uint8_t((f.nalRefIdc << 5) | (f.idr ? 5 : 1)));
    w.Ue(f.firstMbInSlice).Ue(f.sliceType).Ue(pps.id).Bits(f.frameNum, sps.log2MaxFrameNum);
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
    // Slice types 5 to 9 repeat 0 to 4, so 6 is a B slice just as 1 is.
    const bool b = f.sliceType % 5 == 1, p = f.sliceType % 5 == 0;
    if (b) w.Flag(true);
    if (p || b) w.Flag(false);  // no num_ref_idx override
    if (p || b) {
        for (int list = 0; list < (b ? 2 : 1); ++list) {
            w.Flag(f.reorderRefList);
            if (f.reorderRefList) w.Ue(0).Ue(0).Ue(3);
        }
    }
    if (pps.weightedPred && p) {
        w.Ue(5).Ue(5);
        // One entry per active L0 reference; the stored count is one less, so 0 still writes one
        // entry.
        for (std::uint32_t i = 0; i <= pps.numRefIdxL0DefaultActiveMinus1; ++i) w.Flag(true).Se(3).Se(-2).Flag(false);
    }
    if (f.nalRefIdc != 0) {
        if (f.idr) {
            w.Flag(false).Flag(false);
        } else {
            w.Flag(f.memoryManagementReset);
            if (f.memoryManagementReset) w.Ue(1).Ue(0).Ue(5).Ue(0);
        }
    }
    w.Bits(0xA5, 8);  // slice data
    return w.Finish();
}

Bytes MakeAccessUnitDelimiter() { return NalWriter(0x09).Bits(7, 3).Finish(); }

Bytes MakeDecoderConfig(const Bytes& sps, const Bytes& pps) {
    // Sized once: growing it piece by piece trips a false GCC 12 bounds warning at -O3.
    Bytes record(11 + sps.size() + pps.size());
    // SPS bytes 1 to 3 are the profile, constraint flags and level, so the SPS needs at least four
    // bytes. 0xFF announces four-byte NAL lengths, 0xE1 a single SPS. Sizes go high byte first:
    // 300 becomes 1, 44.
    const std::uint8_t head[] = {1, sps[1], sps[2], sps[3], 0xFF, 0xE1, std::uint8_t(sps.size() >> 8), std::uint8_t(sps.size())};
    auto out = std::copy(std::begin(head), std::end(head), record.begin());
    out = std::copy(sps.begin(), sps.end(), out);
    *out++ = 1;
    *out++ = std::uint8_t(pps.size() >> 8);
    *out++ = std::uint8_t(pps.size());
    std::copy(pps.begin(), pps.end(), out);
    return record;
}

}  // namespace quillon::testing
