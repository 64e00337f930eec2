#include "convert/conversion_job.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>


#include "convert/bhd_reader.h"
#include "convert/byte_order.h"
#include "convert/h264.h"
#include "convert/mp4_writer.h"
#include "convert/staged_output.h"
#include "convert/video_track_copier.h"
#include "platform/file_io.h"
#include "platform/message_post.h"
#include "platform/utf.h"

namespace quillon {
namespace {

constexpr std::uint32_t BLOCK_HEADER_SIZE = 24;
constexpr auto PAUSE_INTERVAL = std::chrono::milliseconds(1000);

// The fixed diagnostics of the conversion, on standard output.
void Diagnose(const char* line) {
    std::fputs(line, stdout);
    std::fflush(stdout);
}

std::optional<std::filesystem::path> TerminatedPath(const char16_t (&field)[CONVERSION_PATH_CAPACITY]) {
    const char16_t* end = std::char_traits<char16_t>::find(field, CONVERSION_PATH_CAPACITY, u'\0');
    if (!end || end == field) return std::nullopt;
    return PathFromUtf16(field);
}

struct AudioTrackState {
    int mp4Track = -1;
    std::uint32_t frameDuration = 0;  // in 1/sampleRate
    std::int64_t nextPts = 0;
};

class ConversionJob {
public:
    explicit ConversionJob(const ConversionControl& control) : control_(control) {}
    ConversionReport Run();

private:
    bool Fail(std::string reason) {
        report_.failure = std::move(reason);
        return false;
    }
    bool OpenAndParse();
    bool AddTracks();
    bool AddVideoTrack(std::uint32_t t);
    bool AddAudioTrack(std::uint32_t t);
    bool CopyBlock(std::uint32_t block);
    bool WriteSample(std::uint32_t t, const std::uint8_t* data, std::uint32_t size, std::uint32_t block);
    bool FinishVideo();
    // False when the job was stopped while paused or running.
    bool WaitWhilePaused() const;

