#pragma once
// The reader's findings in English, for the command-line tools; the window
// keeps the reader's own texts.
#include <string>

#include "convert/bhd_reader.h"

namespace quillon {

// What the last failing step of the reader found wrong with the recording.
std::string ReaderProblemInEnglish(const BhdStreamInfo& info);

}  // namespace quillon
