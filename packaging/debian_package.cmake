# The vendor-built Debian package (scripts/package): CPack's DEB generator with a -dbgsym
# package beside it. dpkg-shlibdeps finds the linked libraries; what the program loads at
# run time by path or as a Qt plugin is named here.
set(TALLIMOR_PACKAGE_MAINTAINER "Tallimor <support@tallimor.app>" CACHE STRING
    "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallimor)
set(CPACK_PACKAGE_VENDOR Tallimor)
set(CPACK_PACKAGE_CONTACT "${TALLIMOR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rental and sales manager for a small shop")
set(CPACK_PACKAGE_DESCRIPTION "Tallimor keeps a small rental and sales business on one computer:
the inventory with its QR labels, customers, rentals with deposits and
signed agreements, sales and invoices. The shop's data stays in one file
in the documents folder, with its backups beside it.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian has no office section; misc is where such programs go.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# A package revision: the package is not Debian-native, so its changelog is changelog.Debian.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TALLIMOR_VENDOR_SITE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Every icon is drawn from this font, read by its path; SVG pictures need Qt's plugin.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-material-design-icons-iconfont, libqt6svg6")
# The look (Roboto, looked up by name), the camera (Qt Multimedia's GStreamer back end) and
# a native Wayland window; the program runs without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-roboto, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, qt6-wayland")
# Stripped program in the package, its symbols in tallimor-dbgsym for coredumpctl gdb.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
include(CPack)
