zarvo_add_test(accounts_card_tests card_fixture.cpp card_group_tests.cpp card_window_tests.cpp
    LIBS zarvo_accounts)
