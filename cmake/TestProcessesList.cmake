# Lists the tests of one GoogleTest executable and writes the ctest file that runs them: one
# process per suite, or per test under `ctest -C each`; see TestProcesses.cmake.
#   cmake -D EXECUTABLE=... -D TARGET=... -D OUTPUT=... -D OWN_PROCESS=... -D COSTS=... -P TestProcessesList.cmake
cmake_minimum_required(VERSION 3.22)
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${EXECUTABLE}" --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 120)
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()

# Lines "Name seconds" (or "Name"), '#' starting a comment.
function(kv_read_table file out_var)
  set(table)
  if(EXISTS "${file}")
    file(STRINGS "${file}" rows)
    foreach(row IN LISTS rows)
      string(REGEX REPLACE "#.*" "" row "${row}")
      string(STRIP "${row}" row)
      if(row)
        list(APPEND table "${row}")
      endif()
    endforeach()
  endif()
  set(${out_var} "${table}" PARENT_SCOPE)
endfunction()
kv_read_table("${OWN_PROCESS}" own_process)
kv_read_table("${COSTS}" cost_rows)
foreach(row IN LISTS cost_rows)
  if(row MATCHES "^([^ ]+)[ \t]+([0-9.]+)$")
    set("cost_${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
  endif()
endforeach()

# The listing: "Suite." lines, each followed by "  Test" lines; parameters follow a '#'. Names
# hold no ';' or '#', so the comments go first and the rest splits into lines safely.
string(REGEX REPLACE "[ ]*#[^\n]*" "" listing "${listing}")
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set("tests_${suite}")
  elseif(line MATCHES "^  ([^ ]+)$" AND suite)
    list(APPEND "tests_${suite}" "${CMAKE_MATCH_1}")
  endif()
endforeach()

# An average test under the sanitizers takes about three seconds; measured costs come from the
# table, so that the longest processes start first on a fresh build.
set(default_cost 3)
set(environment "QT_QPA_PLATFORM=offscreen")
set(each "")
set(grouped "")
foreach(suite IN LISTS suites)
  set(alone)
  set(count 0)
  foreach(test IN LISTS "tests_${suite}")
    set(name "${suite}.${test}")
    set(cost "${default_cost}")
    if(DEFINED "cost_${name}")
      set(cost "${cost_${name}}")
    endif()
    string(APPEND each
      "add_test([==[${name}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${name}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES ENVIRONMENT [==[${environment}]==] COST ${cost})\n")
    if("${name}" IN_LIST own_process)
      list(APPEND alone "${name}")
      string(APPEND grouped
        "add_test([==[${name}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${name}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES ENVIRONMENT [==[${environment}]==] COST ${cost})\n")
    else()
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  if(count EQUAL 0)
    continue()
  endif()
  set(filter "${suite}.*")
  if(alone)
    list(JOIN alone ":" excluded)
    string(APPEND filter "-${excluded}")
  endif()
  math(EXPR cost "${count} * ${default_cost}")
  if(DEFINED "cost_${suite}")
    set(cost "${cost_${suite}}")
  endif()
  string(APPEND grouped
    "add_test([==[${suite}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES ENVIRONMENT [==[${environment}]==] COST ${cost})\n")
endforeach()

file(WRITE "${OUTPUT}"
  "# Written by TestProcessesList.cmake from ${TARGET} --gtest_list_tests.\n"
  "if(CTEST_CONFIGURATION_TYPE MATCHES \"^[Ee][Aa][Cc][Hh]$\")\n${each}else()\n${grouped}endif()\n")
