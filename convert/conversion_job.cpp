/*
 * Converts a recording to MP4: it opens and checks the input, creates a staged output with its
 * tracks, loops over the frame blocks and commits the result. A strict job follows the index; a
 * salvage job follows a plan that also holds damaged blocks, whose lost time is kept. Joined
 * recordings repeat the opening and the loop into the same tracks. A failing step stores its
 * reason in the shared report and returns false, which ends the job. The control record is polled
 * before each block and while samples are copied at the end.
 */
#include "convert/conversion_job.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "convert/bhd_reader.h"
#include "convert/bhd_reader_english.h"
#include "convert/byte_order.h"
#include "convert/h264.h"
#include "convert/input_window.h"
#include "convert/join_check.h"
#include "convert/mp4/mp4_writer.h"
#include "convert/salvage/salvage_plan.h"
#include "convert/sample_queue.h"
#include "convert/staged_output.h"
#include "convert/video_description.h"
#include "convert/video_track_copier.h"
#include "platform/file_io.h"
#include "platform/file_ranges.h"
#include "platform/message_post.h"
#include "platform/path_text.h"
#include "platform/system_error.h"

namespace quillon {
namespace {

constexpr auto PAUSE_INTERVAL = std::chrono::milliseconds(1000);
// Of a planned conversion's progress, the part that reading the frame blocks takes; copying takes the rest.
constexpr std::int64_t PLANNING_PERMILLE = 100;

// The fixed diagnostics of the conversion, on standard error: standard output carries reports.
void Diagnose(const char* line) { std::fputs(line, stderr); }

// Searches only within the field, so one without a terminator is refused and not read past its
// end. An empty field is refused too.
std::optional<std::filesystem::path> TerminatedPath(const char16_t (&field)[CONVERSION_PATH_CAPACITY]) {
    const char16_t* end = std::char_traits<char16_t>::find(field, CONVERSION_PATH_CAPACITY, u'\0');
    if (!end || end == field) return std::nullopt;
    return PathFromUtf16(field);
}

// The running state of one audio record. A frame stays open after its payload is queued, because
// its duration is final only when the next frame arrives or the input ends.
struct AudioTrackState {
    std::optional<std::size_t> mp4Track;
    std::uint32_t sampleRate = 0;
    std::uint32_t frameDuration = 0;  // in 1/sampleRate
    // Counts the open frame too, so NextStart gives the moment at which that frame ends.
    std::uint64_t samples = 0;
    // The frame written last, open so that lost time can lengthen it.
    std::optional<SampleQueue::Ticket> last;
    // Held in 64 bits because a long gap may be added to it; CloseAudioFrame caps it at 32.
    std::uint64_t lastDuration = 0;
    std::uint64_t ticksAdded = 0;  // lost time kept so far, in 1/sampleRate
    double NextStart() const { return double(samples * frameDuration + ticksAdded) / sampleRate; }
};

// Runs one conversion and is used once: the steps fill the members in order, and later steps
// dereference what earlier ones created. The control record is kept by reference and must outlive
// the job, while the options are copied.
class ConversionJob {
public:
    // With `keyframesOnly`, the job reads the recording and writes nothing.
    ConversionJob(const ConversionControl& control, const ConversionOptions& options, bool keyframesOnly = false)
        : control_(control), options_(options), keyframesOnly_(keyframesOnly) {}
    ConversionReport Run();
    const std::vector<std::int64_t>& Keyframes() const { return keyframes_; }

private:
    bool Fail(std::string reason) {
        report_.failure = std::move(reason);
        return false;
    }
    bool FailReader(std::int32_t result) {
        report_.readerResult = result;
        return Fail(ReaderError());
    }
    std::string ReaderError() const { return ReaderProblemInEnglish(info_); }
    bool OpenAndParse();
    bool OpenRecording();
    // Tells the writer to plan first and copy in Finish; progress is then split between the two
    // parts, and the track figures come from the writer.
    bool Planned() const { return options_.faststart || options_.window || !options_.joined.empty() || keyframesOnly_; }
    bool CreateOutput();
    bool AddTracks();
    bool AddVideoTrack(std::uint32_t t);
    bool AddAudioTrack(std::uint32_t t);
    bool PlanSalvagedBlocks(std::int32_t tracksResult, std::int32_t indexResult);
    std::size_t BlockCount() const { return plan_ ? plan_->blocks.size() : info_.indexCount; }
    bool CopyNthBlock(std::size_t n);
    bool MarkGap();
    void KeepLostTime();
    bool CloseAudioFrame(AudioTrackState& audio);
    bool CopyBlock(const PlannedBlock& planned, std::uint64_t block);
    bool FailDamaged(std::string reason) {
        report_.salvageable = true;
        return Fail(std::move(reason));
    }
    bool RefuseUnindexedFrameData();
    // Where an index entry points when its block cannot be read: the damage is in the index.
    bool OutsideFrameData(std::uint32_t offset) const {
        // The data starts after the box's 8-byte header. With bfdt at 1000 and 5000 bytes long,
        // offsets 1008 to 5999 are inside. An offset beyond both the box and the file is not
        // counted here, so CopyBlock reports the damage that was found for it.
        return offset < std::uint64_t(info_.bfdtOffset) + 8 ||
               (offset >= std::uint64_t(info_.bfdtOffset) + info_.bfdtSize && offset < inputSize_);
    }
    bool CopyPayload(std::uint32_t t, const mp4::InputRange& payload, std::uint64_t block);
    enum class Copied { ALL, STOPPED, FAILED };
    Copied CopyBlocks();
    void PostProgress(std::int64_t permille);
    // Completes the samples of the recording being read.
    bool EndInput();
    bool StartNextInput(const std::filesystem::path& path);
    bool Finish(bool stopped);
    void ReportTracks();
    void ReportSalvage();
    // False when the job was stopped while paused or running.
    bool WaitWhilePaused() const;
    ConversionReport RunSteps();

