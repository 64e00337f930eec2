#pragma once
// The embedded skin package, unpacked with libzip for inspection.
#include <QByteArray>
#include <QString>
#include <ostream>
#include <vector>

// Readable QStrings in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace quillon::test {

struct SkinMember {
    QString name;
    QByteArray bytes;
};

// Members in archive order; fails the current test when the zip cannot be read.
std::vector<SkinMember> ReadSkinMembers();

// The named member's bytes; empty (and a test failure) when it is missing.
QByteArray SkinMemberBytes(const QString& name);

}  // namespace quillon::test
