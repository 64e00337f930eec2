/*
 * Writes the recording to disk, puts the input and output paths in a control record, and returns
 * the conversion's report with the path given for the MP4.
 */
#include "tests/convert/recording_conversion.h"

#include <stdexcept>

#include "platform/utf.h"
#include "tests/convert/bhd_file_builder.h"

namespace quillon::testing {

ConvertedRecording ConvertRecording(const fixtures::Recording& recording, const std::string& folderName,
                                    const ConversionOptions& options) {
    const std::filesystem::path folder = MakeTempFolder(folderName);
    fixtures::WriteFileBytes(folder / "in.bhd", recording.file);
    ConversionControl control;
    // A path that doesn't fit throws before the conversion starts. A conversion that ends badly is
    // told by the report, so callers check its outcome before reading the MP4.
    if (!SetConversionPath(control.inputPath, Utf8ToUtf16((folder / "in.bhd").string())) ||
        !SetConversionPath(control.outputPath, Utf8ToUtf16((folder / "out.mp4").string())))
        throw std::runtime_error("the temporary folder's path does not fit the control record: " + folder.string());
    return {folder / "out.mp4", RunConversion(control, options)};
}

}  // namespace quillon::testing
