/*
 * Parses a stored decoder configuration record into its parameter sets, then writes an avcC from
 * them. Reading insists on at least one SPS and one PPS and on a first SPS that parses; writing
 * relies on that and takes the profile, level and chroma fields from that SPS, not from the
 * record's own copies.
 */
#include "convert/h264/decoder_config.h"

#include "convert/h264.h"

namespace quillon::h264 {
namespace {

constexpr std::size_t HEADER_SIZE = 5;  // version, profile, compatibility, level, length size

class RecordReader {
public:
    explicit RecordReader(std::span<const std::uint8_t> record) : record_(record) {}

    std::size_t Left() const { return record_.size() - position_; }
    // Unchecked: the caller must have made sure through Left() that a byte remains.
    std::uint8_t Byte() { return record_[position_++]; }
    // `count` NAL units, each after its 16-bit length; false when one reaches past the record.
    bool Units(std::size_t count, std::vector<DecoderConfig::Unit>& units) {
        for (std::size_t i = 0; i < count; ++i) {
            if (Left() < 2) return false;
            const std::size_t length = std::size_t(record_[position_]) << 8 | record_[position_ + 1];
            position_ += 2;
            // A length equal to Left() is fine, and so is 0, which adds an empty unit. Units read
            // before a failure stay in the list.
            if (length > Left()) return false;
            units.push_back(record_.subspan(position_, length));
            position_ += length;
        }
        return true;
    }

private:
    std::span<const std::uint8_t> record_;
    std::size_t position_ = 0;
};

void PutUnits(std::vector<std::uint8_t>& out, const std::vector<DecoderConfig::Unit>& units) {
    for (const DecoderConfig::Unit& unit : units) {
        out.push_back(std::uint8_t(unit.size() >> 8));
        out.push_back(std::uint8_t(unit.size()));
        out.insert(out.end(), unit.begin(), unit.end());
    }
}

}  // namespace

std::optional<DecoderConfig> ReadDecoderConfig(std::span<const std::uint8_t> record, std::string& error) {
    RecordReader reader(record);
    DecoderConfig config;
    // The extra byte is the SPS count, read right after the header.
    if (reader.Left() < HEADER_SIZE + 1) {
        error = "the decoder configuration record is cut short";
        return std::nullopt;
    }
    // Skipped unread, since MakeAvcC derives these values anew.
    for (std::size_t i = 0; i < HEADER_SIZE; ++i) reader.Byte();
    const std::size_t spsCount = reader.Byte() & 0x1F;
    // The order matters: the PPS count follows the last SPS, and Left() must be tested before
    // Byte() reads it.
    if (!reader.Units(spsCount, config.sps) || reader.Left() < 1 || !reader.Units(reader.Byte(), config.pps)) {
        error = "the decoder configuration record is cut short";
        return std::nullopt;
    }
    if (config.sps.empty() || config.pps.empty()) {
        error = config.sps.empty() ? "the decoder configuration record holds no SPS"
                                   : "the decoder configuration record holds no PPS";
        return std::nullopt;
    }
    const auto sps = ParseSequenceParameterSet(config.sps[0].data(), config.sps[0].size());
    if (!sps) {
        error = "the SPS of the decoder configuration record cannot be read";
        return std::nullopt;
    }
    config.firstSps = *sps;
    // The optional High-profile fields; kept only when they hold together.
    if (HasChromaFormat(sps->profileIdc) && reader.Left() >= 4) {
        for (int i = 0; i < 3; ++i) reader.Byte();
        std::vector<DecoderConfig::Unit> extensions;
        // Units go to a local list first, so a cut-off one leaves config.spsExtensions empty
        // instead of half filled, and the record is still accepted.
        if (reader.Units(reader.Byte(), extensions)) config.spsExtensions = std::move(extensions);
    }
    return config;
}

std::vector<std::uint8_t> MakeAvcC(const DecoderConfig& config) {
    // The counts fit their fields: they were read from fields of the same widths.
    const DecoderConfig::Unit& first = config.sps[0];
    // Needs a first SPS of at least four bytes. The length size is always written as 4, whatever
    // the record said.
    std::vector<std::uint8_t> avcC = {1, first[1], first[2], first[3], 0xFC | (NAL_LENGTH_SIZE - 1)};
    avcC.push_back(std::uint8_t(0xE0 | config.sps.size()));
    PutUnits(avcC, config.sps);
    avcC.push_back(std::uint8_t(config.pps.size()));
    PutUnits(avcC, config.pps);
    const SequenceParameterSet& sps = config.firstSps;
    // Written whenever the profile calls for them, even if the record had none; the extension
    // count is then 0.
    if (HasChromaFormat(sps.profileIdc)) {
        // The set high bits are reserved ones around a 2-bit field here and 3-bit fields below:
        // chroma format 1 becomes 0xFD.
        avcC.push_back(std::uint8_t(0xFC | sps.chromaFormatIdc));
        avcC.push_back(std::uint8_t(0xF8 | sps.bitDepthLumaMinus8));
        avcC.push_back(std::uint8_t(0xF8 | sps.bitDepthChromaMinus8));
        avcC.push_back(std::uint8_t(config.spsExtensions.size()));
        PutUnits(avcC, config.spsExtensions);
    }
    return avcC;
}

}  // namespace quillon::h264
