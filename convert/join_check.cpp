/*
 * Compares two recordings as an ordered list of fields, each holding both values as text, and
 * words the first pair that differs. JoinDifference adds the track count and each track's kind,
 * and CompareVideo and CompareAudio add the details. The order in which fields are added therefore
 * decides which difference is named.
 */
#include "convert/join_check.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "convert/inspect/codec_details.h"

namespace quillon {
namespace {

struct Field {
    std::string name;
    // Empty in a field made by Sameness, where `next` is either empty too or the word "differ".
    std::string first;
    std::string next;
};

std::string Number(std::uint64_t value) { return std::to_string(value); }

const char* KindName(BhdTrackKind kind) {
    switch (kind) {
        case BHD_TRACK_VIDEO: return "video";
        case BHD_TRACK_AUDIO: return "audio";
        default: return "other";
    }
}

// A field whose values are not shown: only whether they differ.
Field Sameness(std::string name, bool same) { return {std::move(name), "", same ? "" : "differ"}; }

void CompareVideo(const BhdTrackInfo& a, const BhdTrackInfo& b, std::vector<Field>& fields) {
    fields.push_back({"video width", Number(a.width), Number(b.width)});
    fields.push_back({"video height", Number(a.height), Number(b.height)});
    AvcDetails avcA, avcB;
    const bool readA = ReadAvcDetails(a.config, a.configLength, avcA), readB = ReadAvcDetails(b.config, b.configLength, avcB);
    // Profile and level are compared only when both records can be read; the byte comparison below
    // runs either way.
    if (readA && readB) {
        fields.push_back({"video profile", AvcProfileName(avcA), AvcProfileName(avcB)});
        fields.push_back({"video level", AvcLevelName(avcA), AvcLevelName(avcB)});
    }
    // Compared as text, not as a ratio: 1000/30000 and 3000/90000 differ here though both last as
    // long.
    fields.push_back({"video frame duration", Number(a.sampleDuration) + "/" + Number(a.timescale),
                      Number(b.sampleDuration) + "/" + Number(b.timescale)});
    // The one sample description carries the first recording's parameter sets: the others must decode with them.
    const bool sameSets = std::equal(a.config, a.config + a.configLength, b.config, b.config + b.configLength);
    fields.push_back(Sameness("video parameter sets", sameSets));
}

void CompareAudio(const BhdTrackInfo& a, const BhdTrackInfo& b, std::vector<Field>& fields) {
    fields.push_back({"audio sample rate", Number(a.sampleRate), Number(b.sampleRate)});
    AacDetails aacA, aacB;
    const bool readA = ReadAudioSpecificConfig(a.config, a.configLength, aacA);
    const bool readB = ReadAudioSpecificConfig(b.config, b.configLength, aacB);
    if (readA && readB) {
        fields.push_back({"audio channels", Number(aacA.channels), Number(aacB.channels)});
        fields.push_back({"audio object type", AacObjectTypeName(aacA.objectType), AacObjectTypeName(aacB.objectType)});
    }
    fields.push_back({"audio frame duration", Number(a.sampleDuration), Number(b.sampleDuration)});
    // With both ends given, std::equal is also false for different lengths, so a config that
    // merely begins like the other does not match.
    const bool sameConfig = std::equal(a.config, a.config + a.configLength, b.config, b.config + b.configLength);
    fields.push_back(Sameness("audio configuration", sameConfig));
}

}  // namespace

std::string JoinDifference(const BhdStreamInfo& first, const BhdStreamInfo& next) {
    std::vector<Field> fields{{"track count", Number(first.trackCount), Number(next.trackCount)}};
    // Covers the tracks both recordings have; a different count is already the first field.
    for (std::uint32_t t = 0; t < std::min(first.trackCount, next.trackCount) && t < BHD_MAX_TRACKS; ++t) {
        const BhdTrackInfo &a = first.tracks[t], &b = next.tracks[t];
        fields.push_back({"track " + Number(t), KindName(a.kind), KindName(b.kind)});
        // The kinds differ, so details of this track and later ones have nothing to be compared
        // with.
        if (a.kind != b.kind) break;
        if (a.kind == BHD_TRACK_VIDEO) CompareVideo(a, b, fields);
        if (a.kind == BHD_TRACK_AUDIO) CompareAudio(a, b, fields);
    }
    for (const Field& field : fields) {
        if (field.first == field.next) continue;
        if (field.first.empty()) return field.name + " " + field.next;  // "video parameter sets differ"
        return field.name + " " + field.next + ", not " + field.first;
    }
    return {};
}

}  // namespace quillon
