// The quillon window program. It takes names of files to list, and no options.
#include <QApplication>
#include <cstdio>

#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_system_browser.h"
#include "skin/skin_package.h"
#include "toolkit/hosts/qt/qt_host.h"
#include "toolkit/hosts/qt/qt_window.h"
#include "ui/app/quillon_app.h"
#include "ui/app/start_arguments.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    quillon::QtHost host;
    // Qt has taken the options it knows (-platform, -style...); the rest must be files.
    quillon::StartArguments arguments = quillon::ParseStartArguments(QApplication::arguments().mid(1));
    if (arguments.error) {
        std::fprintf(stderr, "quillon: %s\n%s\n", arguments.error->c_str(), quillon::QUILLON_USAGE);
        return 2;
    }
    quillon::QtDialogs dialogs([](quillon::WindowHandle handle) -> QWidget* {
        const quillon::CWindowWnd* window = quillon::CWindowWnd::FromHandle(handle);
        return window ? QtWidgetOf(*window) : nullptr;
    });
    quillon::QtSystemBrowser browser;
    return quillon::RunQuillon({
        .services = {.dialogs = dialogs, .browser = browser},
        .skinZip = quillon::SkinPackage(),
        .iconPng = quillon::AppIconPng(),
        .files = std::move(arguments.files),
    });
}
