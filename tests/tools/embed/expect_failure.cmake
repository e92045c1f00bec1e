# Runs the embedding tool on one manifest; fails unless the tool fails and writes no output.
file(REMOVE "${OUTPUT}")
execute_process(COMMAND "${TOOL}" --manifest "${MANIFEST}" --output "${OUTPUT}" --build-dir .
                RESULT_VARIABLE result ERROR_VARIABLE error)
message("${error}")
if(result EQUAL 0 OR EXISTS "${OUTPUT}")
  message(FATAL_ERROR "the tool accepted ${MANIFEST}")
endif()
