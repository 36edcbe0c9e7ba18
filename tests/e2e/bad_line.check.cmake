if(EXISTS ${WORK}/data/settings.db)
  message(FATAL_ERROR "a script with a bad line must not touch the store")
endif()
