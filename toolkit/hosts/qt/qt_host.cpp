#include "toolkit/hosts/qt/qt_host.h"

#include <QCoreApplication>
#include <QDir>

#include "toolkit/hosts/qt/qt_canvas.h"
#include "toolkit/hosts/qt/qt_geometry.h"

namespace quillon {

QtHost::QtHost() { SetUiHost(this); }

QtHost::~QtHost() {
    if (GetUiHost() == this) SetUiHost(nullptr);
}

std::unique_ptr<UiPicture> QtHost::DecodePicture(std::span<const std::uint8_t> bytes) {
    return DecodeQtPicture(bytes);
}

CDuiString QtHost::GetInstancePath() {
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
    return FromQString(QDir::toNativeSeparators(folder));
}

}  // namespace quillon
