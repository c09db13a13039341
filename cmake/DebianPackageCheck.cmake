# Read by cpack before it builds a package (CPACK_PROJECT_CONFIG_FILE). A Debian package holds the
# files where the configured prefix and store folder put them, so one from a tree configured for
# a private install would install into that prefix (/usr/local, a home folder) or put its store
# in the build tree: cpack refuses it and says how to configure instead.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(how "configure a tree of its own with -DCMAKE_INSTALL_PREFIX=/usr -DORVO_REGISTRY_FOLDER=/etc/orvo/registry (see README, Installing)")
if(NOT CPACK_PACKAGING_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "This tree installs into ${CPACK_PACKAGING_INSTALL_PREFIX}, and a Debian package "
    "built from it would install there, not into /usr. For a package, ${how}.")
endif()
cmake_path(IS_PREFIX CPACK_ORVO_BUILD_FOLDER "${CPACK_ORVO_REGISTRY_FOLDER}" NORMALIZE store_in_build_tree)
if(store_in_build_tree)
  message(FATAL_ERROR "This tree's registry store folder is ${CPACK_ORVO_REGISTRY_FOLDER}, inside the build "
    "tree, and a Debian package built from it would install its store there. For a package, ${how}.")
endif()
