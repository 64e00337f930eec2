#include "tests/toolkit/support/fake_host.h"

#include <cstdio>
#include <string>

namespace quillon::testing {
namespace {

class SizedPicture final : public UiPicture {
public:
    explicit SizedPicture(UiSize size) : m_size(size) {}
    UiSize Size() const override { return m_size; }

private:
    UiSize m_size;
};

}  // namespace

FakeHost::FakeHost() : m_previous(GetUiHost()) { SetUiHost(this); }

FakeHost::~FakeHost() { SetUiHost(m_previous); }

std::unique_ptr<UiPicture> FakeHost::DecodePicture(std::span<const std::uint8_t> bytes) {
    const std::string text(bytes.begin(), bytes.end());
    int cx = 0, cy = 0;
    if (std::sscanf(text.c_str(), "%dx%d", &cx, &cy) != 2 || cx <= 0 || cy <= 0) return nullptr;
    return std::make_unique<SizedPicture>(UiSize{cx, cy});
}

}  // namespace quillon::testing
