#pragma once
// Hands samples to the MP4 writer in the order their first bytes have in the
// recording. A video access unit is only known to be complete when the next
// one begins; the samples of other tracks that lie after its start wait for
// it, so that payloads which are back to back in the recording stay back to
// back in the output and are copied as one range.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "convert/mp4/mp4_writer.h"

namespace quillon {

class SampleQueue {
public:
    explicit SampleQueue(mp4::Mp4Writer& writer) : writer_(writer) {}

    using Ticket = std::uint64_t;
    // Begins a sample whose bytes come later.
    Ticket Open(std::size_t track);
    // Adds the next bytes of an open sample.
    void Append(Ticket sample, const mp4::InputRange& range);
    // Completes a sample, then writes every complete sample that no open one precedes.
    bool Close(Ticket sample, const mp4::SampleTiming& timing, std::string& error);
    // Drops an open sample: it is never written.
    bool Discard(Ticket sample, std::string& error);
    // A complete sample of one range (or none, when empty).
    bool Add(std::size_t track, const mp4::InputRange& range, const mp4::SampleTiming& timing, std::string& error);

private:
    struct Entry {
        std::size_t track = 0;
        mp4::InputRange first;                // most samples are one range
        std::vector<mp4::InputRange> others;  // the rest, in order
        mp4::SampleTiming timing;
        bool closed = false;
        bool discarded = false;
    };
    bool WriteReady(std::string& error);

    mp4::Mp4Writer& writer_;
    std::deque<Entry> entries_;
    Ticket frontTicket_ = 0;  // the ticket of entries_.front()
    std::vector<mp4::InputRange> ranges_;  // reused for each sample written
};

}  // namespace quillon
