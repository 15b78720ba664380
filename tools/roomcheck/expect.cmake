# Runs roomcheck on a folder that breaks its rules and passes when the check
# refuses it with every expected text in its report.
#   cmake -DROOMCHECK=<program> -DFOLDER=<folder> [-DROOMS=<room;...>] -DEXPECT=<regex;...> -P expect.cmake
execute_process(COMMAND ${ROOMCHECK} ${FOLDER} ${ROOMS} OUTPUT_VARIABLE report RESULT_VARIABLE result)
if(result EQUAL 0)
  message(FATAL_ERROR "roomcheck accepted ${FOLDER}:\n${report}")
endif()
foreach(expected IN LISTS EXPECT)
  if(NOT report MATCHES "${expected}")
    message(FATAL_ERROR "roomcheck's report on ${FOLDER} lacks \"${expected}\":\n${report}")
  endif()
endforeach()
