# Offscreen widget tests of the shared editors: masks, date, time, number and code fields,
# lookups, recent-value lists with their editor, and the property list on a real row set.
zarvo_add_test(ui_editor_tests
    ${CMAKE_CURRENT_LIST_DIR}/editor_test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editor_test_support.h
    ${CMAKE_CURRENT_LIST_DIR}/editor_mask_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editor_widget_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editor_value_list_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editor_property_list_tests.cpp
    LIBS zarvo_ui zarvo_data)
