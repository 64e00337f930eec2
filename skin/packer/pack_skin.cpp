// Build-time packer: zips the skin files in the order given (the archive order
// is part of the package) and writes a C++ source that holds the zip and the
// application icon as byte arrays.
//
// usage: quillon_skin_pack OUT.cpp ICON.png MEMBER...
//        quillon_skin_pack --zip OUT.zip MEMBER...   (the archive alone, for a resource compiler)
// A member's name in the zip is its file name without folders.
#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Members carry a fixed time, so a rebuild of unchanged files gives the same bytes.
constexpr std::time_t MEMBER_TIME = 1704067200;  // 2024-01-01

std::optional<Bytes> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool Fail(const std::string& what) {
    std::fprintf(stderr, "quillon_skin_pack: %s\n", what.c_str());
    return false;
}

struct SourceDeleter {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceDeleter>;

// Reads back what a finished archive wrote into its buffer source.
std::optional<Bytes> ReadSource(zip_source_t* source) {
    if (zip_source_open(source) < 0) return std::nullopt;
    Bytes bytes;
    std::uint8_t chunk[8192];
    zip_int64_t got = 0;
    while ((got = zip_source_read(source, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    zip_source_close(source);
    if (got < 0) return std::nullopt;
    return bytes;
}

std::optional<Bytes> PackZip(const std::vector<std::filesystem::path>& members) {
    zip_error_t error;
    zip_error_init(&error);
    SourcePtr archiveSource(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!archiveSource) return std::nullopt;
    zip_t* archive = zip_open_from_source(archiveSource.get(), ZIP_TRUNCATE, &error);
    if (!archive) Fail(std::string("cannot create the archive: ") + zip_error_strerror(&error));
    zip_error_fini(&error);
    if (!archive) return std::nullopt;
    // The archive now owns a reference; keep ours, since the bytes are read after closing.
    zip_source_keep(archiveSource.get());

    std::vector<Bytes> contents;  // libzip reads them only when the archive is closed
    contents.reserve(members.size());
    bool ok = true;
    for (const auto& path : members) {
        auto bytes = ReadFile(path);
        if (!bytes) {
            ok = Fail("cannot read " + path.string());
            break;
        }
        contents.push_back(std::move(*bytes));
        const Bytes& data = contents.back();
        zip_source_t* memberSource = zip_source_buffer(archive, data.data(), data.size(), 0);
        const std::string name = path.filename().string();
        const zip_int64_t index = memberSource ? zip_file_add(archive, name.c_str(), memberSource, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (memberSource) zip_source_free(memberSource);
            ok = Fail("cannot add " + name + ": " + zip_strerror(archive));
            break;
        }
        // PNG data is compressed already; deflate only the layouts.
        const bool png = path.extension() == ".png";
        if (zip_set_file_compression(archive, index, png ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9) < 0 ||
            zip_file_set_mtime(archive, index, MEMBER_TIME, 0) < 0) {
            ok = Fail("cannot set up " + name + ": " + zip_strerror(archive));
            break;
        }
    }
    if (!ok) {
        zip_discard(archive);
        return std::nullopt;
    }
    if (zip_close(archive) < 0) {
        Fail(std::string("cannot write the archive: ") + zip_strerror(archive));
        zip_discard(archive);
        return std::nullopt;
    }
    return ReadSource(archiveSource.get());
}

void WriteArray(std::ostream& out, const char* name, const Bytes& bytes) {
    out << "const std::uint8_t " << name << "[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out << (i % 20 == 0 ? "\n    " : " ") << static_cast<unsigned>(bytes[i]) << ',';
    }
    out << "\n};\n\n";
}

bool WriteSource(const std::filesystem::path& path, const Bytes& zip, const Bytes& icon) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "// Generated at build time from the files in skin/; do not edit.\n"
           "#include \"skin/skin_package.h\"\n\n"
           "namespace quillon {\n"
           "namespace {\n\n";
    WriteArray(out, "skinZip", zip);
    WriteArray(out, "appIcon", icon);
    out << "}  // namespace\n\n"
           "std::span<const std::uint8_t> SkinPackage() { return skinZip; }\n"
           "std::span<const std::uint8_t> AppIconPng() { return appIcon; }\n\n"
           "}  // namespace quillon\n";
    out.close();
    return out.good() || Fail("cannot write " + path.string());
}

bool WriteZip(const std::filesystem::path& path, const Bytes& zip) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(zip.data()), static_cast<std::streamsize>(zip.size()));
    out.close();
    return out.good() || Fail("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUT.cpp ICON.png MEMBER...\n       %s --zip OUT.zip MEMBER...\n", argv[0], argv[0]);
        return 2;
    }
    const std::vector<std::filesystem::path> members(argv + 3, argv + argc);
    if (std::string(argv[1]) == "--zip") {
        const auto zip = PackZip(members);
        return zip && WriteZip(argv[2], *zip) ? 0 : 1;
    }
    const auto icon = ReadFile(argv[2]);
    if (!icon) {
        Fail(std::string("cannot read ") + argv[2]);
        return 1;
    }
    const auto zip = PackZip(members);
    if (!zip) return 1;
    return WriteSource(argv[1], *zip, *icon) ? 0 : 1;
}
