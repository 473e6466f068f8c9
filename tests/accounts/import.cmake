zarvo_add_test(accounts_import_tests ${CMAKE_CURRENT_LIST_DIR}/import_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/card_fixture.cpp
    LIBS zarvo_accounts zarvo_sheet)
