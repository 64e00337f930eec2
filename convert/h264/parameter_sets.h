#pragma once
// The fields of sequence and picture parameter sets that picture timing needs,
// and the sets a stream has sent so far, by id.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace quillon::h264 {

struct SequenceParameterSet {
    std::uint8_t profileIdc = 0;
    std::uint32_t id = 0;
    std::uint32_t chromaFormatIdc = 1;
    bool separateColourPlane = false;
    std::uint32_t bitDepthLumaMinus8 = 0;
    std::uint32_t bitDepthChromaMinus8 = 0;
    std::uint32_t log2MaxFrameNum = 4;
    std::uint32_t picOrderCntType = 0;
    std::uint32_t log2MaxPicOrderCntLsb = 4;          // type 0
    bool deltaPicOrderAlwaysZero = false;             // type 1 from here
    std::int32_t offsetForNonRefPic = 0;
    std::int32_t offsetForTopToBottomField = 0;
    std::uint32_t numRefFramesInPicOrderCntCycle = 0;
    std::array<std::int32_t, 255> offsetForRefFrame{};
    bool frameMbsOnly = true;
    bool mbAdaptiveFrameField = false;
    // The picture shown, after cropping; 0 when the sizes given cannot make one.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The VUI's sample aspect ratio (horizontal:vertical); 0:0 when unspecified.
    std::uint32_t sarWidth = 0;
    std::uint32_t sarHeight = 0;
    // From the VUI's bitstream restriction, when the stream sends it.
    std::optional<std::uint32_t> maxNumReorderFrames;
    std::optional<std::uint32_t> maxDecFrameBuffering;
    // The VUI's timing, for recordings whose track header is lost: a frame lasts 2 x unitsInTick / timeScale s.
    std::uint32_t unitsInTick = 0;
    std::uint32_t timeScale = 0;

    std::uint32_t ChromaArrayType() const { return separateColourPlane ? 0 : chromaFormatIdc; }
};

// Whether SPS of this profile carry chroma format and bit depths (the High profiles and their kin).
bool HasChromaFormat(std::uint8_t profileIdc);

struct PictureParameterSet {
    std::uint32_t id = 0;
    std::uint32_t spsId = 0;
    bool bottomFieldPicOrderInFramePresent = false;
    std::uint32_t numRefIdxL0DefaultActiveMinus1 = 0;
    std::uint32_t numRefIdxL1DefaultActiveMinus1 = 0;
    bool weightedPred = false;
    std::uint32_t weightedBipredIdc = 0;
    bool redundantPicCntPresent = false;
};

// `nal` starts at the NAL header byte. Nothing when the set cannot be read or
// holds a value out of its range.
std::optional<SequenceParameterSet> ParseSequenceParameterSet(const std::uint8_t* nal, std::size_t size);
std::optional<PictureParameterSet> ParsePictureParameterSet(const std::uint8_t* nal, std::size_t size);

class ParameterSets {
public:
    // Keeps an SPS or PPS (any other NAL unit is ignored). False when it is one
    // that cannot be read; the set of that id is then forgotten, so that no
    // slice is read with a set it does not belong to.
    bool Add(const std::uint8_t* nal, std::size_t size);

    const PictureParameterSet* Pps(std::uint32_t id) const;
    // The SPS that a PPS refers to, if both were sent.
    std::shared_ptr<const SequenceParameterSet> SpsOf(const PictureParameterSet& pps) const;

private:
    std::array<std::shared_ptr<const SequenceParameterSet>, 32> sps_;
    std::array<std::optional<PictureParameterSet>, 256> pps_;
};

}  // namespace quillon::h264
