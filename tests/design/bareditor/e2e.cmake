# The bar editor end to end: qxdesign drops a bar, opens its editor under a
# script and writes the form; a program built the run-time way reads it.
#   cmake -DDESIGN=... -DREADER=... -DSCRIPT=... -DOUT=... -P e2e.cmake
file(REMOVE "${OUT}")
get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
execute_process(
  COMMAND "${DESIGN}" --headless --new TForm Form1 --drop TQXBar --edit QXBar1 --script "${SCRIPT}" --write "${OUT}"
  RESULT_VARIABLE designed ERROR_VARIABLE design_err TIMEOUT 120)
if(NOT designed EQUAL 0)
  message(FATAL_ERROR "qxdesign exited with ${designed}: ${design_err}")
endif()
execute_process(COMMAND "${READER}" "${OUT}" RESULT_VARIABLE read OUTPUT_VARIABLE described ERROR_VARIABLE read_err
  TIMEOUT 120)
if(NOT read EQUAL 0)
  message(FATAL_ERROR "the written form did not read: ${read_err}")
endif()
if(NOT described MATCHES "QXBar1: TQXBar groups 'Inbox'\\(1\\) 'Outbox'\\(0\\)")
  message(FATAL_ERROR "the written form holds:\n${described}")
endif()
