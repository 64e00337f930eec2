# cpack -G DEB in the build tree makes quillon_VERSION-REVISION_ARCH.deb of
# everything the install rules install under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${QUILLON_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert .bhd recordings into MP4 files without re-encoding")
set(CPACK_PACKAGE_DESCRIPTION
  "Quillon turns .bhd recordings (one H.264 and one AAC track in a box\n"
  "container) into MP4 files by stream copy: every picture and sound frame is\n"
  "copied byte for byte. It comes as a desktop window with a job list\n"
  "(quillon) and as a command-line converter (bhd2mp4).\n"
  "\n"
  "At every start the window sends the product name and the hardware address\n"
  "of the first network adapter to the maker's web server.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUILLON_PACKAGE_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://${QUILLON_MAKER_HOST}/quillon/")
# Libraries come from dpkg-shlibdeps; Qt loads its platform plugins at run time,
# so no library link names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The window's texts are Chinese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
include(CPack)
