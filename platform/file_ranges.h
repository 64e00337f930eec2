#pragma once
// Positioned reads, writes and in-kernel copies between open files, and the
// file operations that staged output needs. One implementation per platform.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace quillon {

// An open file descriptor, closed when it goes.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = other.Release();
        }
        return *this;
    }

    int Get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // False (errno set) when the system reports an error on closing, such as a write that failed late.
    bool Close();

private:
    int fd_ = -1;
};

// The descriptor behind a stdio stream; the stream keeps owning it.
int DescriptorOf(std::FILE* file);

// Creates a new file for writing; fails with errno EEXIST when any file has the name.
// While it is open, IsBeingWritten says so to every process.
FileDescriptor CreateNewFile(const std::filesystem::path& path);

// True while a file made by CreateNewFile is still open in some process, such
// as another run that converts into the same folder.
bool IsBeingWritten(const std::filesystem::path& path);

// Reads up to `size` bytes at `offset`; fewer only at the end of the file. -1 on error.
std::int64_t ReadAt(int fd, std::uint64_t offset, void* buffer, std::size_t size);

// Writes all `size` bytes at `offset`. False (errno set) on failure.
bool WriteAt(int fd, std::uint64_t offset, const void* data, std::size_t size);

// Copies `size` bytes from `from` at `fromOffset` to `to` at `toOffset`, inside
// the kernel where it can; holes in the source are left unwritten (the output
// must be new). Returns the bytes copied: fewer than `size` when the source
// ends first. -1 (errno set) on error. May move `from`'s file position.
std::int64_t CopyRange(int from, std::uint64_t fromOffset, int to, std::uint64_t toOffset, std::uint64_t size);

// Renames `from` to `to`, replacing a file at `to` in one step. False (errno set) on failure.
bool ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Renames `from` to `to` unless some file has the name `to` (errno EEXIST then, both files as
// they were), in one step so that a file that appears at `to` at the same moment survives.
// False (errno set) on failure.
bool MoveFileNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace quillon
