# Debug information. Writing it is about a quarter of the processor time of compiling a
# file here, and it makes the objects several times bigger, so the test programs link more
# slowly too. scripts/test.sh builds without it: nothing there runs a debugger, and a failing
# test says where it failed by itself. Builds made by hand keep it (the default).
option(OSTRAVELT_DEBUG_INFO "Debug builds carry debug information" ON)
if(NOT OSTRAVELT_DEBUG_INFO)
  add_compile_options($<$<CONFIG:Debug>:-g0>)
endif()
