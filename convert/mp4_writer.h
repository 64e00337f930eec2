#pragma once
// Writes an MP4 file sample by sample, in the order given, without rewriting
// any sample. Movie and video track timescales are 90000; an audio track's
// timescale is its sample rate.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct AVCodecParameters;
struct AVFormatContext;
struct AVPacket;

namespace quillon {

inline constexpr std::uint32_t OUTPUT_TIMESCALE = 90000;

class Mp4Writer {
public:
    // Null with `error` set when the file cannot be created.
    static std::unique_ptr<Mp4Writer> Create(const std::filesystem::path& path, std::string& error);
    ~Mp4Writer();
    Mp4Writer(const Mp4Writer&) = delete;
    Mp4Writer& operator=(const Mp4Writer&) = delete;

    // Track ids count from 0 in the order of creation; -1 on failure.
    // Video timestamps are in 1/90000 s, audio timestamps in 1/sampleRate s.
    int AddH264Track(const std::vector<std::uint8_t>& avcC, int width, int height);
    int AddAacTrack(const std::uint8_t* audioSpecificConfig, std::size_t length, int sampleRate, int frameSize);

    bool WriteHeader(std::string& error);
    bool WriteSample(int track, const std::uint8_t* data, std::size_t size, std::int64_t pts, std::int64_t duration,
                     bool sync, std::string& error);
    // Writes the index and closes the file; also called on every error path
    // after the header, so the muxer releases what it holds.
    bool Close(std::string& error);

private:
    Mp4Writer() = default;
    // The new stream's parameters, null on failure; the codec enums are passed as ints
    // to keep libavformat's headers out of this one.
    AVCodecParameters* AddStream(int codecType, int codecId, const std::uint8_t* extradata, std::size_t size, int timescale);
    struct TrackTiming {
        int num;
        int den;
    };
    AVFormatContext* context_ = nullptr;
    AVPacket* packet_ = nullptr;
    std::FILE* file_ = nullptr;
    std::vector<TrackTiming> inputTimeBase_;
    bool headerWritten_ = false;
};

}  // namespace quillon
