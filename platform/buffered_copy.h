#pragma once
// The copy that works everywhere: large positioned reads and writes through a
// buffer, for systems or files where the kernel cannot copy by itself.
#include <cstdint>

namespace quillon {

// As CopyRange.
std::int64_t CopyThroughBuffer(int from, std::uint64_t fromOffset, int to, std::uint64_t toOffset, std::uint64_t size);

}  // namespace quillon
