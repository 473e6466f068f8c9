# The report designer and the defined-reports window.
zarvo_add_test(reports_designer_tests
    report_fixture.cpp report_fixture.h
    designer_tests.cpp
    LIBS zarvo_reports)
