# Builds the typed-call check sources: the control must compile, every mismatch must be refused
# by the compiler with a diagnostic in the check source.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target so_call_control
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "expected the control call to compile, got:\n${out}")
endif()
foreach(target so_call_too_few so_call_wrong_kind)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${target}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0)
    message(FATAL_ERROR "expected ${target} to be refused by the compiler, but it compiled")
  endif()
  if(NOT out MATCHES "so_call_check.cpp:[0-9]+")
    message(FATAL_ERROR "expected ${target} to fail in so_call_check.cpp, got:\n${out}")
  endif()
  message(STATUS "${target}: refused as expected")
endforeach()
