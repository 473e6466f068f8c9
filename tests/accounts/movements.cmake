# Offscreen tests of the account movement window and the account statement window, on real
# company databases.
zarvo_add_test(accounts_movement_tests
    ${CMAKE_CURRENT_LIST_DIR}/movement_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/movement_entry_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/movement_statement_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/flow_tests.cpp
    LIBS zarvo_accounts)

# The windows killed with unsaved work or a list half read (movement_crash_target is the
# program that is killed).
add_executable(movement_crash_target ${CMAKE_CURRENT_LIST_DIR}/movement_crash_target.cpp)
target_link_libraries(movement_crash_target PRIVATE zarvo_accounts Qt6::Test)
zarvo_add_test(accounts_crash_tests ${CMAKE_CURRENT_LIST_DIR}/movement_crash_tests.cpp LIBS zarvo_accounts)
add_dependencies(accounts_crash_tests movement_crash_target)
