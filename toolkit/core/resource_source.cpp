/*
 * Reads named resources from a zip in memory or, when none is open, from a folder. Both settings
 * sit in one static Source shared by all callers. SetZip must be given bytes that outlive the
 * archive, and replacing or clearing the zip takes effect with the next Read.
 */
#include "toolkit/core/resource_source.h"

#include <zip.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "platform/path_text.h"
#include "platform/utf.h"

namespace quillon {
namespace {

// A skin member larger than this is not a skin member.
constexpr zip_uint64_t MAX_MEMBER_SIZE = 64u << 20;

// Discarding closes the archive without trying to write anything back.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

struct Source {
    std::unique_ptr<zip_t, ZipCloser> zip;
    CDuiString folder;
};

Source& TheSource() {
    static Source source;
    return source;
}

std::optional<std::vector<std::uint8_t>> ReadMember(zip_t* archive, const std::string& name) {
    const zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
    if (index < 0) return std::nullopt;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size must be known and within the limit before the buffer is allocated from it.
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        stat.size > MAX_MEMBER_SIZE) {
        return std::nullopt;
    }
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stat.size));
    const zip_int64_t got = zip_fread(file, bytes.data(), bytes.size());
    zip_fclose(file);
    // A short read counts as a failure, so callers never get a partly filled buffer.
    if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) return std::nullopt;
    return bytes;
}

// An empty file gives an empty vector; nullopt means it could not be opened.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

void ResourceSource::SetZip(const void* data, std::size_t size) {
    Source& source = TheSource();
    // The old archive goes first, so null data or a failed open leaves no zip and Read turns to
    // the folder.
    source.zip.reset();
    if (!data || size == 0) return;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the data, which stays the caller's.
    zip_source_t* buffer = zip_source_buffer_create(data, size, 0, &error);
    if (buffer) {
        zip_t* archive = zip_open_from_source(buffer, ZIP_RDONLY, &error);
        if (archive) {
            source.zip.reset(archive);
        } else {
            // The archive takes over the buffer source only when opening succeeds; after a failure
            // it must be freed here.
            zip_source_free(buffer);
        }
    }
    zip_error_fini(&error);
}

bool ResourceSource::HasZip() { return TheSource().zip != nullptr; }

void ResourceSource::SetFolder(std::u16string_view folder) { TheSource().folder = folder; }

const CDuiString& ResourceSource::Folder() { return TheSource().folder; }

std::optional<std::vector<std::uint8_t>> ResourceSource::Read(std::u16string_view name) {
    Source& source = TheSource();
    if (name.empty()) return std::nullopt;
    // An open zip is the sole source: a member it lacks is not looked for in the folder.
    if (source.zip) return ReadMember(source.zip.get(), Utf16ToUtf8(name));
    const CDuiString path = source.folder + CDuiString(name);
    return ReadFile(PathFromUtf16(path.c_str()));
}

}  // namespace quillon
