#pragma once
// Where a job's MP4 goes: beside its input, or in the chosen output folder.
#include <string>
#include <string_view>

namespace quillon {

// With a folder of at least 3 units (one that ends in a separator, such as
// "E:\out\" or "/srv/out/"): folder + the input's base name + ".mp4". With a
// shorter or empty folder: the whole input path + ".mp4". Both "\" and "/"
// separate folders, and only the last extension is dropped.
std::u16string OutputPathFor(std::u16string_view inputPath, std::u16string_view outputFolder);

// The input's file name without folder and without its last extension.
std::u16string_view BaseName(std::u16string_view path);

}  // namespace quillon
