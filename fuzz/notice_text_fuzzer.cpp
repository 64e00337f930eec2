// The two text decoders of notice replies: base64 and escaped UTF-8 to UTF-16.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "notice/base64.h"
#include "notice/utf8_escaped.h"

namespace {

void DecodeBase64(const std::uint8_t* data, std::size_t size) {
    const auto* text = reinterpret_cast<const char*>(data);
    std::size_t needed = 0;
    const int query = quillon::Base64Decode(nullptr, &needed, text, size);
    if (query != quillon::BASE64_ERR_BUFFER_TOO_SMALL) return;
    // Exactly the length asked for (never null, even when it is 0): a longer
    // write shows under AddressSanitizer.
    const auto out = std::make_unique<std::uint8_t[]>(needed);
    std::size_t length = needed;
    if (quillon::Base64Decode(out.get(), &length, text, size) != 0 || length > needed) std::abort();
}

void ConvertUtf8(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);  // ends at the first NUL, like a C string
    const int counted = quillon::Utf8ToUtf16Escaped(nullptr, 0, text.c_str());
    for (const int capacity : {1, 16, 1024}) {
        std::vector<char16_t> field(static_cast<std::size_t>(capacity), u'\0');
        if (quillon::Utf8ToUtf16Escaped(field.data(), capacity, text.c_str()) != counted) std::abort();
        if (field.back() != u'\0') std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DecodeBase64(data, size);
    ConvertUtf8(data, size);
    return 0;
}
