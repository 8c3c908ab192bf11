# Installs the run-time platform (qxplatform, shared) and one static library
# per control unit, with their public headers, as the CMake package
# QXComponents:
#   find_package(QXComponents REQUIRED)
#   target_link_libraries(app PRIVATE QXComponents::bar)
# Targets: QXComponents::platform, ::bar, ::calendar, ::timeview, ::treeview,
# ::contactstable, ::ctbuttonsbar, and ::widgets (the controls as Qt widget
# classes, <qxcomponents/widgets/qxbarwidget.h> and so on). Include paths and
# Qt come with them.
# The design-time package library (also named QXComponents, package/) is the
# form designer's and stays out of the install; the design-time interface
# comes only as the Designer plugin's run-time library.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QX_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/qxcomponents)
set(QX_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/QXComponents)
# The headers through which the platform reaches Qt: never installed, so that a
# host sees Qt only where it includes it itself.
set(QX_PRIVATE_HEADERS canvasimpl.h filerimpl.h qtplatform.h windowimpl.h)

set_target_properties(qxplatform PROPERTIES
  EXPORT_NAME platform
  VERSION ${PROJECT_VERSION}
  SOVERSION ${PROJECT_VERSION_MAJOR})
target_include_directories(qxplatform INTERFACE $<INSTALL_INTERFACE:${QX_INSTALL_INCLUDEDIR}>)
# A host links Qt Widgets anyway; the platform's windows are QWidgets in its layouts.
target_link_libraries(qxplatform INTERFACE $<INSTALL_INTERFACE:Qt6::Widgets>)
if(QX_SANITIZE)
  # Sanitised libraries need the sanitiser run-time in the program.
  target_link_options(qxplatform INTERFACE $<INSTALL_INTERFACE:-fsanitize=address,undefined>)
endif()
install(TARGETS qxplatform EXPORT QXComponentsTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
set(private_patterns)
foreach(header ${QX_PRIVATE_HEADERS})
  list(APPEND private_patterns PATTERN ${header} EXCLUDE)
endforeach()
foreach(layer core filer graphics windows stdctrls)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/${layer} DESTINATION ${QX_INSTALL_INCLUDEDIR}
    FILES_MATCHING PATTERN "*.h" ${private_patterns})
endforeach()

# A control unit: its library (with the object libraries of its resources) and
# its headers.
function(qx_install_unit target name)
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${QX_INSTALL_INCLUDEDIR}>)
  get_target_property(resources ${target} QX_RESOURCE_TARGETS)
  if(NOT resources)
    set(resources)
  endif()
  install(TARGETS ${target} ${resources} EXPORT QXComponentsTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/qxcomponents-objects)
  install(FILES ${ARGN} DESTINATION ${QX_INSTALL_INCLUDEDIR})
endfunction()

qx_install_unit(qxbar bar bar/qxbar.h)
qx_install_unit(qxcalendar calendar calendar/qxcalendar.h)
qx_install_unit(qxtimeview timeview timeview/qxtimeview.h)
qx_install_unit(qxtreeview treeview treeview/qxtreeview.h)
qx_install_unit(qxcontactstable contactstable contacts/qxcontactstable.h)
qx_install_unit(qxctbuttonsbar ctbuttonsbar contacts/qxctbuttonsbar.h)

# The Qt widget classes, a shared library holding the control units: the one
# installed library whose headers include Qt. A program links it or the units,
# never both.
# It finds the platform beside it, whatever the program's run path says.
set_target_properties(qxwidgets PROPERTIES EXPORT_NAME widgets INSTALL_RPATH "$ORIGIN")
target_include_directories(qxwidgets INTERFACE
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}> $<INSTALL_INTERFACE:${QX_INSTALL_INCLUDEDIR}>)
install(TARGETS qxwidgets EXPORT QXComponentsTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/widgets/qxcomponents/widgets DESTINATION ${QX_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.h")

# The Qt Designer plugin, in Qt's designer plugin folder under the prefix; it
# finds the widget and platform libraries through its run path.
if(TARGET qxdesignerplugin)
  set(QX_DESIGNER_PLUGIN_DIR ${QT6_INSTALL_PLUGINS}/designer)
  file(RELATIVE_PATH plugin_to_lib "/${QX_DESIGNER_PLUGIN_DIR}" "/${CMAKE_INSTALL_LIBDIR}")
  set_target_properties(qxdesignerplugin PROPERTIES INSTALL_RPATH "$ORIGIN/${plugin_to_lib}")
  install(TARGETS qxdesignerplugin LIBRARY DESTINATION ${QX_DESIGNER_PLUGIN_DIR})
  # Its task menus run the package's editor forms, which need the design-time
  # interface library (installed without headers: nothing else builds on it).
  set_target_properties(qxdesignintf PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR} INSTALL_RPATH "$ORIGIN")
  install(TARGETS qxdesignintf LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

install(EXPORT QXComponentsTargets NAMESPACE QXComponents:: DESTINATION ${QX_INSTALL_CMAKEDIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QXComponentsConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QXComponentsConfig.cmake
  INSTALL_DESTINATION ${QX_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QXComponentsConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/QXComponentsConfig.cmake
  ${PROJECT_BINARY_DIR}/QXComponentsConfigVersion.cmake
  DESTINATION ${QX_INSTALL_CMAKEDIR})
