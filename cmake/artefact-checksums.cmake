# Run by CPack after each generator made its packages, last of the scripts
# that change them, and by debian-package.cmake: writes SHA256SUMS beside
# the artefacts, one line for each of this version's, as sha256sum -c reads
# it. The packages of the
# running generator are still in CPack's staging folder; those of the
# generators before it are already beside SHA256SUMS.
file(GLOB artefacts ${CPACK_PACKAGE_DIRECTORY}/*${CPACK_PACKAGE_VERSION}*)
list(FILTER artefacts INCLUDE REGEX "\\.(deb|ddeb|tar\\.gz|zip)$")
set(sums)
foreach(artefact IN LISTS artefacts CPACK_PACKAGE_FILES)
  get_filename_component(name ${artefact} NAME)
  file(SHA256 ${artefact} sum)
  set(sum_of_${name} ${sum})
  list(APPEND names ${name})
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
foreach(name IN LISTS names)
  string(APPEND sums "${sum_of_${name}}  ${name}\n")
endforeach()
file(WRITE ${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS "${sums}")
