# The preview's exports, prepared-report files, raw printing and mail, against stand-in
# lp/lpstat/xdg-email programs.
zarvo_add_test(reports_delivery_tests delivery_tests.cpp ../report/sample_report.h
    LIBS zarvo_reports)
