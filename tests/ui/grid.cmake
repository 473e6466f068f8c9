# Offscreen tests of the list widget (DataGrid) on real company databases: filtering, sorting,
# running values, footers, grouping, layout files, the column chooser and the spreadsheet export.
zarvo_add_test(ui_grid_tests
    ${CMAKE_CURRENT_LIST_DIR}/grid_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/grid_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/grid_text_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/grid_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/grid_layout_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/grid_export_tests.cpp
    LIBS zarvo_ui zarvo_data zarvo_sheet)
# The list widget on a row set that reads in the background.
zarvo_add_test(ui_grid_incremental_tests
    ${CMAKE_CURRENT_LIST_DIR}/grid_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/grid_incremental_tests.cpp
    LIBS zarvo_ui zarvo_data zarvo_sheet)
