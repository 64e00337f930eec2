#include "platform/file_ranges.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/buffered_copy.h"

namespace quillon {
namespace {

// pread and pwrite take off_t, which _FILE_OFFSET_BITS=64 makes 64-bit everywhere.
static_assert(sizeof(off_t) == 8, "file offsets must be 64-bit");

#ifdef __linux__
// Whether copy_file_range refused these files as a whole, so that plain reads and writes can do it.
bool KernelCopyUnsupported(int error) {
    return error == ENOSYS || error == EXDEV || error == EINVAL || error == EOPNOTSUPP || error == EPERM ||
           error == EBADF;
}

// Whether renameat2 refused its flags rather than the rename: the file system cannot keep the target.
bool RenameFlagsUnsupported(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }
#endif

bool HardLinksUnsupported(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }

// Over NFS a link whose reply was lost is sent again and fails with EEXIST, though it was made:
// then both names are one file (a link, not a symbolic link to it).
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat first {}, second {};
    return ::lstat(a.c_str(), &first) == 0 && ::lstat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// copy_file_range where the kernel does it, plain reads and writes where it refuses.
std::int64_t CopySegment(int from, std::uint64_t fromOffset, int to, std::uint64_t toOffset, std::uint64_t size) {
    std::uint64_t copied = 0;
#ifdef __linux__
    while (copied < size) {
        off_t in = off_t(fromOffset + copied), out = off_t(toOffset + copied);
        const ssize_t done = ::copy_file_range(from, &in, to, &out, std::size_t(std::min<std::uint64_t>(size - copied, 1u << 30)), 0);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0 && !KernelCopyUnsupported(errno)) return -1;
        // Zero means the source ended, or a file system that copies nothing: the buffer tells which.
        if (done <= 0) break;
        copied += std::uint64_t(done);
    }
#endif
    if (copied == size) return std::int64_t(copied);
    const std::int64_t rest = CopyThroughBuffer(from, fromOffset + copied, to, toOffset + copied, size - copied);
    return rest < 0 ? -1 : std::int64_t(copied) + rest;
}

}  // namespace

bool FileDescriptor::Close() {
    if (fd_ < 0) return true;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0;
}

int DescriptorOf(std::FILE* file) { return fileno(file); }

// The writer holds a lock on the file; it goes when the file is closed, however the process ends.
FileDescriptor CreateNewFile(const std::filesystem::path& path) {
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file) ::flock(file.Get(), LOCK_EX | LOCK_NB);  // a file system without locks still writes
    return file;
}

bool IsBeingWritten(const std::filesystem::path& path) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    return file && ::flock(file.Get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

std::int64_t ReadAt(int fd, std::uint64_t offset, void* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, static_cast<char*>(buffer) + done, size - done, off_t(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        done += std::size_t(got);
    }
    return std::int64_t(done);
}

bool WriteAt(int fd, std::uint64_t offset, const void* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = ::pwrite(fd, static_cast<const char*>(data) + done, size - done, off_t(offset + done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = EIO;
            return false;
        }
        done += std::size_t(put);
    }
    return true;
}

std::int64_t CopyRange(int from, std::uint64_t fromOffset, int to, std::uint64_t toOffset, std::uint64_t size) {
    struct stat source {};
    if (::fstat(from, &source) != 0) return -1;
    const std::uint64_t sourceSize = std::uint64_t(source.st_size);
    const std::uint64_t available = fromOffset < sourceSize ? std::min(size, sourceSize - fromOffset) : 0;
    const std::uint64_t end = fromOffset + available;
    // Looking for holes costs a scan of the file on some file systems: only where fewer blocks
    // than bytes show that there are any, as cp decides.
    if (std::uint64_t(source.st_blocks) * 512 >= sourceSize) {
        return CopySegment(from, fromOffset, to, toOffset, available);
    }
    std::uint64_t at = fromOffset;
    while (at < end) {
        // Holes in the source stay holes in the output: there is nothing to copy.
        off_t data = ::lseek(from, off_t(at), SEEK_DATA);
        if (data < 0 && errno == ENXIO) break;
        if (data < 0) data = off_t(at);  // no hole detection here: copy everything
        if (std::uint64_t(data) >= end) break;
        off_t hole = ::lseek(from, data, SEEK_HOLE);
        const std::uint64_t segmentEnd = hole < 0 ? end : std::min(end, std::uint64_t(hole));
        const std::uint64_t segment = segmentEnd - std::uint64_t(data);
        const std::int64_t copied = CopySegment(from, std::uint64_t(data), to, toOffset + (std::uint64_t(data) - fromOffset), segment);
        if (copied < 0) return -1;
        if (std::uint64_t(copied) < segment) return std::int64_t(std::uint64_t(data) - fromOffset) + copied;
        at = segmentEnd;
    }
    return std::int64_t(available);
}

bool ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool MoveFileNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef __linux__
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (!RenameFlagsUnsupported(errno)) return false;
#endif
    // NFS among others renames only with replacing; a new hard link never replaces either.
    const bool linked = ::link(from.c_str(), to.c_str()) == 0;
    const int linkError = errno;
    if (linked || (linkError == EEXIST && SameFile(from, to))) {
        // The file is in place; a name left behind by a failed unlink is only a stray temporary name.
        ::unlink(from.c_str());
        return true;
    }
    errno = linkError;
    if (!HardLinksUnsupported(linkError)) return false;
    // A file system with neither: only a look just before the rename, which a file appearing
    // in the instant between can still lose to.
    struct stat existing {};
    if (::lstat(to.c_str(), &existing) == 0) {
        errno = EEXIST;
        return false;
    }
    return errno == ENOENT && std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace quillon
