/*
 * Turns the report on one inspected recording into either indented lines for people or one JSON
 * document for scripts, with keyframe times added when they are passed in. The text form grows one
 * string and stops early for an unreadable recording, while the JSON form drives a JsonWriter from
 * the outer BeginObject to its matching EndObject and keeps its members for unreadable recordings
 * too. Helpers in the unnamed namespace phrase numbers, codecs and salvage results. Nothing is
 * printed here: both forms come back as strings.
 */
#include "cli/info_report.h"

#include <cstdio>

#include "cli/json_writer.h"
#include "platform/path_text.h"

namespace quillon {
namespace {

// Locale-independent, as every number shown is.
std::string Fixed(double value, int decimals) {
    // snprintf stops at the end of the buffer, so a value with more than 63 characters is cut, not
    // written past it. Fixed(12.5, 2) gives "12.50".
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// These words become the "kind" member in the JSON, so scripts may depend on them. There is no
// default label, which lets a compiler that checks enum switches point out a kind added later;
// until then such a value comes out as "other".
const char* KindName(BhdTrackKind kind) {
    switch (kind) {
        case BHD_TRACK_VIDEO: return "video";
        case BHD_TRACK_AUDIO: return "audio";
        case BHD_TRACK_NONE: break;
    }
    return "other";
}

// Describes what a track holds, leaving out whatever could not be read. A 1920x1080 video track at
// 25 frames per second without AVC details gives "H.264, 1920x1080, 25.000 fps".
std::string CodecText(const TrackReport& track) {
    if (track.kind == BHD_TRACK_VIDEO) {
        std::string text = "H.264";
        if (track.hasAvcDetails) {
            // Appended piece by piece: gcc 12 at -O3 misreads "text" + std::string as overlapping copies.
            text += ' ';
            text += AvcProfileName(track.avc);
            text += " level ";
            text += AvcLevelName(track.avc);
        }
        text += ", " + std::to_string(track.width) + "x" + std::to_string(track.height);
        // A rate of zero is left out here, whereas InfoJson writes it as a number.
        if (track.frameRate > 0) text += ", " + Fixed(track.frameRate, 3) + " fps";
        return text;
    }
    if (track.kind == BHD_TRACK_AUDIO) {
        // The sample rate is taken from the track itself, so it is shown even when the AAC
        // configuration is unreadable. The channel count comes from that configuration and has to
        // be skipped in that case.
        std::string text = track.hasAacDetails ? AacObjectTypeName(track.aac.objectType) : "AAC (unreadable configuration)";
        text += ", " + std::to_string(track.sampleRate) + " Hz";
        if (track.hasAacDetails) text += ", " + std::to_string(track.aac.channels) + " ch";
        return text;
    }
    return "not converted";
}

// With 118 blocks recovered, 2950 video frames, 2 blocks lost and 1.6 s missing, the result is
// "118 frame blocks, 2950 video frames; lost 2 blocks, about 1.6 s of video".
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

std::string InfoText(const std::filesystem::path& path, const RecordingReport& report,
                     const std::vector<double>* keyframes) {
    std::string text = PathForDisplay(path) + ": " + std::to_string(report.fileSize) + " bytes";
    // An unreadable report must hold at least one problem, because front() on an empty vector is
    // undefined. Only that first problem is shown, and tracks, index, salvage and keyframes are
    // left out.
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
    // Problems are listed whatever Sound() says; only the salvage line below depends on it.
    for (const RecordingProblem& problem : report.problems) text += "  problem: " + problem.text + "\n";
    if (!report.Sound()) text += "  --salvage: " + SalvageText(report.salvage) + "\n";
    // A null pointer drops the line altogether, while an empty list still prints the heading with
    // no times after it.
    if (keyframes) {
        text += "  keyframes (s):";
        for (double seconds : *keyframes) text += " " + Fixed(seconds, 3);
        text += "\n";
    }
    return text;
}

// The top-level members are the same for every recording, readable or damaged, except "keyframes".
// A script can therefore look them up without testing "readable" first.
std::string InfoJson(const std::filesystem::path& path, const RecordingReport& report,
                     const std::vector<double>* keyframes) {
    const BhdStreamInfo& info = report.info;
    JsonWriter json;
    json.BeginObject();
    json.Key("file").String(PathToUtf8(path));
    json.Key("size").Unsigned(report.fileSize);
    json.Key("readable").Bool(report.readable);
    json.Key("sound").Bool(report.Sound());
    json.Key("seconds").Number(report.seconds, 3);
    json.Key("trackCount").Unsigned(info.trackCount);
    json.Key("indexCount").Unsigned(info.indexCount);
    json.Key("trackBits").Unsigned(info.trackBits);
    json.Key("frameData").BeginObject().Key("offset").Unsigned(info.bfdtOffset).Key("size").Unsigned(info.bfdtSize).EndObject();

    json.Key("tracks").BeginArray();
    for (const TrackReport& track : report.tracks) {
        json.BeginObject();
        json.Key("record").Unsigned(track.record);
        json.Key("handler").String(track.handler);
        json.Key("kind").String(KindName(track.kind));
        json.Key("timescale").Unsigned(track.timescale);
        json.Key("sampleDuration").Unsigned(track.sampleDuration);
        // The members from here to "samples" depend on the kind: a track that is neither video nor
        // audio has no "codec" member at all.
        if (track.kind == BHD_TRACK_VIDEO) {
            json.Key("codec").String("h264");
            json.Key("width").Unsigned(track.width);
            json.Key("height").Unsigned(track.height);
            json.Key("frameRate").Number(track.frameRate, 3);
            if (track.hasAvcDetails) {
                json.Key("profile").String(AvcProfileName(track.avc));
                json.Key("profileIdc").Unsigned(track.avc.profile);
                json.Key("level").String(AvcLevelName(track.avc));
                json.Key("levelIdc").Unsigned(track.avc.level);
            }
        } else if (track.kind == BHD_TRACK_AUDIO) {
            json.Key("codec").String("aac");
            json.Key("sampleRate").Unsigned(track.sampleRate);
            if (track.hasAacDetails) {
                json.Key("objectType").Unsigned(track.aac.objectType);
                json.Key("objectTypeName").String(AacObjectTypeName(track.aac.objectType));
                // This is the rate decoded from the AAC configuration, while "sampleRate" above is
                // the track's own. Both are written, so a difference between them stays visible.
                json.Key("configSampleRate").Unsigned(track.aac.sampleRate);
                json.Key("channels").Unsigned(track.aac.channels);
            }
        }
        json.Key("samples").Unsigned(track.samples);
        json.Key("bytes").Unsigned(track.bytes);
        json.Key("seconds").Number(track.seconds, 3);
        json.EndObject();
    }
    json.EndArray();

    json.Key("problems").BeginArray();
    for (const RecordingProblem& problem : report.problems) {
        json.BeginObject();
        // A negative entry means that the problem belongs to no index entry, so both block members
        // are left out. Entry 0 is a real block and is written.
        if (problem.indexEntry >= 0) {
            json.Key("block").Integer(problem.indexEntry);
            json.Key("blocks").Unsigned(problem.blocks);
        }
        json.Key("offset").Unsigned(problem.offset);
        json.Key("text").String(problem.text);
        json.EndObject();
    }
    json.EndArray();

    const SalvageEstimate& salvage = report.salvage;
    // Written for sound recordings as well, unlike the salvage line in InfoText.
    json.Key("salvage").BeginObject();
    json.Key("possible").Bool(salvage.possible);
    json.Key("scanned").Bool(salvage.scanned);
    json.Key("blocksRecovered").Unsigned(salvage.blocksRecovered);
    json.Key("blocksLost").Unsigned(salvage.blocksLost);
    json.Key("videoFrames").Unsigned(salvage.videoFrames);
    json.Key("videoSecondsLost").Number(salvage.videoSecondsLost, 3);
    json.EndObject();
    // Null leaves the member out; an empty list gives "keyframes":[], so the two cases can be told
    // apart.
    if (keyframes) {
        json.Key("keyframes").BeginArray();
        for (double seconds : *keyframes) json.Number(seconds, 3);
        json.EndArray();
    }
    json.EndObject();
    // Text() refers to a string inside the local writer, so the result has to be returned by
    // value, as a copy.
    return json.Text();
}

}  // namespace quillon
