# The upgrade step that takes the index statistics again.
zarvo_add_test(schema_index_statistics_tests index_statistics_tests.cpp LIBS zarvo_data)
