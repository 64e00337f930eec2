// large_offsets FOLDER: positioned reads, writes and copies past 4 GiB in a
// sparse file, its size, and a stream beside positioned reads; prints what
// went wrong and exits 1 on a fault.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/file_io.h"
#include "platform/file_ranges.h"
#include "platform/path_text.h"
#include "platform/program_main.h"
#include "platform/system_error.h"

namespace quillon {
namespace {

constexpr std::uint64_t GIB = std::uint64_t(1) << 30;

bool Check(bool ok, const char* what) {
    if (!ok) std::printf("failed: %s (the system last said: %s)\n", what, LastErrorText().c_str());
    return ok;
}

}  // namespace

int ProgramMain(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) return 2;
    const std::filesystem::path path = PathFromUtf8(arguments[0]) / "large offsets.bin";
    FileDescriptor file = CreateNewFile(path);
    if (!Check(bool(file), "create")) return 1;

    // Marks on both sides of the 4 GiB line, where a 32-bit offset would wrap to the file's start.
    const char low[] = "below", high[] = "above four gibibytes";
    const std::uint64_t lowAt = 4 * GIB - 3, highAt = 5 * GIB + 7;
    bool ok = Check(WriteAt(file.Get(), lowAt, low, sizeof low), "write below") &&
              Check(WriteAt(file.Get(), highAt, high, sizeof high), "write above");
    char back[sizeof high] = {};
    ok = ok && Check(ReadAt(file.Get(), highAt, back, sizeof high) == std::int64_t(sizeof high), "read above") &&
         Check(std::memcmp(back, high, sizeof high) == 0, "read above gives what was written");
    ok = ok && Check(ReadAt(file.Get(), 0, back, 4) == 4 && std::memcmp(back, "\0\0\0\0", 4) == 0, "start stays empty");
    // Copy across the line and read the copy back.
    const std::uint64_t copyAt = 6 * GIB - 2;
    ok = ok && Check(CopyRange(file.Get(), lowAt, file.Get(), copyAt, sizeof low) == std::int64_t(sizeof low), "copy");
    ok = ok && Check(ReadAt(file.Get(), copyAt, back, sizeof low) == std::int64_t(sizeof low) &&
                         std::memcmp(back, low, sizeof low) == 0,
                     "read the copy");
    file.Close();

    FilePtr stream = OpenFileForRead(path);
    ok = ok && Check(stream != nullptr, "open for reading") &&
         Check(FileSize(stream.get()) == std::int64_t(copyAt + sizeof low), "size") &&
         Check(SeekFile(stream.get(), highAt), "seek the stream");
    // A positioned read on the stream's own descriptor leaves the stream where it was.
    ok = ok && Check(ReadAt(DescriptorOf(stream.get()), lowAt, back, sizeof low) == std::int64_t(sizeof low), "read beside the stream") &&
         Check(std::fread(back, 1, sizeof high, stream.get()) == sizeof high && std::memcmp(back, high, sizeof high) == 0,
               "the stream reads on from where it was");
    stream.reset();
    std::filesystem::remove(path);
    if (ok) std::puts("large offsets work");
    return ok ? 0 : 1;
}

}  // namespace quillon
