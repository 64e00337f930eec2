#pragma once
// Bytes of ISO base media boxes, built in memory: big-endian fields, and box
// scopes whose size is patched in when the scope closes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quillon::mp4 {

class BoxBuffer {
public:
    void Put8(std::uint32_t value) { bytes_.push_back(std::uint8_t(value)); }
    void Put16(std::uint32_t value);
    void Put24(std::uint32_t value);
    void Put32(std::uint32_t value);
    void Put64(std::uint64_t value);
    void PutCode(std::string_view fourCharacterCode);
    void PutBytes(std::span<const std::uint8_t> bytes);
    void PutZeros(std::size_t count);
    // A null-terminated text, as handler names are stored.
    void PutText(std::string_view text);

    // The position of a box that Close() finishes; nested opens are nested boxes.
    std::size_t Open(std::string_view type);
    std::size_t OpenFull(std::string_view type, std::uint8_t version, std::uint32_t flags);
    void Close(std::size_t box);

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }
    // Whether a box grew past the 32-bit size that its header can hold.
    bool Overflowed() const { return overflowed_; }

private:
    std::vector<std::uint8_t> bytes_;
    bool overflowed_ = false;
};

// Opens a box on construction and closes it when the scope ends.
class BoxScope {
public:
    BoxScope(BoxBuffer& buffer, std::string_view type) : buffer_(buffer), box_(buffer.Open(type)) {}
    BoxScope(BoxBuffer& buffer, std::string_view type, std::uint8_t version, std::uint32_t flags)
        : buffer_(buffer), box_(buffer.OpenFull(type, version, flags)) {}
    ~BoxScope() { buffer_.Close(box_); }
    BoxScope(const BoxScope&) = delete;
    BoxScope& operator=(const BoxScope&) = delete;

private:
    BoxBuffer& buffer_;
    std::size_t box_;
};

}  // namespace quillon::mp4
