# Optimised builds are hardened as Debian's own packages are, whoever builds them: fortified C
# library calls, and relocations bound at start and then read-only (lintian notes
# hardening-no-fortify-functions and hardening-no-bindnow otherwise). Flags that choose a fortify
# level already (dpkg-buildflags) keep theirs; sanitizer builds, whose run-time replaces those
# calls, go without.
set(orvo_optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
if(NOT "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS}" MATCHES "_FORTIFY_SOURCE|-fsanitize")
  add_compile_definitions($<${orvo_optimised}:_FORTIFY_SOURCE=2>)
endif()
add_link_options($<${orvo_optimised}:LINKER:-z,relro,-z,now>)
