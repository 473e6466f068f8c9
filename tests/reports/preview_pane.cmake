# The preview's side pane, page setup and the progress of a long preparation.
zarvo_add_test(reports_preview_pane_tests
    report_fixture.cpp report_fixture.h
    preview_pane_tests.cpp
    LIBS zarvo_reports)
