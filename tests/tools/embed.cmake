# The resource embedding tool refuses a faulty manifest with the file, line and fault.
set(_embed_cases
  "fields|fields.manifest:1: expected NAME TYPE FILE .FORMAT., found 2 fields"
  "missing|missing.manifest:2: cannot read .*nowhere.xpm"
  "duplicate|duplicate.manifest:2: rcdata a is already listed at .*duplicate.manifest:1"
  "rawbyte|raw.txt:1: raw byte 0xB0 in the text. write it as \\\\xHH"
  "twice|twice.txt:2: string id 5 is already defined at .*twice.txt:1"
  "words|bad.words:1: '70000' is not a 16-bit number"
  "id|id.manifest:1: resource id 70000 is out of range 0..65535")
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
