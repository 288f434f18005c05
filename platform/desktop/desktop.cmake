# The desktop front end: SDL2 window and input, OpenGL 3.3 through libepoxy, SDL_mixer audio,
# stb_truetype text and screenshots, the Dear ImGui overlay. Only the executable, the desktop
# tests and the render benchmark link it.
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

catbox_library(catbox_desktop DIRS platform/desktop)
catbox_include_root(catbox_desktop PUBLIC platform/desktop)
# The SDL2 and OpenGL3 back-ends are inside libimgui.a; their headers sit in imgui/backends.
list(TRANSFORM IMGUI_INCLUDE_DIRS APPEND /backends OUTPUT_VARIABLE imgui_backends)
target_include_directories(catbox_desktop SYSTEM PRIVATE ${imgui_backends})
target_link_libraries(catbox_desktop PUBLIC catbox_engine catbox_engine_backend
                      PRIVATE PkgConfig::IMGUI PkgConfig::STB PkgConfig::EPOXY SDL2_mixer::SDL2_mixer
                              SDL2::SDL2 ${CMAKE_DL_LIBS})
