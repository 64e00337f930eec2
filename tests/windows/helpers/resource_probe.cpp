// resource_probe ZIP_FILE: what a Windows program built with the skin's
// resources and quillon.exe's manifest finds in itself. Writes the skin zip's
// bytes to ZIP_FILE and prints, one per line: the zip's members as libzip
// reads them, the root element of skin.xml as pugixml reads it, the sizes of
// the icon group, the icon loaded at 48 pixels and the common controls that
// the manifest asks for.
#include <windows.h>
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/path_text.h"
#include "platform/program_main.h"
#include "platform/utf.h"
#include "skin/skin_package.h"
#include "skin/skin_resources.h"

namespace quillon {
namespace {

struct ZipClose {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

void PrintArchive(std::span<const std::uint8_t> bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    const std::unique_ptr<zip_t, ZipClose> archive(source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr);
    if (!archive) {
        if (source) zip_source_free(source);
        std::printf("zip unreadable: %s\n", zip_error_strerror(&error));
        return;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive.get(), 0); ++i)
        std::printf("member %s\n", zip_get_name(archive.get(), zip_uint64_t(i), 0));

    zip_stat_t stat;
    zip_file_t* file = zip_stat(archive.get(), "skin.xml", 0, &stat) == 0 ? zip_fopen(archive.get(), "skin.xml", 0) : nullptr;
    if (!file) return;
    std::string layout(stat.size, '\0');
    const bool read = zip_fread(file, layout.data(), stat.size) == zip_int64_t(stat.size);
    zip_fclose(file);
    pugi::xml_document document;
    if (read && document.load_buffer(layout.data(), layout.size()))
        std::printf("layout %s\n", document.document_element().name());
}

#pragma pack(push, 2)
struct IconGroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
struct IconGroup {
    WORD reserved, type, count;
    IconGroupEntry entries[1];
};
#pragma pack(pop)

void PrintIcons() {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(APP_ICON_RESOURCE), reinterpret_cast<LPCWSTR>(RT_GROUP_ICON));
    const auto* group = found ? static_cast<const IconGroup*>(LockResource(LoadResource(nullptr, found))) : nullptr;
    if (!group) return;
    std::string sizes;
    for (WORD i = 0; i < group->count; ++i) sizes += ' ' + std::to_string(group->entries[i].width ? group->entries[i].width : 256);
    std::printf("icon group%s\n", sizes.c_str());
    HICON icon = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(APP_ICON_RESOURCE), IMAGE_ICON, 48, 48, 0));
    ICONINFO info{};
    BITMAP colour{};
    if (icon && GetIconInfo(icon, &info) && GetObjectW(info.hbmColor, sizeof colour, &colour))
        std::printf("icon loaded %ldx%ld\n", colour.bmWidth, colour.bmHeight);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (icon) DestroyIcon(icon);
}

// The manifest's dependency makes the system load the common controls of
// version 6 side by side, in place of the old ones in the system folder.
void PrintCommonControls() {
    HMODULE controls = LoadLibraryW(L"comctl32.dll");
    wchar_t path[MAX_PATH] = {};
    if (controls && GetModuleFileNameW(controls, path, MAX_PATH))
        std::printf("common controls %s\n", Utf16ToUtf8(reinterpret_cast<const char16_t*>(path)).c_str());
}

}  // namespace

int ProgramMain(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: resource_probe ZIP_FILE\n");
        return 2;
    }
    const std::span<const std::uint8_t> zip = SkinPackage();
    std::ofstream(PathFromUtf8(arguments[0]), std::ios::binary)
        .write(reinterpret_cast<const char*>(zip.data()), std::streamsize(zip.size()));
    PrintArchive(zip);
    PrintIcons();
    PrintCommonControls();
    return 0;
}

}  // namespace quillon
