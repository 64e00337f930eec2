/*
 * Create claims a temporary name by making a new file under it, the caller writes through the
 * descriptor, and Commit closes and renames the file. Until Commit succeeds, committed_ stays
 * false and the destructor removes the temporary file.
 */
#include "convert/staged_output.h"

#include <cerrno>
#include <cstring>
#include <system_error>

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
        // Only a taken name leads to the next attempt; any other error ends the search at once.
        if (errno != EEXIST) {
            error = "cannot create the output file: " + std::string(std::strerror(errno));
            return nullptr;
        }
    }
    error = "cannot create the output file: every temporary name beside it is taken";
    return nullptr;
}

StagedOutput::~StagedOutput() {
    if (committed_) return;
    // The file is closed first because Windows normally refuses to remove an open one. The error
    // code overload keeps remove from throwing in a destructor.
    file_.Close();
    std::error_code ignored;
    std::filesystem::remove(temporaryPath_, ignored);
}

bool StagedOutput::Commit(std::string& error) {
    // A delayed write error may show only at close, so the rename waits for its result.
    if (!file_.Close()) {
        error = "cannot finish the output file: " + std::string(std::strerror(errno));
        return false;
    }
    if (!ReplaceFile(temporaryPath_, finalPath_)) {
        error = "cannot rename the finished file into place: " + std::string(std::strerror(errno));
        return false;
    }
    committed_ = true;
    return true;
}

}  // namespace quillon
