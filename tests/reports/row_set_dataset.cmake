# A detail row set kept per master row for one preparation.
zarvo_add_test(reports_row_set_dataset_tests row_set_dataset_tests.cpp report_fixture.cpp
    report_fixture.h LIBS zarvo_reports)
