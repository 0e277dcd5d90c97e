// A form that names the vendor and the version itself: the check must refuse it.
const char* const kVendor = "harvelt";
const int kVendorVersion = 1000;
