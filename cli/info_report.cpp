#include "cli/info_report.h"

#include <cstdio>

#include "platform/path_text.h"

namespace quillon {
namespace {

// Locale-independent, as every number shown is.
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

const char* KindName(BhdTrackKind kind) {
    switch (kind) {
        case BHD_TRACK_VIDEO: return "video";
        case BHD_TRACK_AUDIO: return "audio";
        case BHD_TRACK_NONE: break;
    }
    return "other";
}

std::string CodecText(const TrackReport& track) {
    if (track.kind == BHD_TRACK_VIDEO) {
        std::string text = "H.264";
        if (track.hasAvcDetails) text += " " + AvcProfileName(track.avc) + " level " + AvcLevelName(track.avc);
        text += ", " + std::to_string(track.width) + "x" + std::to_string(track.height);
        if (track.frameRate > 0) text += ", " + Fixed(track.frameRate, 3) + " fps";
        return text;
    }
    if (track.kind == BHD_TRACK_AUDIO) {
        std::string text = track.hasAacDetails ? AacObjectTypeName(track.aac.objectType) : "AAC (unreadable configuration)";
        text += ", " + std::to_string(track.sampleRate) + " Hz";
        if (track.hasAacDetails) text += ", " + std::to_string(track.aac.channels) + " ch";
        return text;
    }
    return "not converted";
}

std::string SalvageText(const SalvageEstimate& salvage) {
    if (!salvage.possible) return "nothing can be recovered";
    std::string text = std::to_string(salvage.blocksRecovered) + " frame blocks" +
                       (salvage.scanned ? " found by scanning the frame data" : "") + ", " +
                       std::to_string(salvage.videoFrames) + " video frames";
    if (salvage.blocksLost > 0)
        text += "; lost " + std::to_string(salvage.blocksLost) + (salvage.blocksLost == 1 ? " block" : " blocks") + ", about " + Fixed(salvage.videoSecondsLost, 1) +
                " s of video";
    return text;
}

}  // namespace

std::string InfoText(const std::filesystem::path& path, const RecordingReport& report) {
    std::string text = PathToUtf8(path) + ": " + std::to_string(report.fileSize) + " bytes";
    if (!report.readable) return text + ", unreadable\n  problem: " + report.problems.front().text + "\n";
    text += ", " + Fixed(report.seconds, 2) + " s, " + (report.Sound() ? "sound" : "damaged") + "\n";
    for (const TrackReport& track : report.tracks) {
        text += "  track " + std::to_string(track.record) + " '" + track.handler + "': " + CodecText(track) + "; " +
                std::to_string(track.samples) + " samples, " + std::to_string(track.bytes) + " bytes, " +
                Fixed(track.seconds, 2) + " s\n";
    }
    const BhdStreamInfo& info = report.info;
    text += "  index: " + std::to_string(info.indexCount) + " frame blocks, track bits " +
            std::to_string(info.trackBits) + "; frame data " + std::to_string(info.bfdtSize) + " bytes at offset " +
            std::to_string(info.bfdtOffset) + "\n";
    for (const RecordingProblem& problem : report.problems) text += "  problem: " + problem.text + "\n";
    if (!report.Sound()) text += "  --salvage: " + SalvageText(report.salvage) + "\n";
    return text;
}

nlohmann::json InfoJson(const std::filesystem::path& path, const RecordingReport& report) {
    nlohmann::json root = nlohmann::json::object();
    root["file"] = PathToUtf8(path);
    root["size"] = std::uint64_t(report.fileSize);
    root["readable"] = report.readable;
    root["sound"] = report.Sound();
    root["seconds"] = report.seconds;
    const BhdStreamInfo& info = report.info;
    root["trackCount"] = info.trackCount;
    root["indexCount"] = info.indexCount;
    root["trackBits"] = info.trackBits;
    root["frameData"]["offset"] = info.bfdtOffset;
    root["frameData"]["size"] = info.bfdtSize;

    nlohmann::json& tracks = root["tracks"] = nlohmann::json::array();
    for (const TrackReport& track : report.tracks) {
        nlohmann::json item = nlohmann::json::object();
        item["record"] = track.record;
        item["handler"] = track.handler;
        item["kind"] = KindName(track.kind);
        item["timescale"] = track.timescale;
        item["sampleDuration"] = track.sampleDuration;
        if (track.kind == BHD_TRACK_VIDEO) {
            item["codec"] = "h264";
            item["width"] = track.width;
            item["height"] = track.height;
            item["frameRate"] = track.frameRate;
            if (track.hasAvcDetails) {
                item["profile"] = AvcProfileName(track.avc);
                item["profileIdc"] = track.avc.profile;
                item["level"] = AvcLevelName(track.avc);
                item["levelIdc"] = track.avc.level;
            }
        } else if (track.kind == BHD_TRACK_AUDIO) {
            item["codec"] = "aac";
            item["sampleRate"] = track.sampleRate;
            if (track.hasAacDetails) {
                item["objectType"] = track.aac.objectType;
                item["objectTypeName"] = AacObjectTypeName(track.aac.objectType);
                item["configSampleRate"] = track.aac.sampleRate;
                item["channels"] = track.aac.channels;
            }
        }
        item["samples"] = std::uint64_t(track.samples);
        item["bytes"] = std::uint64_t(track.bytes);
        item["seconds"] = track.seconds;
        tracks.push_back(std::move(item));
    }

    nlohmann::json& problems = root["problems"] = nlohmann::json::array();
    for (const RecordingProblem& problem : report.problems) {
        nlohmann::json item = nlohmann::json::object();
        if (problem.indexEntry >= 0) {
            item["block"] = std::int64_t(problem.indexEntry);
            item["blocks"] = std::uint64_t(problem.blocks);
        }
        item["offset"] = std::uint64_t(problem.offset);
        item["text"] = problem.text;
        problems.push_back(std::move(item));
    }

    const SalvageEstimate& salvage = report.salvage;
    nlohmann::json& salvaged = root["salvage"];
    salvaged["possible"] = salvage.possible;
    salvaged["scanned"] = salvage.scanned;
    salvaged["blocksRecovered"] = std::uint64_t(salvage.blocksRecovered);
    salvaged["blocksLost"] = std::uint64_t(salvage.blocksLost);
    salvaged["videoFrames"] = std::uint64_t(salvage.videoFrames);
    salvaged["videoSecondsLost"] = salvage.videoSecondsLost;
    return root;
}

}  // namespace quillon
