# Offscreen tests of the purchases, sales and shipments pages of the main window, on real
# company databases.
zarvo_add_test(trade_page_tests
    ${CMAKE_CURRENT_LIST_DIR}/../accounts/movement_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../stock/movement_stock_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page_tests.cpp
    LIBS zarvo_trade)
