# The short fuzz run of the test command: builds the fuzz targets with clang in their own tree,
# then runs each for a few seconds on a scratch copy of its seeds. Variables: SOURCE (project
# root), TREE (build folder for the fuzz build), SECONDS (run time per target).
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${TREE} -DCMAKE_CXX_COMPILER=clang++
          -DCMAKE_BUILD_TYPE=Debug -DCANVORA_FUZZ=ON
  RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring the fuzz build failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${TREE} --target fuzz_reader fuzz_describe -j 8
                RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building the fuzz targets failed")
endif()
foreach(target reader describe)
  set(scratch ${TREE}/corpus-${target})
  file(REMOVE_RECURSE ${scratch})
  file(MAKE_DIRECTORY ${scratch})
  execute_process(
    COMMAND ${TREE}/fuzz_${target} ${scratch} ${SOURCE}/fuzz/seeds/${target}
            -max_total_time=${SECONDS} -timeout=10 -artifact_prefix=${TREE}/crash-${target}-
    RESULT_VARIABLE ran)
  if(NOT ran EQUAL 0)
    message(FATAL_ERROR "fuzz_${target} found a failure; the input is in ${TREE}")
  endif()
endforeach()
