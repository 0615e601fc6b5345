# Each subsystem folder builds one static library of GUI-free code (vz_<name>)
# and, when it has windows, one of widget code (vz_<name>_ui). Sources are taken
# from the folder itself, so adding a file needs no edit here. The aggregate
# targets `core` and `ui` link every module of their layer.

set_property(GLOBAL PROPERTY VZ_CORE_MODULES "")
set_property(GLOBAL PROPERTY VZ_UI_MODULES "")

# vz_core_module(<name> [DEPS <targets>...] [QT <components>...] [FOLDER <dir>]
#                [OPTIONS <private compile options>...])
function(vz_core_module name)
  cmake_parse_arguments(ARG "" "FOLDER" "DEPS;QT;OPTIONS" ${ARGN})
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${ARG_FOLDER}/*.cpp ${ARG_FOLDER}/*.h)
  if(NOT srcs MATCHES "\\.cpp")
    # A folder whose code is still to come: keep the target so dependants link.
    add_library(vz_${name} INTERFACE)
    target_include_directories(vz_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(vz_${name} INTERFACE Qt6::Core ${ARG_DEPS})
    return()
  endif()
  add_library(vz_${name} STATIC ${srcs})
  set_target_properties(vz_${name} PROPERTIES AUTOMOC ON)
  target_include_directories(vz_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(vz_${name} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
  target_compile_options(vz_${name} PRIVATE ${ARG_OPTIONS})
  target_link_libraries(vz_${name} PUBLIC Qt6::Core ${ARG_DEPS})
  foreach(c ${ARG_QT})
    target_link_libraries(vz_${name} PUBLIC Qt6::${c})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY VZ_CORE_MODULES vz_${name})
endfunction()

# vz_ui_module(<name> [DEPS <targets>...] [FOLDER <dir>])
function(vz_ui_module name)
  cmake_parse_arguments(ARG "" "FOLDER" "DEPS" ${ARGN})
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER ${CMAKE_CURRENT_SOURCE_DIR}/ui)
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${ARG_FOLDER}/*.cpp ${ARG_FOLDER}/*.h)
  if(NOT srcs MATCHES "\\.cpp")
    add_library(vz_${name}_ui INTERFACE)
    target_include_directories(vz_${name}_ui INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(vz_${name}_ui INTERFACE Qt6::Widgets ${ARG_DEPS})
    return()
  endif()
  add_library(vz_${name}_ui STATIC ${srcs})
  set_target_properties(vz_${name}_ui PROPERTIES AUTOMOC ON)
  target_include_directories(vz_${name}_ui PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(vz_${name}_ui PUBLIC Qt6::Widgets ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY VZ_UI_MODULES vz_${name}_ui)
endfunction()

# vz_add_test(<name> SOURCES <files>... [LIBS <targets>...]
#             [VARIANTS <variable> <value>...])
# Every test runs headless, with its own settings, state and scratch folders
# (the last in the temporary folder, see tests/support/scratchfolder.h).
# With VARIANTS the test runs once per value, as <name>_<value> with the
# environment variable set to that value, in place of the one run; a run
# whose suite skips as a whole (QSKIP in initTestCase) is reported skipped.
function(vz_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;VARIANTS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE Qt6::Test vz_testscratch vz_testsupport ${ARG_LIBS})
  set(runs ${name})
  if(ARG_VARIANTS)
    list(POP_FRONT ARG_VARIANTS variable)
    list(TRANSFORM ARG_VARIANTS PREPEND ${name}_ OUTPUT_VARIABLE runs)
  endif()
  foreach(run ${runs})
    # A fresh settings and runtime folder for every run, so no run sees what
    # an earlier one left behind.
    set(cfg ${CMAKE_BINARY_DIR}/testhome/${run})
    add_test(NAME ${run} COMMAND sh -c
      "rm -rf \"$0\" && mkdir -p \"$0/config\" \"$0/run\" \"$0/state\" && chmod 700 \"$0/run\" && exec \"$1\""
      ${cfg} $<TARGET_FILE:${name}>)
    set(env "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${cfg}/config;XDG_RUNTIME_DIR=${cfg}/run;XDG_STATE_HOME=${cfg}/state;VZ_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;VZ_SOURCE_DIR=${PROJECT_SOURCE_DIR};VZ_PYTHON=/usr/bin/python3")
    if(NOT run STREQUAL name)
      string(REPLACE "${name}_" "" value ${run})
      list(APPEND env "${variable}=${value}")
      set_tests_properties(${run} PROPERTIES SKIP_REGULAR_EXPRESSION "SKIP   : [^\n]*::initTestCase\\(\\)")
    endif()
    # The sanitizer build's tests run several times longer, those that fork
    # most of all (a child copies the sanitizer's shadow mappings): they get
    # as much more time, QtTest's limit for one test function included.
    if(VZ_SANITIZE)
      list(APPEND env "QTEST_FUNCTION_TIMEOUT=900000")
      set_tests_properties(${run} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 1800)
    else()
      set_tests_properties(${run} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
    endif()
  endforeach()
endfunction()
