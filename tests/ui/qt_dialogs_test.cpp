// The Qt dialogs, answered by the test on the offscreen platform.
#include "platform/qt/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "ui/jobs/chosen_paths.h"

namespace quillon {
namespace {

// Acts on the modal dialog of type T once it is open; a dialog that never opens,
// or stays open after the act, fails the test instead of hanging it.
template <typename T>
void WhenOpen(std::function<void(T&)> act) {
    auto* poll = new QTimer(qApp);
    auto deadline = std::make_shared<int>(200);
    QObject::connect(poll, &QTimer::timeout, [poll, deadline, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            QPointer<T> watched(dialog);
            act(*dialog);
            QTimer::singleShot(10'000, qApp, [watched] {
                if (watched && watched->isVisible()) {
                    ADD_FAILURE() << "the dialog stayed open";
                    watched->reject();
                }
            });
        } else if (--*deadline == 0) {
            poll->deleteLater();
            ADD_FAILURE() << "the dialog never opened";
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) other->reject();
        }
    });
    poll->start(50);
}

// As a user types them: selectFile() leaves the line alone while it has the focus.
void TypeFileNames(QFileDialog& dialog, const QString& names) {
    auto* line = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(line, nullptr);
    line->setText(names);
}

// The buffer is far larger than the test paths need, so size only matters where a test lowers
// bufferUnits.
OpenFileRequest BhdRequest(std::uint32_t flags) {
    return {.owner = NO_WINDOW, .filterText = u"BHD文件(*.bhd)", .filterPattern = u"*.bhd", .bufferUnits = 20800,
            .title = u"打开文件", .defaultExtension = u"", .flags = flags};
}

struct QtDialogsTest : ::testing::Test {
    void SetUp() override {
        // A fatal failure here keeps the test body from running without its folder. The files can
        // be empty, but they have to exist, because the dialog accepts only existing ones.
        ASSERT_TRUE(folder.isValid());
        for (const char* name : {"a.bhd", "b.bhd", "notes.txt"}) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    // QTemporaryDir builds paths with forward slashes, so expected values are converted to the
    // platform's separators before they are compared.
    std::u16string Native(const QString& name) const {
        return QDir::toNativeSeparators(folder.filePath(name)).toStdU16String();
    }

    QTemporaryDir folder;
    QtDialogs dialogs;
};

TEST_F(QtDialogsTest, TheOpenDialogOffersBhdFilesAndAnswersWithEveryChosenOne) {
    WhenOpen<QFileDialog>([this](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("打开文件"));
        EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("BHD文件(*.bhd)")});
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
        dialog.setDirectory(folder.path());
        TypeFileNames(dialog, QStringLiteral("\"a.bhd\" \"b.bhd\""));
        static_cast<QDialog&>(dialog).accept();  // QFileDialog checks the chosen names first
    });
    const auto answer = dialogs.OpenFiles(BhdRequest(OFN_EXPLORER | OFN_ALLOWMULTISELECT));
    ASSERT_TRUE(answer);
    EXPECT_EQ(ChosenPaths(*answer), (std::vector<std::u16string>{Native("a.bhd"), Native("b.bhd")}));
}

TEST_F(QtDialogsTest, ACancelledOpenDialogAnswersNothing) {
    // Rejecting ends the nested event loop, and the cancel must come back as an empty optional
    // rather than an answer with no paths.
    WhenOpen<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(dialogs.OpenFiles(BhdRequest(OFN_EXPLORER | OFN_ALLOWMULTISELECT)));
}

TEST_F(QtDialogsTest, NamesThatDoNotFitTheBufferAnswerNothing) {
    WhenOpen<QFileDialog>([this](QFileDialog& dialog) {
        dialog.setDirectory(folder.path());
        TypeFileNames(dialog, QStringLiteral("a.bhd"));
        static_cast<QDialog&>(dialog).accept();  // QFileDialog checks the chosen names first
    });
    OpenFileRequest request = BhdRequest(OFN_EXPLORER);
    request.bufferUnits = Native("a.bhd").size();  // one short: no room for the terminator
    EXPECT_FALSE(dialogs.OpenFiles(request));
}

TEST_F(QtDialogsTest, TheFolderBrowserAnswersTheChosenFolder) {
    WhenOpen<QFileDialog>([this](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("选择输出文件保存路径"));
        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        dialog.setDirectory(folder.path());
        static_cast<QDialog&>(dialog).accept();  // QFileDialog checks the chosen names first
    });
    const auto chosen = dialogs.BrowseForFolder(
        {.owner = NO_WINDOW, .title = u"选择输出文件保存路径", .flags = BIF_EDITBOX | BIF_RETURNFSANCESTORS});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, QDir::toNativeSeparators(folder.path()).toStdU16String());

    // The first helper's timer is already used up, so the second dialog needs its own.
    WhenOpen<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(dialogs.BrowseForFolder({.owner = NO_WINDOW, .title = u"x", .flags = 0}));
}

TEST_F(QtDialogsTest, AMessageBoxShowsItsTextAndCaptionWithOneOkButton) {
    // The click ends the box's event loop, which lets ShowMessageBox return IDOK to the
    // expectation below.
    WhenOpen<QMessageBox>([](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("提示"));
        EXPECT_EQ(box.text(), QStringLiteral("列表文件转码结束......"));
        EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
        box.button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(dialogs.ShowMessageBox(NO_WINDOW, u"列表文件转码结束......", u"提示", MB_OK), IDOK);
}

// A notice tip comes from the network: markup in it is shown, never obeyed.
TEST_F(QtDialogsTest, AMessageBoxShowsMarkupAsWrittenWithoutLinks) {
    // Link, image, entity and bold tag would each look different once interpreted. The entity
    // matters too: "&amp;" has to stay five characters, not become "&".
    const QString tip = QStringLiteral("<a href=\"file:///etc/passwd\">更新</a><img src=\"/etc/x.png\"> &amp; <b>x</b>");
    WhenOpen<QMessageBox>([&](QMessageBox& box) {
        // Qt's default format guesses from the content whether a text is rich, so plain text has
        // to be set explicitly.
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        // This is the object name Qt itself gives the label with the message text, so the check
        // covers the widget that really draws it.
        const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        // Plain text: no link to follow, no image to load.
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->text(), tip);
        box.button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(dialogs.ShowMessageBox(NO_WINDOW, tip.toStdU16String(), u"软件更新提示", MB_OK), IDOK);
}

}  // namespace
}  // namespace quillon

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The file dialog keeps its last folder in the user's configuration: give it a private one.
    QTemporaryDir configuration;
    qputenv("XDG_CONFIG_HOME", configuration.path().toUtf8());
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
