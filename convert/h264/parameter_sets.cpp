#include "convert/h264/parameter_sets.h"

#include "convert/h264/bit_reader.h"

namespace quillon::h264 {
namespace {

constexpr std::uint8_t NAL_SPS = 7, NAL_PPS = 8;

bool HasChromaFormat(std::uint8_t profileIdc) {
    switch (profileIdc) {
        case 100: case 110: case 122: case 244: case 44: case 83:
        case 86: case 118: case 128: case 138: case 139: case 134: case 135:
            return true;
        default:
            return false;
    }
}

void SkipScalingList(BitReader& bits, int size) {
    std::int32_t lastScale = 8, nextScale = 8;
    for (int j = 0; j < size && bits.Ok(); ++j) {
        if (nextScale != 0) {
            const std::int32_t delta = bits.SignedExpGolomb();
            if (delta < -128 || delta > 127) {
                bits.Fail();
                return;
            }
            nextScale = (lastScale + delta + 256) % 256;
        }
        if (nextScale != 0) lastScale = nextScale;
    }
}

void SkipHrdParameters(BitReader& bits) {
    const std::uint32_t cpbCount = bits.UnsignedExpGolomb(31) + 1;
    bits.Bits(8);  // bit_rate_scale, cpb_size_scale
    for (std::uint32_t i = 0; i < cpbCount && bits.Ok(); ++i) {
        bits.UnsignedExpGolomb();
        bits.UnsignedExpGolomb();
        bits.Flag();
    }
    bits.Bits(20);  // four delay and offset lengths
}

// Reads the VUI up to the reordering limits; a VUI that cannot be read leaves them unset.
void ReadVuiReorderingLimits(BitReader& bits, SequenceParameterSet& sps) {
    if (bits.Flag() && bits.Bits(8) == 255) bits.Bits(32);  // aspect ratio, extended SAR
    if (bits.Flag()) bits.Flag();                          // overscan
    if (bits.Flag()) {                                     // video signal type
        bits.Bits(4);
        if (bits.Flag()) bits.Bits(24);
    }
    if (bits.Flag()) {  // chroma location
        bits.UnsignedExpGolomb();
        bits.UnsignedExpGolomb();
    }
    if (bits.Flag()) {  // timing
        sps.unitsInTick = bits.Bits(32);
        sps.timeScale = bits.Bits(32);
        bits.Flag();
    }
    const bool nalHrd = bits.Flag();
    if (nalHrd) SkipHrdParameters(bits);
    const bool vclHrd = bits.Flag();
    if (vclHrd) SkipHrdParameters(bits);
    if (nalHrd || vclHrd) bits.Flag();  // low_delay_hrd_flag
    bits.Flag();                        // pic_struct_present_flag
    if (!bits.Flag()) return;           // bitstream restriction
    bits.Flag();
    for (int i = 0; i < 4; ++i) bits.UnsignedExpGolomb();
    const std::uint32_t reorder = bits.UnsignedExpGolomb(16);
    const std::uint32_t buffering = bits.UnsignedExpGolomb(16);
    if (bits.Ok()) {
        sps.maxNumReorderFrames = reorder;
        sps.maxDecFrameBuffering = buffering;
    }
}

}  // namespace

std::uint32_t SequenceParameterSet::Width() const {
    const std::uint32_t unit = ChromaArrayType() == 0 || chromaFormatIdc == 3 ? 1 : 2;
    const std::uint64_t cropped = std::uint64_t(unit) * (std::uint64_t(crop[0]) + crop[1]), full = widthInMbs * 16ull;
    return cropped < full ? std::uint32_t(full - cropped) : 0;
}

std::uint32_t SequenceParameterSet::Height() const {
    const std::uint32_t fieldFactor = frameMbsOnly ? 1 : 2;
    const std::uint32_t unit = (ChromaArrayType() == 1 ? 2 : 1) * fieldFactor;
    const std::uint64_t cropped = std::uint64_t(unit) * (std::uint64_t(crop[2]) + crop[3]),
                        full = heightInMapUnits * 16ull * fieldFactor;
    return cropped < full ? std::uint32_t(full - cropped) : 0;
}

namespace {

std::optional<SequenceParameterSet> ReadSps(BitReader& bits) {
    SequenceParameterSet sps;
    sps.profileIdc = std::uint8_t(bits.Bits(8));
    bits.Bits(16);  // constraint flags, level
    sps.id = bits.UnsignedExpGolomb(31);
    if (HasChromaFormat(sps.profileIdc)) {
        sps.chromaFormatIdc = bits.UnsignedExpGolomb(3);
        if (sps.chromaFormatIdc == 3) sps.separateColourPlane = bits.Flag();
        bits.UnsignedExpGolomb(6);  // bit depths
        bits.UnsignedExpGolomb(6);
        bits.Flag();
        if (bits.Flag()) {  // scaling matrices
            const int lists = sps.chromaFormatIdc != 3 ? 8 : 12;
            for (int i = 0; i < lists && bits.Ok(); ++i)
                if (bits.Flag()) SkipScalingList(bits, i < 6 ? 16 : 64);
        }
    }
    sps.log2MaxFrameNum = bits.UnsignedExpGolomb(12) + 4;
    sps.picOrderCntType = bits.UnsignedExpGolomb(2);
    if (sps.picOrderCntType == 0) {
        sps.log2MaxPicOrderCntLsb = bits.UnsignedExpGolomb(12) + 4;
    } else if (sps.picOrderCntType == 1) {
        sps.deltaPicOrderAlwaysZero = bits.Flag();
        sps.offsetForNonRefPic = bits.SignedExpGolomb();
        sps.offsetForTopToBottomField = bits.SignedExpGolomb();
        sps.numRefFramesInPicOrderCntCycle = bits.UnsignedExpGolomb(255);
        for (std::uint32_t i = 0; i < sps.numRefFramesInPicOrderCntCycle && bits.Ok(); ++i)
            sps.offsetForRefFrame[i] = bits.SignedExpGolomb();
    }
    bits.UnsignedExpGolomb();  // max_num_ref_frames
    bits.Flag();
    sps.widthInMbs = bits.UnsignedExpGolomb(65535) + 1;
    sps.heightInMapUnits = bits.UnsignedExpGolomb(65535) + 1;
    sps.frameMbsOnly = bits.Flag();
    if (!sps.frameMbsOnly) sps.mbAdaptiveFrameField = bits.Flag();
    bits.Flag();
    if (bits.Flag())  // cropping
        for (std::uint32_t& offset : sps.crop) offset = bits.UnsignedExpGolomb();
    if (!bits.Ok()) return std::nullopt;
    if (bits.Flag()) ReadVuiReorderingLimits(bits, sps);
    return sps;
}

std::optional<PictureParameterSet> ReadPps(BitReader& bits) {
    PictureParameterSet pps;
    pps.id = bits.UnsignedExpGolomb(255);
    pps.spsId = bits.UnsignedExpGolomb(31);
    bits.Flag();  // entropy_coding_mode_flag
    pps.bottomFieldPicOrderInFramePresent = bits.Flag();
    const std::uint32_t sliceGroups = bits.UnsignedExpGolomb(7) + 1;
    if (sliceGroups > 1) {
        const std::uint32_t mapType = bits.UnsignedExpGolomb(6);
        if (mapType == 0) {
            for (std::uint32_t i = 0; i < sliceGroups; ++i) bits.UnsignedExpGolomb();
        } else if (mapType == 2) {
            for (std::uint32_t i = 0; i + 1 < sliceGroups; ++i) {
                bits.UnsignedExpGolomb();
                bits.UnsignedExpGolomb();
            }
        } else if (mapType >= 3 && mapType <= 5) {
            bits.Flag();
            bits.UnsignedExpGolomb();
        } else if (mapType == 6) {
            const std::uint32_t mapUnits = bits.UnsignedExpGolomb() + 1;
            unsigned idBits = 0;
            while ((1u << idBits) < sliceGroups) ++idBits;
            for (std::uint32_t i = 0; i < mapUnits && bits.Ok(); ++i) bits.Bits(idBits);
        }
    }
    pps.numRefIdxL0DefaultActiveMinus1 = bits.UnsignedExpGolomb(31);
    pps.numRefIdxL1DefaultActiveMinus1 = bits.UnsignedExpGolomb(31);
    pps.weightedPred = bits.Flag();
    pps.weightedBipredIdc = bits.Bits(2);
    if (pps.weightedBipredIdc > 2) bits.Fail();
    bits.SignedExpGolomb();  // initial quantisers, chroma offset
    bits.SignedExpGolomb();
    bits.SignedExpGolomb();
    bits.Flag();
    bits.Flag();
    pps.redundantPicCntPresent = bits.Flag();
    if (!bits.Ok()) return std::nullopt;
    return pps;
}

}  // namespace

std::optional<SequenceParameterSet> ParseSequenceParameterSet(const std::uint8_t* nal, std::size_t size) {
    if (size < 2 || (nal[0] & 0x1F) != NAL_SPS) return std::nullopt;
    BitReader bits(nal + 1, size - 1);
    return ReadSps(bits);
}

std::optional<PictureParameterSet> ParsePictureParameterSet(const std::uint8_t* nal, std::size_t size) {
    if (size < 2 || (nal[0] & 0x1F) != NAL_PPS) return std::nullopt;
    BitReader bits(nal + 1, size - 1);
    return ReadPps(bits);
}

bool ParameterSets::Add(const std::uint8_t* nal, std::size_t size) {
    if (size < 2) return size == 0 || ((nal[0] & 0x1F) != NAL_SPS && (nal[0] & 0x1F) != NAL_PPS);
    const std::uint8_t type = nal[0] & 0x1F;
    if (type == NAL_SPS) {
        auto sps = ParseSequenceParameterSet(nal, size);
        if (sps) {
            sps_[sps->id] = std::make_shared<const SequenceParameterSet>(*sps);
            return true;
        }
        BitReader bits(nal + 1, size - 1);
        bits.Bits(24);
        const std::uint32_t id = bits.UnsignedExpGolomb(31);
        if (bits.Ok()) sps_[id].reset();
        return false;
    }
    if (type == NAL_PPS) {
        auto pps = ParsePictureParameterSet(nal, size);
        if (pps) {
            pps_[pps->id] = *pps;
            return true;
        }
        BitReader bits(nal + 1, size - 1);
        const std::uint32_t id = bits.UnsignedExpGolomb(255);
        if (bits.Ok()) pps_[id].reset();
        return false;
    }
    return true;
}

void ParameterSets::AddFromDecoderConfig(const std::uint8_t* record, std::size_t size) {
    std::size_t position = 5;
    // The count of SPS sits in the low 5 bits, then one PPS count with 8.
    for (int list = 0; list < 2 && position < size; ++list) {
        const unsigned count = list == 0 ? (record[position] & 0x1F) : record[position];
        ++position;
        for (unsigned i = 0; i < count && size - position >= 2; ++i) {
            const std::size_t length = (std::size_t(record[position]) << 8) | record[position + 1];
            position += 2;
            if (length > size - position) return;
            Add(record + position, length);
            position += length;
        }
    }
}

const PictureParameterSet* ParameterSets::Pps(std::uint32_t id) const {
    return id < pps_.size() && pps_[id] ? &*pps_[id] : nullptr;
}

std::shared_ptr<const SequenceParameterSet> ParameterSets::SpsOf(const PictureParameterSet& pps) const {
    return pps.spsId < sps_.size() ? sps_[pps.spsId] : nullptr;
}

}  // namespace quillon::h264
