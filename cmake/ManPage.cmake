# Configures a manual page from its template. Folder names are written with a break point after
# each slash, so a page naming a long build-tree path still lays out at 80 columns.
#
# Included by the packaging, or run on its own to configure one page for other folders:
#   cmake -DTEMPLATE=<x.1.in> -DOUTPUT=<x.1> -DORVO_REGISTRY_FOLDER=<dir>
#         -DORVO_PRIVATE_LIBRARY_FOLDER=<dir> -P ManPage.cmake
function(orvo_roff_path variable path)
  string(REPLACE "/" "/\\:" breakable "${path}")
  set(${variable} "${breakable}" PARENT_SCOPE)
endfunction()

function(orvo_configure_man_page template output)
  orvo_roff_path(ORVO_REGISTRY_FOLDER_ROFF "${ORVO_REGISTRY_FOLDER}")
  orvo_roff_path(ORVO_PRIVATE_LIBRARY_FOLDER_ROFF "${ORVO_PRIVATE_LIBRARY_FOLDER}")
  configure_file(${template} ${output} @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND TEMPLATE)
  orvo_configure_man_page(${TEMPLATE} ${OUTPUT})
endif()
