# Installing the control panel like a desktop application, and its Debian package.
#
# The program goes to bin/, its libraries to a private folder. The program finds the device
# library through the registry store that the install writes, as it would find the driver
# package's; the settings library through its run path. The store names the configured prefix,
# so configure with the final prefix (a DESTDIR staging copy cannot be started).
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/ManPage.cmake)

set(ORVO_PACKAGE_NAME tavik-control-panel)
set(ORVO_APP_ID com.corvane.TavikControlPanel)
set(ORVO_INSTALLER_ID "{7D1C52A4-3E0B-4F6A-9C1D-2B8E5F0A6C13}")
set(ORVO_PRODUCT_CODE "{0F3A9E77-5B21-4C8D-A1E4-93D6B2C7E805}")
set(ORVO_RELEASE_DATE 2026-12-14)
set(ORVO_RELEASE_DATE_RFC2822 "Mon, 14 Dec 2026 00:00:00 +0000")
string(SUBSTRING ${ORVO_RELEASE_DATE} 0 4 ORVO_RELEASE_YEAR)

set(ORVO_HOMEPAGE_URL "https://www.example.com/" CACHE STRING "The product's home page")
set(ORVO_SCREENSHOT_URL_BASE "https://git.example.com/corvane/tavik-control-panel/raw/main" CACHE STRING
  "Where the repository's files are served; the AppStream screenshots are its docs/images")
set(ORVO_PACKAGE_MAINTAINER "Corvane Support <support@example.com>" CACHE STRING
  "Maintainer of the Debian package")
set(ORVO_DEVICE_INTERFACE_LIB "" CACHE STRING
  "Device library the installed store names; empty: the PipeWire library when it is built, else the simulator")

set(ORVO_PRIVATE_LIBRARY_DIR ${CMAKE_INSTALL_LIBDIR}/${ORVO_PACKAGE_NAME})
set(ORVO_PRIVATE_LIBRARY_FOLDER ${CMAKE_INSTALL_FULL_LIBDIR}/${ORVO_PACKAGE_NAME})
set(device_libraries deviceinterface IniFileManager)
if(TARGET PipeWireDeviceInterface)
  list(APPEND device_libraries PipeWireDeviceInterface)
endif()
if(ORVO_DEVICE_INTERFACE_LIB STREQUAL "")
  if(TARGET PipeWireDeviceInterface)
    set(ORVO_DEVICE_INTERFACE_LIB PipeWireDeviceInterface.so)
  else()
    set(ORVO_DEVICE_INTERFACE_LIB DeviceInterface.so)
  endif()
endif()

