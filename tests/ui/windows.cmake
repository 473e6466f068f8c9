# Offscreen tests of the definitions and notes windows and the custom-field captions, on real
# company databases.
zarvo_add_test(ui_window_tests
    ${CMAKE_CURRENT_LIST_DIR}/window_tanimlar_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_notlar_tests.cpp
    LIBS zarvo_ui)
