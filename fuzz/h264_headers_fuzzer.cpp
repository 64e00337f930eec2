// Runs the H.264 header reader over arbitrary NAL units: the decoder
// configuration record, picture samples and their presentation times. The
// first unit is the record; every unit is preceded by its length in two bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "convert/h264/decoder_config.h"
#include "convert/h264/picture_sampler.h"
#include "convert/h264/presentation_timeline.h"

namespace {

struct Unit {
    const std::uint8_t* data;
    std::size_t size;
};

std::vector<Unit> SplitUnits(const std::uint8_t* data, std::size_t size) {
    std::vector<Unit> units;
    std::size_t position = 0;
    while (size - position >= 2) {
        const std::size_t length = std::min<std::size_t>((data[position] << 8) | data[position + 1], size - position - 2);
        units.push_back({data + position + 2, length});
        position += 2 + length;
    }
    return units;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<Unit> units = SplitUnits(data, size);
    if (units.empty()) return 0;
    std::string error;
    const auto config = quillon::h264::ReadDecoderConfig({units[0].data, units[0].size}, error);
    if (config) {
        // The avcC made from a record is itself a record with the same parameter sets.
        const std::vector<std::uint8_t> avcC = quillon::h264::MakeAvcC(*config);
        const auto again = quillon::h264::ReadDecoderConfig(avcC, error);
        if (!again || again->sps.size() != config->sps.size() || again->pps.size() != config->pps.size()) std::abort();
    }
    quillon::h264::PictureSampler sampler(config.value_or(quillon::h264::DecoderConfig{}));
    quillon::h264::PresentationTimeline timeline(3600, 90000, 90000);
    std::size_t held = 0, samples = 0;
    const auto take = [&](const std::optional<quillon::h264::PictureSample>& sample) {
        if (!sample) return;
        if (sample->trailing) {
            // Only what follows the last picture, at the end.
            if (sample->nalUnits != held) std::abort();
            held = 0;
            return;
        }
        // A sample holds at least one of the units held, and no more than them.
        if (sample->nalUnits == 0 || sample->nalUnits > held || (sample->fields != 1 && sample->fields != 2)) std::abort();
        held -= sample->nalUnits;
        ++samples;
        timeline.Add(sample->fields, sample->order, sample->startsSequence);
    };
    for (std::size_t i = 1; i < units.size(); ++i) {
        take(sampler.Add(units[i].data, units[i].size));
        ++held;
    }
    take(sampler.Finish());
    if (held != 0) std::abort();
    const auto composition = timeline.Composition();
    if (!composition.offsets.empty() && composition.offsets.size() != samples) std::abort();
    return 0;
}
