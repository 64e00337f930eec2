// skin-preview LAYOUT OUT.png [--demo]
// Builds a layout of the built-in skin in an offscreen window at the layout's
// size and saves what the window paints. With --demo the job list gets a few
// rows and the progress bar a value, to look at both.
#include <QApplication>
#include <QImage>
#include <cstdio>
#include <cstring>
#include <string>

#include "skin/skin_package.h"
#include "toolkit/hosts/qt/qt_host.h"
#include "toolkit/hosts/qt/qt_snapshot.h"
#include "toolkit/toolkit.h"
#include "ui/frame/layout_window.h"

namespace quillon {
namespace {

// Supplies the list's cell text by row and column: paths in column 0, states in column 1, nothing
// elsewhere.
struct DemoRows : IListCallbackUI {
    const char16_t* GetItemText(CControlUI* row, int index, int column) override {
        static const char16_t* const paths[] = {u"D:\\rec\\cam1.bhd", u"D:\\rec\\cam2.bhd", u"D:\\rec\\大门口.bhd",
                                                u"E:\\archive\\2015-10-19\\hall.bhd"};
        static const char16_t* const states[] = {u"完成", u"正在转码", u"等待", u"转码失败"};
        // The text goes into the row's user data and the returned pointer is taken from there, so
        // the next call for the same row replaces it. The index wraps at four: row 5 shows the
        // texts of row 1.
        row->SetUserData(column == 0 ? paths[index % 4] : (column == 1 ? states[index % 4] : u""));
        return row->GetUserData().c_str();
    }
};

// Each control is looked up by name and skipped when absent, so one function serves every layout.
// The list is given the address of rows, which the caller must keep alive until it clears the
// callback.
void AddDemoContent(CPaintManagerUI& manager, DemoRows& rows) {
    if (auto* list = dynamic_cast<CListUI*>(manager.FindControl(u"bhd_list"))) {
        list->SetTextCallback(&rows);
        for (int i = 0; i < 6; ++i) list->Add(new CListTextElementUI);
        list->SelectItem(1);
    }
    if (auto* progress = dynamic_cast<CProgressUI*>(manager.FindControl(u"Progress"))) {
        // Value and text are set separately; change both together.
        progress->SetValue(455);
        progress->SetText(u"45.5%");
    }
    if (CControlUI* edit = manager.FindControl(u"save_path_edit")) edit->SetText(u"E:\\out\\");
    if (CControlUI* version = manager.FindControl(u"app_ver")) version->SetText(u"程序版本：0.91  build@preview");
    if (CControlUI* text = manager.FindControl(u"text_label")) {
        text->SetText(u"直接流复制，无损转码为MP4,速度和复制速度一样,画质无损.\r\n发现问题请邮件反馈给我,我会进一步改进.");
    }
}

int Run(const char* layout, const char* output, bool demo) {
    const auto package = SkinPackage();
    // The package is set before the window is created, since IsBuilt is checked right after
    // Create. Being declared first, package also outlives window.
    CPaintManagerUI::SetResourceZip(package.data(), package.size());
    LayoutWindow window(QString::fromLocal8Bit(layout).toStdU16String());
    window.Create(NO_WINDOW, u"skin-preview", WS_OVERLAPPEDWINDOW, 0);
    if (!window.IsBuilt()) {
        std::fprintf(stderr, "skin-preview: the skin has no layout \"%s\" that can be built\n", layout);
        return 1;
    }
    // Declared after window, so destroyed before it; the callback must therefore be cleared below,
    // while rows still exists.
    DemoRows rows;
    if (demo) AddDemoContent(window.PaintManager(), rows);
    const QImage image = RenderWindow(window);
    // Runs without --demo too, where it merely sets a null callback.
    if (CListUI* list = dynamic_cast<CListUI*>(window.PaintManager().FindControl(u"bhd_list"))) {
        list->SetTextCallback(nullptr);
    }
    window.DestroyWindow();
    if (!image.save(QString::fromLocal8Bit(output), "PNG")) {
        std::fprintf(stderr, "skin-preview: cannot write %s\n", output);
        return 1;
    }
    std::printf("%s: %dx%d\n", output, image.width(), image.height());
    return 0;
}

}  // namespace
}  // namespace quillon

int main(int argc, char** argv) {
    const bool demo = argc == 4 && std::strcmp(argv[3], "--demo") == 0;
    if (argc != 3 && !demo) {
        std::fprintf(stderr, "usage: skin-preview LAYOUT OUT.png [--demo]\n  LAYOUT: skin.xml or about.xml\n");
        return 2;
    }
    // Nothing is shown on screen; the offscreen platform needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quillon::QtHost host;
    return quillon::Run(argv[1], argv[2], demo);
}
