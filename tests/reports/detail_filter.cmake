# The detailed account movement filter: its statement against a real company, the window and
# the shipped template printed through it.
zarvo_add_test(detail_filter_tests
    detail_filter_tests.cpp report_fixture.cpp report_fixture.h
    LIBS zarvo_reports)
