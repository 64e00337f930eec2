/*
 * Decides from pairs of slice headers where one coded picture ends and whether two fields belong
 * to one frame. Both functions are stateless, and OpensNewPicture needs the sps of both headers to
 * be set once the first comparisons find no difference.
 */
#include "convert/h264/picture_rules.h"

namespace quillon::h264 {

bool OpensNewPicture(const SliceHeader& previous, const SliceHeader& next) {
    // Slices of a redundant picture follow their primary picture in its access unit.
    if (next.redundantPicCnt > 0) return false;
    // nalRefIdc matters only as zero or not, so 2 and 3 can share a picture. idrPicId tells apart
    // two IDR pictures in a row.
    if (next.frameNum != previous.frameNum || next.ppsId != previous.ppsId || next.fieldPic != previous.fieldPic ||
        (next.fieldPic && next.bottomField != previous.bottomField) ||
        ((next.nalRefIdc == 0) != (previous.nalRefIdc == 0)) || next.idr != previous.idr ||
        (next.idr && next.idrPicId != previous.idrPicId))
        return true;
    // The order count fields mean something only under their own type; type 2 sends none, so
    // nothing is left to compare.
    const std::uint32_t type = next.sps->picOrderCntType;
    if (type != previous.sps->picOrderCntType) return true;
    if (type == 0)
        return next.picOrderCntLsb != previous.picOrderCntLsb ||
               next.deltaPicOrderCntBottom != previous.deltaPicOrderCntBottom;
    if (type == 1)
        return next.deltaPicOrderCnt[0] != previous.deltaPicOrderCnt[0] ||
               next.deltaPicOrderCnt[1] != previous.deltaPicOrderCnt[1];
    return false;
}

bool CompletesFieldPair(const SliceHeader& first, const SliceHeader& second) {
    // A first field with a memory reset counts as frame_num 0 once decoded.
    const std::uint32_t firstFrameNum = first.memoryManagementReset ? 0 : first.frameNum;
    return first.fieldPic && second.fieldPic && first.bottomField != second.bottomField &&
           firstFrameNum == second.frameNum && (first.nalRefIdc == 0) == (second.nalRefIdc == 0) && !second.idr &&
           !second.memoryManagementReset;
}

}  // namespace quillon::h264
