#pragma once
// Groups the NAL units of a stream, in decoding order, into MP4 samples: one
// per picture, or one per pair of fields of a frame. Only headers are read;
// the caller holds the bytes and cuts where this tells it to.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "convert/h264/parameter_sets.h"
#include "convert/h264/picture_order_count.h"
#include "convert/h264/slice_header.h"

namespace quillon::h264 {

struct PictureSample {
    std::size_t nalUnits = 0;  // the first this many of the NAL units held so far
    unsigned fields = 2;       // 2: a frame or a pair of fields; 1: a field alone
    bool sync = false;
    // The picture order count; nothing when a header could not be read, and
    // such a picture is shown where it is decoded.
    std::optional<std::int64_t> order;
    bool startsSequence = false;  // an IDR or memory reset: no earlier picture is shown after it
};

class PictureSampler {
public:
    // The decoder configuration record gives the first parameter sets.
    PictureSampler(const std::uint8_t* decoderConfig, std::size_t size);

    // Holds one more NAL unit (header byte first). Returns the sample that
    // ends before it, if one does; at most one does.
    std::optional<PictureSample> Add(const std::uint8_t* nal, std::size_t size);
    // The sample of every NAL unit still held, at the end of the stream.
    std::optional<PictureSample> Finish();

private:
    struct Picture {
        std::optional<SliceHeader> firstSlice;
        std::optional<std::int64_t> order;
        bool hasIdrSlice = false;
        bool secondField = false;  // completes the waiting field
        bool StartsSequence() const { return firstSlice && (firstSlice->idr || firstSlice->memoryManagementReset); }
    };

    bool OpensNewPicture(const std::optional<SliceHeader>& slice, const std::uint8_t* nal, std::size_t size) const;
    void BeginPicture(std::optional<SliceHeader> slice, bool idr);
    void EndAccessUnit();
    void Cut(std::size_t nalUnits, unsigned fields, const Picture& picture, std::optional<std::int64_t> order);

    ParameterSets sets_;
    PictureOrderCounter counter_;
    std::size_t held_ = 0;     // NAL units held since the last sample
    std::size_t auStart_ = 0;  // where the access unit being collected starts among them
    bool auHasSlice_ = false;
    Picture current_;
    std::optional<SliceHeader> lastPrimarySlice_;
    bool primaryStartSeen_ = false;
    std::optional<Picture> waitingField_;  // a first field whose sample is not cut yet
    std::optional<PictureSample> ready_;
};

}  // namespace quillon::h264
