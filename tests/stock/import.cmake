zarvo_add_test(stock_import_tests ${CMAKE_CURRENT_LIST_DIR}/import_tests.cpp
    ${CMAKE_SOURCE_DIR}/tests/accounts/card_fixture.cpp
    LIBS zarvo_stock zarvo_sheet)
