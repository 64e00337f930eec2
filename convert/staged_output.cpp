#include "convert/staged_output.h"

#include <cerrno>
#include <system_error>

#include "platform/system_error.h"

namespace quillon {

std::filesystem::path StagedOutput::TemporaryName(const std::filesystem::path& finalPath, unsigned attempt) {
    std::filesystem::path name = finalPath;
    if (attempt > 0) {
        name += ".";
        name += std::to_string(attempt);
    }
    name += ".part";
    return name;
}

std::unique_ptr<StagedOutput> StagedOutput::Create(const std::filesystem::path& finalPath, std::string& error) {
    for (unsigned attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
        std::filesystem::path candidate = TemporaryName(finalPath, attempt);
        FileDescriptor file = CreateNewFile(candidate);
        if (file) return std::unique_ptr<StagedOutput>(new StagedOutput(finalPath, std::move(candidate), std::move(file)));
        if (errno != EEXIST) {
            error = "cannot create the output file: " + LastErrorText();
            return nullptr;
        }
    }
    error = "cannot create the output file: every temporary name beside it is taken";
    return nullptr;
}

StagedOutput::~StagedOutput() {
    if (committed_) return;
    file_.Close();
    std::error_code ignored;
    std::filesystem::remove(temporaryPath_, ignored);
}

StagedOutput::CommitResult StagedOutput::Commit(Existing existing, std::string& error) {
    if (!file_.Close()) {
        error = "cannot finish the output file: " + LastErrorText();
        return CommitResult::FAILED;
    }
    const bool moved = existing == Existing::REPLACE ? ReplaceFile(temporaryPath_, finalPath_)
                                                     : MoveFileNoReplace(temporaryPath_, finalPath_);
    if (!moved) {
        const bool taken = existing == Existing::KEEP && errno == EEXIST;
        error = taken ? "another file took the output's name while converting; it was kept"
                      : "cannot rename the finished file into place: " + LastErrorText();
        return taken ? CommitResult::NAME_TAKEN : CommitResult::FAILED;
    }
    committed_ = true;
    return CommitResult::COMMITTED;
}

}  // namespace quillon
