// A library that loads and does nothing: copied under the names of the
// start-up list to stand in for the plug-ins.
extern "C" int vorn_app_test_plugin() { return 1; }