    const ConversionControl& control_;
    const ConversionOptions options_;
    const bool keyframesOnly_;
    ConversionReport report_;
    std::vector<std::int64_t> keyframes_;
    std::vector<FilePtr> earlierInputs_;  // joined recordings already read, copied from at the end
    std::unique_ptr<BhdStreamInfo> firstInfo_;  // what the later recordings of a join must match
    std::size_t inputNumber_ = 0;
    // Starts at a value no progress takes, so that 0 is posted as well.
    std::int64_t lastPermille_ = -1;
    // Set only in salvage mode; without it the blocks come straight from the index.
    std::optional<SalvagePlan> plan_;
    FilePtr input_;
    int inputFd_ = -1;
    std::uint64_t inputSize_ = 0;
    BhdStreamInfo info_;
    std::filesystem::path inputPath_;
    std::filesystem::path outputPath_;
    std::unique_ptr<StagedOutput> staged_;
    // Declared after the inputs and the staged output, and so destroyed before the files whose
    // descriptors it was given.
    std::optional<mp4::Mp4Writer> writer_;
    std::optional<SampleQueue> queue_;
    std::optional<InputWindow> window_;
    std::optional<VideoTrackCopier> video_[BHD_MAX_TRACKS];
    std::size_t videoTrack_[BHD_MAX_TRACKS] = {};  // the MP4 track of each video record
    AudioTrackState audio_[BHD_MAX_TRACKS];
    FrameBlock block_;
    bool indexUnreadable_ = false;
    double secondsLost_ = 0;  // in the gaps since the last block converted
};

bool ConversionJob::OpenAndParse() {
    const auto input = TerminatedPath(control_.inputPath);
    const auto output = TerminatedPath(control_.outputPath);
    if (!input || (!output && !keyframesOnly_)) return Fail("the path does not fit its field");
    inputPath_ = *input;
    if (output) outputPath_ = *output;
    return OpenRecording();
}

// Used for the first recording and for each joined one. A strict job stops at the first sign of
// damage; a salvage job goes on to the index even after a tolerable track failure, because
// PlanSalvage takes both results.
bool ConversionJob::OpenRecording() {
    input_ = OpenFileForRead(inputPath_);
    if (!input_) return Fail("cannot open the input: " + LastErrorText());
    info_.file = input_.get();
    std::int32_t result = ReadFileHeader(info_);
    if (result != BHD_OK) return FailReader(result);
    const std::int32_t tracksResult = ReadTracks(info_);
    if (tracksResult != BHD_OK && !(options_.salvage && TracksSalvageable(tracksResult))) {
        report_.salvageable = TracksSalvageable(tracksResult);
        return FailReader(tracksResult);
    }
    result = ReadIndex(info_);
    if (options_.salvage) {
        if (!PlanSalvagedBlocks(tracksResult, result)) return false;
    } else if (result != BHD_OK) {
        report_.salvageable = true;
        return FailReader(result);
    } else if (info_.nextRecordingOffset != 0) {
        return FailDamaged("a second recording follows the first at offset " + std::to_string(info_.nextRecordingOffset));
    } else if (!RefuseUnindexedFrameData()) {
        return false;
    }
    inputFd_ = DescriptorOf(input_.get());
    const std::int64_t size = FileSize(input_.get());
    if (size < 0) return Fail("cannot read the input: " + LastErrorText());
    inputSize_ = std::uint64_t(size);

    std::error_code code;
    // Compares the files themselves, so another spelling of the path or a link to the input is
    // caught. While the output does not exist the call returns false instead of throwing, and the
    // job goes on.
    if (!keyframesOnly_ && std::filesystem::equivalent(inputPath_, outputPath_, code))
        return Fail("the output would replace the input");
    return true;
}

// Must run after EndInput, which still needs what is replaced here: the plan, the reader's record
// and the video copiers. The audio states stay, apart from the frame duration.
bool ConversionJob::StartNextInput(const std::filesystem::path& path) {
    if (!firstInfo_) {
        // Copied before `info_` is cleared. The file pointer and the index are dropped, so the
        // comparison has only header and track data to go by.
        firstInfo_ = std::make_unique<BhdStreamInfo>(info_);
        firstInfo_->file = nullptr;
        firstInfo_->index = {};
    }
    earlierInputs_.push_back(std::move(input_));
    const std::filesystem::path firstPath = *TerminatedPath(control_.inputPath);
    info_ = {};
    plan_.reset();
    inputPath_ = path;
    ++inputNumber_;
    if (!OpenRecording()) return Fail(PathToUtf8(path) + ": " + report_.failure);
    if (const std::string difference = JoinDifference(*firstInfo_, info_); !difference.empty())
        return Fail(PathToUtf8(path) + " cannot be joined to " + PathToUtf8(firstPath) + ": its " + difference);
    for (std::uint32_t t = 0; t < info_.trackCount; ++t) {
        const BhdTrackInfo& track = info_.tracks[t];
        if (video_[t]) {
            // Its parameter sets are the first recording's: they read as they did there.
            std::string why;
            const auto description = DescribeVideo(std::span(track.config, track.configLength), track.width, track.height, why);
            if (!description) return Fail(PathToUtf8(path) + ": video track " + std::to_string(t) + " has an unusable description: " + why);
            video_[t].emplace(videoTrack_[t], track.sampleDuration, track.timescale, description->config);
        }
        if (audio_[t].mp4Track) audio_[t].frameDuration = track.sampleDuration;
    }
    window_.emplace(inputFd_);
    return writer_->SetSource(inputFd_, report_.failure);
}

bool ConversionJob::RefuseUnindexedFrameData() {
    // What a recorder that stopped before writing its index leaves: converting it would give empty tracks.
    if (info_.indexCount > 0 || !FrameDataHoldsBlocks(input_.get(), info_)) return true;
    return FailDamaged("the index is empty but the frame data holds frame blocks");
}

// The writer needs the output's descriptor and the queue needs the writer, hence the order. A job
// that lists keyframes gets -1 for the output and leaves `staged_` empty, so it must not reach
// Finish.
bool ConversionJob::CreateOutput() {
    const mp4::WriterSettings settings{options_.faststart ? mp4::Layout::MOVIE_FIRST : mp4::Layout::MOVIE_LAST, Planned()};
    if (keyframesOnly_) {
        writer_.emplace(-1, inputFd_, settings);
    } else {
        staged_ = StagedOutput::Create(outputPath_, report_.failure);
        if (!staged_) return false;
        writer_.emplace(staged_->Descriptor(), inputFd_, settings);
    }
    queue_.emplace(*writer_);
    window_.emplace(inputFd_);
    return true;
}

// A frame duration of 0 counts as an unusable description, like a configuration that DescribeVideo
// refuses; only the latter has a `why` to add.
bool ConversionJob::AddVideoTrack(std::uint32_t t) {
    const BhdTrackInfo& track = info_.tracks[t];
    std::string why;
    const std::uint32_t frameDuration = VideoTrackCopier::FrameDuration(track.sampleDuration, track.timescale);
    std::optional<VideoDescription> description =
        DescribeVideo(std::span(track.config, track.configLength), track.width, track.height, why);
    if (!description || frameDuration == 0) {
        Diagnose("add video track failed.\n");
        return Fail("video track " + std::to_string(t) + " has an unusable description" + (description ? "" : ": " + why));
    }
    if (!description->note.empty()) report_.notes.push_back("video track " + std::to_string(t) + ": " + description->note);
    const std::size_t mp4Track = writer_->AddVideoTrack(t + 1, std::move(description->avcC), description->width, description->height);
    if (description->sarWidth != 0)
        writer_->SetPixelAspectRatio(mp4Track, description->sarWidth, description->sarHeight);
    // Remembered so that a joined recording's copier can write to the same MP4 track.
    videoTrack_[t] = mp4Track;
    video_[t].emplace(mp4Track, track.sampleDuration, track.timescale, description->config);
    return true;
}

// Neither value may be 0: the sample rate is later a divisor, and frames without a duration would
// all start at the same moment.
bool ConversionJob::AddAudioTrack(std::uint32_t t) {
    const BhdTrackInfo& track = info_.tracks[t];
    if (track.sampleRate == 0 || track.sampleDuration == 0) {
        Diagnose("add audio track failed.\n");
        return Fail("audio track " + std::to_string(t) + " has an unusable description");
    }
    if (track.configLength < 2) Diagnose("MP4SetTrackESConfiguration call failed.\n");
    audio_[t].mp4Track = writer_->AddAudioTrack(t + 1, {track.config, track.config + track.configLength}, track.sampleRate);
    audio_[t].frameDuration = track.sampleDuration;
    audio_[t].sampleRate = track.sampleRate;
    return true;
}

bool ConversionJob::AddTracks() {
    // MP4 track ids follow the records: record t is track t + 1.
    for (std::uint32_t t = 0; t < info_.trackCount; ++t) {
        // A record of another kind gets no track but keeps its number: with video, none and audio
        // the ids are 1 and 3.
        const BhdTrackKind kind = info_.tracks[t].kind;
        if (kind == BHD_TRACK_VIDEO && !AddVideoTrack(t)) return false;
        if (kind == BHD_TRACK_AUDIO && !AddAudioTrack(t)) return false;
    }
    return writer_->Start(report_.failure);
}

// A video payload goes to the track's copier, whose failure counts as damage. An audio payload is
// one frame: it closes the frame before it and stays open itself, even when it is empty and adds
// no bytes.
bool ConversionJob::CopyPayload(std::uint32_t t, const mp4::InputRange& payload, std::uint64_t block) {
    if (t >= BHD_MAX_TRACKS) return true;  // names no record: read past
    if (video_[t]) {
        if (video_[t]->AddPayload(payload, *window_, *queue_, report_.failure)) return true;
        return FailDamaged("frame block " + std::to_string(block) + ": " + report_.failure);
    }
    AudioTrackState& audio = audio_[t];
    if (!audio.mp4Track) return true;
    ++audio.samples;
    if (!CloseAudioFrame(audio)) return false;
    audio.last = queue_->Open(*audio.mp4Track);
    if (payload.size > 0) queue_->Append(*audio.last, payload);
    audio.lastDuration = audio.frameDuration;
    return true;
}

// Writes the open frame with its final duration. The ticket is cleared first, so calling this
// again, or on a track without frames, does nothing and succeeds.
bool ConversionJob::CloseAudioFrame(AudioTrackState& audio) {
    if (!audio.last) return true;
    const auto duration = std::uint32_t(std::min<std::uint64_t>(audio.lastDuration, UINT32_MAX));
    const SampleQueue::Ticket ticket = *audio.last;
    audio.last.reset();
    return queue_->Close(ticket, {duration, 0, true}, report_.failure);
}

// The block is read and judged as a whole first, so one found damaged queues none of its samples.
// `block` is only the number used in messages.
bool ConversionJob::CopyBlock(const PlannedBlock& planned, std::uint64_t block) {
    const std::string where = "frame block " + std::to_string(block);
    const BlockDamage damage = ReadPlannedBlock(input_.get(), inputSize_, planned, info_.trackBits, block_);
    // A damaged block fails a strict job: it would be a loss reported as success.
    if (damage != BlockDamage::NONE)
        return FailDamaged(where + ": " + DescribeDamage(OutsideFrameData(planned.offset) ? BlockDamage::OUTSIDE_FRAME_DATA : damage));
    for (auto& video : video_)
        if (video) video->StartBlock();
    std::uint64_t offset = block_.payloadOffset;
    for (const BlockSample& sample : block_.samples) {
        if (!CopyPayload(sample.track, {offset, sample.size}, block)) return false;
        // Advances past skipped payloads too. From 5000, sizes 300 and 200 give ranges at 5000 and
        // 5300.
        offset += sample.size;
    }
    return true;
}

// Runs after all three reader steps, since their results go into the plan, and replaces the track
// bits so that blocks are read with the plan's. `indexUnreadable_` is kept because ReportSalvage
// counts it as partial.
bool ConversionJob::PlanSalvagedBlocks(std::int32_t tracksResult, std::int32_t indexResult) {
    plan_ = PlanSalvage(input_.get(), info_, tracksResult, indexResult);
    info_.trackBits = plan_->trackBits;
    indexUnreadable_ = indexResult != BHD_OK;
    // An empty recording whose index is sound converts as it is.
    if (plan_->Recovered() > 0 || (!indexUnreadable_ && !plan_->Partial())) return true;
    if (indexResult == BHD_OK) return Fail("no frame block can be read whole");
    report_.readerResult = indexResult;
    return Fail(ReaderError() + "; no frame block found");
}

// Damaged blocks of a plan are skipped, but their seconds add up. The first good block after them
// calls KeepLostTime before it is copied, while the last audio frames are still open and can be
// lengthened.
bool ConversionJob::CopyNthBlock(std::size_t n) {
    if (!plan_) return CopyBlock({info_.index[n].blockOffset, std::int64_t(n)}, n);
    const PlannedBlock& block = plan_->blocks[n];
    if (block.damage != BlockDamage::NONE) {
        secondsLost_ += block.secondsLost;
        return MarkGap();
    }
    if (secondsLost_ > 0) KeepLostTime();
    return CopyBlock(block, block.indexEntry == NOT_FROM_INDEX ? n : std::uint64_t(block.indexEntry));
}

// Only video copiers are told; an audio frame just stays open across the gap.
bool ConversionJob::MarkGap() {
    for (auto& video : video_)
        if (video && !video->MarkGap(*queue_, report_.failure)) return false;
    return true;
}

void ConversionJob::KeepLostTime() {
    // Every track starts again at the same moment, the time of the gap after the track that reached furthest.
    double resume = 0;
    for (std::uint32_t t = 0; t < BHD_MAX_TRACKS; ++t) {
        if (video_[t] && video_[t]->HasSample()) resume = std::max(resume, double(video_[t]->NextStart()) / mp4::MOVIE_TIMESCALE);
        if (audio_[t].last) resume = std::max(resume, audio_[t].NextStart());
    }
    resume += secondsLost_;
    secondsLost_ = 0;
    for (std::uint32_t t = 0; t < BHD_MAX_TRACKS; ++t) {
        if (video_[t] && video_[t]->HasSample())
            video_[t]->KeepTime(std::llround(resume * mp4::MOVIE_TIMESCALE) - video_[t]->NextStart());
        AudioTrackState& audio = audio_[t];
        if (!audio.last) continue;
        const std::int64_t ticks = std::llround((resume - audio.NextStart()) * audio.sampleRate);
        if (ticks <= 0) continue;
        // The first sum lengthens the frame in the file, the second moves NextStart, so a later
        // gap is measured from the lengthened end.
        audio.lastDuration += std::uint64_t(ticks);
        audio.ticksAdded += std::uint64_t(ticks);
    }
}

// Runs also after a stop, so that the samples begun are completed. ReportSalvage comes last
// because it reads the copiers' counts, which should include what the flush writes.
bool ConversionJob::EndInput() {
    for (AudioTrackState& audio : audio_)
        if (!CloseAudioFrame(audio)) return false;
    for (auto& video : video_)
        if (video && !video->Flush(*queue_, report_.failure)) return false;
    // Every sample is written once all tracks are flushed.
    for (auto& video : video_)
        if (video && !video->SetPresentation(*writer_, report_.failure)) return false;
    ReportSalvage();
    return true;
}

// The cut comes before the writer finishes, and the staged file is committed only after both, so a
// failure on the way does not touch the output path.
bool ConversionJob::Finish(bool stopped) {
    if (options_.window && !writer_->Cut(*options_.window, report_.failure)) {
        report_.windowRefused = true;
        return false;
    }
    bool stoppedWhileCopying = false;
    const auto copying = [&](std::uint64_t copied, std::uint64_t total) {
        // The assignment yields true, so this records the stop and returns false, the answer that
        // ends the copying.
        if (!WaitWhilePaused()) return !(stoppedWhileCopying = true);
        // Continues from the 100 that reading reached: half copied gives 100 + 900 / 2 = 550.
        PostProgress(PLANNING_PERMILLE + (total ? std::int64_t(copied * (1000 - PLANNING_PERMILLE) / total) : 0));
        return true;
    };
    if (!writer_->Finish(report_.failure, Planned() ? mp4::CopyProgress(copying) : nullptr)) {
        if (stoppedWhileCopying) report_.failure = "stopped while the samples were being copied; no MP4 was kept";
        return false;
    }
    if (stopped && options_.keepStoppedUnfinished) {
        if (!staged_->KeepUnfinished(report_.failure)) return false;
        report_.unfinishedOutput = staged_->TemporaryPath();
        return true;
    }
    const auto existing = options_.replaceExisting ? StagedOutput::Existing::REPLACE : StagedOutput::Existing::KEEP;
    const StagedOutput::CommitResult result = staged_->Commit(existing, report_.failure);
    report_.outputTaken = result == StagedOutput::CommitResult::NAME_TAKEN;
    return result == StagedOutput::CommitResult::COMMITTED;
}

void ConversionJob::PostProgress(std::int64_t permille) {
    if (permille == lastPermille_) return;
    lastPermille_ = permille;
    PostWindowMessage(control_.notifyWindow, WM_WORKER_NOTIFY, NOTIFY_PROGRESS, permille);
}

// In a planned job a cut or a join may change what ends up in the file, so the figures come from
// the writer; otherwise they come from the job's own counts.
void ConversionJob::ReportTracks() {
    for (std::uint32_t t = 0; t < info_.trackCount; ++t) {
        const BhdTrackInfo& track = info_.tracks[t];
        if (Planned() && (video_[t] || audio_[t].mp4Track)) {
            const mp4::TrackSummary summary = writer_->Summary(video_[t] ? videoTrack_[t] : *audio_[t].mp4Track);
            report_.tracks.push_back({t, bool(video_[t]), summary.samples, summary.seconds});
        } else if (video_[t]) {
            report_.tracks.push_back({t, true, video_[t]->SamplesWritten(), double(video_[t]->End()) / mp4::MOVIE_TIMESCALE});
        } else if (audio_[t].mp4Track) {
            const std::uint64_t samples = audio_[t].samples;
            report_.tracks.push_back({t, false, samples, double(samples) * track.sampleDuration / track.sampleRate});
        }
    }
}

// Called once per recording, through EndInput, because the plan and the video copiers cover one
// recording only.
void ConversionJob::ReportSalvage() {
    if (!plan_) return;
    // Joined recordings add up.
    SalvageResult& salvage = report_.salvage;
    salvage.scanned |= plan_->scanned;
    salvage.blocksConverted += plan_->Recovered();
    salvage.blocksLost += plan_->Lost();
    salvage.blocksRebuilt += plan_->Rebuilt();
    salvage.partial = salvage.partial || indexUnreadable_ || plan_->Partial();
    if (!salvage.nextRecordingOffset) salvage.nextRecordingOffset = plan_->nextRecordingOffset;
    // A repaired track still without a kind got no MP4 track and is listed as left out.
    for (const std::uint32_t t : plan_->tracksRepaired)
        (info_.tracks[t].kind == BHD_TRACK_NONE ? salvage.tracksLeftOut : salvage.tracksRebuilt).push_back(t);
    for (std::uint32_t t = 0; t < info_.trackCount; ++t) {
        if (!video_[t]) continue;
        const BhdTrackInfo& track = info_.tracks[t];
        salvage.videoSecondsLost +=
            EstimateVideoSecondsLost({video_[t]->SamplesSeen(), video_[t]->SamplesWritten(), plan_->Recovered(),
                                      plan_->Lost()},
                                     double(track.sampleDuration) / track.timescale);
    }
}

// Polls the record that the UI thread writes. Each look loads the state once, so both tests judge
// the same value; a paused job that is then stopped leaves at its next look.
bool ConversionJob::WaitWhilePaused() const {
    for (;;) {
        const std::int32_t state = control_.state.load();
        if (state == CONVERSION_STOP) return false;
        if (state != CONVERSION_PAUSED) return true;
        std::this_thread::sleep_for(PAUSE_INTERVAL);
    }
}

// An empty recording skips the loop and returns ALL, so the division by `blocks` never sees 0.
ConversionJob::Copied ConversionJob::CopyBlocks() {
    const std::size_t blocks = BlockCount();
    const auto inputs = std::int64_t(1 + options_.joined.size());
    for (std::size_t n = 0; n < blocks; ++n) {
        if (!WaitWhilePaused()) return Copied::STOPPED;
        if (!CopyNthBlock(n)) return Copied::FAILED;
        const auto permille = std::int64_t(n + 1) * 1000 / std::int64_t(blocks);
        // An unplanned job posts after each block; a planned one maps all recordings onto the
        // first 100 permille. Halfway through the second of two: (1000 + 500) * 100 / 2000 = 75.
        if (!Planned())
            PostWindowMessage(control_.notifyWindow, WM_WORKER_NOTIFY, NOTIFY_PROGRESS, permille);
        else
            PostProgress((std::int64_t(inputNumber_) * 1000 + permille) * PLANNING_PERMILLE / (1000 * inputs));
    }
    return Copied::ALL;
}

ConversionReport ConversionJob::RunSteps() {
    if (!OpenAndParse() || !CreateOutput() || !AddTracks()) return report_;
    Copied copied = CopyBlocks();
    for (const std::filesystem::path& next : options_.joined) {
        // A stop skips the remaining recordings, yet what was copied so far still goes through
        // EndInput below.
        if (copied != Copied::ALL) break;
        if (!EndInput()) return report_;
        writer_->EndSegment();
        if (!StartNextInput(next)) return report_;
        copied = CopyBlocks();
    }
    if (copied == Copied::FAILED || !EndInput()) return report_;
    if (keyframesOnly_) {
        keyframes_ = writer_->KeyframeTimes();
        report_.outcome = JOB_OUTCOME_FINISHED;
        return report_;
    }
    if (copied == Copied::STOPPED && !options_.keepStopped) {
        report_.outcome = JOB_OUTCOME_STOPPED;
        return report_;  // the staged output goes with the job, unnamed
    }
    if (!Finish(copied == Copied::STOPPED)) return report_;
    report_.outcome = copied == Copied::STOPPED ? JOB_OUTCOME_STOPPED : JOB_OUTCOME_FINISHED;
    ReportTracks();
    return report_;
}

ConversionReport ConversionJob::Run() {
    try {
        return RunSteps();
    } catch (const std::bad_alloc&) {
        // The sample tables grow with the recording; a machine without the memory for them fails the job.
        report_.outcome = JOB_OUTCOME_FAILED;
        report_.failure = "out of memory";
        return report_;
    }
}

}  // namespace

// Runs a job that only reads: the control record carries just the input path and stays in the
// running state, so nothing pauses or stops it. Times are appended to `seconds`, which is not
// cleared, and a job that fails leaves no keyframes to append.
bool ListKeyframes(const std::filesystem::path& input, std::vector<double>& seconds, std::string& error) {
    try {
        ConversionControl control;
        if (!SetConversionPath(control.inputPath, PathToUtf16(input))) {
            error = "the path is too long";
            return false;
        }
        auto job = std::make_unique<ConversionJob>(control, ConversionOptions{}, true);
        const ConversionReport report = job->Run();
        error = report.failure;
        for (const std::int64_t time : job->Keyframes()) seconds.push_back(double(time) / mp4::MOVIE_TIMESCALE);
        return report.outcome == JOB_OUTCOME_FINISHED;
    } catch (const std::bad_alloc&) {
        error = "out of memory";
        return false;
    }
}

ConversionReport RunConversion(const ConversionControl& control, const ConversionOptions& options) {
    try {
        // The job holds a 16 KiB table and large records: keep it off the thread's stack.
        auto job = std::make_unique<ConversionJob>(control, options);
        return job->Run();
    } catch (const std::bad_alloc&) {
        // Run handles allocation failures inside the job; this handler covers the making of the
        // job itself.
        ConversionReport report;
        report.failure = "out of memory";
        return report;
    }
}

}  // namespace quillon
