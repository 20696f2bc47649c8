# Registers a GoogleTest executable with ctest as one process per test suite.
#
# Starting a sanitized test process (the loader, Qt's platform, the application object) costs
# about as much as most tests themselves, so `ctest` runs each suite in one process; `ctest -j`
# spreads the suites over the cores and gtest's own lines name any test that fails. Tests that
# must not share a process are named in tests/support/OwnProcess.txt and run alone.
# `ctest -C each` registers one process per test instead, as before, for chasing a test that
# depends on what ran before it: `ctest -C each -R 'KvsTest\.Runaway'`.
#
# The suites are listed from the executable after each build of it, as gtest_discover_tests does.
set(KV_TEST_PROCESSES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TestProcessesList.cmake)

function(kv_add_test_processes target)
  set(listed ${CMAKE_CURRENT_BINARY_DIR}/${target}_processes.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_processes_include.cmake)
  set(own_process ${CMAKE_SOURCE_DIR}/tests/support/OwnProcess.txt)
  set(costs ${CMAKE_SOURCE_DIR}/tests/support/SuiteCosts.txt)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
      -D EXECUTABLE=$<TARGET_FILE:${target}>
      -D TARGET=${target}
      -D OUTPUT=${listed}
      -D OWN_PROCESS=${own_process}
      -D COSTS=${costs}
      -P ${KV_TEST_PROCESSES_SCRIPT}
    BYPRODUCTS ${listed}
    VERBATIM)
  # A change of the lists links the executable again, which lists it again.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${own_process} ${costs} ${KV_TEST_PROCESSES_SCRIPT})
  file(WRITE ${include_file}
    "if(EXISTS \"${listed}\")\n"
    "  include(\"${listed}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
