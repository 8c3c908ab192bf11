# The widgets' reference as built and as installed: a page per widget that
# lists, with their types, a known property and a known signal of it.
#   cmake -DBUILD_DIR=build -DWORK_DIR=build/docs-check -P docs/check_docs.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var BUILD_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

# class | a property as the page declares it | a signal as the page declares it
set(cases
  "QXBarWidget|int groupCaptionHeight|void itemClick (int group, int item)"
  "QXCalendarWidget|TQXCFirstWeekDay firstWeekDay|void selectionChange ()"
  "QXTimeViewWidget|QDate date|void selectionChanged (QDateTime startTime, QDateTime endTime)"
  "QXTreeViewWidget|int nodeWidth|void change (TQXTreeNode *node)"
  "QXContactsTableWidget|int captionHeight|void change (int item)"
  "QXCTButtonsBarWidget|TQXCTBarAlignment barAlignment|void buttonClick (int buttonIndex, QString buttonCaption)")

# A page's text without its markup, one space for each run of blanks.
function(page_text file out)
  file(READ "${file}" html)
  string(REGEX REPLACE "<[^>]*>" " " text "${html}")
  string(REPLACE "&#160;" " " text "${text}")
  string(REPLACE "&amp;" "&" text "${text}")
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
  string(REPLACE "( " "(" text "${text}")
  string(REPLACE " )" ")" text "${text}")
  string(REPLACE " ," "," text "${text}")
  string(REPLACE "* " "*" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(check_pages html)
  foreach(case ${cases})
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 class)
    list(GET fields 1 property)
    list(GET fields 2 signal)
    set(page "${html}/class${class}.html")
    if(NOT EXISTS "${page}")
      message(FATAL_ERROR "no page for ${class}: ${page}")
    endif()
    page_text("${page}" text)
    # The summary lists the signals before the properties.
    string(FIND "${text}" " Signals " signals)
    string(FIND "${text}" " Properties " properties)
    if(signals EQUAL -1 OR properties EQUAL -1)
      message(FATAL_ERROR "${class}: the page has no Signals or no Properties section")
    endif()
    string(SUBSTRING "${text}" ${signals} -1 from_signals)
    string(SUBSTRING "${text}" ${properties} -1 from_properties)
    string(FIND "${from_signals}" " ${signal} " at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${class}: signal '${signal}' not listed")
    endif()
    string(FIND "${from_properties}" " ${property} " at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${class}: property '${property}' not listed")
    endif()
  endforeach()
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} --build "${BUILD_DIR}" --target docs RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building the docs target failed (${rc})")
endif()
check_pages("${BUILD_DIR}/docs/html")

# Installed with the package.
set(prefix "${WORK_DIR}/prefix")
file(REMOVE_RECURSE "${prefix}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}" OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "installing failed (${rc})")
endif()
check_pages("${prefix}/share/doc/qxcomponents/html")
message(STATUS "reference pages of ${cases}")
