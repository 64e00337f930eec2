#include "cli/batch_report.h"

#include <algorithm>

#include <json/value.h>
#include <json/writer.h>

#include "platform/path_text.h"

namespace quillon {

std::string ResultMessage(const FileJob& job, const FileResult& result) {
    if (result.outcome == FileOutcome::CONVERTED) return {};
    std::string line = PathToUtf8(job.input.path) + ": ";
    if (result.outcome == FileOutcome::SALVAGED) line += "converted in part: ";
    return line + result.reason;
}

std::string ResultJson(const FileJob& job, const FileResult& result) {
    Json::Value line(Json::objectValue);
    line["input"] = PathToUtf8(job.input.path);
    line["output"] = PathToUtf8(job.output);
    line["outcome"] = OutcomeName(result.outcome);
    line["reason"] = result.reason;
    Json::Value& samples = line["samples"] = Json::Value(Json::objectValue);
    double seconds = 0;
    for (const TrackResult& track : result.tracks) {
        samples[track.video ? "video" : "audio"] = Json::UInt64(track.samples);
        seconds = std::max(seconds, track.seconds);
    }
    line["seconds"] = seconds;
    line["elapsedSeconds"] = result.elapsedSeconds;
    Json::StreamWriterBuilder oneLine;
    oneLine["indentation"] = "";
    oneLine["emitUTF8"] = true;
    oneLine["precision"] = 3;
    oneLine["precisionType"] = "decimal";
    return Json::writeString(oneLine, line);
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
