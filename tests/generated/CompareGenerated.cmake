# Runs a generator of committed data into the build tree and fails when its output differs
# from the committed files, so that a change to a generator cannot be left uncommitted.
#   cmake -DTOOL=<generator> -DOUTPUT=<file or folder it writes> -DCOMMITTED=<the same, committed>
#         -P CompareGenerated.cmake
# For a folder, the two must hold the same files, byte for byte.
cmake_minimum_required(VERSION 3.25)
foreach(var TOOL OUTPUT COMMITTED)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${OUTPUT})
if(IS_DIRECTORY ${COMMITTED})
  file(MAKE_DIRECTORY ${OUTPUT})
else()
  get_filename_component(parent ${OUTPUT} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
endif()
execute_process(COMMAND ${TOOL} ${OUTPUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed (${rc})")
endif()

set(problems "")
if(IS_DIRECTORY ${COMMITTED})
  file(GLOB_RECURSE committed RELATIVE ${COMMITTED} ${COMMITTED}/*)
  file(GLOB_RECURSE generated RELATIVE ${OUTPUT} ${OUTPUT}/*)
  foreach(f IN LISTS generated)
    if(NOT f IN_LIST committed)
      string(APPEND problems "  ${f}: generated, not committed\n")
    endif()
  endforeach()
  foreach(f IN LISTS committed)
    if(NOT f IN_LIST generated)
      string(APPEND problems "  ${f}: committed, no longer generated\n")
    else()
      execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${COMMITTED}/${f} ${OUTPUT}/${f}
                      RESULT_VARIABLE differs)
      if(differs)
        string(APPEND problems "  ${f}: differs\n")
      endif()
    endif()
  endforeach()
else()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${COMMITTED} ${OUTPUT} RESULT_VARIABLE differs)
  if(differs)
    string(APPEND problems "  differs\n")
  endif()
endif()

if(problems)
  message(FATAL_ERROR "${COMMITTED} is not what ${TOOL} writes (${OUTPUT}):\n${problems}"
                      "Run the generator without arguments to rewrite the committed copy, look at the "
                      "change, and commit it with the generator's change.")
endif()
message(STATUS "${COMMITTED}: as generated")
