/*
 * Checks the embedded package both as unpacked members and as raw zip bytes, then compares it with
 * two things outside it: the icon returned by AppIconPng and the host configured in
 * QUILLON_MAKER_HOST.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QStringList>

#include "skin/skin_package.h"
#include "tests/skin/skin_members.h"

namespace quillon::test {
namespace {

TEST(SkinPackage, HoldsTheTwelveMembersInArchiveOrder) {
    const QStringList expected = {
        "about.xml",          "btn_close.png",       "btn_menu.png",           "btn_min.png",
        "ckeckbox.png",       "icon.png",            "skin.xml",               "list_header_bg.png",
        "list_header_hot.png", "list_header_pushed.png", "list_header_sep.png", "progress_fore.png",
    };
    QStringList names;
    for (const SkinMember& member : ReadSkinMembers()) {
        names << member.name;
        EXPECT_FALSE(member.bytes.isEmpty()) << member.name.toStdString();
    }
    EXPECT_EQ(names, expected);
}

TEST(SkinPackage, HasNoMemberForTheStatusBarCloud) {
    // The status bar names cloud.png; the toolkit must be able to skip it.
    for (const SkinMember& member : ReadSkinMembers()) EXPECT_NE(member.name, "cloud.png");
}

TEST(SkinPackage, IsAPlainZipWithoutComment) {
    const auto zip = SkinPackage();
    // An end record without a comment is 22 bytes long. The ASSERT also protects last(22), which
    // is undefined on a shorter span.
    ASSERT_GE(zip.size(), 22u);
    // This signature at byte 0 means that nothing precedes the first member.
    const std::uint8_t localHeader[] = {'P', 'K', 3, 4};
    EXPECT_TRUE(std::equal(std::begin(localHeader), std::end(localHeader), zip.begin()));
    // The end record sits at the very end only when the comment is empty.
    const auto end = zip.last(22);
    const std::uint8_t endRecord[] = {'P', 'K', 5, 6};
    EXPECT_TRUE(std::equal(std::begin(endRecord), std::end(endRecord), end.begin()));
    // Bytes 20 and 21 hold the comment length, low byte first. The shift binds tighter than the
    // OR, so 5 and 1 would read as 261.
    EXPECT_EQ(end[20] | end[21] << 8, 0);
}

TEST(SkinPackage, AppIconIsTheEmblemOfThePackage) {
    const auto icon = AppIconPng();
    const QByteArray iconBytes(reinterpret_cast<const char*>(icon.data()), static_cast<qsizetype>(icon.size()));
    EXPECT_EQ(iconBytes, SkinMemberBytes("icon.png"));
    const QImage image = QImage::fromData(iconBytes, "PNG");
    // Data that does not decode gives a null image of size 0 by 0, so it fails here as well.
    EXPECT_EQ(image.size(), QSize(48, 48));
    EXPECT_TRUE(image.hasAlphaChannel());
}

TEST(SkinPackage, AboutPageIsOnTheConfiguredHost) {
    const QByteArray about = SkinMemberBytes("about.xml");
    // The adjacent literals are joined at compile time, so the macro must expand to a string
    // literal.
    const QByteArray homepage = "homepage=\"http://" QUILLON_MAKER_HOST "/quillon/ad.html\"";
    EXPECT_TRUE(about.contains(homepage)) << homepage.toStdString();
    EXPECT_FALSE(about.contains('@')) << "placeholder left in the packed layout";
}

}  // namespace
}  // namespace quillon::test
