# The print and design entries of the pages and windows, driven through the real windows.
zarvo_add_test(print_entries_tests
    print_entries_tests.cpp
    report_fixture.cpp report_fixture.h
    LIBS zarvo_stock zarvo_accounts zarvo_reports)
