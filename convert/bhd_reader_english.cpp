/*
 * Maps the reader's numeric result to an English sentence. The result alone chooses it; the
 * reader's own text merely shows whether a failure was recorded.
 */
#include "convert/bhd_reader_english.h"

namespace quillon {

std::string ReaderProblemInEnglish(const BhdStreamInfo& info) {
    // BHD_NO_FILE and BHD_NO_SPIX are both -1, but a missing file is returned without a text, so
    // this test keeps it from being reported as a missing spix box.
    if (!info.errorText) return "cannot read the recording";
    switch (info.errorResult) {
        case BHD_NOT_ISOM: return "not an ISO media file (no 'ftyp isom' box at its start)";
        case BHD_NOT_ISOMBFHD: return "not a .bhd recording (its file type is not 'isombfhd')";
        case BHD_NO_BFHD_BFDT: return "no bfhd or no bfdt box found";
        case BHD_NO_SPIX: return "no spix box (the frame block index) found";
        case BHD_TOO_MANY_TRACKS: return "more than 8 tracks";
        case BHD_BAD_DESCRIPTION: return "a bftk box's sample description is incomplete or of a wrong size";
        case BHD_BAD_CONFIG: return "a codec configuration runs past its sample description";
        case BHD_BAD_TRACK_BITS: return "the spix box gives more than 8 track bits";
        case BHD_BAD_INDEX: return "the spix index is incomplete";
        default: return "cannot read the recording";
    }
}

}  // namespace quillon
