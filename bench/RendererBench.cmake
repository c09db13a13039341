# The baseline draws the same frame with Cairo directly, so the benchmark links it too.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-ft fontconfig freetype2)
target_link_libraries(${name} PRIVATE orvo_renderer orvo_resources PkgConfig::CAIRO)
