// The libcurl functions the HTTP backend calls, as a table. On a desktop the library is opened
// when the first HTTP client with a network backend is made (RunTimeLibrary): with TLS,
// Kerberos, LDAP and the rest it brings in some thirty shared libraries, which every
// headless run without a score service, test and benchmark would otherwise map and relocate
// at start for nothing. The phone's build, which builds libcurl from source and links it,
// fills the table with the linked functions.
#pragma once
#include <curl/curl.h>

#include <string>

namespace tz {

struct CurlLibrary {
  CURLcode (*global_init)(long flags) = nullptr;
  CURL* (*easy_init)() = nullptr;
  void (*easy_cleanup)(CURL* curl) = nullptr;
  CURLcode (*easy_setopt)(CURL* curl, CURLoption option, ...) = nullptr;
  CURLcode (*easy_getinfo)(CURL* curl, CURLINFO info, ...) = nullptr;
  const char* (*easy_strerror)(CURLcode code) = nullptr;
  CURLM* (*multi_init)() = nullptr;
  CURLMcode (*multi_cleanup)(CURLM* multi) = nullptr;
  CURLMcode (*multi_setopt)(CURLM* multi, CURLMoption option, ...) = nullptr;
  CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy) = nullptr;
  CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy) = nullptr;
  CURLMcode (*multi_perform)(CURLM* multi, int* running) = nullptr;
  CURLMcode (*multi_poll)(CURLM* multi, curl_waitfd extra[], unsigned extraCount, int timeoutMs,
                          int* ret) = nullptr;
  CURLMsg* (*multi_info_read)(CURLM* multi, int* left) = nullptr;
  curl_slist* (*slist_append)(curl_slist* list, const char* text) = nullptr;
  void (*slist_free_all)(curl_slist* list) = nullptr;

  // The table, loaded on the first call and kept for the process; null when the library or
  // one of its functions cannot be found (`error` says which).
  static const CurlLibrary* Get(std::string* error);
};

}  // namespace tz
