// The skin from the program's own resources: a loaded resource stays mapped for
// the life of the process, so the span never dangles.
#include <windows.h>

#include "skin/skin_package.h"
#include "skin/skin_resources.h"

namespace quillon {

std::span<const std::uint8_t> SkinPackage() {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(SKIN_ZIP_RESOURCE), L"zip");
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return {};
    return {static_cast<const std::uint8_t*>(bytes), SizeofResource(nullptr, found)};
}

}  // namespace quillon
