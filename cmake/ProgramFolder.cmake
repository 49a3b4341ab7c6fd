# Lays out the program folder beside the executable: the client library link,
# the databases and the connection settings.
set(program_dir ${KELMORA_PROGRAM_DIR})

if(EXISTS ${KELMORA_CORPUS_DIR}/canon/units.tsv)
    set(canon_corpus ${KELMORA_CORPUS_DIR}/canon)
else()
    set(canon_corpus ${CMAKE_SOURCE_DIR}/tests/data/sample-corpus)
endif()
message(STATUS "Canon corpus: ${canon_corpus}")

# The canon database is made of every file of the corpus: the data pack lists
# them in its checksums file (read again when that file changes); the sample
# corpus has none, so its files are listed by globbing.
if(EXISTS ${canon_corpus}/checksums)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${canon_corpus}/checksums)
    file(STRINGS ${canon_corpus}/checksums checksum_lines)
    set(canon_sources ${canon_corpus}/checksums)
    foreach(line IN LISTS checksum_lines)
        if(line MATCHES "^[0-9a-f]+[ \t]+\\*?(.+)$")
            list(APPEND canon_sources ${canon_corpus}/${CMAKE_MATCH_1})
        endif()
    endforeach()
else()
    file(GLOB_RECURSE canon_sources CONFIGURE_DEPENDS ${canon_corpus}/*.tsv ${canon_corpus}/units/*.html)
endif()

add_custom_command(OUTPUT ${program_dir}/libfbclient.so.2
    COMMAND ${CMAKE_COMMAND} -E make_directory ${program_dir}
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${KELMORA_FBCLIENT} ${program_dir}/libfbclient.so.2
    COMMENT "Linking the database client library")

add_custom_command(OUTPUT ${program_dir}/VINAYA.FDB
    COMMAND kelmora-builddb --client-dir ${program_dir} canon ${canon_corpus} ${program_dir}/VINAYA.FDB
    DEPENDS ${program_dir}/libfbclient.so.2 ${canon_sources} ${CMAKE_SOURCE_DIR}/db/canon.sql kelmora-builddb
    COMMENT "Building the canon database from ${canon_corpus}")

if(EXISTS ${KELMORA_CORPUS_DIR}/dict/1-en-vi.tsv)
    set(dict_corpus ${KELMORA_CORPUS_DIR}/dict)
    set(dpd_packages ${CMAKE_BINARY_DIR}/dpd/node_modules)
    set(dpd_install ${CMAKE_SOURCE_DIR}/scripts/install-dpd.sh ${CMAKE_BINARY_DIR}/dpd)
else()
    set(dict_corpus ${CMAKE_SOURCE_DIR}/tests/data/dict-sample)
    set(dpd_packages ${dict_corpus}/dpd)
    set(dpd_install ${CMAKE_COMMAND} -E true)
endif()
file(GLOB dict_sources ${dict_corpus}/*.tsv)

add_custom_command(OUTPUT ${program_dir}/PALIDICT.FDB
    COMMAND ${dpd_install}
    COMMAND kelmora-builddb --client-dir ${program_dir} dictionary ${dict_corpus} ${dpd_packages}
            ${program_dir}/PALIDICT.FDB
    DEPENDS ${program_dir}/libfbclient.so.2 ${dict_sources} ${CMAKE_SOURCE_DIR}/db/palidict.sql kelmora-builddb
    COMMENT "Building the dictionary database from ${dict_corpus}")

# The user database and the connection settings belong to the reader once
# made: they are created when missing and never replaced.
add_custom_target(program_folder ALL
    COMMAND ${CMAKE_COMMAND} -DPROGRAM_DIR=${program_dir} -DBUILDER=$<TARGET_FILE:kelmora-builddb>
            -P ${CMAKE_SOURCE_DIR}/cmake/CreateUserFiles.cmake
    DEPENDS ${program_dir}/libfbclient.so.2 ${program_dir}/VINAYA.FDB ${program_dir}/PALIDICT.FDB kelmora-builddb
    COMMENT "Laying out ${program_dir}")

# The guide's pictures are taken from the program's windows on the laid-out folder.
set(user_guide_source ${CMAKE_SOURCE_DIR}/resources/userguide/KelmoraUserGuide.html)
set(guide_pictures_dir ${CMAKE_BINARY_DIR}/userguide)
set(guide_pictures)
foreach(picture main-vietnamese main-pali main-bilingual dictionary search marks mark-editor options
                options-marks)
    list(APPEND guide_pictures ${guide_pictures_dir}/${picture}.png)
endforeach()
add_custom_command(OUTPUT ${guide_pictures}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:kelmora-guideshots> ${program_dir} ${guide_pictures_dir}
    DEPENDS kelmora-guideshots program_folder program_resources
    COMMENT "Taking the user guide's pictures")
add_custom_command(OUTPUT ${program_dir}/KelmoraUserGuide.pdf
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:kelmora-userguide> ${user_guide_source} ${program_dir}/KelmoraUserGuide.pdf
            ${guide_pictures_dir}
    DEPENDS ${user_guide_source} kelmora-userguide ${guide_pictures}
    COMMENT "Rendering the user guide")
# The reader's build makes the guide with everything else. A test build makes
# it on request, so that its pictures never hold up the tests: test.sh makes
# it while they run.
if(KELMORA_BUILD_TESTS)
    add_custom_target(user_guide DEPENDS ${program_dir}/KelmoraUserGuide.pdf)
else()
    add_custom_target(user_guide ALL DEPENDS ${program_dir}/KelmoraUserGuide.pdf)
endif()
