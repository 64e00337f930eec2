#pragma once
// The skin built into the program: the zip with both layouts and their images,
// and the application icon. Both are packed from the files in skin/ at build
// time, so nothing of the skin is read from disk.
#include <cstdint>
#include <span>

namespace quillon {

// The zip archive: about.xml, the images, skin.xml, in their fixed order.
std::span<const std::uint8_t> SkinPackage();

// The window icon: a 48x48 RGBA PNG, the same picture as the package's icon.png.
std::span<const std::uint8_t> AppIconPng();

}  // namespace quillon
