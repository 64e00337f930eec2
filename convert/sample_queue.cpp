/*
 * Samples sit in a deque in the order they were opened and leave it from the front. Tickets are
 * running numbers, so a ticket minus frontTicket_ is the sample's position in the deque. After
 * Open come the Append calls, then one Close or Discard; both end in WriteReady, which stops at
 * the first sample still open.
 */
#include "convert/sample_queue.h"

namespace quillon {

SampleQueue::Ticket SampleQueue::Open(std::size_t track) {
    Entry& entry = entries_.emplace_back();
    entry.track = track;
    return frontTicket_ + entries_.size() - 1;
}

void SampleQueue::Append(Ticket sample, const mp4::InputRange& range) {
    Entry& entry = entries_.at(std::size_t(sample - frontTicket_));
    mp4::InputRange& last = entry.others.empty() ? entry.first : entry.others.back();
    // A range that starts where the last one ends is merged: 100 bytes at 1000, then 50 bytes at
    // 1100, become 150 bytes at 1000.
    if (last.size == 0)
        last = range;
    else if (last.offset + last.size == range.offset)
        last.size += range.size;
    else
        entry.others.push_back(range);
}

bool SampleQueue::Close(Ticket sample, const mp4::SampleTiming& timing, std::string& error) {
    Entry& entry = entries_.at(std::size_t(sample - frontTicket_));
    entry.timing = timing;
    entry.closed = true;
    return WriteReady(error);
}

bool SampleQueue::Discard(Ticket sample, std::string& error) {
    Entry& entry = entries_.at(std::size_t(sample - frontTicket_));
    entry.closed = entry.discarded = true;
    return WriteReady(error);
}

bool SampleQueue::Add(std::size_t track, const mp4::InputRange& range, const mp4::SampleTiming& timing,
                      std::string& error) {
    // With nothing waiting, the sample is already next in order and goes straight to the writer.
    if (entries_.empty()) {
        const std::size_t count = range.size ? 1 : 0;
        return writer_.AddSample(track, std::span(&range, count), timing, error);
    }
    const Ticket ticket = Open(track);
    Append(ticket, range);
    return Close(ticket, timing, error);
}

bool SampleQueue::WriteReady(std::string& error) {
    while (!entries_.empty() && entries_.front().closed) {
        const Entry& entry = entries_.front();
        ranges_.clear();
        if (entry.first.size) ranges_.push_back(entry.first);
        ranges_.insert(ranges_.end(), entry.others.begin(), entry.others.end());
        // A discarded sample is removed without a write; a failed write leaves its sample at the
        // front.
        if (!entry.discarded && !writer_.AddSample(entry.track, ranges_, entry.timing, error)) return false;
        entries_.pop_front();
        ++frontTicket_;
    }
    return true;
}

}  // namespace quillon
