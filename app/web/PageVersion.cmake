# Writes the page's service worker: the list of the page's files and a
# version taken from their contents, so each build's cache is its own.
# Usage: cmake -DPAGE_DIR=DIR -DTEMPLATE=sw.js.in -P PageVersion.cmake
file(GLOB_RECURSE files RELATIVE ${PAGE_DIR} ${PAGE_DIR}/*)
list(REMOVE_ITEM files sw.js)
# The home-screen icons are fetched by the browser when the page is installed,
# not by every first visit.
list(FILTER files EXCLUDE REGEX "^icons/icon-")
list(SORT files)
set(digest "")
set(PAGE_FILES "")
foreach(f ${files})
  file(SHA256 ${PAGE_DIR}/${f} sum)
  string(APPEND digest "${f} ${sum}\n")
  list(APPEND quoted "'${f}'")
endforeach()
list(JOIN quoted ", " PAGE_FILES)
string(SHA256 version "${digest}")
string(SUBSTRING ${version} 0 16 PAGE_VERSION)
# configure_file leaves sw.js untouched when nothing changed.
configure_file(${TEMPLATE} ${PAGE_DIR}/sw.js @ONLY)
