#pragma once
// A virtual X server of the test's own, on a display it picks itself, for Wine
// programs that show windows. Stopped when the object goes.
#include <sys/types.h>

#include <string>

namespace quillon::test {

class XvfbDisplay {
public:
    XvfbDisplay();  // Name() is empty when the server could not start
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    const std::string& Name() const { return name_; }  // ":N"

private:
    pid_t server_ = -1;
    std::string name_;
};

}  // namespace quillon::test
