/*
 * Sorts NAL units one by one into access units, and access units into samples. The end of an
 * access unit either cuts a sample or, for a first field, sets the picture aside until the next
 * one shows whether it is the other half. A cut only puts a count in ready_ and takes it off
 * held_, so the caller has to drop that many units from the front of its own before counting on
 * the next result. Finish flushes what is left.
 */
#include "convert/h264/picture_sampler.h"

#include <algorithm>

#include "convert/h264.h"
#include "convert/h264/picture_rules.h"

namespace quillon::h264 {
namespace {

// SEI, parameter sets, delimiters and the reserved types 14-18 may only
// precede the first slice of a picture.
bool OpensAccessUnit(std::uint8_t type) {
    return type == NAL_SEI || type == NAL_SPS || type == NAL_PPS || type == NAL_ACCESS_UNIT_DELIMITER ||
           (type >= 14 && type <= 18);
}

}  // namespace

PictureSampler::PictureSampler(const std::uint8_t* decoderConfig, std::size_t size) {
    sets_.AddFromDecoderConfig(decoderConfig, size);
}

std::optional<PictureSample> PictureSampler::Add(const std::uint8_t* nal, std::size_t size) {
    ready_.reset();
    const std::uint8_t type = size > 0 ? NalType(nal[0]) : 0;
    if (OpensAccessUnit(type)) {
        // Ends the access unit before held_ counts this NAL unit, so that the unit goes to the
        // next sample.
        if (auHasSlice_) EndAccessUnit();
        sets_.Add(nal, size);
    } else if (IsSliceNal(type)) {
        std::optional<SliceHeader> slice = ParseSliceHeader(nal, size, sets_);
        if (auHasSlice_ && OpensNewPicture(slice, nal, size)) EndAccessUnit();
        if (auHasSlice_) {
            current_.hasIdrSlice |= type == NAL_IDR_SLICE;
        } else {
            // Passes a copy, as the slice is still needed below as the last primary one.
            BeginPicture(slice, type == NAL_IDR_SLICE);
            auHasSlice_ = true;
        }
        // An unreadable slice is stored too, as nothing, which makes the next comparison fall back
        // on the raw first bit.
        if (!slice || slice->redundantPicCnt == 0) {
            primaryStartSeen_ |= slice && slice->firstMbInSlice == 0;
            lastPrimarySlice_ = std::move(slice);
        }
    }
    ++held_;
    return ready_;
}

std::optional<PictureSample> PictureSampler::Finish() {
    ready_.reset();
    if (auHasSlice_) EndAccessUnit();
    // Checked after EndAccessUnit, which may just have set a lone first field aside.
    if (waitingField_) {
        Cut(held_, 1, *waitingField_, waitingField_->order);
        waitingField_.reset();
    } else if (!ready_ && held_ > 0) {
        Cut(held_, 2, Picture{}, std::nullopt);  // NAL units without a slice
    }
    return ready_;
}

bool PictureSampler::OpensNewPicture(const std::optional<SliceHeader>& slice, const std::uint8_t* nal,
                                     std::size_t size) const {
    // Two pictures in a row can agree in every compared field; a second primary slice that starts
    // at macroblock 0 still parts them.
    if (slice && lastPrimarySlice_)
        return h264::OpensNewPicture(*lastPrimarySlice_, *slice) ||
               (slice->firstMbInSlice == 0 && slice->redundantPicCnt == 0 && primaryStartSeen_);
    // Unreadable: first_mb_in_slice is ue(v), 0 exactly when its first bit is set.
    return size >= 2 && (nal[1] & 0x80) != 0;
}

void PictureSampler::BeginPicture(std::optional<SliceHeader> slice, bool idr) {
    current_ = Picture{};
    // The counter builds on earlier pictures, so it is called once per picture, in decoding order.
    current_.order = slice ? counter_.Next(*slice) : std::nullopt;
    current_.hasIdrSlice = idr;
    current_.firstSlice = std::move(slice);
    primaryStartSeen_ = false;
    lastPrimarySlice_.reset();
    if (!waitingField_) return;
    if (current_.firstSlice && CompletesFieldPair(*waitingField_->firstSlice, *current_.firstSlice)) {
        current_.secondField = true;
        return;
    }
    // Cuts up to auStart_ only, so units that lead into the new picture stay with it: with 5 held
    // and auStart_ 3, the lone field takes 3 and 2 remain.
    Cut(auStart_, 1, *waitingField_, waitingField_->order);
    waitingField_.reset();
}

void PictureSampler::EndAccessUnit() {
    if (current_.secondField) {
        std::optional<std::int64_t> order;
        // A pair's order is known only when both fields' orders are.
        if (waitingField_->order && current_.order) order = std::min(*waitingField_->order, *current_.order);
        // The sync and sequence flags come from the first field.
        Cut(held_, 2, *waitingField_, order);
        waitingField_.reset();
    } else if (current_.firstSlice && current_.firstSlice->fieldPic) {
        waitingField_ = std::move(current_);
    } else {
        Cut(held_, 2, current_, current_.order);
    }
    current_ = Picture{};
    auStart_ = held_;
    auHasSlice_ = false;
}

void PictureSampler::Cut(std::size_t nalUnits, unsigned fields, const Picture& picture, std::optional<std::int64_t> order) {
    ready_ = PictureSample{nalUnits, fields, picture.hasIdrSlice, order, picture.StartsSequence()};
    held_ -= nalUnits;
    auStart_ -= std::min(auStart_, nalUnits);
}

}  // namespace quillon::h264
