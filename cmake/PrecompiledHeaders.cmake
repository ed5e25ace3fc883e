# Precompiled headers. Almost every file includes QString and friends (some 70,000 lines of
# Qt and standard headers before the file's own first line), and every test file GoogleTest
# on top. Each library and program takes one of two precompiled headers:
#   CORE   QString, QStringList, QVariant: the libraries and the programs;
#   TESTS  the same and GoogleTest: test_support and the test programs.
# Each kind is compiled once, by the first target that asks for it, and reused by the others
# (the compile options are the same; a define that differs touches nothing in these headers,
# and -Winvalid-pch would say so if it did). The lists are small on purpose: on our build
# machines loading a precompiled header costs more the bigger it is, and a header that a
# file does not need makes that file slower instead of faster (measured with QtWidgets, QtSql
# and QTest in the list).
# OSTRAVELT_PRECOMPILED_HEADERS=OFF builds without them, to check that every file still
# includes what it uses.
option(OSTRAVELT_PRECOMPILED_HEADERS "Build with precompiled headers" ON)

set(OSTRAVELT_PCH_CORE <QString> <QStringList> <QVariant>)
set(OSTRAVELT_PCH_TESTS ${OSTRAVELT_PCH_CORE} <gtest/gtest.h>)

# ostravelt_precompiled_headers(CORE|TESTS target...)
function(ostravelt_precompiled_headers kind)
  if(NOT OSTRAVELT_PRECOMPILED_HEADERS)
    return()
  endif()
  if(NOT DEFINED OSTRAVELT_PCH_${kind})
    message(FATAL_ERROR "ostravelt_precompiled_headers: unknown kind ${kind}")
  endif()
  get_property(owner GLOBAL PROPERTY OSTRAVELT_PCH_OWNER_${kind})
  foreach(target ${ARGN})
    if(NOT owner)
      target_precompile_headers(${target} PRIVATE ${OSTRAVELT_PCH_${kind}})
      set(owner ${target})
      set_property(GLOBAL PROPERTY OSTRAVELT_PCH_OWNER_${kind} ${target})
    else()
      target_precompile_headers(${target} REUSE_FROM ${owner})
    endif()
  endforeach()
endfunction()
