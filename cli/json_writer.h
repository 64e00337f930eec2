#pragma once
// Writes one JSON document on one line, members in the order they are added.
// The command-line tools only write JSON, and must build where no JSON
// library is packaged (the Windows cross compilers), so this small writer is
// theirs. Text is UTF-8; a byte that is not UTF-8 is written as the text \xHH,
// as messages show it, so nothing is replaced.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    // The name of the next member of the open object.
    JsonWriter& Key(std::string_view name);

    JsonWriter& String(std::string_view text);
    JsonWriter& Integer(std::int64_t value);
    JsonWriter& Unsigned(std::uint64_t value);
    JsonWriter& Number(double value, int decimals);  // fixed point, the same in every locale
    JsonWriter& Bool(bool value);

    const std::string& Text() const { return text_; }

private:
    void BeforeValue();
    void Quote(std::string_view text);

    std::string text_;
    std::vector<bool> firstInScope_;  // per open object or array
    bool afterKey_ = false;
};

}  // namespace quillon
