# Offscreen tests of the stock groups, card and search windows and the stock cards page, on a
# real temporary installation and company database.
zarvo_add_test(stock_card_tests
    ${CMAKE_CURRENT_LIST_DIR}/card_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/card_group_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/card_window_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page_stoklar_tests.cpp
    LIBS zarvo_stock)
