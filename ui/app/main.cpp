// The quillon window program. It takes no command-line options.
#include <QApplication>

#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_system_browser.h"
#include "skin/skin_package.h"
#include "ui/app/quillon_app.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    quillon::QtDialogs dialogs([](quillon::WindowHandle handle) -> QWidget* {
        const quillon::CWindowWnd* window = quillon::CWindowWnd::FromHandle(handle);
        return window ? window->GetWidget() : nullptr;
    });
    quillon::QtSystemBrowser browser;
    return quillon::RunQuillon({
        .services = {.dialogs = dialogs, .browser = browser},
        .skinZip = quillon::SkinPackage(),
        .iconPng = quillon::AppIconPng(),
    });
}
