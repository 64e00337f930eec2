#include "convert/h264.h"

#include "convert/byte_order.h"

namespace quillon {

bool NalLengthsFill(const std::uint8_t* payload, std::size_t size) {
    std::size_t position = 0;
    while (position < size) {
        if (size - position < NAL_LENGTH_SIZE) return false;
        const std::size_t length = ReadBe32(payload + position);
        if (length > size - position - NAL_LENGTH_SIZE) return false;
        position += NAL_LENGTH_SIZE + length;
    }
    return true;
}

}  // namespace quillon
