# The catalogue build step stops on a malformed table with the file and line of the fault.
set(_fixtures ${CMAKE_CURRENT_LIST_DIR}/catalogue_fixtures)
set(_stars ${CMAKE_SOURCE_DIR}/resources/stars.txt)
set(_deepsky ${CMAKE_SOURCE_DIR}/resources/deepsky.txt)
set(_out ${CMAKE_CURRENT_BINARY_DIR}/catalogue_fixture_out)
foreach(_case
    "star_bad_class|star_bad_class.txt:3: bad class '9'"
    "star_short_float|star_short_float.txt:1: bad right ascension '3ab5de0'"
    "star_out_of_sequence|star_out_of_sequence.txt:2: record number out of sequence"
    "star_unquoted_letter|star_unquoted_letter.txt:1: bad spectral letter"
    "star_too_few|star_too_few.txt: 2 records, not 5880"
    "deepsky_long_name|deepsky_long_name.txt:1: name longer than 31"
    "deepsky_trailing|deepsky_trailing.txt:2: unexpected 'extra'"
    "star_nan_position|star_nan_position.txt:2: bad right ascension '7fc00000' .not a finite number"
    "star_infinite_position|star_infinite_position.txt:1: bad declination '7f800000' .not a finite"
    "star_folder|cannot read .*catalogue_fixtures: Is a directory")
  string(REPLACE "|" ";" _parts "${_case}")
  list(GET _parts 0 _name)
  list(GET _parts 1 _expected)
  if(_name STREQUAL "star_folder")
    set(_args ${_fixtures} ${_deepsky})
  elseif(_name MATCHES "^star_")
    set(_args ${_fixtures}/${_name}.txt ${_deepsky})
  else()
    set(_args ${_stars} ${_fixtures}/${_name}.txt)
  endif()
  add_test(NAME CatalogueBuild.Rejects_${_name}
           COMMAND nox_make_catalogues ${_args} ${_out}.stars ${_out}.messier)
  set_tests_properties(CatalogueBuild.Rejects_${_name} PROPERTIES
                       PASS_REGULAR_EXPRESSION "${_expected}")
endforeach()

# An output that cannot be written names the file and the reason.
add_test(NAME CatalogueBuild.Reports_an_output_it_cannot_write
         COMMAND nox_make_catalogues ${_stars} ${_deepsky} /dev/full
                 ${CMAKE_CURRENT_BINARY_DIR}/catalogue_unwritten.messier)
set_tests_properties(CatalogueBuild.Reports_an_output_it_cannot_write PROPERTIES
                     PASS_REGULAR_EXPRESSION "^cannot write /dev/full: No space left on device")
