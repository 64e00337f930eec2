/*
 * Turns finished conversions into text: a line for people, a line of JSON, and a summary of the
 * run. The two result functions work from a job and its result alone and keep no state. The
 * tally's counters, raised by the inline methods in the header, feed both the summary and the exit
 * status, so these agree. Nothing is printed here; the caller decides where the text goes.
 */
#include "cli/batch_report.h"

#include <algorithm>

#include "cli/json_writer.h"
#include "platform/path_text.h"

namespace quillon {

std::string ResultMessage(const FileJob& job, const FileResult& result) {
    if (result.outcome == FileOutcome::CONVERTED && result.reason.empty()) return {};
    std::string line = PathForDisplay(job.input.path) + ": ";
    if (result.outcome == FileOutcome::SALVAGED) line += "converted in part: ";
    return line + result.reason;
}

std::string ResultJson(const FileJob& job, const FileResult& result) {
    JsonWriter json;
    json.BeginObject();
    json.Key("input").String(PathToUtf8(job.input.path));
    // The key is present only for a joined job, so readers of the JSON must not count on it.
    if (!job.joined.empty()) {
        json.Key("joined").BeginArray();
        for (const std::filesystem::path& path : job.joined) json.String(PathToUtf8(path));
        json.EndArray();
    }
    json.Key("output").String(PathToUtf8(job.output));
    json.Key("outcome").String(OutcomeName(result.outcome));
    json.Key("reason").String(result.reason);
    // The media length is that of the longest track: video of 10 s with audio of 9.984 s gives 10.
    double seconds = 0;
    json.Key("samples").BeginObject();
    for (const TrackResult& track : result.tracks) {
        json.Key(track.video ? "video" : "audio").Unsigned(track.samples);
        seconds = std::max(seconds, track.seconds);
    }
    json.EndObject();
    json.Key("seconds").Number(seconds, 3);
    json.Key("elapsedSeconds").Number(result.elapsedSeconds, 3);
    json.EndObject();
    return json.Text();
}

// Special files are counted apart and are not part of this sum.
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
    if (specialFiles_)
        line += "; " + std::to_string(specialFiles_) + (specialFiles_ == 1 ? " special file" : " special files") + " left out";
    return line;
}

// The first matching rule wins, from worst to mildest. One salvaged file and two skipped as done
// give 3; if one of the two was skipped for another reason, 2 > 1 holds and the status is 1.
int BatchTally::ExitStatus(bool interrupted) const {
    if (interrupted) return 130;
    if (Count(FileOutcome::FAILED) || Count(FileOutcome::SKIPPED) > skippedAsDone_) return 1;
    if (Count(FileOutcome::SALVAGED)) return 3;
    return 0;
}

}  // namespace quillon
