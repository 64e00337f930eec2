/*
 * Builds the output path for a job by plain string work on UTF-16 units, without touching the file
 * system.
 */
#include "convert/output_naming.h"

namespace quillon {

std::u16string_view BaseName(std::u16string_view path) {
    // Removed before the separator search, since "C:clip.bhd" has no separator to cut at.
    if (path.size() >= 2 && path[1] == u':') path.remove_prefix(2);  // drive
    const std::size_t separator = path.find_last_of(u"\\/");
    if (separator != std::u16string_view::npos) path.remove_prefix(separator + 1);
    const std::size_t dot = path.find_last_of(u'.');
    return dot == std::u16string_view::npos ? path : path.substr(0, dot);
}

std::u16string OutputPathFor(std::u16string_view inputPath, std::u16string_view outputFolder) {
    std::u16string output(outputFolder.size() >= 3 ? outputFolder : inputPath);
    if (outputFolder.size() >= 3) output += BaseName(inputPath);
    // With folder "E:\out\", "C:\in\a.bhd" gives "E:\out\a.mp4"; with none, "C:\in\a.bhd.mp4".
    output += u".mp4";
    return output;
}

}  // namespace quillon
