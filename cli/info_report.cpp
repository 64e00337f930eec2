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

Json::Value InfoJson(const std::filesystem::path& path, const RecordingReport& report) {
    Json::Value root(Json::objectValue);
    root["file"] = PathToUtf8(path);
    root["size"] = Json::UInt64(report.fileSize);
    root["readable"] = report.readable;
    root["sound"] = report.Sound();
    root["seconds"] = report.seconds;
    const BhdStreamInfo& info = report.info;
    root["trackCount"] = info.trackCount;
    root["indexCount"] = info.indexCount;
    root["trackBits"] = info.trackBits;
    root["frameData"]["offset"] = info.bfdtOffset;
    root["frameData"]["size"] = info.bfdtSize;

    Json::Value& tracks = root["tracks"] = Json::Value(Json::arrayValue);
    for (const TrackReport& track : report.tracks) {
        Json::Value item(Json::objectValue);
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
        item["samples"] = Json::UInt64(track.samples);
        item["bytes"] = Json::UInt64(track.bytes);
        item["seconds"] = track.seconds;
        tracks.append(item);
    }

    Json::Value& problems = root["problems"] = Json::Value(Json::arrayValue);
    for (const RecordingProblem& problem : report.problems) {
        Json::Value item(Json::objectValue);
        if (problem.indexEntry >= 0) {
            item["block"] = Json::Int64(problem.indexEntry);
            item["blocks"] = Json::UInt64(problem.blocks);
        }
        item["offset"] = Json::UInt64(problem.offset);
        item["text"] = problem.text;
        problems.append(item);
    }

    const SalvageEstimate& salvage = report.salvage;
    Json::Value& salvaged = root["salvage"];
    salvaged["possible"] = salvage.possible;
    salvaged["scanned"] = salvage.scanned;
    salvaged["blocksRecovered"] = Json::UInt64(salvage.blocksRecovered);
    salvaged["blocksLost"] = Json::UInt64(salvage.blocksLost);
    salvaged["videoFrames"] = Json::UInt64(salvage.videoFrames);
    salvaged["videoSecondsLost"] = salvage.videoSecondsLost;
    return root;
}

}  // namespace quillon
