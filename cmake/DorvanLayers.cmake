# The build's half of the layer plan: each layer is one target built from
# the files its block in src/CMakeLists.txt lists, and its headers are
# reachable only through its own include root, build/layers/<layer>/, which
# holds links to the headers it lists. A target sees the roots of the layers
# it links and no others, so an include of a layer it does not depend on (a
# higher one above all) fails to compile: "No such file or directory".

set(DORVAN_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)

# dorvan_listed(<file>...): files under src/ that belong to a target built
# by hand (the program, the window module); listed so the check below
# knows them.
function(dorvan_listed)
  foreach(f IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${f})
      message(FATAL_ERROR "src/CMakeLists.txt lists src/${f}, which is not there")
    endif()
    set_property(GLOBAL APPEND PROPERTY DORVAN_LISTED_FILES ${f})
  endforeach()
endfunction()

# dorvan_layer(<name> FILES <file>... [PUBLIC <target>...] [PRIVATE <target>...])
# makes the target dorvan_<name>. PUBLIC: the layers its headers include;
# PRIVATE: those only its sources include.
function(dorvan_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "" "FILES;PUBLIC;PRIVATE")
  set(root ${DORVAN_LAYER_ROOTS}/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  dorvan_listed(${L_FILES})
  set(sources)
  foreach(f IN LISTS L_FILES)
    if(f MATCHES "\\.hpp$")
      get_filename_component(dir ${root}/${f} DIRECTORY)
      file(MAKE_DIRECTORY ${dir})
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${f} ${root}/${f} SYMBOLIC)
    else()
      list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    endif()
  endforeach()
  if(sources)
    add_library(dorvan_${name} STATIC ${sources})
    target_include_directories(dorvan_${name} PUBLIC ${root})
    target_link_libraries(dorvan_${name} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
  else()
    add_library(dorvan_${name} INTERFACE)
    target_include_directories(dorvan_${name} INTERFACE ${root})
    target_link_libraries(dorvan_${name} INTERFACE ${L_PUBLIC})
  endif()
  set_property(GLOBAL PROPERTY DORVAN_LAYER_SOURCES_${name} ${sources})
  set_property(GLOBAL PROPERTY DORVAN_LAYER_DEPS_${name} ${L_PUBLIC} ${L_PRIVATE})
endfunction()

# dorvan_layer_probe(<target> <layer> <source>): compiles <source> as if it
# were one of <layer>'s own files (its root, its dependencies), outside the
# default build; tests/layers/ builds such probes on purpose.
function(dorvan_layer_probe target layer source)
  get_property(deps GLOBAL PROPERTY DORVAN_LAYER_DEPS_${layer})
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${source})
  target_include_directories(${target} PRIVATE ${DORVAN_LAYER_ROOTS}/${layer})
  target_link_libraries(${target} PRIVATE ${deps})
endfunction()

# Every source and header under src/ is in exactly one list: a new file
# nobody listed stops the configure (the glob is re-read at every build).
function(dorvan_check_listed)
  file(GLOB_RECURSE present CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.hpp
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.cc)
  get_property(listed GLOBAL PROPERTY DORVAN_LISTED_FILES)
  set(missing)
  foreach(f IN LISTS present)
    if(NOT f IN_LIST listed)
      list(APPEND missing src/${f})
    endif()
  endforeach()
  set(sorted ${listed})
  list(SORT sorted)
  set(previous "")
  foreach(f IN LISTS sorted)
    if(f STREQUAL previous)
      message(FATAL_ERROR "src/${f} is in two lists of src/CMakeLists.txt")
    endif()
    set(previous ${f})
  endforeach()
  if(missing)
    list(JOIN missing "\n  " text)
    message(FATAL_ERROR "In no layer's list of src/CMakeLists.txt (add each to its layer's block):\n  ${text}")
  endif()
endfunction()