    const ConversionControl& control_;
    ConversionReport report_;
    FilePtr input_;
    BhdStreamInfo info_;
    std::filesystem::path inputPath_;
    std::filesystem::path outputPath_;
    std::unique_ptr<StagedOutput> staged_;
    std::unique_ptr<Mp4Writer> writer_;
    std::optional<VideoTrackCopier> video_[BHD_MAX_TRACKS];
    AudioTrackState audio_[BHD_MAX_TRACKS];
    std::unique_ptr<std::uint8_t[]> payload_;
    std::uint8_t entries_[ENTRY_TABLE_CAPACITY];
};

bool ConversionJob::OpenAndParse() {
    const auto input = TerminatedPath(control_.inputPath);
    const auto output = TerminatedPath(control_.outputPath);
    if (!input || !output) return Fail("the path does not fit its field");
    inputPath_ = *input;
    outputPath_ = *output;

    input_ = OpenFileForRead(inputPath_);
    if (!input_) return Fail(std::string("cannot open the input: ") + std::strerror(errno));
    info_.file = input_.get();
    std::int32_t result = ReadFileHeader(info_);
    if (result == BHD_OK) result = ReadTracks(info_);
    if (result == BHD_OK) result = ReadIndex(info_);
    if (result != BHD_OK) return Fail(info_.errorText ? Utf16ToUtf8(info_.errorText) : "cannot read the recording");

    std::error_code code;
    if (std::filesystem::equivalent(inputPath_, outputPath_, code)) return Fail("the output would replace the input");
    return true;
}

bool ConversionJob::AddVideoTrack(std::uint32_t t) {
    const BhdTrackInfo& track = info_.tracks[t];
    std::vector<std::uint8_t> avcC;
    const bool usable = BuildAvcDecoderConfig(track.config, track.configLength, avcC) && track.width > 0 &&
                        track.height > 0 && track.timescale > 0 &&
                        std::uint64_t(track.sampleDuration) * OUTPUT_TIMESCALE / track.timescale > 0;
    const int mp4Track = usable ? writer_->AddH264Track(avcC, track.width, track.height) : -1;
    if (mp4Track < 0) {
        Diagnose("add video track failed.\n");
        return Fail("video track " + std::to_string(t) + " has an unusable description");
    }
    video_[t].emplace(mp4Track, track.sampleDuration, track.timescale);
    return true;
}

bool ConversionJob::AddAudioTrack(std::uint32_t t) {
    const BhdTrackInfo& track = info_.tracks[t];
    const bool usable = track.sampleRate > 0 && track.sampleDuration > 0 && track.sampleDuration <= INT32_MAX;
    const int mp4Track = usable ? writer_->AddAacTrack(track.config, track.configLength, int(track.sampleRate),
                                                       int(track.sampleDuration))
                                : -1;
    if (mp4Track < 0) {
        Diagnose("add audio track failed.\n");
        return Fail("audio track " + std::to_string(t) + " has an unusable description");
    }
    if (track.configLength < 2) Diagnose("MP4SetTrackESConfiguration call failed.\n");
    audio_[t] = {mp4Track, track.sampleDuration, 0};
    return true;
}

bool ConversionJob::AddTracks() {
    // Tracks are made per record, so the MP4 track of a record is looked up, never assumed.
    for (std::uint32_t t = 0; t < info_.trackCount; ++t) {
        const BhdTrackKind kind = info_.tracks[t].kind;
        if (kind == BHD_TRACK_VIDEO && !AddVideoTrack(t)) return false;
        if (kind == BHD_TRACK_AUDIO && !AddAudioTrack(t)) return false;
    }
    return writer_->WriteHeader(report_.failure);
}

bool ConversionJob::WriteSample(std::uint32_t t, const std::uint8_t* data, std::uint32_t size, std::uint32_t block) {
    if (t >= BHD_MAX_TRACKS) return true;  // names no record: read past
    if (video_[t]) {
        if (video_[t]->AddPayload(data, size, *writer_, report_.failure)) return true;
        return Fail("frame block " + std::to_string(block) + ": " + report_.failure);
    }
    AudioTrackState& audio = audio_[t];
    if (audio.mp4Track < 0) return true;
    if (!writer_->WriteSample(audio.mp4Track, data, size, audio.nextPts, audio.frameDuration, true, report_.failure))
        return false;
    audio.nextPts += audio.frameDuration;
    return true;
}

bool ConversionJob::CopyBlock(std::uint32_t block) {
    std::FILE* file = input_.get();
    const auto damaged = [&](const char* what) { return Fail("frame block " + std::to_string(block) + " " + what); };
    std::uint8_t header[BLOCK_HEADER_SIZE];
    if (!SeekFile(file, info_.index[block].blockOffset) || std::fread(header, 1, sizeof header, file) != sizeof header)
        return damaged("lies past the end of the file");
    const std::uint32_t entryCount = ReadLe32(header + 20);
    if (entryCount > MAX_SAMPLE_ENTRIES) return damaged("has too many samples");
    if (std::fread(entries_, 3, entryCount, file) != entryCount) return damaged("is cut short");
    if (!SeekFile(file, ReadLe32(header + 12))) return damaged("has a payload offset past the end of the file");

    const unsigned trackShift = 8 - info_.trackBits;
    for (std::uint32_t i = 0; i < entryCount; ++i) {
        const std::uint8_t* entry = entries_ + 3 * i;
        const std::uint32_t size = entry[0] | (entry[1] << 8) | (std::uint32_t(entry[2] & 0x3F) << 16);
        const std::uint32_t t = trackShift >= 8 ? 0 : std::uint32_t(entry[2] >> trackShift);
        if (std::fread(payload_.get(), 1, size, file) != size) return damaged("has a payload past the end of the file");
        if (!WriteSample(t, payload_.get(), size, block)) return false;
    }
    return true;
}

bool ConversionJob::FinishVideo() {
    for (auto& video : video_)
        if (video && !video->Flush(*writer_, report_.failure)) return false;
    return true;
}

bool ConversionJob::WaitWhilePaused() const {
    for (;;) {
        const std::int32_t state = control_.state.load();
        if (state == CONVERSION_STOP) return false;
        if (state != CONVERSION_PAUSED) return true;
        std::this_thread::sleep_for(PAUSE_INTERVAL);
    }
}

ConversionReport ConversionJob::Run() {
    if (!OpenAndParse()) return report_;
    staged_ = std::make_unique<StagedOutput>(outputPath_);
    writer_ = Mp4Writer::Create(staged_->TemporaryPath(), report_.failure);
    if (!writer_ || !AddTracks()) return report_;

    payload_ = std::make_unique_for_overwrite<std::uint8_t[]>(SAMPLE_BUFFER_SIZE);
    bool stopped = false;
    for (std::uint32_t block = 0; block < info_.indexCount; ++block) {
        if (!WaitWhilePaused()) {
            stopped = true;
            break;
        }
        if (!CopyBlock(block)) return report_;
        const auto permille = std::int64_t(block + 1) * 1000 / info_.indexCount;
        PostWindowMessage(control_.notifyWindow, WM_WORKER_NOTIFY, NOTIFY_PROGRESS, permille);
    }
    if (!FinishVideo() || !writer_->Close(report_.failure) || !staged_->Commit(report_.failure)) return report_;
    report_.outcome = stopped ? JOB_OUTCOME_STOPPED : JOB_OUTCOME_FINISHED;
    return report_;
}

}  // namespace

ConversionReport RunConversion(const ConversionControl& control) {
    // The job holds a 16 KiB table and large records: keep it off the thread's stack.
    auto job = std::make_unique<ConversionJob>(control);
    return job->Run();
}

}  // namespace quillon
