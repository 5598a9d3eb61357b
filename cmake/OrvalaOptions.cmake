# Warnings, assertions and sanitizers shared by every target.
add_compile_options(-Wall -Wextra -Wno-unused-parameter)
option(ORVALA_WERROR "Treat compiler warnings as errors" OFF)
if(ORVALA_WERROR)
  add_compile_options(-Werror)
endif()
# Clang's thread-safety analysis (Platform/foundation/ThreadSafety.h): a guarded member touched
# without its lock, or a helper called without the lock it requires, fails the build.
option(ORVALA_THREAD_SAFETY "Check the lock annotations with clang's -Wthread-safety, as errors" OFF)
if(ORVALA_THREAD_SAFETY)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ORVALA_THREAD_SAFETY needs clang (the clang-threads preset)")
  endif()
  add_compile_options(-Wthread-safety -Werror=thread-safety)
endif()

# Tests run optimised with assertions on: keep NDEBUG out of every configuration.
foreach(cfg RELEASE RELWITHDEBINFO MINSIZEREL)
  string(REPLACE "-DNDEBUG" "" CMAKE_CXX_FLAGS_${cfg} "${CMAKE_CXX_FLAGS_${cfg}}")
  string(REPLACE "-DNDEBUG" "" CMAKE_C_FLAGS_${cfg} "${CMAKE_C_FLAGS_${cfg}}")
endforeach()

if(ORVALA_SANITIZE)
  add_compile_options(-fsanitize=${ORVALA_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${ORVALA_SANITIZE})
  # GCC's flow analysis under the sanitizers reports uninitialised reads inside std::variant and
  # std::string that do not exist; the plain build still checks for real ones.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
endif()

# Every program answers --version with the project's version.
add_compile_definitions(ORVALA_VERSION="${PROJECT_VERSION}")

if(ORVALA_DEVELOPMENT)
  add_compile_definitions(DEVELOPMENT=1)
endif()

# Fuzz builds instrument every target for coverage; only the fuzzer programs link libFuzzer itself.
if(ORVALA_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
