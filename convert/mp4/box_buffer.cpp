/*
 * Appends big-endian fields to one growing byte vector, splitting wider fields into narrower ones
 * until single bytes are pushed. Opening a box writes a zero size and the type and returns the
 * box's start. Closing it with that start counts the bytes added since and patches the size in
 * place.
 */
#include "convert/mp4/box_buffer.h"

namespace quillon::mp4 {

void BoxBuffer::Put16(std::uint32_t value) {
    Put8(value >> 8);
    Put8(value);
}

void BoxBuffer::Put24(std::uint32_t value) {
    Put8(value >> 16);
    Put16(value);
}

void BoxBuffer::Put32(std::uint32_t value) {
    Put16(value >> 16);
    Put16(value);
}

void BoxBuffer::Put64(std::uint64_t value) {
    Put32(std::uint32_t(value >> 32));
    Put32(std::uint32_t(value));
}

// A code shorter than four characters is padded with spaces, and a longer one is cut to four.
void BoxBuffer::PutCode(std::string_view fourCharacterCode) {
    for (std::size_t i = 0; i < 4; ++i) Put8(i < fourCharacterCode.size() ? std::uint8_t(fourCharacterCode[i]) : ' ');
}

void BoxBuffer::PutBytes(std::span<const std::uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

void BoxBuffer::PutZeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }

void BoxBuffer::PutText(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    Put8(0);
}

std::size_t BoxBuffer::Open(std::string_view type) {
    const std::size_t start = bytes_.size();
    Put32(0);
    PutCode(type);
    return start;
}

std::size_t BoxBuffer::OpenFull(std::string_view type, std::uint8_t version, std::uint32_t flags) {
    const std::size_t start = Open(type);
    Put8(version);
    Put24(flags);
    return start;
}

// The size runs to the current end of the buffer, so inner boxes must be closed before the outer
// one. It includes the header: a box closed right after Open() gets size 8.
void BoxBuffer::Close(std::size_t box) {
    const std::size_t size = bytes_.size() - box;
    // Boxes built here hold tables of a few bytes per sample; one past 4 GiB marks the whole buffer unusable.
    if (size > UINT32_MAX) overflowed_ = true;
    for (int i = 0; i < 4; ++i) bytes_[box + std::size_t(i)] = std::uint8_t(size >> (24 - 8 * i));
}

}  // namespace quillon::mp4
