# Lays out the program folder beside the executable: the client library link,
# the databases and the connection settings.
set(program_dir ${KELMORA_PROGRAM_DIR})

if(EXISTS ${KELMORA_CORPUS_DIR}/canon/units.tsv)
    set(canon_corpus ${KELMORA_CORPUS_DIR}/canon)
else()
    set(canon_corpus ${CMAKE_SOURCE_DIR}/tests/data/sample-corpus)
endif()
message(STATUS "Canon corpus: ${canon_corpus}")

add_custom_command(OUTPUT ${program_dir}/libfbclient.so.2
    COMMAND ${CMAKE_COMMAND} -E make_directory ${program_dir}
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${KELMORA_FBCLIENT} ${program_dir}/libfbclient.so.2
    COMMENT "Linking the database client library")

add_custom_command(OUTPUT ${program_dir}/VINAYA.FDB
    COMMAND kelmora-builddb --client-dir ${program_dir} canon ${canon_corpus} ${program_dir}/VINAYA.FDB
    DEPENDS ${program_dir}/libfbclient.so.2 ${canon_corpus}/tree.tsv ${canon_corpus}/units.tsv
            ${CMAKE_SOURCE_DIR}/db/canon.sql
    COMMENT "Building the canon database from ${canon_corpus}")

# The user database and the connection settings belong to the reader once
# made: they are created when missing and never replaced.
add_custom_target(program_folder ALL
    COMMAND ${CMAKE_COMMAND} -DPROGRAM_DIR=${program_dir} -DBUILDER=$<TARGET_FILE:kelmora-builddb>
            -P ${CMAKE_SOURCE_DIR}/cmake/CreateUserFiles.cmake
    DEPENDS ${program_dir}/libfbclient.so.2 ${program_dir}/VINAYA.FDB kelmora-builddb
    COMMENT "Laying out ${program_dir}")
