// Makes a large recording for the conversion benchmark by repeating a short
// clip (whole GOPs, so timing stays consistent).
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "convert/h264/parameter_sets.h"
#include "tests/fixtures/recording.h"

using namespace quillon::fixtures;

// Reads the clip, works out how many whole copies reach the target size and puts the complete
// recording together in memory before writing it, so memory use grows with TARGET_MIB. An
// exception from any step ends in the handler below with status 1.
int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: make-bench-recording CLIP.h264 CLIP.aac TARGET_MIB OUT_PREFIX FPS\n");
        return 2;
    }
    try {
        H264Stream clip = ReadAnnexB(argv[1]);
        const AacStream audioClip = ReadAdts(argv[2]);
        // Shifting by 20 turns MiB into bytes: 3 becomes 3145728.
        const std::size_t targetBytes = std::stoull(argv[3]) << 20;
        const std::string prefix = argv[4];
        const auto fps = std::uint32_t(std::stoul(argv[5]));

        std::size_t clipBytes = 0;
        for (const auto& accessUnit : clip.accessUnits)
            for (const Bytes& nal : accessUnit) clipBytes += nal.size() + 4;
        // The division rounds down, so the video may fall short of the target by less than one
        // clip: 3000000 bytes per clip and 10 MiB give 3 copies. The inner maximum avoids dividing
        // by zero for an empty clip, the outer one keeps at least one copy. Audio is not counted.
        const std::size_t repeats = std::max<std::size_t>(1, targetBytes / std::max<std::size_t>(clipBytes, 1));

        H264Stream video{{}, clip.firstSps, clip.firstPps};
        AacStream audio = audioClip;
        audio.frames.clear();
        const std::size_t framesPerRepeat = clip.accessUnits.size();
        const double seconds = double(framesPerRepeat * repeats) / fps;
        for (std::size_t r = 0; r < repeats; ++r)
            for (const auto& accessUnit : clip.accessUnits) video.accessUnits.push_back(accessUnit);
        // An AAC frame holds 1024 samples here, so 10 s at 48000 Hz give 468 frames, rounded down
        // from 468.75.
        const auto audioFrames = std::size_t(seconds * audioClip.sampleRate / 1024);
        for (std::size_t a = 0; a < audioFrames; ++a) audio.frames.push_back(audioClip.frames[a % audioClip.frames.size()]);
        // Drops the clip's pictures once they are copied, before the recording is built; from here
        // on only `video` may be read.
        clip = {};

        const auto sps = quillon::h264::ParseSequenceParameterSet(video.firstSps.data(), video.firstSps.size());
        if (!sps) throw std::runtime_error("the clip's first SPS cannot be read");
        RecordingOptions options;
        // The size the recording states, as a camera states the one it records.
        options.videoWidth = std::uint16_t(sps->width);
        options.videoHeight = std::uint16_t(sps->height);
        options.videoFrames = video.accessUnits.size();
        // Taken from the whole frames, not from `seconds`: 468 frames at 48000 Hz last 9.984 s.
        options.audioSeconds = double(audioFrames) * 1024 / audioClip.sampleRate;
        options.frameRate = fps;
        options.framesPerBlock = fps;
        WriteFileBytes(prefix + ".bhd", BuildRecording(video, audio, options).file);
        std::printf("%zu frames, %.0f s\n", video.accessUnits.size(), seconds);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-bench-recording: %s\n", error.what());
        return 1;
    }
    return 0;
}
