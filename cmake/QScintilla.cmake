# QScintilla for Qt 6 ships only a qmake .prf; its headers sit inside Qt's include root.
find_path(QSCINTILLA_INCLUDE_DIR Qsci/qsciscintilla.h HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_HEADERS}")
find_library(QSCINTILLA_LIBRARY NAMES qscintilla2_qt6 HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBS}")
if(NOT QSCINTILLA_INCLUDE_DIR OR NOT QSCINTILLA_LIBRARY)
  message(FATAL_ERROR "QScintilla for Qt6 not found (apt-get install libqscintilla2-qt6-dev)")
endif()
add_library(QScintilla::QScintilla UNKNOWN IMPORTED)
set_target_properties(QScintilla::QScintilla PROPERTIES
  IMPORTED_LOCATION "${QSCINTILLA_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${QSCINTILLA_INCLUDE_DIR}"
  INTERFACE_LINK_LIBRARIES Qt6::Widgets)
