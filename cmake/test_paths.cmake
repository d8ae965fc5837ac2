# Paths a test or benchmark program is given by the build (the demo's folder,
# the goldens, talm, the plug-ins): read when the program runs, not compiled
# in, so that its objects hold no path of this checkout and ccache serves them
# to a clone at another path (CI's).
#
#   vorn_test_paths(<target> NAME=VALUE ...)
#
# VALUE may hold generator expressions ($<TARGET_FILE:talm>). Each NAME=VALUE is
# a line of "<program>.paths" beside the program, and the macro NAME calls
# vorn_test_path("NAME") (tests/support/test_path.h), which reads that file:
# NAME stays usable wherever a const char* is, but is no string literal.
function(vorn_test_paths target)
  get_target_property(listed ${target} VORN_TEST_PATHS)
  if(NOT listed)
    file(GENERATE OUTPUT "$<TARGET_FILE:${target}>.paths"
      CONTENT "$<JOIN:$<TARGET_GENEX_EVAL:${target},$<TARGET_PROPERTY:${target},VORN_TEST_PATHS>>,\n>\n"
      TARGET ${target})
  endif()
  foreach(def IN LISTS ARGN)
    if(NOT def MATCHES "^([A-Za-z_][A-Za-z_0-9]*)=(.+)$")
      message(FATAL_ERROR "vorn_test_paths(${target}): \"${def}\" is not NAME=VALUE")
    endif()
    set_property(TARGET ${target} APPEND PROPERTY VORN_TEST_PATHS "${CMAKE_MATCH_1}=${CMAKE_MATCH_2}")
    target_compile_definitions(${target} PRIVATE "${CMAKE_MATCH_1}=vorn_test_path(\"${CMAKE_MATCH_1}\")")
  endforeach()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
endfunction()
