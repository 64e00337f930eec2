#pragma once
// One JSON document on one line, for scripts that read the tools' output line by line.
#include <string>

#include <nlohmann/json.hpp>

namespace quillon {

// UTF-8 as it is; bytes that are not UTF-8 (a name from an old file system) become U+FFFD.
inline std::string JsonLine(const nlohmann::json& document) {
    return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace quillon
