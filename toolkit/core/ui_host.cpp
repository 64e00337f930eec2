#include "toolkit/core/ui_host.h"

namespace quillon {
namespace {

UiHost*& TheHost() {
    static UiHost* host = nullptr;
    return host;
}

}  // namespace

void SetUiHost(UiHost* host) { TheHost() = host; }

UiHost* GetUiHost() { return TheHost(); }

}  // namespace quillon
