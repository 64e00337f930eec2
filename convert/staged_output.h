#pragma once
// An MP4 without its index does not play, so the file is written under a
// temporary name beside its final one and renamed only once it is complete.
// A file already at the final name survives until then.
#include <filesystem>
#include <string>

namespace quillon {

class StagedOutput {
public:
    explicit StagedOutput(std::filesystem::path finalPath);
    ~StagedOutput();  // removes the temporary file unless committed
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    const std::filesystem::path& TemporaryPath() const { return temporaryPath_; }
    bool Commit(std::string& error);

    static std::filesystem::path TemporaryPathFor(const std::filesystem::path& finalPath);

private:
    std::filesystem::path finalPath_;
    std::filesystem::path temporaryPath_;
    bool committed_ = false;
};

}  // namespace quillon
