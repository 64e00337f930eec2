#pragma once
// An MP4 without its index does not play, so the file is written under a
// temporary name beside its final one and renamed only once it is complete.
// The temporary file is created under a name that no file has (so it is never
// the input, nor anybody else's file), and it is the only file removed when
// the job fails. A file already at the final name survives until the rename,
// and the rename may be told to leave it in place.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_ranges.h"

namespace quillon {

class StagedOutput {
public:
    // Null with `error` set when no temporary file can be created.
    static std::unique_ptr<StagedOutput> Create(const std::filesystem::path& finalPath, std::string& error);
    ~StagedOutput();  // removes the temporary file unless committed
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    int Descriptor() const { return file_.Get(); }
    const std::filesystem::path& TemporaryPath() const { return temporaryPath_; }
    enum class Existing { REPLACE, KEEP };
    enum class CommitResult { COMMITTED, NAME_TAKEN, FAILED };
    // Closes the file and renames it to the final name. With Existing::KEEP, a file that has
    // the name by then (another program's, made meanwhile) stays and NAME_TAKEN is returned.
    // `error` says why on anything but COMMITTED.
    CommitResult Commit(Existing existing, std::string& error);
    // Closes the file and leaves it under its temporary name: an MP4 that
    // plays but holds only part of its recording, and so must never pass for
    // the finished file, nor replace one.
    bool KeepUnfinished(std::string& error);

    // The names tried in turn: "NAME.part", then "NAME.1.part", "NAME.2.part", ...
    static std::filesystem::path TemporaryName(const std::filesystem::path& finalPath, unsigned attempt);
    // The final names that `path` may be a temporary name of: "NAME" for
    // "NAME.part", and "NAME.7" as well as "NAME" for "NAME.7.part".
    static std::vector<std::filesystem::path> FinalNamesOf(const std::filesystem::path& path);
    static constexpr unsigned MAX_ATTEMPTS = 1000;

private:
    StagedOutput(std::filesystem::path finalPath, std::filesystem::path temporaryPath, FileDescriptor file)
        : finalPath_(std::move(finalPath)), temporaryPath_(std::move(temporaryPath)), file_(std::move(file)) {}

    std::filesystem::path finalPath_;
    std::filesystem::path temporaryPath_;
    FileDescriptor file_;
    bool committed_ = false;
};

}  // namespace quillon
