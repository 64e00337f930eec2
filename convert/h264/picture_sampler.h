#pragma once
// Groups the NAL units of a stream, in decoding order, into MP4 samples: one
// per access unit, or one per pair of fields of a frame. Access units end
// where H.264 ends them (a delimiter, parameter set, SEI, NAL unit of types
// 15 to 18, or the first slice of another primary picture after a slice); a
// prefix NAL unit (type 14) goes with the unit it precedes, extension slices
// with their access unit. Only headers are read; the caller holds the bytes
// and cuts where this tells it to.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "convert/h264/decoder_config.h"
#include "convert/h264/parameter_sets.h"
#include "convert/h264/picture_order_count.h"
#include "convert/h264/slice_header.h"

namespace quillon::h264 {

struct PictureSample {
    std::size_t nalUnits = 0;  // the first this many of the NAL units held so far
    unsigned fields = 2;       // 2: a frame or a pair of fields; 1: a field alone
    // An IDR picture, or one that a recovery point SEI opens: decoding can
    // start here without what came before. Marked as a sync sample.
    bool randomAccessPoint = false;
    // The picture order count; nothing when a header could not be read, and
    // such a picture is shown where it is decoded.
    std::optional<std::int64_t> order;
    bool startsSequence = false;  // an IDR or memory reset: no earlier picture is shown after it
    // NAL units after the last picture of the stream (or before a gap): they
    // belong to the sample before them, never to one of their own.
    bool trailing = false;
};

class PictureSampler {
public:
    // The decoder configuration record gives the first parameter sets.
    explicit PictureSampler(const DecoderConfig& config);

    // Whether the first `size` bytes of `nal` are too few for its slice
    // header, so that Add should be given more of it.
    bool WantsMore(const std::uint8_t* nal, std::size_t size) const;
    // Holds one more NAL unit (header byte first; of a slice, at least its
    // header; of anything else that is read, all of it). Returns the sample
    // that ends before it, if one does; at most one does.
    std::optional<PictureSample> Add(const std::uint8_t* nal, std::size_t size);
    // The sample of every NAL unit still held, at the end of the stream.
    std::optional<PictureSample> Finish();

private:
    struct Picture {
        std::optional<SliceHeader> firstSlice;
        std::optional<std::int64_t> order;
        bool hasIdrSlice = false;
        bool recoveryPoint = false;
        bool secondField = false;  // completes the waiting field
        bool StartsSequence() const { return firstSlice && (firstSlice->idr || firstSlice->memoryManagementReset); }
    };

    bool OpensNewPicture(const std::optional<SliceHeader>& slice, const std::uint8_t* nal, std::size_t size) const;
    void BeginPicture(std::optional<SliceHeader> slice, bool idr);
    void EndAccessUnit(std::size_t end);
    void Cut(std::size_t nalUnits, unsigned fields, const Picture& picture, std::optional<std::int64_t> order);

    ParameterSets sets_;
    PictureOrderCounter counter_;
    std::size_t held_ = 0;     // NAL units held since the last sample
    std::size_t auStart_ = 0;  // where the access unit being collected starts among them
    std::size_t prefixes_ = 0;  // prefix NAL units held just now, waiting for the unit they precede
    bool auHasSlice_ = false;
    bool recoveryPointNext_ = false;  // a recovery point SEI opens the next picture
    Picture current_;
    std::optional<SliceHeader> lastPrimarySlice_;
    unsigned primaryStarts_ = 0;  // colour planes whose first macroblock the primary picture has had
    std::optional<Picture> waitingField_;  // a first field whose sample is not cut yet
    std::optional<PictureSample> ready_;
};

}  // namespace quillon::h264
