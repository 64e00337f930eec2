// Finding frame blocks by their shape, wherever they lie against the scan's read window.
#include <gtest/gtest.h>

#include <vector>

#include "convert/salvage/block_scan.h"
#include "platform/file_io.h"
#include "tests/convert/bhd_file_builder.h"
#include "tests/fixtures/elementary_streams.h"

namespace quillon {
namespace {

// A header with no entries: its payload offset is its own offset + 24.
void PutEmptyBlockHeader(fixtures::Bytes& data, std::size_t at) { testing::PutLe32At(data, at + 12, std::uint32_t(at + 24)); }

TEST(BlockScan, FindsHeadersAnywhereAgainstTheReadWindow) {
    const std::size_t window = SCAN_WINDOW_SIZE;
    // The first window is [0, window), the next starts 23 bytes before its end so no header is cut in two.
    // Headers lie at least 24 bytes apart, so none overwrites another.
    const std::vector<std::size_t> places{100, window - 60, window - 23, window + 30, 2 * window - 30};
    fixtures::Bytes data(2 * window + 100, 0);
    for (std::size_t at : places) PutEmptyBlockHeader(data, at);
    const auto path = testing::MakeTempFolder("scan") / "data";
    fixtures::WriteFileBytes(path, data);
    const FilePtr file = OpenFileForRead(path);
    ASSERT_TRUE(file);

    std::vector<std::size_t> seen;
    ScanForBlocks(file.get(), 0, data.size(), [&](std::uint32_t offset) -> std::uint64_t {
        seen.push_back(offset);
        return 0;  // take none: every candidate is seen
    });
    EXPECT_EQ(seen, places);

    // A taken block moves the scan to its end; shapes inside it are not looked at.
    seen.clear();
    ScanForBlocks(file.get(), 0, data.size(), [&](std::uint32_t offset) -> std::uint64_t {
        seen.push_back(offset);
        return offset == 100 ? window : 0;
    });
    EXPECT_EQ(seen, (std::vector<std::size_t>{100, window + 30, 2 * window - 30}));
}

TEST(BlockScan, StopsAtTheEndItIsGiven) {
    fixtures::Bytes data(1000, 0);
    PutEmptyBlockHeader(data, 500);
    const auto path = testing::MakeTempFolder("scan") / "data";
    fixtures::WriteFileBytes(path, data);
    const FilePtr file = OpenFileForRead(path);
    for (const std::size_t end : {std::size_t(523), std::size_t(524)}) {
        std::size_t calls = 0;
        ScanForBlocks(file.get(), 0, end, [&](std::uint32_t) -> std::uint64_t { return ++calls, 0; });
        EXPECT_EQ(calls, end >= 524 ? 1u : 0u) << end;
    }
}

}  // namespace
}  // namespace quillon
