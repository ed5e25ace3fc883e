# The test programs are big Debug executables linked again after every change; gold (part of
# binutils, so on every machine that builds) links them in about half the processor time of
# the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=gold OSTRAVELT_LINKER_GOLD)
if(OSTRAVELT_LINKER_GOLD)
  add_link_options(-fuse-ld=gold)
endif()
