# Checks that a program or library needs no shared library outside its allowed list.
#   cmake -DREADELF=... -DFILE=... -DALLOWED=libA,libB -DPROJECT_LIBRARIES=path,path -P this
# The NEEDED entries of FILE are read from its ELF dynamic section, and, through the project's
# own shared libraries among them (PROJECT_LIBRARIES, followed recursively), theirs too: every
# name met on the way must be in ALLOWED or be the compiler's and C library's own. Names are
# compared without their ".so..." ending ("libicuuc.so.72" is "libicuuc"). Libraries of the
# system are not followed: what they load is theirs to choose, what ours load is ours.

cmake_minimum_required(VERSION 3.25)

# The C and C++ runtimes and the sanitizer runtimes, which every program of the build may need.
set(toolchain libc libm libgcc_s libstdc++ libpthread libdl librt ld-linux-x86-64 ld-linux-aarch64
  libasan libubsan libtsan liblsan)

foreach(var READELF FILE ALLOWED PROJECT_LIBRARIES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check-linked-libraries: ${var} is not set")
  endif()
endforeach()

string(REPLACE "," ";" ALLOWED "${ALLOWED}")
string(REPLACE "," ";" PROJECT_LIBRARIES "${PROJECT_LIBRARIES}")

function(base_name out name)
  string(REGEX REPLACE "\\.so(\\..*)?$" "" base "${name}")
  set(${out} "${base}" PARENT_SCOPE)
endfunction()

function(needed_of out file)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "check-linked-libraries: ${file} does not exist (build it first)")
  endif()
  execute_process(COMMAND "${READELF}" --dynamic --wide "${file}"
    OUTPUT_VARIABLE dynamic RESULT_VARIABLE status ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "check-linked-libraries: ${READELF} failed on ${file}: ${error}")
  endif()
  string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" lines "${dynamic}")
  set(names)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ".*\\[([^]]+)\\]$" "\\1" name "${line}")
    list(APPEND names "${name}")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# The project's shared libraries by name without the ending ("libWordloom" is the file
# libWordloom.so.1.0 that the entry libWordloom.so.1 names), to follow their entries.
foreach(path IN LISTS PROJECT_LIBRARIES)
  get_filename_component(name "${path}" NAME)
  base_name(base "${name}")
  set("project_path_${base}" "${path}")
endforeach()

set(allowed ${ALLOWED} ${toolchain})
set(unexpected)
set(queue "${FILE}")
set(seen)
while(queue)
  list(POP_FRONT queue current)
  get_filename_component(current_name "${current}" NAME)
  needed_of(entries "${current}")
  foreach(entry IN LISTS entries)
    base_name(base "${entry}")
    if(NOT base IN_LIST allowed)
      list(APPEND unexpected "${entry} (needed by ${current_name})")
    endif()
    if(DEFINED "project_path_${base}" AND NOT base IN_LIST seen)
      list(APPEND seen "${base}")
      list(APPEND queue "${project_path_${base}}")
    endif()
  endforeach()
endwhile()

get_filename_component(file_name "${FILE}" NAME)
if(unexpected)
  list(JOIN unexpected "\n  " listing)
  message(FATAL_ERROR "${file_name} needs libraries outside its allowed list:\n  ${listing}\n"
    "Allowed: ${ALLOWED}")
endif()
message(STATUS "${file_name}: every needed library is allowed (${seen})")
