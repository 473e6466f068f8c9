# The account reports, the statement window's print entries and the date filter window.
zarvo_add_test(account_reports_tests
    report_fixture.cpp report_fixture.h
    account_reports_tests.cpp
    LIBS zarvo_reports)
