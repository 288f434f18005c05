# The libraries of the browser build, from the WebAssembly sysroot scripts/web-deps.sh fills
# (CATBOX_WEB_SYSROOT): Bullet and Recast/Detour built from Debian's sources, the header-only
# libraries copied from the host. The host's /usr/include is never searched.
set(CATBOX_WEB_SYSROOT "$ENV{HOME}/.cache/catbox-web/sysroot" CACHE PATH
    "Where scripts/web-deps.sh installed the WebAssembly libraries")
if(NOT EXISTS "${CATBOX_WEB_SYSROOT}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "no WebAssembly libraries in ${CATBOX_WEB_SYSROOT}: run scripts/web-deps.sh")
endif()
set(web_include "${CATBOX_WEB_SYSROOT}/include")
set(web_lib "${CATBOX_WEB_SYSROOT}/lib")

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${web_include})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_include})
# The page runs on one thread: the engine's threads are not started in this build, and linking
# pthreads would require a cross-origin-isolated page.
add_library(Threads::Threads INTERFACE IMPORTED)

set(BULLET_INCLUDE_DIRS "${web_include}/bullet")
set(BULLET_LIBRARIES "${web_lib}/libBulletDynamics.a" "${web_lib}/libBulletCollision.a"
    "${web_lib}/libLinearMath.a")
set(RECAST_INCLUDE_DIR "${web_include}/recastnavigation" CACHE PATH "")
set(RECAST_LIBRARY "${web_lib}/libRecast.a" CACHE FILEPATH "")
set(DETOUR_LIBRARY "${web_lib}/libDetour.a" CACHE FILEPATH "")
set(DETOUR_CROWD_LIBRARY "${web_lib}/libDetourCrowd.a" CACHE FILEPATH "")

# What the browser's C++ library lacks of C++20, filled in for every target.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/compat)
