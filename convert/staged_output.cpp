#include "convert/staged_output.h"

#include <system_error>

namespace quillon {

StagedOutput::StagedOutput(std::filesystem::path finalPath)
    : finalPath_(std::move(finalPath)), temporaryPath_(TemporaryPathFor(finalPath_)) {}

StagedOutput::~StagedOutput() {
    if (committed_) return;
    std::error_code ignored;
    std::filesystem::remove(temporaryPath_, ignored);
}

std::filesystem::path StagedOutput::TemporaryPathFor(const std::filesystem::path& finalPath) {
    std::filesystem::path temporary = finalPath;
    temporary += ".part";
    return temporary;
}

bool StagedOutput::Commit(std::string& error) {
    std::error_code code;
    std::filesystem::rename(temporaryPath_, finalPath_, code);
    if (code) {
        error = "cannot rename the finished file into place: " + code.message();
        return false;
    }
    committed_ = true;
    return true;
}

}  // namespace quillon
