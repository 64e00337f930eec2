/*
 * Shows file, folder and message dialogs with Qt and translates between its strings and the
 * program's UTF-16. Each request is turned into a modal dialog, run with exec(), and its result is
 * converted back once the user closes it. Cancelling a file or folder dialog gives an empty
 * optional.
 */
#include "platform/qt/qt_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace quillon {
namespace {

// The length is passed along because a view need not end in a null.
QString ToQString(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

std::u16string NativePath(const QString& path) { return QDir::toNativeSeparators(path).toStdU16String(); }

// Qt reads the patterns from the parentheses that end a filter's text.
QString NameFilter(const OpenFileRequest& request) {
    // With the pattern "*.txt", the text "Notes" becomes "Notes (*.txt)", while "Notes (*.txt)"
    // stays as it is.
    const QString text = ToQString(request.filterText);
    const QString pattern = ToQString(request.filterPattern);
    const QString patternInParentheses = u'(' + pattern + u')';
    return text.endsWith(patternInParentheses) ? text : text + u' ' + patternInParentheses;
}

}  // namespace

QtDialogs::QtDialogs(std::function<QWidget*(WindowHandle)> ownerWidget) : ownerWidget_(std::move(ownerWidget)) {}

QWidget* QtDialogs::Owner(WindowHandle owner) const {
    // An empty std::function throws when called, so it is tested first; a null owner leaves the
    // dialog without a parent.
    return owner != NO_WINDOW && ownerWidget_ ? ownerWidget_(owner) : nullptr;
}

std::optional<OpenFileAnswer> QtDialogs::OpenFiles(const OpenFileRequest& request) {
    QFileDialog dialog(Owner(request.owner), ToQString(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only the multi-select flag lets more than one path come back, and either mode accepts
    // existing files only.
    dialog.setFileMode(request.flags & OFN_ALLOWMULTISELECT ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setNameFilter(NameFilter(request));
    dialog.setDefaultSuffix(ToQString(request.defaultExtension));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;

    std::vector<std::u16string> paths;
    for (const QString& path : dialog.selectedFiles()) paths.push_back(NativePath(path));
    // The paths are laid out against the caller's buffer size, counted in UTF-16 units.
    return LayOutOpenFileAnswer(paths, request.bufferUnits);
}

std::optional<std::u16string> QtDialogs::BrowseForFolder(const FolderRequest& request) {
    // Qt's folder dialog always has an edit line and offers file-system folders only.
    QFileDialog dialog(Owner(request.owner), ToQString(request.title));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog without a usable path counts as cancelled, which also keeps front() off
    // an empty list.
    if (chosen.isEmpty() || chosen.front().isEmpty()) return std::nullopt;
    return NativePath(chosen.front());
}

std::int32_t QtDialogs::ShowMessageBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
                                       std::uint32_t) {
    QMessageBox box(QMessageBox::NoIcon, ToQString(caption), ToQString(text), QMessageBox::Ok, Owner(owner));
    // Texts come from outside (notice tips, file names): markup is shown as written, never followed.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    // OK is the only button, so closing the box another way gives the same answer.
    return IDOK;
}

}  // namespace quillon
