# Brotli, gperf and lotto_add_file_table(), shared by the generator and the host.
include_guard(GLOBAL)

if(WIN32)
  # vcpkg: brotli and gperf ports.
  find_package(unofficial-brotli CONFIG REQUIRED)
  add_library(lotto_brotli INTERFACE)
  target_link_libraries(lotto_brotli INTERFACE unofficial::brotli::brotlienc
                                               unofficial::brotli::brotlidec)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LOTTO_BROTLI REQUIRED IMPORTED_TARGET GLOBAL libbrotlienc libbrotlidec)
  add_library(lotto_brotli INTERFACE)
  target_link_libraries(lotto_brotli INTERFACE PkgConfig::LOTTO_BROTLI)
endif()

find_program(LOTTO_GPERF gperf REQUIRED)

# lotto_add_file_table(<target> NAME <identifier> FOLDER <folder>)
# Adds a static library <target> that defines `const lotto::file_table::FileTableData&
# lotto::file_table::<identifier>()`: every file below <folder>, compressed and compiled in. The
# table is generated again whenever a file there changes, appears or disappears.
function(lotto_add_file_table target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "NAME;FOLDER" "")
  if(NOT ARG_NAME OR NOT ARG_FOLDER)
    message(FATAL_ERROR "lotto_add_file_table(${target}): NAME and FOLDER are required")
  endif()
  file(GLOB_RECURSE table_files CONFIGURE_DEPENDS LIST_DIRECTORIES false "${ARG_FOLDER}/*")
  set(gperf_input ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.gperf)
  set(table_source ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.cpp)
  add_custom_command(
    OUTPUT ${gperf_input}
    COMMAND file_table --input ${ARG_FOLDER} --output ${gperf_input} --name ${ARG_NAME}
    DEPENDS file_table ${table_files}
    COMMENT "Compressing ${ARG_FOLDER} into the file table ${ARG_NAME}"
    VERBATIM)
  add_custom_command(
    OUTPUT ${table_source}
    COMMAND ${LOTTO_GPERF} --output-file=${table_source} ${gperf_input}
    DEPENDS ${gperf_input}
    COMMENT "Generating the perfect hash of ${ARG_NAME}"
    VERBATIM)
  add_library(${target} STATIC ${table_source})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_link_libraries(${target} PRIVATE lotto_warnings)
  if(NOT MSVC)
    # gperf's hash ignores its arguments for tables of one or two paths.
    set_source_files_properties(${table_source} PROPERTIES COMPILE_OPTIONS -Wno-unused-parameter)
  endif()
endfunction()
