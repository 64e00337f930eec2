/*
 * Expands the arguments into a flat list of files, keeping the order of the arguments and sorting
 * only within each directory. Files named directly are taken whatever their extension; the .bhd
 * test applies to files found by walking.
 */
#include "cli/input_files.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/path_text.h"

namespace quillon {
namespace fs = std::filesystem;

bool HasBhdExtension(const fs::path& path) {
    std::string extension = PathToUtf8(path.extension());
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // of UTF-8 text can be.
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".bhd";
}

std::vector<InputFile> ExpandInputs(const std::vector<fs::path>& arguments, std::vector<std::string>& problems) {
    std::vector<InputFile> inputs;
    for (const fs::path& argument : arguments) {
        std::error_code code;
        if (!fs::is_directory(argument, code)) {
            inputs.push_back({argument, argument.filename()});  // a file that is missing fails when it is converted
            continue;
        }
        std::vector<InputFile> found;
        fs::recursive_directory_iterator walk(argument, fs::directory_options::skip_permission_denied, code);
        // An error ends the walk of this directory, but files found before it are kept.
        for (; !code && walk != fs::recursive_directory_iterator(); walk.increment(code)) {
            // A separate code, so one entry whose type cannot be read is passed over without
            // ending the walk.
            std::error_code typeCode;
            if (walk->is_regular_file(typeCode) && HasBhdExtension(walk->path()))
                found.push_back({walk->path(), walk->path().lexically_relative(argument)});
        }
        if (code) problems.push_back(PathToUtf8(argument) + ": " + code.message());
        // Directory iteration has no specified order; sorting makes runs repeatable.
        std::sort(found.begin(), found.end(), [](const InputFile& a, const InputFile& b) { return a.path < b.path; });
        inputs.insert(inputs.end(), found.begin(), found.end());
    }
    return inputs;
}

}  // namespace quillon
