# Included by archive.cmake and debian-package.cmake once they made their
# artefacts: writes PACKAGES/SHA256SUMS, one line for each artefact of
# VERSION there, in name order, as sha256sum -c reads it.
file(GLOB artefacts RELATIVE ${PACKAGES} ${PACKAGES}/*${VERSION}*)
list(FILTER artefacts INCLUDE REGEX "\\.(deb|ddeb|tar\\.gz|zip)$")
list(SORT artefacts)
set(sums)
foreach(name IN LISTS artefacts)
  file(SHA256 ${PACKAGES}/${name} sum)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE ${PACKAGES}/SHA256SUMS "${sums}")
