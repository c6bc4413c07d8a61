# Installing Petri the way Linux games are installed, and packaging it as a .deb.
#
#   bin/petri (games/petri in the .deb)              the game
#   share/petri/                                     the packaged assets (found from ../share/petri)
#   share/applications/<id>.desktop                  the menu entry
#   share/icons/hicolor/<n>x<n>/apps/<id>.png        icons, drawn at build time from a body model
#   share/metainfo/<id>.metainfo.xml                 AppStream metadata
#   share/doc/petri/                                 copyright and changelog
#
# The binary looks for its data relative to itself, so these folders are fixed rather than
# taken from GNUInstallDirs: a tree installed anywhere (or unpacked from the package
# somewhere else) still finds its assets.

set(PETRI_APP_ID "org.petrigame.petri")
set(PETRI_ICON_SIZES 32 48 64 128 256 512)
set(PETRI_SUMMARY "Design microscopic life and watch it evolve in a dish")
set(PETRI_HOMEPAGE "https://petrigame.org")
set(PETRI_MAINTAINER "Petri developers <team@petrigame.org>")
set(PETRI_RELEASE_DATE "2026-12-23")
set(PETRI_PACKAGE_DIR ${CMAKE_BINARY_DIR}/packaging)

# ---- icons: a small program renders them from the game's own models ----
add_library(petri_icon_rasterizer STATIC ${CMAKE_CURRENT_LIST_DIR}/icon/IconRasterizer.cpp)
target_include_directories(petri_icon_rasterizer PUBLIC ${CMAKE_CURRENT_LIST_DIR}/icon)
target_link_libraries(petri_icon_rasterizer PUBLIC petri_engine)
add_executable(petri_icons ${CMAKE_CURRENT_LIST_DIR}/icon/MakeIcons.cpp)
target_include_directories(petri_icons PRIVATE /usr/include/stb)
target_link_libraries(petri_icons PRIVATE petri_icon_rasterizer petri_game)

set(icon_files)
foreach(size IN LISTS PETRI_ICON_SIZES)
  list(APPEND icon_files ${PETRI_PACKAGE_DIR}/icons/${PETRI_APP_ID}-${size}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND petri_icons ${PETRI_PACKAGE_DIR}/icons ${PETRI_APP_ID} ${PETRI_ICON_SIZES}
  DEPENDS petri_icons
  COMMENT "Drawing the application icons")
add_custom_target(petri_icon_files ALL DEPENDS ${icon_files})

# ---- desktop entry, AppStream metadata, documentation ----
configure_file(${CMAKE_CURRENT_LIST_DIR}/petri.desktop.in
  ${PETRI_PACKAGE_DIR}/${PETRI_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/petri.metainfo.xml.in
  ${PETRI_PACKAGE_DIR}/${PETRI_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${PETRI_PACKAGE_DIR}/changelog.Debian @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/petri.6 ${PETRI_PACKAGE_DIR}/petri.6 COPYONLY)
# Debian keeps the changelog and manual pages compressed, without a time stamp inside.
foreach(doc changelog.Debian petri.6)
  add_custom_command(OUTPUT ${PETRI_PACKAGE_DIR}/${doc}.gz
    COMMAND gzip -9 -n -c ${PETRI_PACKAGE_DIR}/${doc} > ${PETRI_PACKAGE_DIR}/${doc}.gz
    DEPENDS ${PETRI_PACKAGE_DIR}/${doc}
    COMMENT "Compressing ${doc}")
endforeach()
add_custom_target(petri_package_docs ALL
  DEPENDS ${PETRI_PACKAGE_DIR}/changelog.Debian.gz ${PETRI_PACKAGE_DIR}/petri.6.gz)

# The shipped binary binds every symbol at start-up and then makes its relocation table
# read-only, as Debian's hardening asks.
target_link_options(petri PRIVATE LINKER:-z,relro LINKER:-z,now)

# ---- install rules ----
# A plain install puts the binary in bin/; the Debian package puts it in games/, where
# Debian keeps games. Either way it finds its data in ../share/petri.
install(TARGETS petri RUNTIME DESTINATION bin COMPONENT tree)
install(TARGETS petri RUNTIME DESTINATION games COMPONENT deb EXCLUDE_FROM_ALL)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME data)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/petri)
install(FILES ${PETRI_PACKAGE_DIR}/${PETRI_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${PETRI_PACKAGE_DIR}/${PETRI_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size IN LISTS PETRI_ICON_SIZES)
  install(FILES ${PETRI_PACKAGE_DIR}/icons/${PETRI_APP_ID}-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${PETRI_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${PETRI_PACKAGE_DIR}/changelog.Debian.gz
  DESTINATION share/doc/petri)
install(FILES ${PETRI_PACKAGE_DIR}/petri.6.gz DESTINATION share/man/man6)

# ---- the Debian package (make package) ----
set(CPACK_GENERATOR DEB)
set(CPACK_COMPONENTS_ALL deb data)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_PACKAGE_NAME petri)
set(CPACK_PACKAGE_VENDOR "Petri developers")
set(CPACK_PACKAGE_CONTACT "${PETRI_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PETRI_SUMMARY}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PETRI_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PETRI_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_DESCRIPTION "Design your own organisms (bacteria, fungi, viruses and cells)
and choose their body, size and speed, what they steer towards, the signal
they give off and the one they hunt, how they attack, what they tell their
own kind, what they live on and how they reproduce. Drop up to four designs
into a dish and watch them hunt, infect, mate, mutate and die while you
steer the dish with light, heat, a cleaning zone, sunlight and oxygen.")
# Library dependencies are read from the binary by dpkg-shlibdeps. The fonts are opened by
# path at run time, which no tool can see, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core | fonts-dejavu-core, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
