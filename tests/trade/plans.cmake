# The sale window's payment-plan page, on its own, on a real company database.
zarvo_add_test(trade_plan_tests
    ${CMAKE_CURRENT_LIST_DIR}/../accounts/movement_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plan_page_tests.cpp
    LIBS zarvo_trade)
