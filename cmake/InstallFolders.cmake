# Run by the install script before its rules (install(CODE) includes it): makes every folder the
# rules install into, each missing one with mode 0755.
#
# CMake makes a missing destination and its missing parents with mkdir, which the installing
# user's umask trims: under umask 077 the store's folder, the library folder and share/ come out
# 0700, and other users find neither the store nor the libraries. Folders that exist already are
# left as they are: they are the administrator's. Below a DESTDIR (a staged copy, cpack's too)
# every folder is the install's own and made 0755 even when it exists: cpack makes the prefix's
# first folder itself, with the umask. The destinations are read from the install scripts
# themselves (one "file(INSTALL DESTINATION ...)" line per rule), so no list here needs keeping in
# step with the rules.

# Makes `folder` (absolute) below `staging` (empty, or a DESTDIR).
function(orvo_make_folder staging folder)
  if(NOT staging STREQUAL "")
    file(MAKE_DIRECTORY "${staging}")
  endif()
  set(path "${staging}")
  string(REPLACE "/" ";" parts "${folder}")
  foreach(part IN LISTS parts)
    if(part STREQUAL "")
      continue()
    endif()
    string(APPEND path "/${part}")
    if(IS_DIRECTORY "${path}" AND staging STREQUAL "")
      continue()
    endif()
    file(MAKE_DIRECTORY "${path}")
    file(CHMOD "${path}" DIRECTORY_PERMISSIONS
      OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endforeach()
endfunction()

# The destinations of the rules in `script` and in the scripts of the subfolders it includes.
function(orvo_install_destinations script result)
  file(READ "${script}" text)
  string(REGEX MATCHALL "file\\(INSTALL DESTINATION \"[^\"]+\"" rules "${text}")
  set(destinations "")
  foreach(rule IN LISTS rules)
    string(REGEX REPLACE "^file\\(INSTALL DESTINATION \"([^\"]+)\"$" "\\1" destination "${rule}")
    # "${CMAKE_INSTALL_PREFIX}/bin" and the like: expanded as the rule will expand them.
    string(CONFIGURE "${destination}" destination)
    list(APPEND destinations "${destination}")
  endforeach()
  string(REGEX MATCHALL "include\\(\"[^\"]+/cmake_install\\.cmake\"\\)" includes "${text}")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "^include\\(\"([^\"]+)\"\\)$" "\\1" subscript "${include}")
    orvo_install_destinations("${subscript}" more)
    list(APPEND destinations ${more})
  endforeach()
  set(${result} ${destinations} PARENT_SCOPE)
endfunction()

orvo_install_destinations("${CMAKE_PARENT_LIST_FILE}" orvo_destinations)
list(REMOVE_DUPLICATES orvo_destinations)
foreach(destination IN LISTS orvo_destinations)
  # As the rules do: DESTDIR goes in front of every destination, absolute ones too.
  orvo_make_folder("$ENV{DESTDIR}" "${destination}")
endforeach()