# Whatever the installing user's umask, the store's folder must not be writable by others or it
# is ignored, and every folder must be open to every user. CMake's own folder mode is trimmed by
# the umask, so the first step makes the missing folders itself.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(CODE "include(\"${PROJECT_SOURCE_DIR}/cmake/InstallFolders.cmake\")")
set(read_only_file OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

set(programs TavikControlPanel tavik-devicesim skincheck)
if(TARGET orvo-gallery)
  list(APPEND programs orvo-gallery)
endif()
file(RELATIVE_PATH library_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${ORVO_PRIVATE_LIBRARY_FOLDER})
# The programs that run the framework's shell load the settings library from the private folder.
set_target_properties(TavikControlPanel PROPERTIES INSTALL_RPATH "$ORIGIN/${library_from_bin}")
if(TARGET orvo-gallery)
  set_target_properties(orvo-gallery PROPERTIES INSTALL_RPATH "$ORIGIN/${library_from_bin}")
endif()
install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The manual-page test checks each of them against its --help.
list(JOIN programs "\n" program_lines)
file(WRITE ${PROJECT_BINARY_DIR}/packaging/programs.txt "${program_lines}\n")
install(TARGETS ${device_libraries} LIBRARY DESTINATION ${ORVO_PRIVATE_LIBRARY_DIR} PERMISSIONS ${read_only_file})

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(generated ${PROJECT_BINARY_DIR}/packaging)
configure_file(${packaging}/local-machine.reg.in ${generated}/local-machine.reg @ONLY)
install(FILES ${generated}/local-machine.reg DESTINATION ${ORVO_REGISTRY_FOLDER} PERMISSIONS ${read_only_file})

install(FILES ${packaging}/${ORVO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${packaging}/${ORVO_APP_ID}.metainfo.xml.in ${generated}/${ORVO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${ORVO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Icons at the hicolor theme's sizes, drawn by the skin's picture generator.
set(packaging_files)
foreach(size 16 22 24 32 48 64 128 256)
  set(icon ${generated}/icons/${size}/${ORVO_APP_ID}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/icons/${size}
    COMMAND orvo_picture_generator --icon ${size} ${icon}
    DEPENDS orvo_picture_generator
    COMMENT "Drawing the ${size} x ${size} icon")
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  list(APPEND packaging_files ${icon})
endforeach()

# Manual pages and the package's change log, compressed as Debian wants them.
find_program(GZIP_PROGRAM gzip REQUIRED)
function(orvo_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${GZIP_PROGRAM} -9nc ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${output}")
endfunction()
foreach(program ${programs})
  if(NOT EXISTS ${packaging}/man/${program}.1.in)
    message(WARNING "${program} is installed without a manual page (packaging/man/${program}.1.in)")
    continue()
  endif()
  orvo_configure_man_page(${packaging}/man/${program}.1.in ${generated}/man/${program}.1)
  orvo_gzip(${generated}/man/${program}.1 ${generated}/man/${program}.1.gz)
  install(FILES ${generated}/man/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  list(APPEND packaging_files ${generated}/man/${program}.1.gz)
endforeach()
configure_file(${packaging}/changelog.in ${generated}/changelog @ONLY)
orvo_gzip(${generated}/changelog ${generated}/changelog.gz)
configure_file(${packaging}/copyright ${generated}/copyright @ONLY)
install(FILES ${generated}/changelog.gz ${generated}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${ORVO_PACKAGE_NAME})
list(APPEND packaging_files ${generated}/changelog.gz)
add_custom_target(orvo_packaging_files ALL DEPENDS ${packaging_files})

# cmake --build <dir> --target uninstall: removes what the last install listed, then the folders
# it left empty.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -DPREFIX=${CMAKE_INSTALL_PREFIX} -P ${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake
  COMMENT "Removing the installed files")

set(CPACK_GENERATOR DEB)
# cpack refuses a package of a tree configured for another prefix or with the store in the tree.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/DebianPackageCheck.cmake)
set(CPACK_ORVO_REGISTRY_FOLDER ${ORVO_REGISTRY_FOLDER})
set(CPACK_ORVO_BUILD_FOLDER ${PROJECT_BINARY_DIR})
set(CPACK_PACKAGE_NAME ${ORVO_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR ${ORVO_COMPANY_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ORVO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "control panel of the USB audio interface")
# The device library the store names is the one the description speaks of.
if(ORVO_DEVICE_INTERFACE_LIB STREQUAL "PipeWireDeviceInterface.so")
  set(device_text "the device library the panel uses, which drives the desktop's PipeWire
server (its sample rate and buffer size), a simulated interface for running
without hardware")
elseif(ORVO_DEVICE_INTERFACE_LIB STREQUAL "DeviceInterface.so")
  set(device_text "the device library (a simulated interface for running without
hardware)")
else()
  set(device_text "the device libraries (the panel uses ${ORVO_DEVICE_INTERFACE_LIB})")
endif()
set(CPACK_PACKAGE_DESCRIPTION
  "One small window shows whether the interface is attached and streaming and
which driver version is installed, and lets the user choose the sample rate,
the buffer size and the clock source. The package holds the panel,
${device_text},
the settings library, the simulator's command-line tool and the skin checker.")
set(CPACK_STRIP_FILES ON)
# The package holds the files where the store says they are, and the store outside the prefix.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_SET_DESTDIR ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ORVO_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_INSTALL_PREFIX}/${ORVO_PRIVATE_LIBRARY_DIR})
# The skin's texts are set in Arial; these are its metric-compatible stand-ins. The support link
# opens through xdg-open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# libdecor draws the window's title bar on Wayland compositors that leave it to the program.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, libdecor-0-plugin-1-cairo")
if(ORVO_REGISTRY_FOLDER MATCHES "^/etc/")
  # A store the administrator changed survives upgrades.
  file(WRITE ${generated}/conffiles "${ORVO_REGISTRY_FOLDER}/local-machine.reg\n")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${generated}/conffiles)
endif()
include(CPack)
