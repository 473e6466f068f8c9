# Offscreen tests of the shipment window and the sale window's shipments page, on real company
# databases.
zarvo_add_test(trade_shipment_tests
    ${CMAKE_CURRENT_LIST_DIR}/../accounts/movement_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../stock/movement_stock_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shipment_tests.cpp
    LIBS zarvo_trade)
