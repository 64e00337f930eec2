/*
 * Appends JSON to a single string while a stack remembers, for each open object or array, whether
 * it is still empty. Keys and values pass through BeforeValue, which places the commas. Callers
 * must pair each Begin with its End and put a Key before each object member, since nothing here
 * checks the order.
 */
#include "cli/json_writer.h"

#include <cmath>
#include <cstdio>

#include "platform/utf.h"

namespace quillon {

// Inside an object, Key("a").Integer(1).Key("b") gives "a":1,"b": because the first key finds the
// scope empty, the value only uses up afterKey_, and the second key adds the comma.
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (firstInScope_.empty()) return;
    if (!firstInScope_.back()) text_ += ',';
    firstInScope_.back() = false;
}

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    text_ += '{';
    firstInScope_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    text_ += '}';
    // The enclosing scope was marked as non-empty when this object began, so the next sibling gets
    // its comma. Popping with no open scope is undefined.
    firstInScope_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    text_ += '[';
    firstInScope_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    text_ += ']';
    firstInScope_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    BeforeValue();
    Quote(name);
    text_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
    BeforeValue();
    Quote(text);
    return *this;
}

JsonWriter& JsonWriter::Integer(std::int64_t value) {
    BeforeValue();
    text_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Unsigned(std::uint64_t value) {
    BeforeValue();
    text_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Number(double value, int decimals) {
    BeforeValue();
    if (!std::isfinite(value)) value = 0;  // JSON has no infinities
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
    text_ += digits;
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    text_ += value ? "true" : "false";
    return *this;
}

void JsonWriter::Quote(std::string_view text) {
    text_ += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text.substr(i));
            // A length of 0 means that no valid sequence starts here; only one byte is then
            // consumed, so valid text after it is still recognised.
            if (length) {
                text_ += text.substr(i, length);
                i += length;
            } else {
                // A byte that is no UTF-8: \xHH as messages show it, its backslash escaped.
                text_ += '\\';
                text_ += TextForDisplay(text.substr(i, 1));
                ++i;
            }
            continue;
        }
        if (c == '"' || c == '\\') {
            text_ += '\\';
            text_ += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            text_ += escaped;
        } else {
            text_ += char(c);
        }
        ++i;
    }
    text_ += '"';
}

}  // namespace quillon
