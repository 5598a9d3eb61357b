# cmake --install: the programs in bin/, the shared libraries (the platform's areas, the engine,
# the keyboard's shared part and its plug-in) in lib/, and their shared data in share/orvala/ (the
# keyboard's resources and the built bundle: the English data that scripts/setup.sh builds, when
# it is there). Installed programs find the data relative to themselves
# (platform::installedDataPath) and the libraries through their RPATH.
include(GNUInstallDirs)
set(orvala_data_dir "${CMAKE_INSTALL_DATADIR}/orvala")

set_target_properties(orvala-sim wordloom-build wordloom-bench orvala-store PROPERTIES
  INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
set(orvala_shared_libraries PlatformFoundation PlatformUI PlatformKeyboardHost PlatformNetwork PlatformAudio
  Wordloom OrvalaLanguages OrvalaCommon OrvalaKeyboard)
set_target_properties(${orvala_shared_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS orvala-sim wordloom-build wordloom-bench orvala-store RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ${orvala_shared_libraries} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/Resources/ DESTINATION ${orvala_data_dir}/Resources)
install(DIRECTORY ${CMAKE_BINARY_DIR}/bundle/ DESTINATION ${orvala_data_dir}/bundle OPTIONAL)
if(TARGET Orvala)
  set_target_properties(Orvala PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
  install(TARGETS Orvala RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
