#include "ui/app/start_arguments.h"

#include <QDir>
#include <QFileInfo>

namespace quillon {

StartArguments ParseStartArguments(const QStringList& arguments) {
    StartArguments parsed;
    for (const QString& argument : arguments) {
        if (argument.startsWith(u'-')) {
            parsed.files.clear();
            parsed.error = "unknown option '" + argument.toStdString() + "'";
            return parsed;
        }
        // As a drop names them: whole paths from the file system's root.
        const QString path = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(argument).absoluteFilePath()));
        parsed.files.push_back(path.toStdU16String());
    }
    return parsed;
}

}  // namespace quillon
