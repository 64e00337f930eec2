/*
 * Renders a path through UTF-8 with unprintable bytes escaped.
 */
#include "platform/path_text.h"

#include "platform/utf.h"

namespace quillon {

std::string PathForDisplay(const std::filesystem::path& path) { return TextForDisplay(PathToUtf8(path)); }

}  // namespace quillon
