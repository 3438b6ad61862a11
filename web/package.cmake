# The npm package bevel-wasm, staged in build/web/web/package and packed by
# `npm pack` into build/web/web/bevel-wasm-VERSION.tgz: the module with its
# .wasm, the package's own JavaScript and README, opentype.js (MIT, from the
# page's npm packages; its ES module build named .js, which every static
# server serves as JavaScript) and index.d.ts, whose settings are typed from the
# host's setting table.  It depends on no other package.

set(source ${CMAKE_CURRENT_SOURCE_DIR}/package)
set(opentype ${BEVEL_PAGE_NPM}/node_modules/opentype.js)
set(BEVEL_WASM_TARBALL ${CMAKE_CURRENT_BINARY_DIR}/bevel-wasm-${PROJECT_VERSION}.tgz)
configure_file(${source}/package.json.in ${BEVEL_WASM_PACKAGE}/package.json @ONLY)
file(CONFIGURE OUTPUT ${BEVEL_WASM_PACKAGE}/version.js
     CONTENT "// Written by the build: the project's version.\nexport const version = '@PROJECT_VERSION@';\n"
     @ONLY)

set(copies)
foreach(name IN ITEMS index.js glyph_outlines.js README.md)
  add_custom_command(OUTPUT ${BEVEL_WASM_PACKAGE}/${name}
                     COMMAND ${CMAKE_COMMAND} -E copy ${source}/${name} ${BEVEL_WASM_PACKAGE}/${name}
                     DEPENDS ${source}/${name})
  list(APPEND copies ${BEVEL_WASM_PACKAGE}/${name})
endforeach()
add_custom_command(
  OUTPUT ${BEVEL_WASM_PACKAGE}/opentype.min.js ${BEVEL_WASM_PACKAGE}/opentype.min.mjs.map
         ${BEVEL_WASM_PACKAGE}/LICENSE.opentype.js.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${opentype}/dist/opentype.min.mjs ${BEVEL_WASM_PACKAGE}/opentype.min.js
  COMMAND ${CMAKE_COMMAND} -E copy ${opentype}/dist/opentype.min.mjs.map ${BEVEL_WASM_PACKAGE}
  COMMAND ${CMAKE_COMMAND} -E copy ${opentype}/LICENSE ${BEVEL_WASM_PACKAGE}/LICENSE.opentype.js.txt
  DEPENDS ${BEVEL_PAGE_NPM}/node_modules/.package-lock.json)
list(APPEND copies ${BEVEL_WASM_PACKAGE}/opentype.min.js ${BEVEL_WASM_PACKAGE}/opentype.min.mjs.map
     ${BEVEL_WASM_PACKAGE}/LICENSE.opentype.js.txt)

# The types need the built module: the setting table is read from it.
add_custom_command(
  OUTPUT ${BEVEL_WASM_PACKAGE}/index.d.ts
  COMMAND ${BEVEL_NODE} ${source}/make_types.mjs ${BEVEL_WASM_PACKAGE} ${source}/index.d.ts.in
  DEPENDS ${source}/make_types.mjs ${source}/index.d.ts.in ${copies} bevel_page
  COMMENT "index.d.ts from the host's setting table")

set(BEVEL_WASM_PACKAGE_FILES ${copies} ${BEVEL_WASM_PACKAGE}/index.d.ts
    ${BEVEL_WASM_PACKAGE}/package.json ${BEVEL_WASM_PACKAGE}/version.js $<TARGET_FILE:bevel_page>)
add_custom_command(
  OUTPUT ${BEVEL_WASM_TARBALL}
  COMMAND ${BEVEL_NPM} pack --offline --silent --pack-destination ${CMAKE_CURRENT_BINARY_DIR}
  WORKING_DIRECTORY ${BEVEL_WASM_PACKAGE}
  DEPENDS ${BEVEL_WASM_PACKAGE_FILES}
  COMMENT "npm pack: bevel-wasm-${PROJECT_VERSION}.tgz")
add_custom_target(bevel_wasm_package ALL DEPENDS ${BEVEL_WASM_TARBALL})
