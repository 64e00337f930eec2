#pragma once
// What bhd2mp4 says about each file and about the whole run.
#include <cstddef>
#include <string>

#include "cli/conversion_batch.h"

namespace quillon {

// The line for standard error, without "bhd2mp4: " or newline; empty when
// the file converted without remark (a remark is a note on the recording).
std::string ResultMessage(const FileJob& job, const FileResult& result);

// One line of JSON, without newline: input (and the recordings joined to it),
// output, outcome, reason, samples per track, seconds of media, seconds taken.
std::string ResultJson(const FileJob& job, const FileResult& result);

class BatchTally {
public:
    // `done`: a skipped file whose output is taken for its earlier conversion (--skip-existing).
    void Add(FileOutcome outcome, bool done = false) {
        ++counts_[static_cast<std::size_t>(outcome)];
        if (done && outcome == FileOutcome::SKIPPED) ++skippedAsDone_;
    }
    // A *.bhd in a folder that is no regular file (a dangling link, a FIFO): neither converted nor failed.
    void AddSpecialFile() { ++specialFiles_; }
    std::size_t Files() const;
    std::size_t SpecialFiles() const { return specialFiles_; }
    // "5 files: 3 converted, 1 salvaged, 1 failed, 0 skipped", and "; 2 special files left out" when there are any.
    std::string Summary() const;
    // 0 all converted (or done); 1 any failed or skipped; 3 some converted only in part; 130 interrupted.
    int ExitStatus(bool interrupted) const;

private:
    std::size_t Count(FileOutcome outcome) const { return counts_[static_cast<std::size_t>(outcome)]; }
    std::size_t counts_[5] = {};
    std::size_t skippedAsDone_ = 0;
    std::size_t specialFiles_ = 0;
};

}  // namespace quillon
