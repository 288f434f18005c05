# The web front end and the page's executable: the engine in a browser canvas (WebGL 2 through the
# desktop's renderer, pointer and touch input, Web Audio, IndexedDB saves). Built with Emscripten
# only; scripts/web.sh configures it and lays out build/web/.
# The desktop's renderer is shared; its window, SDL input and audio, overlay, pacing and PNG
# writer are the desktop's own.
file(GLOB web_renderer_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/desktop/*.cpp)
list(FILTER web_renderer_sources EXCLUDE REGEX
     ".*/(front_end|window|mixer_audio|debug_overlay|frame_pacer|screenshot)\\.cpp$")
file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/*.cpp)
add_library(catbox_web_front STATIC ${web_sources} ${web_renderer_sources})
target_link_libraries(catbox_web_front PRIVATE catbox_warnings PUBLIC catbox_engine catbox_engine_backend)
catbox_precompile(catbox_web_front)
catbox_include_root(catbox_web_front PUBLIC platform/desktop platform/web)
# The renderer's GL header and stb come from the web sysroot, never the host.
target_include_directories(catbox_web_front SYSTEM PRIVATE
                           ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/gles ${CATBOX_WEB_SYSROOT}/include/stb)

add_executable(catbox_web app/web/web_main.cpp app/window/advert_feed.cpp)
set_target_properties(catbox_web PROPERTIES OUTPUT_NAME catbox SUFFIX ".js")
target_link_libraries(catbox_web PRIVATE catbox_app catbox_web_front catbox_warnings)
set(CATBOX_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" CACHE FILEPATH
    "The font the page's UI is drawn with")
target_link_options(catbox_web PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0
  -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString -lidbfs.js
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${CATBOX_WEB_FONT}@/fonts/catbox.ttf")
set_property(TARGET catbox_web APPEND PROPERTY LINK_DEPENDS ${CATBOX_WEB_FONT})
