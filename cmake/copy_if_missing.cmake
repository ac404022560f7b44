# cmake -DSOURCE=<file> -DDESTINATION=<file> -P copy_if_missing.cmake
# Places a sample file once; a file the user has since changed is left as it is.
if(NOT EXISTS "${DESTINATION}")
  configure_file("${SOURCE}" "${DESTINATION}" COPYONLY)
endif()
