# Runs `TOOL verify FILE --partial` and passes only when the tool exits with status 1 and its
# output names the fault given in EXPECT_FILE.
execute_process(COMMAND ${TOOL} verify ${FILE} --partial
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ ${EXPECT_FILE} expected)
string(STRIP "${expected}" expected)
message("${out}${err}")
if(NOT status EQUAL 1)
  message(FATAL_ERROR "expected exit status 1, got ${status}")
endif()
string(FIND "${out}" "${expected}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "output does not name the fault: ${expected}")
endif()
