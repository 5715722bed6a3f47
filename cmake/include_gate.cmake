# The include gate: a file under src/ names the files of src/ by their
# folder ("paf/dates.h"), never by a path relative to itself. A quoted
# include is looked up beside the including file first, so one that runs
# out of its folder ("../worksheet/settings.h") would reach past the view
# of the floors that the build gives each folder; every such include stops
# the configuration (and the test include_gate, which runs this script
# again on the sources as they are).
#
# Run with -DSOURCE_DIR=the source tree, or included from CMakeLists.txt.
if(NOT DEFINED SOURCE_DIR)
  set(SOURCE_DIR ${CMAKE_SOURCE_DIR})
endif()
file(GLOB_RECURSE gate_files ${SOURCE_DIR}/src/*.cc ${SOURCE_DIR}/src/*.h)
set(gate_faults "")
foreach(gate_file ${gate_files})
  file(STRINGS ${gate_file} gate_lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\./")
  foreach(gate_line ${gate_lines})
    file(RELATIVE_PATH gate_rel ${SOURCE_DIR} ${gate_file})
    string(STRIP "${gate_line}" gate_line)
    string(APPEND gate_faults "\n  ${gate_rel}: ${gate_line}")
  endforeach()
endforeach()
if(gate_faults)
  message(FATAL_ERROR "an include names a file by a relative path; name it by its folder "
                      "(\"paf/dates.h\"), from a floor the folder may use:${gate_faults}")
endif()
