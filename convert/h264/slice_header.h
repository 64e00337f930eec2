#pragma once
// The start of a slice header: what tells pictures apart and gives their
// picture order count, up to the reference picture marking.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "convert/h264/parameter_sets.h"

namespace quillon::h264 {

struct SliceHeader {
    std::uint8_t nalRefIdc = 0;
    bool idr = false;
    std::uint32_t firstMbInSlice = 0;
    std::uint32_t colourPlaneId = 0;  // with separate colour planes, each plane's slices start at macroblock 0
    std::uint32_t sliceType = 0;  // 0 P, 1 B, 2 I, 3 SP, 4 SI
    std::uint32_t ppsId = 0;
    std::uint32_t frameNum = 0;
    bool fieldPic = false;
    bool bottomField = false;
    std::uint32_t idrPicId = 0;
    std::uint32_t picOrderCntLsb = 0;
    std::int32_t deltaPicOrderCntBottom = 0;
    std::int32_t deltaPicOrderCnt[2] = {0, 0};
    std::uint32_t redundantPicCnt = 0;
    bool memoryManagementReset = false;  // memory_management_control_operation 5
    // The parameter sets in force for this slice, held so that a later set of
    // the same id cannot change what this picture was.
    std::shared_ptr<const SequenceParameterSet> sps;
    PictureParameterSet pps;
};

// `nal` starts at the NAL header byte of a slice (types 1, 2 or 5). Nothing
// when the header is cut short, names a parameter set not sent, or holds a
// value out of its range; `cutShort`, when given, tells the first case, in
// which more of the NAL unit may give the whole header.
std::optional<SliceHeader> ParseSliceHeader(const std::uint8_t* nal, std::size_t size, const ParameterSets& sets,
                                            bool* cutShort = nullptr);

}  // namespace quillon::h264
