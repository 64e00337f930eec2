#pragma once
// What the maker's notice document asks the main window to show.
#include <cstdint>

namespace quillon {

inline constexpr int NOTICE_URL_CAPACITY = 512;
inline constexpr int NOTICE_TIP_CAPACITY = 1024;

struct NoticeInfo {
    float updateVersion = 0.0f;
    char16_t updateUrl[NOTICE_URL_CAPACITY] = {};
    char16_t updateTip[NOTICE_TIP_CAPACITY] = {};
    std::int32_t adFlag = 0;
    char16_t adUrl[NOTICE_URL_CAPACITY] = {};
    char16_t adTip[NOTICE_TIP_CAPACITY] = {};
};

}  // namespace quillon
