# The libraries of the web build, from the sysroot that scripts/install-web-deps builds
# (SDL2, SDL2_ttf, FreeType, Bullet, fmt, pugixml for WebAssembly, and copies of the
# header-only libraries). Gives the same target names the desktop build finds.

# The same place scripts/install-web-deps builds into: PETRI_WEB_CACHE moves both.
if(DEFINED ENV{PETRI_WEB_CACHE} AND NOT "$ENV{PETRI_WEB_CACHE}" STREQUAL "")
  set(petri_web_cache "$ENV{PETRI_WEB_CACHE}")
else()
  set(petri_web_cache "$ENV{HOME}/.cache/petri-web")
endif()
set(PETRI_WEB_SYSROOT "${petri_web_cache}/sysroot" CACHE PATH
  "Where scripts/install-web-deps put the WebAssembly libraries")
if(NOT EXISTS "${PETRI_WEB_SYSROOT}/include/glm")
  message(FATAL_ERROR "No web libraries in ${PETRI_WEB_SYSROOT}: run scripts/install-web-deps")
endif()
list(APPEND CMAKE_PREFIX_PATH "${PETRI_WEB_SYSROOT}")
list(APPEND CMAKE_FIND_ROOT_PATH "${PETRI_WEB_SYSROOT}")

find_package(fmt CONFIG REQUIRED)
find_package(pugixml CONFIG REQUIRED)

foreach(header_only glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  string(REPLACE "::" "_" plain ${header_only})
  add_library(petri_web_${plain} INTERFACE)
  target_include_directories(petri_web_${plain} SYSTEM INTERFACE "${PETRI_WEB_SYSROOT}/include")
  add_library(${header_only} ALIAS petri_web_${plain})
endforeach()

set(BULLET_INCLUDE_DIRS "${PETRI_WEB_SYSROOT}/include/bullet")
set(BULLET_LIBRARIES
  "${PETRI_WEB_SYSROOT}/lib/libBulletDynamics.a"
  "${PETRI_WEB_SYSROOT}/lib/libBulletCollision.a"
  "${PETRI_WEB_SYSROOT}/lib/libLinearMath.a")

# The few pieces the browser's libraries lack (see web/include).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
# C++ exceptions are caught as on the desktop (the save paths rely on them).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
add_compile_options(-fcoroutines-ts "SHELL:-include ${CMAKE_SOURCE_DIR}/web/include/WebCompat.h"
  -Wno-deprecated-experimental-coroutine -Dconstinit=)
