# What the Windows build of the host adds: a GUI-subsystem executable with a version record, the
# application icon (16, 24, 32, 48, 64 and 256 pixels) and a manifest asking for version 6 of the
# common controls.
set_target_properties(zq48_lotto_dealer PROPERTIES WIN32_EXECUTABLE ON)
configure_file(${CMAKE_CURRENT_LIST_DIR}/zq48_lotto_dealer.rc.in
               ${CMAKE_CURRENT_BINARY_DIR}/zq48_lotto_dealer.rc @ONLY)
target_sources(zq48_lotto_dealer PRIVATE
  ${CMAKE_CURRENT_BINARY_DIR}/zq48_lotto_dealer.rc
  ${CMAKE_CURRENT_LIST_DIR}/zq48_lotto_dealer.manifest)
