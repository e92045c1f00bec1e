# The dialog manager, its controls and the class library's dialog type, without a window host
# (the Qt application only draws the text, so that dialog units come from a real font).
add_executable(test_dialog_manager
  ${CMAKE_CURRENT_LIST_DIR}/dialog_template_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_manager_test.cpp)
target_link_libraries(test_dialog_manager PRIVATE noxtel_test_main_qt nox_classlib nox_user_testing nox_host GTest::gtest)
noxtel_embed_resources(TARGET test_dialog_manager
                       MANIFEST ${CMAKE_CURRENT_LIST_DIR}/data/dialogs.manifest)
gtest_discover_tests(test_dialog_manager
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_OFFSCREEN_NO_GLX=1")
