# Offscreen tests of the purchase and sale windows on real company databases.
zarvo_add_test(trade_entry_tests
    ${CMAKE_CURRENT_LIST_DIR}/../accounts/movement_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../stock/movement_stock_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/entry_tests.cpp
    LIBS zarvo_trade)
