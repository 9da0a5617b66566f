/*
 * Fills one table of libcurl function pointers, either by looking each name up in a library opened
 * at run time or by taking the linked functions, as the build chooses. Both variants of Open have
 * the same signature, so Get works unchanged with either. Get runs Open once and hands out a
 * pointer to the result. A null global_init is the mark of a table that must not be used.
 */
#include "engine/net/CurlLibrary.h"

#ifdef TZ_CURL_AT_RUN_TIME
#include "engine/core/RunTimeLibrary.h"
#endif

namespace tz {

namespace {

#ifdef TZ_CURL_AT_RUN_TIME
CurlLibrary Open(std::string& error) {
  // The library's name as its Debian package installs it (the soname it is linked by).
  static RunTimeLibrary lib("libcurl.so.4");
  CurlLibrary c;
  bool all = lib.Find("curl_global_init", c.global_init);
  // Unlike &&, &= does not short-circuit, so the remaining names are still looked up after one has
  // failed.
  all &= lib.Find("curl_easy_init", c.easy_init);
  all &= lib.Find("curl_easy_cleanup", c.easy_cleanup);
  all &= lib.Find("curl_easy_setopt", c.easy_setopt);
  all &= lib.Find("curl_easy_getinfo", c.easy_getinfo);
  all &= lib.Find("curl_easy_strerror", c.easy_strerror);
  all &= lib.Find("curl_multi_init", c.multi_init);
  all &= lib.Find("curl_multi_cleanup", c.multi_cleanup);
  all &= lib.Find("curl_multi_setopt", c.multi_setopt);
  all &= lib.Find("curl_multi_add_handle", c.multi_add_handle);
  all &= lib.Find("curl_multi_remove_handle", c.multi_remove_handle);
  all &= lib.Find("curl_multi_perform", c.multi_perform);
  all &= lib.Find("curl_multi_poll", c.multi_poll);
  all &= lib.Find("curl_multi_info_read", c.multi_info_read);
  all &= lib.Find("curl_slist_append", c.slist_append);
  all &= lib.Find("curl_slist_free_all", c.slist_free_all);
  if (!all || !lib.ok()) {
    error = lib.error();
    // Clearing this one pointer rejects the whole table, even if the other functions were found.
    c.global_init = nullptr;
  }
  return c;
}
#else
// curl.h wraps some of these in type-checking macros; the parentheses take the functions.
CurlLibrary Open(std::string&) {
  CurlLibrary c;
  c.global_init = (curl_global_init);
  c.easy_init = (curl_easy_init);
  c.easy_cleanup = (curl_easy_cleanup);
  c.easy_setopt = (curl_easy_setopt);
  c.easy_getinfo = (curl_easy_getinfo);
  c.easy_strerror = (curl_easy_strerror);
  c.multi_init = (curl_multi_init);
  c.multi_cleanup = (curl_multi_cleanup);
  c.multi_setopt = (curl_multi_setopt);
  c.multi_add_handle = (curl_multi_add_handle);
  c.multi_remove_handle = (curl_multi_remove_handle);
  c.multi_perform = (curl_multi_perform);
  c.multi_poll = (curl_multi_poll);
  c.multi_info_read = (curl_multi_info_read);
  c.slist_append = (curl_slist_append);
  c.slist_free_all = (curl_slist_free_all);
  return c;
}
#endif

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string* error) {
  // Declared before the table because Open writes into it while the table is being initialised. A
  // failure is kept too: later calls report the same text without trying again.
  static std::string openError;
  static const CurlLibrary table = Open(openError);
  if (!table.global_init) {
    if (error) *error = openError;
    return nullptr;
  }
  return &table;
}

}  // namespace tz
