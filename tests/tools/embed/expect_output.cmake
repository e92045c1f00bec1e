# Runs the embedding tool on one manifest; fails unless it succeeds and its output holds EXPECT
# (a regular expression).
file(REMOVE "${OUTPUT}")
execute_process(COMMAND "${TOOL}" --manifest "${MANIFEST}" --output "${OUTPUT}" --build-dir .
                RESULT_VARIABLE result ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the tool refused ${MANIFEST}: ${error}")
endif()
file(READ "${OUTPUT}" text)
if(NOT text MATCHES "${EXPECT}")
  message(FATAL_ERROR "the output of ${MANIFEST} does not hold ${EXPECT}:\n${text}")
endif()
