# The resource embedding tool refuses a faulty manifest with the file, line and fault.
set(_embed_cases
  "fields|fields.manifest:1: expected NAME TYPE FILE .FORMAT. .ids=HEADER.*, found 2 fields"
  "clash|clash.manifest:2: .*other_ids.h gives CM_X the value 8, another header 7"
  "noids|noids.manifest:2: .*one.txt defines no ids"
  "missing|missing.manifest:2: cannot read .*nowhere.xpm"
  "duplicate|duplicate.manifest:2: rcdata a is already listed at .*duplicate.manifest:1"
  "rawbyte|raw.txt:1: raw byte 0xB0 in the text. write it as \\\\xHH"
  "twice|twice.txt:2: string id 5 is already defined at .*twice.txt:1"
  "words|bad.words:1: '70000' is not a 16-bit number"
  "id|id.manifest:1: resource id 70000 is out of range 0..65535"
  "folder|folder.manifest:1: cannot read .*embed/.: Is a directory")
foreach(_case IN LISTS _embed_cases)
  string(REPLACE "|" ";" _parts "${_case}")
  list(GET _parts 0 _name)
  list(GET _parts 1 _message)
  add_test(NAME EmbedResources.Refuses_${_name}
           COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:noxtel_embed>
                   -DMANIFEST=${CMAKE_CURRENT_LIST_DIR}/embed/${_name}.manifest
                   -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/embed_${_name}.cpp
                   -P ${CMAKE_CURRENT_LIST_DIR}/embed/expect_failure.cmake)
  set_tests_properties(EmbedResources.Refuses_${_name}
                       PROPERTIES PASS_REGULAR_EXPRESSION "${_message}")
endforeach()

# A folder given as the manifest, and an output that cannot be written: the file and the reason.
add_test(NAME EmbedResources.Refuses_a_folder_as_manifest
         COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:noxtel_embed>
                 -DMANIFEST=${CMAKE_CURRENT_LIST_DIR}/embed
                 -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/embed_folder_manifest.cpp
                 -P ${CMAKE_CURRENT_LIST_DIR}/embed/expect_failure.cmake)
set_tests_properties(EmbedResources.Refuses_a_folder_as_manifest PROPERTIES
                     PASS_REGULAR_EXPRESSION "cannot read manifest .*embed: Is a directory")
add_test(NAME EmbedResources.Refuses_an_output_it_cannot_write
         COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:noxtel_embed>
                 -DMANIFEST=${CMAKE_CURRENT_LIST_DIR}/embed/octal.manifest
                 -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/no/such/folder.cpp
                 -P ${CMAKE_CURRENT_LIST_DIR}/embed/expect_failure.cmake)
set_tests_properties(EmbedResources.Refuses_an_output_it_cannot_write PROPERTIES
                     PASS_REGULAR_EXPRESSION "cannot write .*folder.cpp: No such file or directory")
# Words are decimal (010 is ten, not eight) or 0x hexadecimal, little-endian.
add_test(NAME EmbedResources.ReadsWordsAsDecimalOrHexadecimal
         COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:noxtel_embed>
                 -DMANIFEST=${CMAKE_CURRENT_LIST_DIR}/embed/octal.manifest
                 -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/embed_octal.cpp
                 "-DEXPECT=10, 0, 16, 0, 255, 255, 255, 127,"
                 -P ${CMAKE_CURRENT_LIST_DIR}/embed/expect_output.cmake)
# A header of ids: its names become their numbers in the file, outside quoted texts, and as the
# resource's name (RCDATA 7); a longer word that begins with a name stays.
add_test(NAME EmbedResources.PutsTheNumbersOfAHeaderOfIdsIn
         COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:noxtel_embed>
                 -DMANIFEST=${CMAKE_CURRENT_LIST_DIR}/embed/ids.manifest
                 -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/embed_ids.cpp
                 "-DEXPECT= 55, 32, 34, 67, 77, 95, 88, 34, 32, 49, 54, 32, 67, 77, 95, 88,[ \n]*89,.*nullptr, 10, nullptr, 7, data0, 17"
                 -P ${CMAKE_CURRENT_LIST_DIR}/embed/expect_output.cmake)
