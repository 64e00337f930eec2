#include "cli/batch_report.h"

#include <algorithm>
#include <cmath>

#include "cli/json_line.h"
#include "platform/path_text.h"

namespace quillon {

std::string ResultMessage(const FileJob& job, const FileResult& result) {
    if (result.outcome == FileOutcome::CONVERTED) return {};
    std::string line = PathToUtf8(job.input.path) + ": ";
    if (result.outcome == FileOutcome::SALVAGED) line += "converted in part: ";
    return line + result.reason;
}

namespace {

// Times to the millisecond: more digits would only be noise.
double Milliseconds(double seconds) { return std::round(seconds * 1000) / 1000; }

}  // namespace

std::string ResultJson(const FileJob& job, const FileResult& result) {
    nlohmann::json line = nlohmann::json::object();
    line["input"] = PathToUtf8(job.input.path);
    line["output"] = PathToUtf8(job.output);
    line["outcome"] = OutcomeName(result.outcome);
    line["reason"] = result.reason;
    nlohmann::json& samples = line["samples"] = nlohmann::json::object();
    double seconds = 0;
    for (const TrackResult& track : result.tracks) {
        samples[track.video ? "video" : "audio"] = std::uint64_t(track.samples);
        seconds = std::max(seconds, track.seconds);
    }
    line["seconds"] = Milliseconds(seconds);
    line["elapsedSeconds"] = Milliseconds(result.elapsedSeconds);
    return JsonLine(line);
}

std::size_t BatchTally::Files() const {
    std::size_t files = 0;
    for (std::size_t count : counts_) files += count;
    return files;
}

std::string BatchTally::Summary() const {
    std::string line = std::to_string(Files()) + " files: " + std::to_string(Count(FileOutcome::CONVERTED)) +
                       " converted, " + std::to_string(Count(FileOutcome::SALVAGED)) + " salvaged, " +
                       std::to_string(Count(FileOutcome::FAILED)) + " failed, " +
                       std::to_string(Count(FileOutcome::SKIPPED)) + " skipped";
    if (Count(FileOutcome::STOPPED)) line += ", " + std::to_string(Count(FileOutcome::STOPPED)) + " stopped";
    return line;
}

int BatchTally::ExitStatus(bool interrupted) const {
    if (interrupted) return 130;
    if (Count(FileOutcome::FAILED) || Count(FileOutcome::SKIPPED)) return 1;
    if (Count(FileOutcome::SALVAGED)) return 3;
    return 0;
}

}  // namespace quillon
