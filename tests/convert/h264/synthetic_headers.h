#pragma once
// Parameter sets and slice headers written from a few chosen fields, for the
// cases that real encoders here do not make (fields, order count type 1,
// memory resets, redundant slices).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "convert/h264/decoder_config.h"

namespace quillon::testing {

using Bytes = std::vector<std::uint8_t>;

struct SpsFields {
    std::uint8_t profileIdc = 77;
    std::uint32_t id = 0;
    // Written for the High profiles only.
    std::uint32_t chromaFormatIdc = 1;
    bool separateColourPlane = false;
    std::uint32_t bitDepthLumaMinus8 = 0;
    std::uint32_t bitDepthChromaMinus8 = 0;
    std::uint32_t log2MaxFrameNum = 4;
    std::uint32_t picOrderCntType = 0;
    std::uint32_t log2MaxPicOrderCntLsb = 5;
    bool deltaPicOrderAlwaysZero = false;
    std::int32_t offsetForNonRefPic = 0;
    std::int32_t offsetForTopToBottomField = 0;
    std::vector<std::int32_t> offsetForRefFrame = {};
    bool frameMbsOnly = true;
    bool mbAdaptiveFrameField = false;
    std::uint32_t widthInMbs = 10;
    std::uint32_t heightInMbs = 8;  // of a frame
    std::optional<std::array<std::uint32_t, 4>> crop = std::nullopt;  // left, right, top, bottom, in crop units
    // A VUI is written when either is set.
    std::optional<std::uint32_t> maxNumReorderFrames = std::nullopt;
    std::uint32_t aspectRatioIdc = 0;  // 0: no aspect ratio; 255: sarWidth:sarHeight
    std::uint32_t sarWidth = 0;
    std::uint32_t sarHeight = 0;
};

struct PpsFields {
    std::uint32_t id = 0;
    std::uint32_t spsId = 0;
    bool bottomFieldPicOrderInFramePresent = false;
    std::uint32_t numRefIdxL0DefaultActiveMinus1 = 0;
    bool weightedPred = false;
    std::uint32_t weightedBipredIdc = 0;
    bool redundantPicCntPresent = false;
};

struct SliceFields {
    std::uint8_t nalRefIdc = 2;
    bool idr = false;
    std::uint32_t firstMbInSlice = 0;
    std::uint32_t sliceType = 0;  // P
    std::uint32_t colourPlaneId = 0;  // with separate colour planes
    std::uint32_t frameNum = 0;
    bool fieldPic = false;
    bool bottomField = false;
    std::uint32_t idrPicId = 0;
    std::uint32_t picOrderCntLsb = 0;
    std::int32_t deltaPicOrderCntBottom = 0;
    std::int32_t deltaPicOrderCnt[2] = {0, 0};
    std::uint32_t redundantPicCnt = 0;
    bool reorderRefList = false;          // one reordering command before the marking
    bool memoryManagementReset = false;   // operation 5 (after an operation 1)
    // Not 0: this many active references in each list, each with large
    // explicit weights where the PPS weights the slice (a header of hundreds of bytes).
    std::uint32_t weightedRefs = 0;
};

Bytes MakeSps(const SpsFields& sps);
Bytes MakePps(const PpsFields& pps);
// The slice header for the given parameter sets, then a byte of slice data.
Bytes MakeSlice(const SliceFields& slice, const SpsFields& sps, const PpsFields& pps);
Bytes MakeAccessUnitDelimiter();
// A prefix NAL unit (type 14) with the MVC header of a base-view picture.
Bytes MakePrefixNalUnit(bool idr);
// A coded slice extension (type 20) of a second view; no decoder here reads it.
Bytes MakeSliceExtension();
// An SEI holding a user data message of `userDataBytes` bytes, then a recovery point when asked.
Bytes MakeSei(bool recoveryPoint, std::size_t userDataBytes = 20);
// A decoder configuration record holding one SPS and one PPS.
Bytes MakeDecoderConfig(const Bytes& sps, const Bytes& pps);
// A record's parameter sets, as the converter reads them; throws when it cannot.
h264::DecoderConfig ReadConfig(const Bytes& record);

}  // namespace quillon::testing
