# Run with -DPROGRAM_DIR=... -DBUILDER=...: creates what is missing, keeps what exists.
if(NOT EXISTS ${PROGRAM_DIR}/connection.conf)
    # The engine runs embedded; the files are owned by the administrator account.
    file(WRITE ${PROGRAM_DIR}/connection.conf.new "[Connection]\nUser=SYSDBA\nPassword=masterkey\n")
    file(CHMOD ${PROGRAM_DIR}/connection.conf.new PERMISSIONS OWNER_READ OWNER_WRITE)
    file(RENAME ${PROGRAM_DIR}/connection.conf.new ${PROGRAM_DIR}/connection.conf)
endif()
if(NOT EXISTS ${PROGRAM_DIR}/VAZADOROREVA.FDB)
    execute_process(COMMAND ${BUILDER} --client-dir ${PROGRAM_DIR} user ${PROGRAM_DIR}/VAZADOROREVA.FDB
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Could not create the user database")
    endif()
endif()
