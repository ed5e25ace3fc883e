# Every library and test program takes the sources of its whole folder tree, so a file in a
# new sub-folder can never drop out of the build. Sub-folders that are targets of their own
# are named after the folder and left out.
function(ostravelt_glob_sources out dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.ui)
  foreach(excluded ${ARGN})
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${excluded}/")
  endforeach()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()
