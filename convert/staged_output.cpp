/*
 * Holds an output file under a temporary name until it is renamed or deliberately kept. Create
 * takes the first numbered name it can newly create, and the object owns that file from then on.
 * Commit and KeepUnfinished both close it first, so that a failing close is reported before the
 * file is accepted. Each sets committed_ on success; otherwise the destructor deletes the file.
 * FinalNamesOf runs the naming of TemporaryName backwards.
 */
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

std::vector<std::filesystem::path> StagedOutput::FinalNamesOf(const std::filesystem::path& path) {
    if (path.extension() != ".part" || path.stem().empty()) return {};
    // For "a.mp4.7.part" this is "a.mp4.7"; the number test below then adds "a.mp4".
    std::vector<std::filesystem::path> names{path.parent_path() / path.stem()};
    // ".1" to ".999", as TemporaryName numbers its attempts.
    static_assert(MAX_ATTEMPTS == 1000);
    const std::filesystem::path::string_type attempt = names[0].extension().native();
    // The size includes the dot, so one to three digits pass. A leading 0 is refused because
    // TemporaryName writes none: "a.07.part" yields only "a.07".
    bool numbered = attempt.size() >= 2 && attempt.size() <= 4 && attempt[1] != '0';
    for (std::size_t i = 1; numbered && i < attempt.size(); ++i) numbered = attempt[i] >= '0' && attempt[i] <= '9';
    if (numbered && !names[0].stem().empty()) names.push_back(names[0].parent_path() / names[0].stem());
    return names;
}

std::unique_ptr<StagedOutput> StagedOutput::Create(const std::filesystem::path& finalPath, std::string& error) {
    for (unsigned attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
        std::filesystem::path candidate = TemporaryName(finalPath, attempt);
        FileDescriptor file = CreateNewFile(candidate);
        if (file) return std::unique_ptr<StagedOutput>(new StagedOutput(finalPath, std::move(candidate), std::move(file)));
        // Only a taken name is worth another attempt; any other error ends the search at once.
        // errno has to be read before another call can change it.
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
    // The error_code overload keeps a failed removal from throwing out of the destructor.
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
        // With REPLACE an existing file is no reason to report NAME_TAKEN, so every failure there
        // is FAILED. In both cases committed_ stays false and the destructor removes the temporary
        // file.
        const bool taken = existing == Existing::KEEP && errno == EEXIST;
        error = taken ? "another file took the output's name while converting; it was kept"
                      : "cannot rename the finished file into place: " + LastErrorText();
        return taken ? CommitResult::NAME_TAKEN : CommitResult::FAILED;
    }
    committed_ = true;
    return CommitResult::COMMITTED;
}

bool StagedOutput::KeepUnfinished(std::string& error) {
    if (!file_.Close()) {
        error = "cannot finish the output file: " + LastErrorText();
        return false;
    }
    // Nothing was renamed; the flag only stops the destructor from deleting the file.
    committed_ = true;
    return true;
}

}  // namespace quillon
