/*
 * Parses a recording in three steps that share one BhdStreamInfo: the file header finds the bfhd
 * and bfdt boxes, the bftk boxes inside bfhd give the tracks, and the spix box, also inside bfhd,
 * gives the frame block index. The later steps use offsets and counts that the first one stored,
 * so their order matters. The box walks seek for themselves, but the description and index readers
 * go on from where the last read left the stream, so nothing may move it in between.
 */
#include "convert/bhd_reader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "convert/byte_order.h"
#include "platform/file_io.h"

namespace quillon {
namespace {

constexpr std::uint32_t BOX_HEADER_SIZE = 8;
constexpr std::uint32_t FTYP_READ_SIZE = 24;
constexpr std::uint32_t BFHD_HEADER_SIZE = 28;
constexpr std::uint32_t BFTK_HEADER_SIZE = 44;
constexpr std::uint32_t SPIX_HEADER_SIZE = 16;
constexpr std::uint32_t INDEX_ENTRY_SIZE = 12;
constexpr std::uint32_t VIDEO_CONFIG_OFFSET = 110;
constexpr std::uint32_t AUDIO_CONFIG_OFFSET = 86;

constexpr const char16_t* TEXT_NOT_ISOM = u"不是正确的isom文件";
constexpr const char16_t* TEXT_NOT_ISOMBFHD = u"不是正确的isombfhd文件";
constexpr const char16_t* TEXT_NO_BFHD_BFDT = u"没有找到 bfhd 和或 bfdt box";
constexpr const char16_t* TEXT_NO_SPIX = u"没有找到spix box";
constexpr const char16_t* TEXT_TOO_MANY_TRACKS = u"轨道数超过 8 个";
constexpr const char16_t* TEXT_BAD_DESCRIPTION = u"bftk box 的样本描述不完整或大小错误";
constexpr const char16_t* TEXT_BAD_CONFIG = u"编解码配置超出样本描述";
constexpr const char16_t* TEXT_BAD_TRACK_BITS = u"spix 轨道位数超过 8";
constexpr const char16_t* TEXT_BAD_INDEX = u"spix 索引不完整";

bool ReadAt(std::FILE* file, std::uint64_t position, void* buffer, std::size_t count) {
    return SeekFile(file, position) && std::fread(buffer, 1, count, file) == count;
}

bool ReadExactly(std::FILE* file, void* buffer, std::size_t count) {
    return std::fread(buffer, 1, count, file) == count;
}

bool HasCode(const std::uint8_t* bytes, const char* code) { return std::memcmp(bytes, code, 4) == 0; }

bool IsType(const std::uint8_t* boxHeader, const char* type) { return HasCode(boxHeader + 4, type); }

// Walks box headers back to back from `position` while it lies before `end`.
// `visit(offset, size, header)` returns false to stop. The walk also ends at a
// header that cannot be read whole, at a size that would not move it forward,
// and where offsets no longer fit the format's 32 bits.
template <class Visit>
void ScanBoxes(std::FILE* file, std::uint64_t position, std::uint64_t end, Visit visit) {
    // The position is 64 bits wide, so adding a 32-bit size cannot wrap, and the UINT32_MAX test
    // keeps the cast for `visit` lossless.
    while (position < end && position <= UINT32_MAX) {
        std::uint8_t header[BOX_HEADER_SIZE];
        if (!ReadAt(file, position, header, sizeof header)) return;
        const std::uint32_t size = ReadBe32(header);
        if (size < BOX_HEADER_SIZE) return;
        if (!visit(static_cast<std::uint32_t>(position), size, header)) return;
        position += size;
    }
}

std::uint64_t BfhdEnd(const BhdStreamInfo& info) { return std::uint64_t(info.bfhdOffset) + info.bfhdSize; }

std::int32_t Fail(BhdStreamInfo& info, std::int32_t result, const char16_t* text) {
    info.errorText = text;
    info.errorResult = result;
    return result;
}

// Reads the whole sample description box at the current position into `box`;
// returns its size, or 0 when it breaks the limits or is cut short.
std::uint32_t ReadDescriptionBox(std::FILE* file, std::uint8_t (&box)[BHD_DESCRIPTION_CAPACITY]) {
    if (!ReadExactly(file, box, BOX_HEADER_SIZE)) return 0;
    const std::uint32_t size = ReadBe32(box);
    // The size counts the 8-byte header already in `box`; the upper limit keeps the next read
    // inside the buffer.
    if (size < BOX_HEADER_SIZE || size > BHD_DESCRIPTION_CAPACITY) return 0;
    if (!ReadExactly(file, box + BOX_HEADER_SIZE, size - BOX_HEADER_SIZE)) return 0;
    return size;
}

}  // namespace

std::int32_t ReadFileHeader(BhdStreamInfo& info) {
    std::FILE* file = info.file;
    if (!file) return BHD_NO_FILE;

    std::uint8_t ftyp[FTYP_READ_SIZE] = {};
    // A short file leaves `got` small, and the two tests below look only at bytes that were really
    // read.
    const std::size_t got = SeekFile(file, 0) ? std::fread(ftyp, 1, sizeof ftyp, file) : 0;
    if (got < 12 || std::memcmp(ftyp + 4, "ftypisom", 8) != 0) return Fail(info, BHD_NOT_ISOM, TEXT_NOT_ISOM);
    if (got < 24 || std::memcmp(ftyp + 16, "isombfhd", 8) != 0)
        return Fail(info, BHD_NOT_ISOMBFHD, TEXT_NOT_ISOMBFHD);

    // Later boxes of the same type replace earlier ones, so the walk goes on to
    // the end, or to a second "ftyp" box: the boxes after it belong to another recording.
    std::uint32_t bfhdOffset = 0, bfhdSize = 0, bfdtOffset = 0, bfdtSize = 0;
    ScanBoxes(file, ReadBe32(ftyp), UINT64_MAX, [&](std::uint32_t offset, std::uint32_t size, const std::uint8_t* header) {
        if (IsType(header, "ftyp")) return info.nextRecordingOffset = offset, false;
        if (IsType(header, "bfhd")) bfhdOffset = offset, bfhdSize = size;
        if (IsType(header, "bfdt")) bfdtOffset = offset, bfdtSize = size;
        return true;
    });
    // Offset 0 can mean "not found" because the file begins with the ftyp box, so neither box can
    // lie there.
    if (bfhdOffset == 0 || bfdtOffset == 0) return Fail(info, BHD_NO_BFHD_BFDT, TEXT_NO_BFHD_BFDT);
    info.bfhdOffset = bfhdOffset;
    info.bfhdSize = bfhdSize;
    info.bfdtOffset = bfdtOffset;
    info.bfdtSize = bfdtSize;

    // Words cut off by the end of the file read as zero, so a short read is no failure.
    std::uint8_t bfhd[BFHD_HEADER_SIZE] = {};
    [[maybe_unused]] const std::size_t bytesRead = SeekFile(file, bfhdOffset) ? std::fread(bfhd, 1, sizeof bfhd, file) : 0;
    // The header's track count is not matched against the bftk boxes; a record without a box keeps
    // BHD_TRACK_NONE.
    info.trackCount = ReadLe32(bfhd + 16);
    info.indexCount = ReadLe32(bfhd + 20);
    return BHD_OK;
}

// Records the place of each bftk box in a first pass, then reads headers and descriptions in a
// second, so a file with too many tracks is refused before a track is read.
std::int32_t ReadTracks(BhdStreamInfo& info) {
    std::FILE* file = info.file;
    std::uint32_t found = 0;
    bool tooMany = false;
    ScanBoxes(file, info.bfhdOffset + std::uint64_t(BFHD_HEADER_SIZE), BfhdEnd(info),
              [&](std::uint32_t offset, std::uint32_t size, const std::uint8_t* header) {
                  if (!IsType(header, "bftk")) return true;
                  // Stops at the ninth bftk box, before it would be written past the end of
                  // `tracks`.
                  if (found == BHD_MAX_TRACKS) return tooMany = true, false;
                  info.tracks[found].boxOffset = offset;
                  info.tracks[found].boxSize = size;
                  ++found;
                  return true;
              });
    if (tooMany || info.trackCount > BHD_MAX_TRACKS) return Fail(info, BHD_TOO_MANY_TRACKS, TEXT_TOO_MANY_TRACKS);

    // A track that cannot be read does not keep the others from being read;
    // the first failure is the result.
    std::int32_t firstFailure = BHD_OK;
    for (std::uint32_t i = 0; i < found; ++i) {
        BhdTrackInfo& track = info.tracks[i];
        std::uint8_t header[BFTK_HEADER_SIZE];
        // Leaves the stream 44 bytes into the box, where the description readers below pick up.
        if (!ReadAt(file, track.boxOffset, header, sizeof header)) {
            if (firstFailure == BHD_OK) firstFailure = Fail(info, BHD_BAD_DESCRIPTION, TEXT_BAD_DESCRIPTION);
            continue;
        }
        std::memcpy(track.handlerType, header + 24, 4);
        track.timescale = ReadLe32(header + 28);
        track.sampleDuration = ReadLe32(header + 32);

        // A track of another handler type keeps kind BHD_TRACK_NONE and counts as no failure; its
        // description is not read.
        std::int32_t result = BHD_OK;
        if (HasCode(header + 24, "vide")) {
            // Set before the description is read, so a track whose description fails still shows
            // its kind.
            track.kind = BHD_TRACK_VIDEO;
            result = ReadVideoDescription(info, i);
        } else if (HasCode(header + 24, "soun") || HasCode(header + 24, "snde")) {
            track.kind = BHD_TRACK_AUDIO;
            result = ReadAudioDescription(info, i);
        }
        if (result != BHD_OK && firstFailure == BHD_OK) firstFailure = result;
    }
    if (firstFailure != BHD_OK) info.errorText = firstFailure == BHD_BAD_CONFIG ? TEXT_BAD_CONFIG : TEXT_BAD_DESCRIPTION;
    return firstFailure;
}

// The dimensions and the codec configuration sit at fixed offsets: a box size at 102, its type,
// then the payload at 110. The test against 110 comes before those offsets are used and also
// catches the 0 of a failed read.
std::int32_t ReadVideoDescription(BhdStreamInfo& info, std::uint32_t trackIndex) {
    BhdTrackInfo& track = info.tracks[trackIndex];
    std::uint8_t box[BHD_DESCRIPTION_CAPACITY];
    const std::uint32_t size = ReadDescriptionBox(info.file, box);
    if (size < VIDEO_CONFIG_OFFSET) return Fail(info, BHD_BAD_DESCRIPTION, TEXT_BAD_DESCRIPTION);
    track.width = ReadBe16(box + 48);
    track.height = ReadBe16(box + 50);
    const std::uint32_t configBoxSize = ReadBe32(box + 102);
    // Wraps when the size is below 8, which the first test of the next line catches. In a 160-byte
    // description a configuration box of 58 bytes gives 50, exactly the room after offset 110.
    const std::uint32_t length = configBoxSize - BOX_HEADER_SIZE;
    if (configBoxSize < BOX_HEADER_SIZE || length > size - VIDEO_CONFIG_OFFSET || length > BHD_CONFIG_CAPACITY)
        return Fail(info, BHD_BAD_CONFIG, TEXT_BAD_CONFIG);
    track.configLength = length;
    std::memcpy(track.config, box + VIDEO_CONFIG_OFFSET, length);
    return BHD_OK;
}

// Works like the video reader, but the configuration length is the single byte just before the
// data, so it is at most 255 and needs no test against BHD_CONFIG_CAPACITY.
std::int32_t ReadAudioDescription(BhdStreamInfo& info, std::uint32_t trackIndex) {
    BhdTrackInfo& track = info.tracks[trackIndex];
    std::uint8_t box[BHD_DESCRIPTION_CAPACITY];
    const std::uint32_t size = ReadDescriptionBox(info.file, box);
    if (size < AUDIO_CONFIG_OFFSET) return Fail(info, BHD_BAD_DESCRIPTION, TEXT_BAD_DESCRIPTION);
    track.sampleRate = ReadBe16(box + 48);
    const std::uint32_t length = box[85];
    if (length > size - AUDIO_CONFIG_OFFSET) return Fail(info, BHD_BAD_CONFIG, TEXT_BAD_CONFIG);
    track.configLength = length;
    std::memcpy(track.config, box + AUDIO_CONFIG_OFFSET, length);
    return BHD_OK;
}

// Takes the first spix box inside bfhd, while ReadFileHeader keeps the last of its boxes. The
// entry count comes from the bfhd header and not from the spix box.
std::int32_t ReadIndex(BhdStreamInfo& info) {
    std::FILE* file = info.file;
    ScanBoxes(file, info.bfhdOffset + std::uint64_t(BFHD_HEADER_SIZE), BfhdEnd(info),
              [&](std::uint32_t offset, std::uint32_t size, const std::uint8_t* header) {
                  if (!IsType(header, "spix")) return true;
                  info.spixOffset = offset;
                  info.spixSize = size;
                  return false;
              });
    if (info.spixOffset == 0) return Fail(info, BHD_NO_SPIX, TEXT_NO_SPIX);

    std::uint8_t header[SPIX_HEADER_SIZE];
    // The entries are read on from here without another seek, so FileSize must leave the stream
    // position as it is.
    if (!ReadAt(file, info.spixOffset, header, sizeof header)) return Fail(info, BHD_BAD_INDEX, TEXT_BAD_INDEX);
    info.trackBits = ReadLe32(header + 12);
    if (info.trackBits > BHD_MAX_TRACK_BITS) return Fail(info, BHD_BAD_TRACK_BITS, TEXT_BAD_TRACK_BITS);

    // Check the count against the bytes that exist before allocating for it.
    const std::int64_t fileSize = FileSize(file);
    // Computed in 64 bits, as a 32-bit count times 12 can pass 32 bits. With spix at 1000 and 100
    // entries the index ends at 1000 + 16 + 1200 = 2216.
    const std::uint64_t indexEnd = info.spixOffset + std::uint64_t(SPIX_HEADER_SIZE) +
                                   std::uint64_t(info.indexCount) * INDEX_ENTRY_SIZE;
    if (fileSize < 0 || indexEnd > std::uint64_t(fileSize)) return Fail(info, BHD_BAD_INDEX, TEXT_BAD_INDEX);
    try {
        info.index.resize(info.indexCount);
    } catch (const std::bad_alloc&) {
        return Fail(info, BHD_BAD_INDEX, TEXT_BAD_INDEX);
    }

    constexpr std::uint32_t ENTRIES_PER_READ = 1024;
    std::uint8_t entries[ENTRIES_PER_READ * INDEX_ENTRY_SIZE];
    for (std::uint32_t done = 0; done < info.indexCount;) {
        // 2500 entries are read as 1024, 1024 and 452. A failed read leaves the index at its full
        // length, with zero offsets from that batch on.
        const std::uint32_t count = std::min(ENTRIES_PER_READ, info.indexCount - done);
        if (!ReadExactly(file, entries, std::size_t(count) * INDEX_ENTRY_SIZE))
            return Fail(info, BHD_BAD_INDEX, TEXT_BAD_INDEX);
        for (std::uint32_t j = 0; j < count; ++j) info.index[done + j].blockOffset = ReadLe32(entries + j * INDEX_ENTRY_SIZE);
        done += count;
    }
    return BHD_OK;
}

}  // namespace quillon
