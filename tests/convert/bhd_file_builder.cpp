/*
 * Builds small recordings in memory, finds and overwrites fields in their bytes, and hands out
 * empty folders to write them to. A test typically makes a valid recording, locates a field with
 * FindCode, damages it with PutLe32At and writes the bytes under MakeTempFolder. The folders of
 * one process share a parent that is removed at exit.
 */
#include "tests/convert/bhd_file_builder.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace quillon::testing {

Bytes SmallAudioFrame(std::uint32_t b) { return {0x21, 0x10, 0x04, 0x60, 0x8C, std::uint8_t(0x1C + b)}; }

Bytes MakeSmallRecording(std::uint32_t blocks, fixtures::BhdLayout layout,
                         const std::function<Bytes(std::uint32_t)>& audioFrame) {
    // Tests reach the PPS length in the avcC record at a fixed offset that counts on these 10 SPS
    // bytes.
    const Bytes sps{0x67, 0x42, 0xC0, 0x1E, 0xDA, 0x02, 0x80, 0xBF, 0xE5, 0x84};
    const Bytes pps{0x68, 0xCE, 0x3C, 0x80};
    std::vector<fixtures::TrackSpec> tracks{
        {"vide", 90000, 3600, 160, 120, 0, 0, fixtures::MakeAvcRecord(sps, pps)},
        {"soun", 1000, 1024, 0, 0, 44100, 1, {0x12, 0x08}},
    };
    std::vector<fixtures::FrameBlock> frameBlocks;
    for (std::uint32_t b = 0; b < blocks; ++b) {
        // An IDR slice with first_mb_in_slice 0, then one AAC frame of silence-like bytes.
        const Bytes slice{0, 0, 0, 5, 0x65, 0x88, 0x84, std::uint8_t(b), 0x21};
        // The low byte of the block number is in the slice and in the default audio frame, so
        // neighbouring blocks differ in content.
        frameBlocks.push_back({{0, slice}, {1, audioFrame ? audioFrame(b) : SmallAudioFrame(b)}});
    }
    return fixtures::WriteBhd(tracks, frameBlocks, layout);
}

std::size_t FindCode(const Bytes& file, const char* code, std::size_t from) {
    // The brands in ftyp can hold the same codes, avc1 for one, so the search starts past that
    // box.
    const std::size_t ftypEnd = file.size() >= 4 ? (std::size_t(file[2]) << 8 | file[3]) : 0;
    from = std::max(from, ftypEnd);
    for (std::size_t i = from; i + 4 <= file.size(); ++i)
        if (std::memcmp(file.data() + i, code, 4) == 0) return i;
    throw std::runtime_error(std::string("no ") + code + " in the file");
}

void PutBe32At(Bytes& file, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) file.at(at + std::size_t(i)) = std::uint8_t(value >> (24 - 8 * i));
}

void PutLe32At(Bytes& file, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) file.at(at + std::size_t(i)) = std::uint8_t(value >> (8 * i));
}

namespace {

// One folder per test process, so that runs side by side never share a file; gone when the process ends.
struct ProcessFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / "quillon-tests" / std::to_string(::getpid());
    ~ProcessFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

std::filesystem::path MakeTempFolder(const std::string& name) {
    static const ProcessFolder processFolder;
    // This is null while no test runs, so the function must be called from within a test.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path folder =
        processFolder.path / (std::string(info->test_suite_name()) + "." + info->name()) / name;
    // Asking twice for one name in the same test deletes what the first call's user wrote there.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace quillon::testing
