#pragma once
// Parameter sets and slice headers written from a few chosen fields, for the
// cases that real encoders here do not make (fields, order count type 1,
// memory resets, redundant slices).
#include <cstdint>
#include <optional>
#include <vector>

namespace quillon::testing {

using Bytes = std::vector<std::uint8_t>;

struct SpsFields {
    std::uint8_t profileIdc = 77;
    std::uint32_t id = 0;
    std::uint32_t log2MaxFrameNum = 4;
    std::uint32_t picOrderCntType = 0;
    std::uint32_t log2MaxPicOrderCntLsb = 5;
    bool deltaPicOrderAlwaysZero = false;
    std::int32_t offsetForNonRefPic = 0;
    std::int32_t offsetForTopToBottomField = 0;
    std::vector<std::int32_t> offsetForRefFrame;
    bool frameMbsOnly = true;
    bool mbAdaptiveFrameField = false;
    std::optional<std::uint32_t> maxNumReorderFrames;  // written in a VUI when set
};

struct PpsFields {
    std::uint32_t id = 0;
    std::uint32_t spsId = 0;
    bool bottomFieldPicOrderInFramePresent = false;
    std::uint32_t numRefIdxL0DefaultActiveMinus1 = 0;
    bool weightedPred = false;
    bool redundantPicCntPresent = false;
};

struct SliceFields {
    std::uint8_t nalRefIdc = 2;
    bool idr = false;
    std::uint32_t firstMbInSlice = 0;
    std::uint32_t sliceType = 0;  // P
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
};

Bytes MakeSps(const SpsFields& sps);
Bytes MakePps(const PpsFields& pps);
// The slice header for the given parameter sets, then a byte of slice data.
Bytes MakeSlice(const SliceFields& slice, const SpsFields& sps, const PpsFields& pps);
Bytes MakeAccessUnitDelimiter();
// A decoder configuration record holding one SPS and one PPS.
Bytes MakeDecoderConfig(const Bytes& sps, const Bytes& pps);

}  // namespace quillon::testing
