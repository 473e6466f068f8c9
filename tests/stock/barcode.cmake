zarvo_add_test(stock_barcode_tests ${CMAKE_CURRENT_LIST_DIR}/barcode_tests.cpp
    ${CMAKE_SOURCE_DIR}/tests/accounts/card_fixture.cpp
    LIBS zarvo_stock)
