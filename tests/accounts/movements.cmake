# Offscreen tests of the account movement window and the account statement window, on real
# company databases.
zarvo_add_test(accounts_movement_tests
    ${CMAKE_CURRENT_LIST_DIR}/movement_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/movement_entry_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/movement_statement_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/flow_tests.cpp
    LIBS zarvo_accounts)
