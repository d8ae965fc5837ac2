# The headers most sources include, precompiled once per build and taken by
# every C++ target: most of a source's compile was the parsing of the
# standard library's headers (a source of 170 lines read some 70 000 lines of
# them) and of the model's, and the instantiation of the model's record lists.
#   cmake/std_headers.h    the standard library's: the platform's targets
#   cmake/model_headers.h  those, the string, the model and the command base:
#                          the targets above the platform (structure,
#                          commands, plug-ins, programs)
#   cmake/test_headers.h   those, GoogleTest and the building: the tests
# Clang only: its precompiled header is a fifth of GCC's (18 MB against 97 MB)
# and one serves many targets. A precompiled header must be built with the
# flags of the sources that take it, position independence included: the
# libraries and plug-ins (-fPIC) and the programs (-fPIE) take one each.
# Definitions a target adds on top (paths, _EXPORTS) do not matter: none of
# these headers looks at them. Nothing in them depends on what a source
# defines before them, and each is guarded, so a source compiles the same with
# them ready: it only finds them parsed.
option(VORN_PCH "Precompile the common headers once for every target (clang builds)" ON)

# A source takes the header by "-include <header>", which clang turns into
# its precompiled form (<header>.pch beside it) and ccache reads as a path it
# can make relative; CMake's own form passes both behind -Xclang by full path.
# Set before the folders are added: each keeps the value it was added with.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -include <PCH_HEADER>)
endif()

# Every target defined in dir and the folders below it.
function(vorn_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    vorn_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# One precompiled header: a target of its own (name), compiled from an empty
# program with the header's include folders and nothing linked.
function(vorn_pch_target name type header)
  set(dummy ${CMAKE_BINARY_DIR}/vorn_pch.cpp)
  if(NOT EXISTS ${dummy})
    file(WRITE ${dummy} "int main() { return 0; }\n")
  endif()
  if(type STREQUAL "EXECUTABLE")
    add_executable(${name} EXCLUDE_FROM_ALL ${dummy})
  else()
    add_library(${name} STATIC EXCLUDE_FROM_ALL ${dummy})
  endif()
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  # Named by its folder in the include path, not by its full path, and
  # without a time stamp: nothing of the checkout's path in what the sources
  # that take it include (ccache, below).
  get_filename_component(file ${header} NAME)
  get_filename_component(folder ${header} DIRECTORY)
  target_precompile_headers(${name} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:<${file}$<ANGLE-R>>")
  target_include_directories(${name} PRIVATE ${folder})
  target_compile_options(${name} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  # Compiled here, never taken from ccache; beside it a digest of what made
  # it, which ccache hashes for the sources that take it in place of the
  # header itself (that names every file by its full path): a clone at
  # another path then finds what an earlier clone compiled.
  set_target_properties(${name} PROPERTIES
    CXX_COMPILER_LAUNCHER "${PROJECT_SOURCE_DIR}/cmake/pch_sum;${PROJECT_SOURCE_DIR};${CMAKE_BINARY_DIR}")
  # The include folders of the model's headers (the lowest part of the
  # structure library and what it uses), without linking anything.
  foreach(from ${ARGN})
    target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${from},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
endfunction()

# Called once every target exists (the end of the top-level CMakeLists.txt).
function(vorn_precompile_common_headers)
  if(NOT VORN_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  set(dir ${PROJECT_SOURCE_DIR}/cmake)
  set(model_includes vorn_structure_core vorn_ui)
  vorn_pch_target(vorn_pch_std STATIC_LIBRARY ${dir}/std_headers.h)
  vorn_pch_target(vorn_pch_model STATIC_LIBRARY ${dir}/model_headers.h ${model_includes})
  vorn_pch_target(vorn_pch_model_program EXECUTABLE ${dir}/model_headers.h ${model_includes})
  # GoogleTest's targets, found again here (tests/ found them for its folders).
  if(VORN_BUILD_TESTS OR VORN_TSAN)
    find_package(GTest QUIET)
  endif()
  if(TARGET GTest::gtest)
    vorn_pch_target(vorn_pch_test EXECUTABLE ${dir}/test_headers.h ${model_includes} GTest::gtest)
  endif()
  # The code with libFuzzer's coverage (cmake/fuzz_coverage.cmake) takes
  # headers precompiled with it: a precompiled header serves only sources
  # compiled with its sanitizers.
  set(coverage -fsanitize=fuzzer-no-link)
  if(VORN_BUILD_FUZZ AND VORN_SANITIZE)
    foreach(base vorn_pch_std vorn_pch_model vorn_pch_model_program)
      get_target_property(type ${base} TYPE)
      if(base STREQUAL "vorn_pch_std")
        vorn_pch_target(${base}_coverage ${type} ${dir}/std_headers.h)
      else()
        vorn_pch_target(${base}_coverage ${type} ${dir}/model_headers.h ${model_includes})
      endif()
      target_compile_options(${base}_coverage PRIVATE ${coverage})
    endforeach()
  endif()

  vorn_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    if(t MATCHES "^vorn_pch_")
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    get_target_property(pic ${t} POSITION_INDEPENDENT_CODE)
    get_target_property(automoc ${t} AUTOMOC)
    get_target_property(sources ${t} SOURCES)
    get_target_property(libs ${t} LINK_LIBRARIES)
    get_target_property(folder ${t} VORN_OWNER_FOLDER)
    if(NOT folder)
      get_target_property(folder ${t} SOURCE_DIR)
    endif()
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
    # Only targets with C++ sources of their own, compiled position
    # independent as the build sets it; the Qt targets (Qt compiles its
    # programs with -fPIC) keep their own parse.
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       OR NOT pic OR automoc OR NOT sources MATCHES "\\.cpp" OR libs MATCHES "Qt[0-9]*::|vorn_app")
      continue()
    endif()
    if(type STREQUAL "EXECUTABLE")
      if(libs MATCHES "GTest::" AND TARGET vorn_pch_test)
        set(from vorn_pch_test)
      else()
        set(from vorn_pch_model_program)
      endif()
    elseif(folder MATCHES "^(platform|ushear)(/|$)")
      # Below the structure: the model is not theirs to see.
      set(from vorn_pch_std)
    else()
      set(from vorn_pch_model)
    endif()
    get_target_property(options ${t} COMPILE_OPTIONS)
    if(options AND "${coverage}" IN_LIST options AND TARGET ${from}_coverage)
      set(from ${from}_coverage)
    endif()
    target_precompile_headers(${t} REUSE_FROM ${from})
  endforeach()
endfunction()
