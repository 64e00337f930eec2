/*
 * A block is read in two stages: first its header and sample entries, which fill a FrameBlock with
 * offsets, sizes and track indexes, then its payloads, which are streamed to a callback. Both
 * header-stage functions reset the block, settle payloadOffset and finish in the same entry
 * reader, which expects the file to stand just past the header. The payload stage trusts
 * payloadOffset and the samples as they are, so it must follow a successful header stage.
 */
#include "convert/frame_block.h"

#include "convert/byte_order.h"
#include "platform/file_io.h"

namespace quillon {

const char* DescribeDamage(BlockDamage damage) {
    switch (damage) {
        case BlockDamage::NONE: return "none";
        case BlockDamage::HEADER_PAST_END: return "header past the end of the file";
        case BlockDamage::TOO_MANY_SAMPLES: return "more sample entries than a block can hold";
        case BlockDamage::CONTRADICTORY_HEADER: return "a header whose payload offset contradicts the block";
        case BlockDamage::ENTRIES_PAST_END: return "sample entries cut short by the end of the file";
        case BlockDamage::PAYLOADS_PAST_END: return "payloads past the end of the file";
        case BlockDamage::UNKNOWN_TRACK: return "sample entries naming no track";
        case BlockDamage::NAL_LENGTHS: return "NAL unit lengths that do not fill a payload";
        case BlockDamage::UNRECOGNISED_DATA: return "data that holds no frame block";
        case BlockDamage::OUTSIDE_FRAME_DATA: return "an index entry that points outside the frame data";
    }
    return "damaged";
}

// The size is 22 bits, little-endian, so trackBits may be at most 2 before the two fields overlap.
// With trackBits 2, the bytes 34 12 81 (hex) give size 0x11234 and track 2.
BlockSample DecodeSampleEntry(const std::uint8_t* entry, std::uint32_t trackBits) {
    const std::uint32_t size = entry[0] | (std::uint32_t(entry[1]) << 8) | (std::uint32_t(entry[2] & 0x3F) << 16);
    const std::uint32_t track = trackBits == 0 ? 0 : std::uint32_t(entry[2] >> (8 - trackBits));
    return {size, track};
}

bool ReadBlockPayloads(std::FILE* file, const FrameBlock& block, std::vector<std::uint8_t>& buffer,
                       const std::function<bool(const BlockSample& sample, const std::uint8_t* data)>& visit) {
    // One seek is enough, because the payloads lie back to back in entry order.
    if (!SeekFile(file, block.payloadOffset)) return false;
    for (const BlockSample& sample : block.samples) {
        // The buffer only grows, so bytes beyond sample.size are left from earlier payloads, and
        // the next read overwrites what `visit` was given.
        if (buffer.size() < sample.size) buffer.resize(sample.size);
        if (std::fread(buffer.data(), 1, sample.size, file) != sample.size || !visit(sample, buffer.data())) return false;
    }
    return true;
}

namespace {

// The entries after the header, and the payloads' end against the end of the file.
BlockDamage ReadEntries(std::FILE* file, std::uint64_t fileEnd, std::uint32_t count, std::uint32_t trackBits,
                        FrameBlock& block) {
    // Callers must have checked count against MAX_SAMPLE_ENTRIES: 5461 entries of 3 bytes take
    // 16383 of this table.
    std::uint8_t entries[MAX_SAMPLE_ENTRIES * SAMPLE_ENTRY_SIZE];
    if (std::fread(entries, SAMPLE_ENTRY_SIZE, count, file) != count) return BlockDamage::ENTRIES_PAST_END;
    // The sum needs 64 bits, since 5461 payloads of almost 4 MiB each far exceed 32.
    std::uint64_t end = block.payloadOffset;
    for (std::uint32_t i = 0; i < count; ++i) {
        block.samples.push_back(DecodeSampleEntry(entries + SAMPLE_ENTRY_SIZE * i, trackBits));
        end += block.samples.back().size;
    }
    // Stored even when it lies past fileEnd, so the block is completely filled in for
    // PAYLOADS_PAST_END too. A payload ending exactly at fileEnd is accepted.
    block.payloadEnd = end;
    return end > fileEnd ? BlockDamage::PAYLOADS_PAST_END : BlockDamage::NONE;
}

}  // namespace

BlockDamage ReadFrameBlock(std::FILE* file, std::uint64_t fileEnd, std::uint32_t offset, std::uint32_t trackBits,
                           FrameBlock& block) {
    block.offset = offset;
    block.samples.clear();
    std::uint8_t header[BLOCK_HEADER_SIZE];
    // The sum is widened first, as an offset near 2^32 would wrap. On this return payloadOffset
    // and payloadEnd still hold the previous block's values.
    if (std::uint64_t(offset) + BLOCK_HEADER_SIZE > fileEnd || !SeekFile(file, offset) ||
        std::fread(header, 1, sizeof header, file) != sizeof header)
        return BlockDamage::HEADER_PAST_END;
    block.payloadOffset = ReadLe32(header + 12);
    const std::uint32_t count = ReadLe32(header + 20);
    if (count > MAX_SAMPLE_ENTRIES) return BlockDamage::TOO_MANY_SAMPLES;
    // A block at 1000 with 10 entries needs payloads at 1054 or later; a gap after the entries is
    // allowed. A zeroed header gives 0 and always ends here.
    if (block.payloadOffset < std::uint64_t(offset) + BLOCK_HEADER_SIZE + std::uint64_t(SAMPLE_ENTRY_SIZE) * count)
        return BlockDamage::CONTRADICTORY_HEADER;
    return ReadEntries(file, fileEnd, count, trackBits, block);
}

BlockDamage ReadFrameBlockWithout(std::FILE* file, std::uint64_t fileEnd, std::uint32_t offset, std::uint32_t count,
                                  std::uint32_t trackBits, FrameBlock& block) {
    block.offset = offset;
    block.samples.clear();
    const std::uint64_t payloadOffset = std::uint64_t(offset) + BLOCK_HEADER_SIZE + std::uint64_t(SAMPLE_ENTRY_SIZE) * count;
    // Checked before the offset is narrowed to the 32-bit field below.
    if (count > MAX_SAMPLE_ENTRIES || payloadOffset > UINT32_MAX) return BlockDamage::TOO_MANY_SAMPLES;
    if (!SeekFile(file, std::uint64_t(offset) + BLOCK_HEADER_SIZE)) return BlockDamage::HEADER_PAST_END;
    block.payloadOffset = std::uint32_t(payloadOffset);
    return ReadEntries(file, fileEnd, count, trackBits, block);
}

}  // namespace quillon
