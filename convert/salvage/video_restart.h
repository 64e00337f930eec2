#pragma once
// Which pictures a video track keeps around the gaps of a salvaged recording,
// for the conversion and for the forecast alike. After a gap, video starts
// again at the next random access point, so that no picture refers to a lost
// one. Where blocks are seen to split pictures, the picture being collected
// when a gap comes may be cut, and the first picture after it began in the gap.
#include "convert/h264/picture_sampler.h"

namespace quillon {

// Where video starts again after pictures were lost: a picture that refers to no earlier one.
inline bool IsRandomAccessPoint(const h264::PictureSample& sample) { return sample.randomAccessPoint; }

class VideoRestart {
public:
    enum class Verdict {
        KEEP,
        DROP,         // left out; its time goes to the picture kept before it
        DROP_IN_GAP,  // left out; its time is part of the lost time
    };

    // The NAL units that follow come from the next frame block.
    void StartBlock() { blockStart_ = true; }
    // After each NAL unit: whether NAL units were held before it, and whether it cut a picture.
    void NalUnit(bool heldBefore, bool cutPicture) {
        if (blockStart_ && heldBefore && !cutPicture) blocksSplitPictures_ = true;
        blockStart_ = false;
    }
    // A gap: the picture being collected is to be judged with `cutByGap` = this.
    bool GapCutsPicture() const { return blocksSplitPictures_; }
    void Gap() {
        waitingForRestart_ = true;
        tailAfterGap_ = blocksSplitPictures_;
    }
    Verdict Judge(const h264::PictureSample& sample, bool cutByGap = false) {
        if (tailAfterGap_) {
            tailAfterGap_ = false;
            return Verdict::DROP_IN_GAP;
        }
        if (cutByGap || (waitingForRestart_ && !IsRandomAccessPoint(sample))) return Verdict::DROP;
        waitingForRestart_ = false;
        return Verdict::KEEP;
    }

private:
    bool blockStart_ = false;
    bool blocksSplitPictures_ = false;  // a block was seen to continue the picture of the one before
    bool waitingForRestart_ = false;
    bool tailAfterGap_ = false;  // the next picture is the rest of one that began in a gap
};

}  // namespace quillon
