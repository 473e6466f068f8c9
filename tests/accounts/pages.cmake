# Offscreen tests of the accounts pages of the main window and the due-date list, on real
# company databases.
zarvo_add_test(accounts_page_tests
    ${CMAKE_CURRENT_LIST_DIR}/page_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page_accounts_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page_movements_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page_due_tests.cpp
    LIBS zarvo_accounts)
