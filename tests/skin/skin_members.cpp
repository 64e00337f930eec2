/*
 * Unpacks the in-memory skin zip with libzip into pairs of name and bytes. SkinMemberBytes
 * searches the result of ReadSkinMembers, so each lookup unpacks the whole archive. Problems
 * become failures of the running test, and callers carry on with what could be read.
 */
#include "tests/skin/skin_members.h"

#include <gtest/gtest.h>
#include <zip.h>

#include "skin/skin_package.h"

namespace quillon::test {

std::vector<SkinMember> ReadSkinMembers() {
    const auto package = SkinPackage();
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It reads the bytes in place, so package must
    // outlive the archive.
    zip_source_t* source = zip_source_buffer_create(package.data(), package.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    EXPECT_NE(archive, nullptr) << zip_error_strerror(&error);
    zip_error_fini(&error);
    if (!archive) {
        // Opening takes over the source only on success; after a failure it still belongs to this
        // function.
        zip_source_free(source);
        return {};
    }
    std::vector<SkinMember> members;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        zip_file_t* file = zip_stat_index(archive, index, 0, &stat) == 0 ? zip_fopen_index(archive, index, 0) : nullptr;
        if (!file) {
            ADD_FAILURE() << "cannot open member " << index << ": " << zip_strerror(archive);
            continue;
        }
        QByteArray bytes(static_cast<qsizetype>(stat.size), '\0');
        EXPECT_EQ(zip_fread(file, bytes.data(), stat.size), static_cast<zip_int64_t>(stat.size)) << stat.name;
        zip_fclose(file);
        members.push_back({QString::fromUtf8(stat.name), bytes});
    }
    zip_close(archive);  // read-only: frees the archive and its source
    return members;
}

QByteArray SkinMemberBytes(const QString& name) {
    for (SkinMember& member : ReadSkinMembers()) {
        if (member.name == name) return member.bytes;
    }
    ADD_FAILURE() << "no member " << name.toStdString();
    return {};
}

}  // namespace quillon::test
