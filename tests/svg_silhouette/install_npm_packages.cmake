# npm ci of the page's committed lock file into MODULES_DIR, for the SVG
# silhouette test (puppeteer-core and pngjs).  Install scripts are off, so no
# browser is downloaded.  A failure is only reported: the test then skips,
# saying that the packages are missing.
#
# Variables: NPM (may be empty or NOTFOUND), WEB_DIR, MODULES_DIR.

set(stamp ${MODULES_DIR}/node_modules/.package-lock.json)
if(EXISTS ${stamp} AND NOT ${WEB_DIR}/package-lock.json IS_NEWER_THAN ${stamp})
  return()
endif()
if(NOT NPM)
  message(WARNING "no npm: the SVG silhouette test will be skipped")
  return()
endif()
file(MAKE_DIRECTORY ${MODULES_DIR})
file(COPY ${WEB_DIR}/package.json ${WEB_DIR}/package-lock.json DESTINATION ${MODULES_DIR})
execute_process(COMMAND ${NPM} ci --ignore-scripts --no-audit --no-fund --loglevel=error --prefer-offline
                WORKING_DIRECTORY ${MODULES_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(WARNING "npm ci failed (${result}): the SVG silhouette test will be skipped")
endif()
