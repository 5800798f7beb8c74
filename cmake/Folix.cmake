# Helpers shared by every folder of the build.

# A library loaded with dlopen whose only export is PluginMain, written as "<name>.aip" into <dir>.
function(folix_plugin_module target output_name dir)
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX ".aip" OUTPUT_NAME "${output_name}"
    LIBRARY_OUTPUT_DIRECTORY ${dir}
    CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${target} PRIVATE -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/plugin.map)
endfunction()

# A plug-in of the product:
#   folix_add_plugin(<target> OUTPUT_NAME <file name without .aip> SOURCES ... LIBS ...)
function(folix_add_plugin target)
  cmake_parse_arguments(P "" "OUTPUT_NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT P_OUTPUT_NAME)
    set(P_OUTPUT_NAME ${target})
  endif()
  add_library(${target} MODULE ${P_SOURCES})
  target_link_libraries(${target} PRIVATE ${P_LIBS})
  folix_plugin_module(${target} "${P_OUTPUT_NAME}" ${FOLIX_PLUGIN_DIR})
  set_property(GLOBAL APPEND PROPERTY FOLIX_PLUGINS ${target})
endfunction()

# A plug-in that exists only for tests (answers a channel, records messages, ...).
# Built into <build>/test-plugins so that the runner's plug-in folder holds only the product.
function(folix_add_test_plugin target)
  cmake_parse_arguments(P "" "OUTPUT_NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT P_OUTPUT_NAME)
    set(P_OUTPUT_NAME ${target})
  endif()
  add_library(${target} MODULE ${P_SOURCES})
  target_link_libraries(${target} PRIVATE ${P_LIBS})
  folix_plugin_module(${target} "${P_OUTPUT_NAME}" ${CMAKE_BINARY_DIR}/test-plugins)
  set_property(GLOBAL APPEND PROPERTY FOLIX_TEST_PLUGINS ${target})
endfunction()

# Libraries that the tests of one source folder link against:
#   folix_test_libs(<folder under tests/> <libs...>)
# e.g. folix_test_libs(engine engine_core) makes every test under tests/engine/ link engine_core.
function(folix_test_libs folder)
  set_property(GLOBAL APPEND PROPERTY FOLIX_TEST_LIBS_${folder} ${ARGN})
endfunction()

# A stand-in for a plug-in from outside the system (the makers the engine drives), built into
# <build>/standin-plugins, which the runner loads after the product's folder.
set(FOLIX_STANDIN_PLUGIN_DIR ${CMAKE_BINARY_DIR}/standin-plugins)
function(folix_add_standin_plugin target)
  cmake_parse_arguments(P "" "OUTPUT_NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${target} MODULE ${P_SOURCES})
  target_link_libraries(${target} PRIVATE ${P_LIBS})
  folix_plugin_module(${target} "${P_OUTPUT_NAME}" ${FOLIX_STANDIN_PLUGIN_DIR})
  set_property(GLOBAL APPEND PROPERTY FOLIX_STANDIN_PLUGINS ${target})
endfunction()
