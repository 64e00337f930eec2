/*
 * Packs a list of full paths into the single buffer of an open-file answer, or gives nothing at
 * all when a check fails.
 */
#include "platform/dialogs.h"

namespace quillon {

std::optional<OpenFileAnswer> LayOutOpenFileAnswer(std::span<const std::u16string> paths, std::size_t bufferUnits) {
    if (paths.empty()) return std::nullopt;
    const std::size_t firstSeparator = paths[0].find_last_of(u"\\/");
    if (firstSeparator == std::u16string::npos || firstSeparator + 1 == paths[0].size()) return std::nullopt;

    if (paths.size() == 1) {
        if (paths[0].size() + 1 > bufferUnits) return std::nullopt;
        return OpenFileAnswer{paths[0] + u'\0', firstSeparator + 1};
    }

    const std::u16string_view folderWithSeparator(paths[0].data(), firstSeparator + 1);
    // A root keeps its separator ("/", "D:\"); any other folder is given without it.
    const bool root = firstSeparator == 0 || paths[0][firstSeparator - 1] == u':';
    // "/a/x" and "/a/y" become "/a", "x" and "y", each with its zero, and a final zero: 8 units,
    // with fileOffset 3.
    std::u16string buffer(root ? folderWithSeparator : folderWithSeparator.substr(0, firstSeparator));
    buffer += u'\0';
    const std::size_t fileOffset = buffer.size();
    for (const std::u16string& path : paths) {
        const std::size_t separator = path.find_last_of(u"\\/");
        // The prefix alone would let "/a/b/x" pass for folder "/a/"; its last separator lies
        // further on, which rules it out.
        if (separator != firstSeparator || !path.starts_with(folderWithSeparator) || separator + 1 == path.size())
            return std::nullopt;
        buffer.append(path, separator + 1);
        buffer += u'\0';
    }
    buffer += u'\0';
    if (buffer.size() > bufferUnits) return std::nullopt;
    return OpenFileAnswer{std::move(buffer), fileOffset};
}

}  // namespace quillon
