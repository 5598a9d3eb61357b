# The engine and the programs that only type words stand on the platform's foundation alone: a
# test per program reads the ELF NEEDED entries of the built file, and of the project's shared
# libraries among them, and fails on any library outside the program's list (no views, drawing,
# network or audio, and none of the Debian libraries under them). A new dependency of the engine
# is a decision: make it here, in the open.
find_program(ORVALA_READELF NAMES readelf llvm-readelf HINTS "${CMAKE_READELF}" REQUIRED)

# The project's shared libraries: what the check follows when a file needs one of them.
set(orvala_link_check_libraries)
foreach(lib PlatformFoundation PlatformUI PlatformKeyboardHost PlatformNetwork PlatformAudio Wordloom
    OrvalaLanguages OrvalaCommon OrvalaKeyboard)
  list(APPEND orvala_link_check_libraries "$<TARGET_FILE:${lib}>")
endforeach()
list(JOIN orvala_link_check_libraries "," orvala_link_check_libraries)

# orvala_check_linked_libraries(TARGET PROJECT lib... SYSTEM lib...) adds the test
# "linked_libraries_TARGET": the project's libraries by target name, the system's by file name
# without its ".so..." ending; the C and C++ runtimes (and the sanitizers') are always allowed.
function(orvala_check_linked_libraries target)
  cmake_parse_arguments(arg "" "" "PROJECT;SYSTEM" ${ARGN})
  set(allowed ${arg_SYSTEM})
  foreach(lib IN LISTS arg_PROJECT)
    list(APPEND allowed "lib${lib}")
  endforeach()
  list(JOIN allowed "," allowed)
  add_test(NAME linked_libraries_${target}
    COMMAND ${CMAKE_COMMAND} "-DREADELF=${ORVALA_READELF}" "-DFILE=$<TARGET_FILE:${target}>"
      "-DALLOWED=${allowed}" "-DPROJECT_LIBRARIES=${orvala_link_check_libraries}"
      -P "${CMAKE_SOURCE_DIR}/cmake/check-linked-libraries.cmake")
  set_tests_properties(linked_libraries_${target} PROPERTIES LABELS "linked_libraries;sanitized")
endfunction()

# The foundation's own: ICU, libplist (property lists); nlohmann-json is headers only.
set(foundation_system libicuuc libicui18n libicudata libplist-2.0)
# The engine: its lexicon database and its serialised tables.
orvala_check_linked_libraries(Wordloom PROJECT PlatformFoundation
  SYSTEM ${foundation_system} libsqlite3 libmsgpackc)
orvala_check_linked_libraries(wordloom-bench PROJECT PlatformFoundation Wordloom OrvalaLanguages
  SYSTEM ${foundation_system} libsqlite3 libmsgpackc)
# The builder also reads compressed corpora (zlib, minizip) and checks their downloads (libcrypto).
orvala_check_linked_libraries(wordloom-build PROJECT PlatformFoundation Wordloom OrvalaLanguages
  SYSTEM ${foundation_system} libsqlite3 libmsgpackc libz libminizip libcrypto)
