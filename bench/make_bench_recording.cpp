// Makes a large recording for the conversion benchmark by repeating a short
// clip (whole GOPs, so timing stays consistent), together with the same
// elementary streams as raw files for the reference remux.
#include <cstdio>
#include <exception>
#include <fstream>

#include "tests/fixtures/recording.h"

using namespace quillon::fixtures;

namespace {

void AppendAnnexB(std::ofstream& out, const std::vector<Bytes>& accessUnit) {
    static const char START_CODE[4] = {0, 0, 0, 1};
    for (const Bytes& nal : accessUnit) {
        out.write(START_CODE, 4);
        out.write(reinterpret_cast<const char*>(nal.data()), std::streamsize(nal.size()));
    }
}

void AppendAdts(std::ofstream& out, const Bytes& frame, const AacStream& audio) {
    const unsigned rateIndex = (audio.audioSpecificConfig[0] & 7u) << 1 | audio.audioSpecificConfig[1] >> 7;
    const std::size_t length = frame.size() + 7;
    const unsigned char header[7] = {0xFF, 0xF1, std::uint8_t((1 << 6) | (rateIndex << 2) | (audio.channels >> 2)),
                                     std::uint8_t(((audio.channels & 3) << 6) | (length >> 11)), std::uint8_t(length >> 3),
                                     std::uint8_t(((length & 7) << 5) | 0x1F), 0xFC};
    out.write(reinterpret_cast<const char*>(header), 7);
    out.write(reinterpret_cast<const char*>(frame.data()), std::streamsize(frame.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: make-bench-recording CLIP.h264 CLIP.aac TARGET_MIB OUT_PREFIX FPS\n");
        return 2;
    }
    try {
        H264Stream clip = ReadAnnexB(argv[1]);
        const AacStream audioClip = ReadAdts(argv[2]);
        const std::size_t targetBytes = std::stoull(argv[3]) << 20;
        const std::string prefix = argv[4];
        const auto fps = std::uint32_t(std::stoul(argv[5]));

        std::size_t clipBytes = 0;
        for (const auto& accessUnit : clip.accessUnits)
            for (const Bytes& nal : accessUnit) clipBytes += nal.size() + 4;
        const std::size_t repeats = std::max<std::size_t>(1, targetBytes / std::max<std::size_t>(clipBytes, 1));

        H264Stream video{{}, clip.firstSps, clip.firstPps};
        AacStream audio = audioClip;
        audio.frames.clear();
        const std::size_t framesPerRepeat = clip.accessUnits.size();
        const double seconds = double(framesPerRepeat * repeats) / fps;
        std::ofstream h264(prefix + ".h264", std::ios::binary), aac(prefix + ".aac", std::ios::binary);
        for (std::size_t r = 0; r < repeats; ++r)
            for (const auto& accessUnit : clip.accessUnits) {
                video.accessUnits.push_back(accessUnit);
                AppendAnnexB(h264, accessUnit);
            }
        const auto audioFrames = std::size_t(seconds * audioClip.sampleRate / 1024);
        for (std::size_t a = 0; a < audioFrames; ++a) {
            audio.frames.push_back(audioClip.frames[a % audioClip.frames.size()]);
            AppendAdts(aac, audio.frames.back(), audioClip);
        }
        clip = {};

        RecordingOptions options;
        options.videoFrames = video.accessUnits.size();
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
