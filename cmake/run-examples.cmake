# Runs each program in a scratch directory of its own under SCRATCH, on a
# copy of EXAMPLE_INPUT, and shows what it printed and stored.
foreach(program IN ITEMS "${STREAM_PROGRAM}" "${TEXT_PROGRAM}")
  get_filename_component(name "${program}" NAME)
  set(dir "${SCRATCH}/${name}")
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${EXAMPLE_INPUT}" "${dir}/input.txt")
  message("==> ${name}: console (in ${dir})")
  execute_process(COMMAND "${program}" WORKING_DIRECTORY "${dir}"
                  RESULT_VARIABLE status)
  message("==> ${name}: exit status ${status}")
  message("==> ${name}: output.txt")
  if(EXISTS "${dir}/output.txt")
    execute_process(COMMAND ${CMAKE_COMMAND} -E cat "${dir}/output.txt")
  else()
    message("(not written)")
  endif()
endforeach()
