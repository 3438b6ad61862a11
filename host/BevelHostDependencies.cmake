# The host's dependencies, each found here once.  Header-only ones (Boost's
# polygon library, nlohmann-json) are seen through a directory that holds
# only a link to their headers, found outside any cross sysroot, so that a
# cross compiler such as em++ never gets the host system's /usr/include on
# its path.

function(bevel_headers_only target header)
  find_path(dir_${target} ${header} PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
  if(NOT dir_${target})
    set(missing ${missing} ${header} PARENT_SCOPE)
    return()
  endif()
  string(REGEX MATCH "^[^/]+" top ${header})
  set(only ${CMAKE_BINARY_DIR}/${target})
  file(MAKE_DIRECTORY ${only})
  file(CREATE_LINK ${dir_${target}}/${top} ${only}/${top} SYMBOLIC)
  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE $<BUILD_INTERFACE:${only}>)
endfunction()

set(missing)
bevel_headers_only(bevel_boost_headers boost/polygon/polygon.hpp)
bevel_headers_only(bevel_json_headers nlohmann/json.hpp)
find_package(Threads REQUIRED)
if(BEVEL_HOST_FONTS)
  find_package(Freetype)
  find_package(harfbuzz CONFIG QUIET)
  find_package(Fontconfig)
  foreach(dep Freetype harfbuzz Fontconfig)
    if(NOT ${dep}_FOUND)
      list(APPEND missing ${dep})
    endif()
  endforeach()
endif()
if(BEVEL_HOST_SVG_XML)
  find_package(pugixml CONFIG QUIET)
  if(NOT pugixml_FOUND)
    list(APPEND missing pugixml)
  endif()
endif()
# Our native presets require the host, so that a missing package stops the
# configure step with its name rather than a later step with a missing file.
if(missing AND BEVEL_REQUIRE_HOST)
  message(FATAL_ERROR "bevelhost needs: ${missing} (./setup.sh installs them on Debian), or "
                      "turn BEVEL_HOST_FONTS / BEVEL_HOST_SVG_XML off")
endif()
set(BEVEL_HOST_MISSING ${missing})

if(NOT CMAKE_CROSSCOMPILING)
  find_package(PNG)
  find_package(ZLIB)
endif()
