#pragma once
// Paths to and from the UTF-8 and UTF-16 texts that the program holds. The
// narrow forms of std::filesystem::path are in the system's code page, which on
// some systems cannot name every file: go through these instead.
#include <filesystem>
#include <string>
#include <string_view>

namespace quillon {

std::filesystem::path PathFromUtf8(std::string_view path);
std::filesystem::path PathFromUtf16(const char16_t* path);

// Every path maps to exactly one text and back, whatever bytes or units its names hold.
std::string PathToUtf8(const std::filesystem::path& path);
std::u16string PathToUtf16(const std::filesystem::path& path);

// The path as messages show it: see TextForDisplay.
std::string PathForDisplay(const std::filesystem::path& path);

}  // namespace quillon
