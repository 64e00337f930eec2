#pragma once
// Where layouts and images come from: a zip archive in memory when one is set,
// otherwise a folder on disk.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "toolkit/ui_types.h"

namespace quillon {

class ResourceSource {
public:
    // The bytes are not copied. Null or empty clears the zip.
    static void SetZip(const void* data, std::size_t size);
    static bool HasZip();
    static void SetFolder(std::u16string_view folder);
    static const CDuiString& Folder();
    // The member (or file) of that name, or nothing.
    static std::optional<std::vector<std::uint8_t>> Read(std::u16string_view name);
};

}  // namespace quillon
