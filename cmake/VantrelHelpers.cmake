# Shared build settings for every target of the project.

set(VANTREL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wnull-dereference)

if(VANTREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Adds every direct sub-folder of DIR that holds a CMakeLists.txt, in name
# order, so that each area can add its own folders without editing a
# shared list.
function(vantrel_add_subdirectories dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
    return()
  endif()
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# Project warnings for one target.
function(vantrel_target_warnings target)
  target_compile_options(${target} PRIVATE ${VANTREL_WARNINGS})
endfunction()

# vantrel_add_library(NAME name [SOURCES ...] [LIBS ...] [PRIVATE_LIBS ...])
# A library of the project, whose users include its headers by their path
# from the top of the source tree. With SOURCES, a static library built
# with the project's warnings that passes LIBS on to its users and keeps
# PRIVATE_LIBS to itself; without, a library of headers alone that passes
# LIBS on.
function(vantrel_add_library)
  cmake_parse_arguments(L "" "NAME" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT L_NAME OR L_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vantrel_add_library(NAME name [SOURCES ...] [LIBS ...] [PRIVATE_LIBS ...]): ${ARGN}")
  endif()
  if(NOT L_SOURCES)
    if(L_PRIVATE_LIBS)
      message(FATAL_ERROR "vantrel_add_library(${L_NAME}): a library of headers alone has no PRIVATE_LIBS")
    endif()
    add_library(${L_NAME} INTERFACE)
    target_include_directories(${L_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${L_NAME} INTERFACE ${L_LIBS})
    return()
  endif()
  add_library(${L_NAME} STATIC ${L_SOURCES})
  target_include_directories(${L_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${L_NAME} PUBLIC ${L_LIBS} PRIVATE ${L_PRIVATE_LIBS})
  vantrel_target_warnings(${L_NAME})
endfunction()

# vantrel_add_test(NAME name SOURCES ... LIBS ... [LABELS ...])
# A GoogleTest program whose tests are listed in CTest one by one. Every
# test runs with the offscreen Qt platform and in the C locale; tests
# that touch files make their own temporary folders.
function(vantrel_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  vantrel_target_warnings(${T_NAME})
  # gtest_discover_tests splits a list-valued ENVIRONMENT property at every
  # ";" (only its first variable would reach the tests), so every test and
  # the discovery run start through env(1) with the variables instead.
  set(environment "QT_QPA_PLATFORM=offscreen;LC_ALL=C;VANTREL_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data")
  if(VANTREL_SANITIZE)
    # What third-party libraries keep until the process ends is not a leak
    # of ours (the file says which ones, and why).
    list(APPEND environment "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0")
  endif()
  set_target_properties(${T_NAME} PROPERTIES CROSSCOMPILING_EMULATOR "env;${environment}")
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
  # Its PROPERTIES would split a list of labels the same way, so the labels
  # are set by a script that ctest reads after the discovered tests, on the
  # list of their names that the discovery leaves in ${T_NAME}_TESTS.
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_labels.cmake")
  file(WRITE "${script}"
    "if(${T_NAME}_TESTS)\n  set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES LABELS \"${T_LABELS}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# vantrel_add_fuzzer(name SOURCES ... LIBS ... [DEFINITIONS ...])
# A libFuzzer target under AddressSanitizer and UndefinedBehaviorSanitizer,
# built only by scripts/fuzz (clang, -DVANTREL_FUZZ=ON).
function(vantrel_add_fuzzer name)
  if(NOT VANTREL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_compile_definitions(${name} PRIVATE ${F_DEFINITIONS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  vantrel_target_warnings(${name})
endfunction()
