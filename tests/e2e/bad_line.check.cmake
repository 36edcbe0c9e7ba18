if(EXISTS ${WORK}/data/${STORE_FILE})
  message(FATAL_ERROR "a script with a bad line must not touch the store")
endif()
