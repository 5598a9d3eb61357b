# Helpers that keep the per-folder CMakeLists short: sources are globbed per folder, so a new
# file joins its target without touching the build files.

# orvala_glob_sources(VAR DIR...) collects *.cpp and *.c under each DIR (recursively).
function(orvala_glob_sources var)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
    list(APPEND files ${found})
  endforeach()
  list(SORT files)
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# orvala_add_test_suite(NAME DIR [LABELS l...] [EXCLUDE sub...] LIBS l...) builds every
# *_test.cpp under DIR, except those under the EXCLUDE subfolders (suites of their own), into one
# test program NAME and registers each of its tests with CTest. Labels choose the suites that
# also run under a sanitizer preset ("sanitized": ASan+UBSan; "threads": TSan).
function(orvala_add_test_suite name dir)
  cmake_parse_arguments(arg "" "" "LABELS;LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*_test.cpp" "${dir}/*_tests.cpp")
  foreach(sub IN LISTS arg_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${sub}/")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  file(GLOB_RECURSE support CONFIGURE_DEPENDS "${dir}/support/*.cpp")
  add_executable(${name} ${srcs} ${support})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_compile_definitions(${name} PRIVATE
    ORVALA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ORVALA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Tests are silent: no sound device is opened unless a test asks for one (ORVALA_SOUND).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 ENVIRONMENT "ORVALA_SOUND=off")
  # Labels are set after discovery: gtest_discover_tests splits a list-valued property, so only
  # the first label would survive its PROPERTIES (and the sanitizer presets would find no tests).
  set(labels_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
  file(WRITE "${labels_file}"
    "if(DEFINED ${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${name};${arg_LABELS}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels_file}")
endfunction()

# orvala_expose_headers(TARGET SCOPE FOLDER...) lets TARGET (and with PUBLIC what links to it)
# include the headers of each FOLDER, a path from the source root, by their paths from the root
# ("Platform/foundation/Log.h"), and nothing else of the tree: the folders are linked into an
# include root of the target's own in the build tree, so that the build keeps the layers apart
# (the engine cannot include the keyboard, nor the keyboard's shared part its text engine).
# A FOLDER may also name a single header, which is then the only one of its folder exposed (a
# library that builds one file of another area's folder shows that file's header alone).
# Folders and headers that do not exist yet are left out.
function(orvala_expose_headers target scope)
  set(root "${CMAKE_BINARY_DIR}/include/${target}")
  foreach(folder IN LISTS ARGN)
    if(NOT EXISTS "${CMAKE_SOURCE_DIR}/${folder}")
      continue()
    endif()
    # A link that an earlier layout left on the way (a whole area linked where its folders are
    # linked now) would put the new link inside the source tree: remove such links first.
    set(prefix "${root}")
    string(REPLACE "/" ";" parts "${folder}")
    list(POP_BACK parts)
    foreach(part IN LISTS parts)
      set(prefix "${prefix}/${part}")
      if(IS_SYMLINK "${prefix}")
        file(REMOVE "${prefix}")
      endif()
    endforeach()
    get_filename_component(parent "${root}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} "${root}")
endfunction()
