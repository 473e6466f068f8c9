# The installment generator, and the installment window on a real company database.
zarvo_add_test(accounts_plan_tests
    ${CMAKE_CURRENT_LIST_DIR}/movement_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plan_tests.cpp
    LIBS zarvo_accounts)
