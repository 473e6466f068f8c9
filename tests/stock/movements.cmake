# Offscreen tests of the stock movement window, the stock statement window and the stock
# movements page, on real company databases.
zarvo_add_test(stock_movement_tests
    ${CMAKE_CURRENT_LIST_DIR}/../accounts/movement_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/movement_stock_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/movement_entry_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/movement_statement_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page_stok_hareketler_tests.cpp
    LIBS zarvo_stock)
