#pragma once
// The one record through which the UI thread hands a job to the conversion
// worker and steers it while it runs.
#include <atomic>
#include <cstdint>
#include <string_view>

#include "platform/message_post.h"

namespace quillon {

enum ConversionState : std::int32_t {
    CONVERSION_RUNNING = 0,
    CONVERSION_PAUSED = 1,
    CONVERSION_STOP = 2,
};

inline constexpr std::size_t CONVERSION_PATH_CAPACITY = 256;  // UTF-16 units, terminator included

struct ConversionControl {
    // Written by the UI thread at any time, read by the worker before each block.
    std::atomic<std::int32_t> state{CONVERSION_RUNNING};
    // Written before the worker starts and not while it runs.
    WindowHandle notifyWindow = NO_WINDOW;
    char16_t inputPath[CONVERSION_PATH_CAPACITY] = {};
    char16_t outputPath[CONVERSION_PATH_CAPACITY] = {};
};

// Copies a path with its terminator into a field of the record. A path that
// does not fit is refused, never cut: a cut path names another file.
inline bool SetConversionPath(char16_t (&field)[CONVERSION_PATH_CAPACITY], std::u16string_view path) {
    if (path.empty() || path.size() >= CONVERSION_PATH_CAPACITY || path.find(u'\0') != std::u16string_view::npos)
        return false;
    path.copy(field, path.size());
    field[path.size()] = u'\0';
    return true;
}

}  // namespace quillon
