#pragma once
// The skin built into the program: the zip with both layouts and their images,
// and the application icon. Both are packed from the files in skin/ at build
// time, so nothing of the skin is read from disk: on Windows they are the
// program's resources (skin/skin_resources.h), elsewhere bytes compiled in.
#include <cstdint>
#include <span>

namespace quillon {

// The zip archive: about.xml, the images, skin.xml, in their fixed order.
// Empty when a Windows program lacks the resource.
std::span<const std::uint8_t> SkinPackage();

// The window icon: a 48x48 RGBA PNG, the same picture as the package's icon.png.
// Linux only: a Windows program has it as the icon resource APP_ICON_RESOURCE.
std::span<const std::uint8_t> AppIconPng();

}  // namespace quillon
