/*
 * Counts NAL units as they arrive and tells the caller how many of the oldest ones form the next
 * sample. Add finds out whether a unit ends the current access unit, EndAccessUnit cuts a frame or
 * a field pair, or sets a first field aside, and BeginPicture starts the next picture. Each cut
 * takes units off the front, so held_ and auStart_ are always counted from the end of the last
 * sample.
 */
#include "convert/h264/picture_sampler.h"

#include <algorithm>

#include "convert/h264.h"
#include "convert/h264/picture_rules.h"
#include "convert/h264/sei.h"

namespace quillon::h264 {
namespace {

constexpr std::uint8_t NAL_PREFIX = 14;

// These may only precede the first slice of a primary picture, so after a
// slice they begin the next access unit.
bool OpensAccessUnit(std::uint8_t type) {
    return type == NAL_SEI || type == NAL_SPS || type == NAL_PPS || type == NAL_ACCESS_UNIT_DELIMITER ||
           (type >= 15 && type <= 18);
}

}  // namespace

PictureSampler::PictureSampler(const DecoderConfig& config) {
    for (const auto& unit : config.sps) sets_.Add(unit.data(), unit.size());
    for (const auto& unit : config.pps) sets_.Add(unit.data(), unit.size());
}

// Parses with the parameter sets known so far and stores nothing, so it can be asked repeatedly
// before Add.
bool PictureSampler::WantsMore(const std::uint8_t* nal, std::size_t size) const {
    if (size < 1 || !IsSliceNal(NalType(nal[0]))) return false;
    bool cutShort = false;
    ParseSliceHeader(nal, size, sets_, &cutShort);
    return cutShort;
}

std::optional<PictureSample> PictureSampler::Add(const std::uint8_t* nal, std::size_t size) {
    ready_.reset();
    const std::uint8_t type = size > 0 ? NalType(nal[0]) : 0;
    if (type == NAL_PREFIX) {
        ++prefixes_;
        ++held_;
        return ready_;
    }
    // An access unit that ends here ends before the prefixes of this unit.
    const std::size_t end = held_ - prefixes_;
    prefixes_ = 0;
    if (OpensAccessUnit(type)) {
        if (auHasSlice_) EndAccessUnit(end);
        // Several SEI units may precede a picture, so the flag is gathered until BeginPicture
        // takes it.
        if (type == NAL_SEI)
            recoveryPointNext_ |= HoldsRecoveryPoint(nal, size);
        else
            sets_.Add(nal, size);
    } else if (IsSliceNal(type)) {
        std::optional<SliceHeader> slice = ParseSliceHeader(nal, size, sets_);
        if (auHasSlice_ && OpensNewPicture(slice, nal, size)) EndAccessUnit(end);
        // Asked again because EndAccessUnit clears auHasSlice_.
        if (auHasSlice_) {
            current_.hasIdrSlice |= type == NAL_IDR_SLICE;
        } else {
            BeginPicture(slice, type == NAL_IDR_SLICE);
            auHasSlice_ = true;
        }
        // A redundant slice must not become the one that later slices are compared with. An
        // unreadable slice does replace it, as an empty value.
        if (!slice || slice->redundantPicCnt == 0) {
            if (slice && slice->firstMbInSlice == 0) primaryStarts_ |= 1u << slice->colourPlaneId;
            lastPrimarySlice_ = std::move(slice);
        }
    }
    ++held_;
    return ready_;
}

std::optional<PictureSample> PictureSampler::Finish() {
    ready_.reset();
    prefixes_ = 0;
    recoveryPointNext_ = false;
    if (auHasSlice_) EndAccessUnit(held_);
    // The last access unit may have just become a waiting field; it takes every unit still held.
    if (waitingField_) {
        Cut(held_, 1, *waitingField_, waitingField_->order);
        waitingField_.reset();
    } else if (!ready_ && held_ > 0) {
        ready_ = PictureSample{};
        ready_->nalUnits = held_;
        ready_->trailing = true;
        held_ = auStart_ = 0;
    }
    return ready_;
}

bool PictureSampler::OpensNewPicture(const std::optional<SliceHeader>& slice, const std::uint8_t* nal,
                                     std::size_t size) const {
    // A second start of one colour plane is taken as a new picture, even where the headers are alike.
    if (slice && lastPrimarySlice_)
        return h264::OpensNewPicture(*lastPrimarySlice_, *slice) ||
               (slice->firstMbInSlice == 0 && slice->redundantPicCnt == 0 &&
                (primaryStarts_ >> slice->colourPlaneId & 1) != 0);
    // Unreadable: first_mb_in_slice is ue(v), 0 exactly when its first bit is set.
    return size >= 2 && (nal[1] & 0x80) != 0;
}

// Runs once per picture, in decoding order, because counter_ builds each count on earlier
// pictures.
void PictureSampler::BeginPicture(std::optional<SliceHeader> slice, bool idr) {
    current_ = Picture{};
    current_.order = slice ? counter_.Next(*slice) : std::nullopt;
    current_.hasIdrSlice = idr;
    current_.recoveryPoint = recoveryPointNext_;
    recoveryPointNext_ = false;
    current_.firstSlice = std::move(slice);
    primaryStarts_ = 0;
    lastPrimarySlice_.reset();
    if (!waitingField_) return;
    if (current_.firstSlice && CompletesFieldPair(*waitingField_->firstSlice, *current_.firstSlice)) {
        current_.secondField = true;
        return;
    }
    // auStart_ is where the waiting field's units end, so units that already belong to the new
    // picture stay held.
    Cut(auStart_, 1, *waitingField_, waitingField_->order);
    waitingField_.reset();
}

// A waiting field exists here only if current_ completes it, since BeginPicture cuts any other.
// That is why one Add never yields two samples.
void PictureSampler::EndAccessUnit(std::size_t end) {
    const std::size_t heldBefore = held_;
    if (current_.secondField) {
        std::optional<std::int64_t> order;
        if (waitingField_->order && current_.order) order = std::min(*waitingField_->order, *current_.order);
        Cut(end, 2, *waitingField_, order);
        waitingField_.reset();
    } else if (current_.firstSlice && current_.firstSlice->fieldPic) {
        waitingField_ = std::move(current_);
    } else {
        Cut(end, 2, current_, current_.order);
    }
    current_ = Picture{};
    // Moves end back by the units just cut: 0 after a cut, but end itself when a first field was
    // only set aside.
    auStart_ = end - (heldBefore - held_);
    auHasSlice_ = false;
}

// For a field pair, picture is the first field, which alone decides random access and sequence
// start.
void PictureSampler::Cut(std::size_t nalUnits, unsigned fields, const Picture& picture, std::optional<std::int64_t> order) {
    ready_ = PictureSample{nalUnits, fields, picture.hasIdrSlice || picture.recoveryPoint, order,
                           picture.StartsSequence(), false};
    held_ -= nalUnits;
    // A cut can reach past auStart_, as with a field pair; the minimum keeps the unsigned value
    // from wrapping.
    auStart_ -= std::min(auStart_, nalUnits);
}

}  // namespace quillon::h264
