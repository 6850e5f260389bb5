# Writes the page's service worker from its template: the list of the page's files with the SHA-256
# of each, and a release name made from the version and them, so that any change to any file makes a
# new release, and the browser's tools show which version a cache holds.
#   cmake -DSITE_DIR=<folder> -DFILES=<file;...> -DVERSION=<version> -DTEMPLATE=<service_worker.js.in> -DOUTPUT=<file>
#         -P service_worker.cmake
cmake_minimum_required(VERSION 3.20)

set(entries "")
set(all "")
foreach(file ${FILES})
  file(SHA256 ${SITE_DIR}/${file} digest)
  list(APPEND entries "  '${file}': '${digest}'")
  string(APPEND all "${file} ${digest}\n")
endforeach()
list(JOIN entries ",\n" QUORVALEN_SITE_DIGESTS)
set(QUORVALEN_SITE_DIGESTS "{\n${QUORVALEN_SITE_DIGESTS},\n}")
string(SHA256 release "${all}")
string(SUBSTRING ${release} 0 16 digests)
set(QUORVALEN_SITE_RELEASE "${VERSION}-${digests}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
