# The stock cards page's reports: the rows each entry fills and the shipped templates printing
# them, on real companies.
zarvo_add_test(stock_reports_tests
    stock_reports_tests.cpp
    report_fixture.cpp report_fixture.h
    LIBS zarvo_reports)
