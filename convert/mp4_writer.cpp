/*
 * Muxes H.264 and AAC samples into an MP4 file through libavformat. The order of calls is Create,
 * the tracks, WriteHeader, the samples, then Close, which writes the trailer. Samples pass through
 * one reused packet into the muxer, whose output collects in a large buffer before the callbacks
 * here hand it to an unbuffered stdio file. The muxer, its I/O context, the packet and the file
 * belong to the writer and are released together in Close.
 */
#include "convert/mp4_writer.h"

#include <cerrno>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
}

#include "platform/file_io.h"

namespace quillon {
namespace {

// Large writes: the muxer's default 32 KiB buffer costs a system call per 32 KiB.
constexpr int IO_BUFFER_SIZE = 1 << 20;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

int WriteToFile(void* opaque, std::uint8_t* data, int size) {
    std::FILE* file = static_cast<std::FILE*>(opaque);
    // A short write counts as failure. EIO stands in when errno is 0, since AVERROR(0) would be 0
    // and not read as an error.
    return std::fwrite(data, 1, std::size_t(size), file) == std::size_t(size) ? size : AVERROR(errno ? errno : EIO);
}

std::int64_t SeekInFile(void* opaque, std::int64_t offset, int whence) {
    std::FILE* file = static_cast<std::FILE*>(opaque);
    // AVSEEK_SIZE asks for the file size and moves nothing, so it is handled before `whence` is
    // read as an origin. AVSEEK_FORCE is only a hint and is masked off; origins other than the
    // start are refused.
    if (whence & AVSEEK_SIZE) return FileSize(file);
    if ((whence & ~AVSEEK_FORCE) != SEEK_SET || offset < 0) return AVERROR(EINVAL);
    return SeekFile(file, std::uint64_t(offset)) ? offset : AVERROR(EIO);
}

// Channel count from an AudioSpecificConfig (object type, rate index, channel configuration).
int ChannelsFromConfig(const std::uint8_t* config, std::size_t length) {
    std::uint64_t bits = 0;
    // Missing bytes read as 0, so a short config is not overrun. The longest path below uses 5 + 6
    // + 4 + 24 + 4 = 43 bits, within the 64 loaded. The bytes 0x12 0x10 give object type 2, rate
    // index 4 and channel configuration 2: stereo.
    for (std::size_t i = 0; i < 8; ++i) bits = (bits << 8) | (i < length ? config[i] : 0);
    int used = 5;
    if ((bits >> (64 - 5)) == 31) used += 6;  // escaped object type
    const unsigned rateIndex = unsigned(bits >> (64 - used - 4)) & 0xF;
    used += 4;
    if (rateIndex == 0xF) used += 24;  // explicit rate
    const unsigned channelConfig = unsigned(bits >> (64 - used - 4)) & 0xF;
    static constexpr int CHANNELS[16] = {2, 1, 2, 3, 4, 5, 6, 8, 2, 2, 2, 7, 8, 2, 2, 2};
    return length >= 2 ? CHANNELS[channelConfig] : 2;
}

bool CopyExtradata(AVCodecParameters* parameters, const std::uint8_t* data, std::size_t size) {
    if (size == 0) return true;
    // libavcodec requires zeroed padding after extradata because its bit readers may run past the
    // end. The block comes from FFmpeg's allocator because the stream's parameters own it and free
    // it with the context.
    parameters->extradata = static_cast<std::uint8_t*>(av_mallocz(size + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!parameters->extradata) return false;
    std::memcpy(parameters->extradata, data, size);
    parameters->extradata_size = int(size);
    return true;
}

}  // namespace

std::unique_ptr<Mp4Writer> Mp4Writer::Create(const std::filesystem::path& path, std::string& error) {
    static std::once_flag quietLogs;
    // The log level is global to the process, so one call serves all writers.
    std::call_once(quietLogs, [] { av_log_set_level(AV_LOG_ERROR); });

    std::unique_ptr<Mp4Writer> writer(new Mp4Writer);
    FilePtr file = OpenFileForWrite(path);
    if (!file) {
        error = std::string("cannot create the output file: ") + std::strerror(errno);
        return nullptr;
    }
    std::setvbuf(file.get(), nullptr, _IONBF, 0);  // the muxer's own buffer is enough

    if (avformat_alloc_output_context2(&writer->context_, nullptr, "mp4", nullptr) < 0 || !writer->context_) {
        error = "cannot set up the MP4 muxer";
        return nullptr;
    }
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(IO_BUFFER_SIZE));
    if (buffer) writer->context_->pb = avio_alloc_context(buffer, IO_BUFFER_SIZE, 1, file.get(), nullptr, WriteToFile, SeekInFile);
    writer->packet_ = av_packet_alloc();
    if (!writer->context_->pb || !writer->packet_) {
        // The I/O context takes over the buffer only if it was created; otherwise the buffer is
        // still ours to free.
        if (!writer->context_->pb) av_free(buffer);
        error = "out of memory";
        return nullptr;
    }
    // From here Close closes the file. On the earlier returns `file` still owns it, and the
    // writer's destructor frees whatever else was set up.
    writer->file_ = file.release();
    AVFormatContext* context = writer->context_;
    // Marks the I/O context as the caller's, so libavformat leaves closing and freeing it to
    // Close.
    context->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Without these the muxer flushes after every packet: one system call per sample.
    context->flush_packets = 0;
    context->pb->min_packet_size = IO_BUFFER_SIZE;
    // No bitstream filter may touch the samples: they are copied as they are.
    context->flags &= ~AVFMT_FLAG_AUTO_BSF;
    return writer;
}

// Finishes a file that was not closed explicitly, but drops the error; callers that need the
// result must call Close themselves.
Mp4Writer::~Mp4Writer() {
    std::string ignored;
    Close(ignored);
}

AVCodecParameters* Mp4Writer::AddStream(int codecType, int codecId, const std::uint8_t* extradata, std::size_t size,
                                         int timescale) {
    AVStream* stream = avformat_new_stream(context_, nullptr);
    if (!stream) return nullptr;
    AVCodecParameters* parameters = stream->codecpar;
    parameters->codec_type = AVMediaType(codecType);
    parameters->codec_id = AVCodecID(codecId);
    if (!CopyExtradata(parameters, extradata, size)) return nullptr;
    stream->time_base = AVRational{1, timescale};
    // The unit in which callers give this track's times. It is kept apart because the muxer may
    // replace the stream's time_base when the header is written.
    inputTimeBase_.push_back({1, timescale});
    return parameters;
}

int Mp4Writer::AddH264Track(const std::vector<std::uint8_t>& avcC, int width, int height) {
    AVCodecParameters* parameters = AddStream(AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_H264, avcC.data(), avcC.size(), int(OUTPUT_TIMESCALE));
    if (!parameters) return -1;
    parameters->width = width;
    parameters->height = height;
    return int(context_->nb_streams) - 1;
}

int Mp4Writer::AddAacTrack(const std::uint8_t* audioSpecificConfig, std::size_t length, int sampleRate, int frameSize) {
    AVCodecParameters* parameters = AddStream(AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_AAC, audioSpecificConfig, length, sampleRate);
    if (!parameters) return -1;
    parameters->sample_rate = sampleRate;
    parameters->frame_size = frameSize;
    av_channel_layout_default(&parameters->ch_layout, ChannelsFromConfig(audioSpecificConfig, length));
    return int(context_->nb_streams) - 1;
}

bool Mp4Writer::WriteHeader(std::string& error) {
    AVDictionary* options = nullptr;
    av_dict_set_int(&options, "movie_timescale", OUTPUT_TIMESCALE, 0);
    av_dict_set_int(&options, "video_track_timescale", OUTPUT_TIMESCALE, 0);
    av_dict_set_int(&options, "skip_iods", 0, 0);
    av_dict_set_int(&options, "iods_video_profile", 0x7F, 0);
    av_dict_set_int(&options, "iods_audio_profile", 2, 0);
    const int result = avformat_write_header(context_, &options);
    // avformat_write_header leaves the options it did not use in the dictionary, so it is freed on
    // success and failure alike.
    av_dict_free(&options);
    if (result < 0) {
        error = "cannot write the MP4 header: " + AvError(result);
        return false;
    }
    // Lets Close write the trailer, which is valid only after a successful header.
    headerWritten_ = true;
    return true;
}

bool Mp4Writer::WriteSample(int track, const std::uint8_t* data, std::size_t size, std::int64_t pts,
                            std::int64_t duration, bool sync, std::string& error) {
    // The muxer chose each stream's time base in WriteHeader.
    const AVRational from{inputTimeBase_[std::size_t(track)].num, inputTimeBase_[std::size_t(track)].den};
    const AVRational to = context_->streams[track]->time_base;
    AVPacket* packet = packet_;
    packet->data = const_cast<std::uint8_t*>(data);
    packet->size = int(size);
    packet->stream_index = track;
    // Decoding time equals presentation time, so a track's samples must arrive in presentation
    // order, without reordered frames.
    packet->pts = packet->dts = av_rescale_q(pts, from, to);
    // Taken as the difference of the converted ends, so that rounding leaves no gap before the
    // next sample. From thirds to tenths, pts 1 and duration 1 become 3 and 7 - 3 = 4; converting
    // the duration alone would give 3 and end at 6, while the next sample starts at 7.
    packet->duration = av_rescale_q(pts + duration, from, to) - packet->pts;
    packet->flags = sync ? AV_PKT_FLAG_KEY : 0;
    const int result = av_write_frame(context_, packet);
    // The packet only borrowed the caller's bytes; clearing it leaves no pointer to them in the
    // reused packet.
    packet->data = nullptr;
    packet->size = 0;
    // Writes are buffered, so an I/O error may surface here samples after the one whose bytes
    // failed to reach the file.
    if (result < 0 || context_->pb->error < 0) {
        error = "cannot write to the output file: " + AvError(result < 0 ? result : context_->pb->error);
        return false;
    }
    return true;
}

bool Mp4Writer::Close(std::string& error) {
    bool ok = true;
    if (context_) {
        if (headerWritten_) {
            // Comes first because the trailer still needs the I/O context and the open file.
            const int result = av_write_trailer(context_);
            if (result < 0) {
                error = "cannot finish the MP4 file: " + AvError(result);
                ok = false;
            }
        }
        if (context_->pb) {
            // Freed through the context because libavformat may have replaced the buffer that
            // Create allocated.
            av_freep(&context_->pb->buffer);
            avio_context_free(&context_->pb);
        }
        avformat_free_context(context_);
        context_ = nullptr;
    }
    av_packet_free(&packet_);
    if (file_) {
        // The file is closed whatever happened before, but an earlier trailer error is kept as the
        // one reported.
        if (std::fclose(file_) != 0 && ok) {
            error = std::string("cannot close the output file: ") + std::strerror(errno);
            ok = false;
        }
        // With the pointers cleared, a second Close, such as the destructor's, does nothing and
        // returns true.
        file_ = nullptr;
    }
    headerWritten_ = false;
    return ok;
}

}  // namespace quillon
